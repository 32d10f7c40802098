#pragma once

#include <memory>

#include "engine/Component.h"
#include "widgets/IReuseCellData.h"

namespace vorlane {

/// A cell that a RecyclingGrid refills with one record after another.
class RecyclingCell : public Component {
public:
    /// Shows `cellData`, which is at position `index` of the list. The cell may have shown any other record before.
    virtual void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) {}
};

}  // namespace vorlane
