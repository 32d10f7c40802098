// Neutral bodies of classes that are declared but not built yet.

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
