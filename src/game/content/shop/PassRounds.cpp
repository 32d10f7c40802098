// Where a tab's round is kept, and everything that depends on it: goals, premium products and premium quantities.

#include "game/content/shop/PassRounds.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "base/Numbers.h"
#include "base/RunState.h"
#include "game/foundation/records/ScreenEnums.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/StageTables.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr int kFirstPremiumProduct = 800502;
constexpr int kProductsPerRound = 10;
constexpr int kLevelsPerRound = 300;

// Values derived from the tables. The table counts and roundSpan start at -1, which means not
// worked out yet.
struct Caches {
    std::map<int, int> maxNeed;
    std::vector<int> stages;
    std::unordered_map<int, int> stageIdx;
    int stagesTableCount = -1;
    int roundSpan = -1;
    std::map<int, std::vector<int>> premScaled;
    int premTableCount = -1;
};

Caches& C() {
    static Caches caches;
    [[maybe_unused]] static const bool kept = RunState::Keep(caches);
    return caches;
}

std::string RoundKey(int tab) {
    return "Local_PassRound_" + std::to_string(tab);
}

bool IsGoalRowOf(const Tables::Attendance& row, int tab) {
    return row.Type == 2 && row.RenewalVer != 1 && row.NeedValueType == tab;
}

/// The tab's goal rows, ordered by goal; rows of one goal keep their table order.
std::vector<const Tables::Attendance*> TiersOf(int tab) {
    std::vector<const Tables::Attendance*> tiers;
    for (const Tables::Attendance& row : Tables::Attendance::data()) {
        if (IsGoalRowOf(row, tab)) tiers.push_back(&row);
    }
    // The position in this order is the tier index that PremiumQty takes, so a change of order
    // would move the premium quantities to other tiers.
    std::ranges::stable_sort(tiers, {}, &Tables::Attendance::NeedValue);
    return tiers;
}

int LargestGoal(int tab) {
    int largest = 0;
    for (const Tables::Attendance& row : Tables::Attendance::data()) {
        if (IsGoalRowOf(row, tab)) largest = std::max(largest, row.NeedValue);
    }
    return largest;
}

/// A goal of 2^31 or more cannot be reached.
int SaturatedGoal(std::int64_t goal) {
    return static_cast<int>(std::clamp<std::int64_t>(goal, INT32_MIN, PassRounds::UNREACHABLE));
}

// A missing bundle or one without quantities counts as 0, and adds nothing to the totals of
// GetScaledPremium.
int FirstQty(std::string_view rewardKey) {
    const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
    return reward && !reward->ItemQty.empty() ? reward->ItemQty.front() : 0;
}

}  // namespace

int PassRounds::Get(int tab) {
    return Preferences::GetInt(RoundKey(tab));
}

void PassRounds::Advance(int tab) {
    Preferences::SetInt(RoundKey(tab), Get(tab) + 1);
    Preferences::Flush();
}

int PassRounds::MaxBaseNeed(int tab) {
    if (const auto cached = C().maxNeed.find(tab); cached != C().maxNeed.end()) return cached->second;
    const int largest = LargestGoal(tab);
    // A result of 0 is not cached, so a tab that had no goals yet is looked up again.
    if (largest > 0) C().maxNeed[tab] = largest;
    return largest;
}

const std::vector<int>& PassRounds::OrderedStages() {
    Caches& c = C();
    const int count = static_cast<int>(Tables::Stage::data().size());
    // The row count is the only sign of a changed table: the keys are sorted again when it
    // differs, or while the list is empty.
    if (!c.stages.empty() && c.stagesTableCount == count) return c.stages;

    c.stages.clear();
    c.stageIdx.clear();
    for (const Tables::Stage& row : Tables::Stage::data()) c.stages.push_back(row.key);
    std::ranges::sort(c.stages);
    for (int i = 0; i < static_cast<int>(c.stages.size()); ++i) c.stageIdx[c.stages[i]] = i;
    c.stagesTableCount = count;
    // The span is measured in positions of this list, so it has to be worked out again with it.
    c.roundSpan = -1;
    return c.stages;
}

int PassRounds::StageIndexOf(int stageKey) {
    // Called for its side effect: it fills the index map that the next line searches.
    OrderedStages();
    const auto found = C().stageIdx.find(stageKey);
    return found == C().stageIdx.end() ? -1 : found->second;
}

int PassRounds::RoundStageSpan() {
    OrderedStages();
    if (C().roundSpan >= 1) return C().roundSpan;

    std::vector<int> goals;
    for (const Tables::Attendance* row : TiersOf(ToInt(PassTicketTab::Stage))) goals.push_back(row->NeedValue);
    int span = 1;
    if (goals.size() >= 2) {
        const int first = StageIndexOf(goals[0]);
        const int second = StageIndexOf(goals[1]);
        const int last = StageIndexOf(goals.back());
        // Without a usable distance, because the first goal is no known stage or does not lie
        // before the last, the number of tiers serves as the span.
        if (first < 0 || first >= last) {
            span = static_cast<int>(goals.size());
        } else {
            // The distance from first to last goal plus one step, so that a round begins one step
            // after the previous one ended. Goals at positions 9, 19 and so on to 99 give 90 + 10
            // = 100, which puts the next round's first goal at 109.
            span = (last - first) + (second > first ? second - first : 1);
        }
    }
    C().roundSpan = span;
    return span;
}

