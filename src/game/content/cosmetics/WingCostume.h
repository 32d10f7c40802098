#pragma once

namespace vorlane {

class AccountManager;

/// Wings worn as costumes.
class WingCostume {
public:
    /// Grows the hero's equipment slots to include the wing slot.
    static void TrimLegacySlots(AccountManager& account);
    /// The costume that shows a wing item; 0 for any other item.
    static int VisualKeyOfItem(int itemKey);
    static bool IsEquippedCostumeOrWing(int key);
};

}  // namespace vorlane
