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
