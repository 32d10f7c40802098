#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

class AccountManager;

/// Wings worn as costumes.
class WingCostume {
public:
    /// Grows the hero's equipment slots to include the wing slot.
    static void TrimLegacySlots(AccountManager& account);
    /// The costume that shows a wing item; 0 for any other item.
    static int VisualKeyOfItem(int itemKey);
    static bool IsEquippedCostumeOrWing(int key);

    /// Shows the chosen wings; on the hero without an actor.
    static void Sync(Ref<ObjectControl> ctl, bool force);
};

}  // namespace vorlane
