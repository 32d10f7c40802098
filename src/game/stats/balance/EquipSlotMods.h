#pragma once

#include <memory>
#include <vector>

namespace vorlane {

struct InvenItem;

/// A companion slot's own improvements of a stack that is worn twice.
class EquipSlotMods {
public:
    static constinit inline bool Enabled = true;
    static std::shared_ptr<InvenItem> ItemForCalc(const std::vector<int>& list, int slot,
                                                  const std::shared_ptr<InvenItem>& stack);
    static std::shared_ptr<InvenItem> EnchantCopyForRebuild(const std::vector<int>& list,
                                                            const std::shared_ptr<InvenItem>& stack, float dupK);
};

}  // namespace vorlane
