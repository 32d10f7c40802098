/*
 * Compares two sets of round numbers: those in static per-tab maps, filled through SetRemote and
 * SetRemoteFields, and those kept on the account. ApplyIfNeeded is the step that joins them: it
 * clears a game's progress when the remote round is ahead and has begun, then stores the new round
 * and saves. The roulette's box round follows the same pattern with its own number, so claims of
 * the box can restart without touching the spins. Lookups that find nothing give 0 or the caller's
 * fallback, and 0 means no round.
 */
#include "game/modes/market/HellMarketRound.h"

#include "base/Numbers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"

namespace vorlane {
namespace {

/// The account's round field of a game, or null for a name that is none of the three.
int* LocalRoundField(AccountManager& account, std::string_view tab) {
    if (tab == HellMarketRound::TAB_ROULETTE) return &account.rouletteRound;
    if (tab == HellMarketRound::TAB_DICE) return &account.diceRound;
    if (tab == HellMarketRound::TAB_BINGO) return &account.bingoRound;
    return nullptr;
}

template <class Map>
auto ValueOr(const Map& map, std::string_view tab, typename Map::mapped_type fallback) {
    const auto found = map.find(tab);
    return found == map.end() ? fallback : found->second;
}

constexpr std::size_t kBingoLines = 6;
constexpr std::size_t kBingoDiagonals = 2;
constexpr std::size_t kBingoGoals = 3;

}  // namespace

// The three maps are written together, so a tab is known to all of them or to none. A later call
// for the same tab overwrites its values.
void HellMarketRound::SetRemote(std::string_view tab, int round, std::int64_t startMs, int boxRound) {
    if (tab.empty()) return;
    const std::string key(tab);
    _remoteRound[key] = round;
    _remoteStart[key] = startMs;
    _remoteBoxRound[key] = boxRound;
}

void HellMarketRound::SetRemoteFields(std::string_view tab, Fields fields) {
    if (tab.empty()) return;
    _fields[std::string(tab)] = std::move(fields);
}

// Afterwards the remote rounds read as 0, so ApplyIfNeeded changes nothing until SetRemote runs
// again. The account's own rounds stay as they are.
void HellMarketRound::ClearRemote() {
    _remoteRound.clear();
    _remoteStart.clear();
    _remoteBoxRound.clear();
    _fields.clear();
}

int HellMarketRound::RemoteRound(std::string_view tab) {
    return ValueOr(_remoteRound, tab, 0);
}

std::int64_t HellMarketRound::RemoteStart(std::string_view tab) {
    return ValueOr(_remoteStart, tab, 0);
}

int HellMarketRound::RemoteBoxRound(std::string_view tab) {
    return ValueOr(_remoteBoxRound, tab, 0);
}

int HellMarketRound::FieldInt(std::string_view tab, std::string_view key, int fallback) {
    const std::string text = FieldStr(tab, key, "");
    if (text.empty()) return fallback;
    return ParseInt(text).value_or(fallback);
}

std::string HellMarketRound::FieldStr(std::string_view tab, std::string_view key, std::string_view fallback) {
    const auto fields = _fields.find(tab);
    if (fields == _fields.end()) return std::string(fallback);
    const auto field = fields->second.find(key);
    if (field == fields->second.end() || field->second.empty()) return std::string(fallback);
    return field->second;
}

int HellMarketRound::LocalRound(std::string_view tab) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const int* field = LocalRoundField(*account, tab);
    return field ? *field : 0;
}

void HellMarketRound::SetLocalRound(std::string_view tab, int value) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    if (int* field = LocalRoundField(*account, tab)) *field = value;
}

std::int64_t HellMarketRound::NowMs() {
    return ServerClock::UtcNowMs();
}

bool HellMarketRound::ApplyIfNeeded(std::string_view tab) {
    if (!AccountManager::Existing() || tab.empty()) return false;
    // This comes before the check of the remote round, because a tab may carry a box round and no
    // round of its own.
    ApplyBoxRoundIfNeeded(tab);
    const int remote = RemoteRound(tab);
    if (remote <= 0) return false;

    const int local = LocalRound(tab);
    // An account at 0 has no earlier round to clear: with remote 3 it just adopts 3 and the result
    // is false. At local 2 and remote 3, once begun, the progress is cleared and the result is
    // true.
    if (local > 0) {
        if (local >= remote) return false;
        // A round that the operators announced ahead keeps the old one going until it begins.
        const std::int64_t start = RemoteStart(tab);
        if (start > 0 && NowMs() < start) return false;
        ResetTab(tab);
    }
    // The round is stored in the same save as the reset, so that a round resets at most once.
    SetLocalRound(tab, remote);
    SaveSafe();
    return local > 0;
}

void HellMarketRound::ApplyBoxRoundIfNeeded(std::string_view tab) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (tab != TAB_ROULETTE || !account) return;
    const int box = RemoteBoxRound(tab);
    if (box <= 0) return;
    // The first box round is adopted without clearing; only a move from one round to a higher one
    // empties the claims.
    if (account->rouletteBoxRound > 0) {
        if (account->rouletteBoxRound >= box) return;
        account->rouletteBoxClaimed = 0;
    }
    account->rouletteBoxRound = box;
    SaveSafe();
}

void HellMarketRound::ResetTab(std::string_view tab) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    if (tab == TAB_ROULETTE) {
        account->SpinRouletteCount = 0;
        account->rouletteBoxClaimed = 0;
    } else if (tab == TAB_DICE) {
        account->diceGameLapCount = 0;
    } else if (tab == TAB_BINGO) {
        account->openBingoIndex.clear();
        account->completeBingoCount = 0;
        // Fresh vectors give the claim lists their full length whatever they held before: 6, 6, 2
        // and 3 entries of 0, where 1 marks a claimed line.
        account->WLineRewardList = std::vector<int>(kBingoLines, 0);
        account->HLineRewardList = std::vector<int>(kBingoLines, 0);
        account->DLineRewardList = std::vector<int>(kBingoDiagonals, 0);
        account->CompleteBingoCountRewardList = std::vector<int>(kBingoGoals, 0);
    }
}

void HellMarketRound::SaveSafe() {
    if (const Ref<LocalDataManager> store = LocalDataManager::Existing()) store->SaveHellMarket();
}

}  // namespace vorlane
