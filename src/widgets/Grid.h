#pragma once

#include <vector>

#include "engine/Component.h"
#include "widgets/Pivot.h"

namespace vorlane {

/// Arranges its node's children: when it is shown, and on Reposition. Call that after adding or hiding one.
class Arranger : public Component {
public:
    /// Works on a hidden node too.
    virtual void Reposition() = 0;
    /// The children that take part, in their order.
    std::vector<Ref<Node>> Cells() const;

    Pivot pivot = Pivot::TopLeft;  ///< The point of the whole block that sits at the node.
    bool skipsHidden = true;
    bool sortsByName = false;  ///< Otherwise in sibling order.

private:
    void OnEnable() override { Reposition(); }
    void OnStart() override { Reposition(); }
};

/// Puts each child at the centre of a cell; all cells have one size.
class Grid : public Arranger {
public:
    void Reposition() override;

    Vec2 cellSize{100, 100};
    int perLine = 0;           ///< Cells in a row (in a column when `columnFirst`); 0 for a single line.
    bool columnFirst = false;  ///< Fills downwards before it fills to the right.
};

/// Lines up children of different sizes, by the bounds of their widgets.
class TableLayout : public Arranger {
public:
    void Reposition() override;

    int columns = 1;  ///< 0 for a single row.
    Vec2 gap{8, 8};
    Pivot cellAlignment = Pivot::TopLeft;  ///< Where a child goes in a cell that is larger than it is.
};

}  // namespace vorlane
