#pragma once

#include <vector>
#include "engine/Ref.h"

#include <memory>

namespace vorlane {

class ObjectControl;

struct InvenItem;

/// Rules for wearing several copies of one equipment stack.
class EquipDupRule {
public:
    /// The copies worn by the hero and by every companion.
    static int EquippedCount(const std::shared_ptr<InvenItem>& item);

    /// The copies of a stack that may not be spent.
    static int ReservedCount(const std::shared_ptr<InvenItem>& item);

    static float Coef(Ref<ObjectControl> unit);
    static float SlotScale(const std::vector<int>& list, int i, Ref<ObjectControl> unit);
    static int CountIn(const std::vector<int>& list, int key);
    static void AddItemBuffScaled(Ref<ObjectControl> c, const std::shared_ptr<InvenItem>& item, float f);
};

}  // namespace vorlane
