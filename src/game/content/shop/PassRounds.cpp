// The part of the pass rounds that the season pass's load and claims need: where a tab's round is kept, and which
// product buys its premium track.

#include "game/content/shop/PassRounds.h"

#include <string>

#include "base/Numbers.h"
#include "game/foundation/records/ScreenEnums.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr int kFirstPremiumProduct = 800502;
constexpr int kProductsPerRound = 10;
/// Past this round the stage tab keeps the tiers already claimed, whatever its progress.
constexpr int kLastRoundThatClampsStageClaims = 7;

std::string RoundKey(int tab) {
    return "Local_PassRound_" + std::to_string(tab);
}

}  // namespace

int PassRounds::Get(int tab) {
    return Preferences::GetInt(RoundKey(tab));
}

void PassRounds::Advance(int tab) {
    Preferences::SetInt(RoundKey(tab), Get(tab) + 1);
    Preferences::Flush();
}

int PassRounds::BmKeyForRound(int tab, int round) {
    return kFirstPremiumProduct + tab + kProductsPerRound * Clamp(round, 0, SKU_MAX_ROUND);
}

bool PassRounds::KeepsClaimedCount(int tab) {
    return tab == ToInt(PassTicketTab::Stage) && Get(tab) > kLastRoundThatClampsStageClaims;
}

}  // namespace vorlane
