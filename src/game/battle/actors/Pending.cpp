// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/actors/EquipBuffRebuilder.h"

namespace vorlane {
void EquipBuffRebuilder::RebuildAll() {}
}  // namespace vorlane

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

void ObjectControl::ChangeSize(float size) {}

double ObjectControl::BuffValueCalculation(double value, BUFF_STAT stat, Ref<ObjectControl> holder,
                                           BUFF_TARGET_MONSTER grade) {
    return value;
}

float ObjectControl::AwakeCoefAt(std::span<const float> coef, std::span<const int> targetStat, int stat) {
    if (coef.empty()) return 0;
    const auto position = static_cast<std::size_t>(std::ranges::find(targetStat, stat) - targetStat.begin());
    return position < targetStat.size() && position < coef.size() ? coef[position] : coef[0];
}

}  // namespace vorlane

#include "game/battle/actors/PlayerControl.h"

namespace vorlane {

std::int64_t PlayerControl::GetPower() {
    return 0;
}

void PlayerControl::SetBeforeTeamPower(std::int64_t power) {
    beforeTeamPower = power;
}

}  // namespace vorlane

#include "game/battle/actors/MercenaryControl.h"

namespace vorlane {

std::int64_t MercenaryControl::GetPower() {
    return 0;
}

}  // namespace vorlane

#include "game/battle/actors/PetControl.h"

namespace vorlane {

std::int64_t PetControl::GetPower() {
    return 0;
}

}  // namespace vorlane

#include "game/battle/actors/PlayerControl.h"

namespace vorlane {

std::string PlayerControl::GemEnemyStackNote(const Tables::BuffData* buff) {
    return {};
}

}  // namespace vorlane
