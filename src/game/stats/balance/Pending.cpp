// Neutral bodies of classes that are declared but not built yet.

#include "game/stats/balance/ResonanceWeaponBonus.h"

namespace vorlane {
void ResonanceWeaponBonus::Invalidate() {}
}  // namespace vorlane

#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {

int EquipDupRule::ReservedCount(const std::shared_ptr<InvenItem>& item) {
    return 0;
}

}  // namespace vorlane
