// Neutral bodies of classes that are declared but not built yet.

#include "game/content/stages/UISleep.h"
#include "platform/Preferences.h"

namespace vorlane {

void UISleep::PlayHighGradeEffect() {}

}  // namespace vorlane

#include "game/content/stages/UIRestReward.h"

namespace vorlane {

void UIRestReward::SetItemInfo() {}

bool UIRestReward::SkipAutoOpenForNewUser() {
    return false;
}

}  // namespace vorlane

#include "game/content/stages/RestCalcTrace.h"

namespace vorlane {

void RestCalcTrace::Record(DateTime start, DateTime now, int minutes, double capMin, bool fromWatermark) {}

std::string RestCalcTrace::Get() {
    return {};
}

}  // namespace vorlane

#include "game/content/stages/RestPreEntry.h"

namespace vorlane {

void RestPreEntry::Merge(AccountManager& account, int capMin, const std::string& ownerId) {}

void RestPreEntry::Clear() {}

}  // namespace vorlane

#include "game/content/stages/World7Rules.h"

namespace vorlane {

bool World7Rules::InWorld7Now() {
    return false;
}

double World7Rules::ApplyMonsterTakenD(double damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                       Ref<ObjectControl> attacker) {
    return damage;
}

std::int64_t World7Rules::ApplyMonsterTaken(std::int64_t damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                            Ref<ObjectControl> attacker) {
    return damage;
}

}  // namespace vorlane

#include "game/content/stages/World7Rules.h"

namespace vorlane {

std::string World7Rules::FxBaseName(const std::string& model) {
    return model.ends_with("_Abyss") ? model.substr(0, model.rfind('_')) : model;
}

}  // namespace vorlane

#include "game/content/stages/RestDropReward.h"

namespace vorlane {

void RestDropReward::AddKill(OBJ_TYPE type) {}

}  // namespace vorlane

#include "game/content/stages/RestHuntBonus.h"

namespace vorlane {

void RestHuntBonus::AddGold(std::int64_t v) {}

void RestHuntBonus::AddStone(std::int64_t v) {}

}  // namespace vorlane

#include "game/content/stages/World7Curse.h"

namespace vorlane {

void World7Curse::OnSpawn(Ref<MonsterControl> monster) {}

Ref<ObjectControl> World7Curse::PreferTarget(Ref<ObjectControl> from, Ref<ObjectControl> current, float currentDist,
                                             float& dist) {
    dist = currentDist;
    return current;
}

}  // namespace vorlane

#include "game/content/stages/World7Stone.h"

namespace vorlane {

void World7Stone::OnBossKilled() {}

}  // namespace vorlane

#include "game/content/stages/UIStageReward.h"

namespace vorlane {

bool UIStageReward::IsNextStage() const {
    return Preferences::GetInt("Local_IsNextStage", 1) != 0;
}

void UIStageReward::SetIsNextStage(bool on) {}

}  // namespace vorlane

#include "game/content/stages/UIStageReward.h"

namespace vorlane {

void UIStageReward::PopupOpenFailure() {}

}  // namespace vorlane

#include "game/content/stages/UIStageReward.h"

namespace vorlane {

void UIStageReward::SetRewardExp(int exp) {}

}  // namespace vorlane

#include "game/content/stages/UIBoss.h"

namespace vorlane {

void UIBoss::MarkBossCleared(int dungeonKey) {}

}  // namespace vorlane

#include "game/content/stages/World7Rules.h"

namespace vorlane {

double World7Rules::AttackMul(const Tables::Stage* stage, bool boss, Ref<ObjectControl> self) {
    return 1;
}

}  // namespace vorlane

#include "game/content/stages/RestHuntBonus.h"

namespace vorlane {

void RestHuntBonus::Ensure() {}

}  // namespace vorlane

#include "game/content/stages/UIStageReward.h"

namespace vorlane {

void UIStageReward::SetToggleDirect(bool on) {
    Preferences::SetInt("Local_IsNextStage", on ? 1 : 0);
}

}  // namespace vorlane

#include "game/content/stages/UIDispatch.h"

namespace vorlane {

void UIDispatch::Noti() {}

}  // namespace vorlane

#include "game/content/stages/UISleep.h"

namespace vorlane {

Routine UISleep::UpdateData() {
    co_return;
}

}  // namespace vorlane

#include "game/content/stages/World7Stone.h"

namespace vorlane {

bool World7Stone::ShopOpen() {
    return false;
}

}  // namespace vorlane
