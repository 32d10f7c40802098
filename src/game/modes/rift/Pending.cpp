// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/UICrystal.h"

namespace vorlane {

double CrystalBattleHud::BossHpMax() {
    return 0;
}

double CrystalBattleHud::BossHpRatio() {
    return 1;
}

void CrystalBattleHud::ClearHpCache() {}

void UICrystal::Refresh() {}

}  // namespace vorlane
