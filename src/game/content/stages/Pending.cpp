// Neutral bodies of classes that are declared but not built yet.

#include "platform/Preferences.h"

namespace vorlane {}  // namespace vorlane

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

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/stages/RestDropReward.h"

namespace vorlane {

void RestDropReward::AddKill(OBJ_TYPE type) {}

}  // namespace vorlane

#include "game/content/stages/RestHuntBonus.h"

namespace vorlane {

void RestHuntBonus::AddGold(std::int64_t v) {}

void RestHuntBonus::AddStone(std::int64_t v) {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/stages/RestHuntBonus.h"

namespace vorlane {

void RestHuntBonus::Ensure() {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/stages/UIDispatch.h"

namespace vorlane {

void UIDispatch::Noti() {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane
