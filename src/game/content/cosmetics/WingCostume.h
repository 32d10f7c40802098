#pragma once

namespace vorlane {

class AccountManager;

/// Wings worn as costumes.
class WingCostume {
public:
    /// Grows the hero's equipment slots to include the wing slot.
    static void TrimLegacySlots(AccountManager& account);
};

}  // namespace vorlane