int PassRounds::EffectiveNeed(int tab, int needValue, int round) {
    if (round <= 0) return needValue;
    switch (tab) {
        case ToInt(PassTicketTab::EliteMonster):
        case ToInt(PassTicketTab::Monster): {
            // Each round starts where the one before it ended. With a largest goal of 100, a table
            // goal of 20 becomes 140, 380 and 860 in rounds 1 to 3, whose steps double each time
            // and which end at 300, 700 and 1500. From round 4 on the steps have table size again:
            // 1500 + 20 = 1520.
            const std::int64_t most = MaxBaseNeed(tab);
            if (round <= 3) {
                const std::int64_t scale = std::int64_t{1} << round;
                return SaturatedGoal(most * (scale - 1) + std::int64_t{needValue} * scale);
            }
            return SaturatedGoal(most * (std::int64_t{round} + 11) + needValue);
        }
        case ToInt(PassTicketTab::Stage): {
            const int index = StageIndexOf(needValue);
            if (index < 0) return needValue;
            // The goal moves on by whole spans in the ordered stages; a position past the last
            // stage has no key and becomes unreachable.
            const std::int64_t at = index + std::int64_t{round} * RoundStageSpan();
            const std::vector<int>& stages = OrderedStages();
            return at < static_cast<std::int64_t>(stages.size()) ? stages[static_cast<std::size_t>(at)] : UNREACHABLE;
        }
        case ToInt(PassTicketTab::Level):
            // A level goal of 50 becomes 650 in round 2.
            return SaturatedGoal(std::int64_t{needValue} + std::int64_t{kLevelsPerRound} * round);
        default: return needValue;
    }
}

bool PassRounds::HasNextRound(int tab, int nextRound) {
    if (nextRound > RELEASE_MAX_ROUND) return false;
    if (tab != ToInt(PassTicketTab::Stage)) return true;
    const int largest = LargestGoal(tab);
    // The stage tab has another round only if even its largest goal still lands on an existing
    // stage.
    return largest > 0 && EffectiveNeed(tab, largest, nextRound) != UNREACHABLE;
}

int PassRounds::BmKeyForRound(int tab, int round) {
    // Tab 1 in round 2 gives 800502 + 1 + 20 = 800523; from round 4 on it stays at 800543.
    return kFirstPremiumProduct + tab + kProductsPerRound * Clamp(round, 0, SKU_MAX_ROUND);
}

bool PassRounds::KeepsClaimedCount(int tab) {
    return tab == ToInt(PassTicketTab::Stage) && Get(tab) >= W4_KEEP_CLAIMED_ROUND;
}

// The span points into the cache, so it must not be held across a change of the table's row count,
// which clears the entries.
std::optional<std::span<const int>> PassRounds::GetScaledPremium(int tab) {
    Caches& c = C();
    const int rows = static_cast<int>(Tables::Attendance::data().size());
    if (c.premTableCount != rows) {
        c.premScaled.clear();
        c.premTableCount = rows;
    }
    if (const auto cached = c.premScaled.find(tab); cached != c.premScaled.end())
        return std::span<const int>(cached->second);

    const std::vector<const Tables::Attendance*> tiers = TiersOf(tab);
    if (tiers.empty()) return std::nullopt;

    std::int64_t freeTotal = 0;
    std::int64_t premiumTotal = 0;
    std::vector<std::int64_t> bases;
    for (const Tables::Attendance* tier : tiers) {
        freeTotal += FirstQty(tier->RewardIndex);
        bases.push_back(FirstQty(tier->PremiumRewardIndex));
        premiumTotal += bases.back();
    }
    const std::int64_t budget = ROUND_TOTAL_DIA - freeTotal;
    if (premiumTotal <= 0 || budget <= 0) return std::nullopt;

    std::vector<int> scaled;
    std::int64_t given = 0;
    for (const std::int64_t base : bases) {
        // Each tier gets its share of the budget, rounded down. The product is formed in 64 bits
        // before the division, which keeps the precision.
        const std::int64_t qty = budget * base / premiumTotal;
        scaled.push_back(static_cast<int>(qty));
        given += qty;
    }
    // The last tier takes what rounding left over, so the sum meets the budget exactly. A budget
    // of 200000 over bases 100, 200 and 400 gives 28571, 57142 and 114285, and the missing 2 make
    // the last 114287.
    scaled.back() += static_cast<int>(budget - given);
    return std::span<const int>(c.premScaled[tab] = std::move(scaled));
}

int PassRounds::PremiumQty(int tab, int tierIndex, int baseQty, int round) {
    // The first round and the attendance tab keep the table's quantity. Later rounds share one set
    // of rescaled quantities, whatever their number.
    if (tab == ToInt(PassTicketTab::Attendance) || round <= 0) return baseQty;
    const std::optional<std::span<const int>> scaled = GetScaledPremium(tab);
    if (!scaled || tierIndex < 0 || tierIndex >= static_cast<int>(scaled->size())) return baseQty;
    return (*scaled)[static_cast<std::size_t>(tierIndex)];
}

}  // namespace vorlane
