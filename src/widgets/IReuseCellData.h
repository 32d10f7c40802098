#pragma once

namespace vorlane {

/// What one cell of a RecyclingGrid shows. The grid, its cells and the screen share the record.
class IReuseCellData {
public:
    virtual ~IReuseCellData() = default;

    /// The record's position in its list, kept up to date by the grid.
    int Index() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }

    /// Resets the record before its owner drops or reuses it.
    virtual void Clear() {}

    int m_Index = 0;
};

}  // namespace vorlane
