#pragma once

#include <memory>

namespace vorlane {

struct InvenItem;

/// Rules for wearing several copies of one equipment stack.
class EquipDupRule {
public:
    /// The copies worn by the hero and by every companion.
    static int EquippedCount(const std::shared_ptr<InvenItem>& item);

    /// The copies of a stack that may not be spent.
    static int ReservedCount(const std::shared_ptr<InvenItem>& item);
};

}  // namespace vorlane
