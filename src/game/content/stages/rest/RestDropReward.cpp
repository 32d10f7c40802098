/*
 * Samples how fast the player kills each kind of monster, and later rolls the drops that a rest
 * would have brought at that pace. AddKill feeds the kill counts and the time between kills into
 * one shared state. AddTo turns the averages into expected kills, rolls them against the stage's
 * drop groups and adds the items to the caller's map. The last roll is cached, so asking again
 * with the same arguments gives the same items until ClearCache. FitGrid is separate and only lays
 * out the cells that show rewards.
 */
#include "game/content/stages/RestDropReward.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/events/CoinBoxChance.h"
#include "game/content/stages/rest/IdleRewards.h"
#include "game/content/stages/rest/RateSample.h"
#include "game/foundation/tables/Tables.h"
#include "platform/Preferences.h"
#include "widgets/Grid.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

// The values are positions in the key list that State gives to its RateSample, so the two orders
// must match.
enum Kind { kNormal, kElite, kBoss };

constexpr double kLeastDropFactor = 0.01;

// Where Binomial changes its method.
constexpr int kMostTrialsDrawn = 64;
constexpr double kLeastMeanForNormal = 30;
// Bounds the loop in Poisson whatever the dice give.
constexpr int kMostPoissonDraws = 9999;

struct State {
    RateSample kills{{RestDropReward::K_M, RestDropReward::K_E, RestDropReward::K_B}, RestDropReward::K_SEC};
    // Negative until the first kill, which therefore counts as a kill but adds no time.
    double _lastKillAt = -1;
    IdleRewards::Map _cache;
    std::string _cacheKey;
};

/// Read from the preferences again when they were replaced, as by a restore or a wipe.
State& Sampled() {
    static State state;
    static int loadedFrom = Preferences::Generation();
    if (loadedFrom != Preferences::Generation()) {
        loadedFrom = Preferences::Generation();
        // This drops the cached roll and the time of the last kill along with the old rates.
        state = State();
    }
    return state;
}

/// One roll of a rest's drops.
class DropRoll {
public:
    /// Rolls the kills of one kind in one block of time, and their drops.
    void AddKills(double expected, const std::vector<int>& groups, const std::vector<float>& percents) {
        if (expected <= 0) return;
        // The fraction becomes a chance of one more kill, so slow rates are not lost to
        // truncation: 2.3 expected kills give 2, or 3 in 30% of the rolls.
        const std::int64_t kills =
            FloorToInt64(expected) + (dice.NextDouble() < expected - std::floor(expected) ? 1 : 0);
        // Groups and percents are parallel lists, and a surplus in the longer one is ignored.
        for (std::size_t i = 0; i < std::min(groups.size(), percents.size()); ++i) {
            const Tables::Drops* group = Tables::Drops::Get(groups[i]);
            if (group) AddGroup(*group, RestDropReward::Binomial(dice, kills, percents[i] / 100 * dropFactor));
        }
    }

    IdleRewards::Map items;

private:
    static double HeroDropFactor() {
        const Ref<PlayerControl> hero = PlayerControl::Instance;
        return hero ? std::max(hero->BuffValueCalculation(1, BUFF_STAT::DROPRATE, hero), kLeastDropFactor) : 1;
    }

    void AddGroup(const Tables::Drops& group, std::int64_t hits) {
        const std::size_t entries =
            std::min({group.DropsItemIndex.size(), group.DropsItemRate.size(), group.DropsItemCount.size()});
        for (std::size_t i = 0; i < entries; ++i) {
            const int key = group.DropsItemIndex[i];
            if (key <= 0 || group.DropsItemCount[i] <= 0) continue;
            const double chance = CoinBoxChance::Rate(key, group.DropsItemRate[i]) / 100.0;
            // The entries of a group are rolled independently, so one hit can yield several kinds
            // of item or none.
            const std::int64_t drops = RestDropReward::Binomial(dice, hits, chance);
            if (drops > 0) IdleRewards::Add(items, key, SaturatingMul(drops, group.DropsItemCount[i]));
        }
    }

    RandomStream dice{Random::Stream().NextBits()};
    double dropFactor = HeroDropFactor();
};

IdleRewards::Map Roll(int totalMin, const Tables::Stage& stage, float ratio) {
    const RateSample& kills = Sampled().kills;
    DropRoll roll;
    // The last block takes what is left over. The ratio shortens the minutes and so thins the
    // kills, rather than scaling the finished drops.
    for (int left = totalMin; left > 0; left -= RestDropReward::BLOCK_MIN) {
        const double minutes = std::min(left, RestDropReward::BLOCK_MIN) * static_cast<double>(ratio);
        roll.AddKills(kills.PerMin(kNormal) * minutes, stage.DropItem, stage.DropItemRate);
        roll.AddKills(kills.PerMin(kElite) * minutes, stage.EliteMonsterDrop, stage.EliteMonsterDropRate);
        roll.AddKills(kills.PerMin(kBoss) * minutes, stage.BossDropItem, stage.BossDropItemRate);
    }
    CoinBoost::RestBoxes(roll.items, totalMin);
    // A member of a local is not moved implicitly on return, so without the move the map would be
    // copied.
    return std::move(roll.items);
}

// Multiplies uniform draws until the product falls to e^-mean; the number of draws before the last
// one is the result.
int Poisson(RandomStream& dice, double mean) {
    const double limit = std::exp(-mean);
    int events = 0;
    for (double product = dice.NextDouble(); product > limit && events < kMostPoissonDraws; ++events) {
        product *= dice.NextDouble();
    }
    return events;
}

double StandardNormal(RandomStream& dice) {
    // Subtracting from 1 keeps a draw of 0 from reaching the logarithm as 0.
    const double radius = std::sqrt(-2 * std::log(1 - dice.NextDouble()));
    return radius * std::cos(2 * std::numbers::pi * dice.NextDouble());
}

}  // namespace

void RestDropReward::AddKill(OBJ_TYPE type) {
    // The range test relies on the monster types lying together in the enum, from MONSTER to BOSS.
    if (!IdleRewards::IsHunting() || type < OBJ_TYPE::MONSTER || type > OBJ_TYPE::BOSS) return;

    State& state = Sampled();
    state.kills.Add(type == OBJ_TYPE::BOSS ? kBoss : (type == OBJ_TYPE::ELITE ? kElite : kNormal), 1);
    const double now = Time::RealSinceStart();
    const double last = std::exchange(state._lastKillAt, now);
    // The kill is added before its time, so a window that fills here includes it. Long pauses
    // count only up to GAP_CLIP_SEC and do not drag the rate down further.
    if (last >= 0) state.kills.AddSeconds(static_cast<float>(Clamp(now - last, 0.0, GAP_CLIP_SEC)));
}

bool RestDropReward::HasSample() {
    return Sampled().kills.HasSample();
}

bool RestDropReward::AddTo(OrderedMap<int, int>& dic, int totalMin, const Tables::Stage* stage, float ratio) {
    if (!stage || totalMin < 1 || ratio <= 0) return false;

    State& state = Sampled();
    const std::string key = Format("{0}|{1}|{2:0.###}", totalMin, stage->key, ratio);
    // Ratios that agree to three decimals share a roll. The kill rates and the hero's drop factor
    // are not in the key, so a change in them shows only after a new roll.
    if (std::exchange(state._cacheKey, key) != key) state._cache = Roll(totalMin, *stage, ratio);
    for (const auto& [item, count] : state._cache) IdleRewards::Add(dic, item, count);
    return !state._cache.empty();
}

void RestDropReward::ClearCache() {
    // The key built in AddTo is never empty, so clearing it is enough to force a new roll.
    Sampled()._cacheKey.clear();
}

// Counts successes in n trials at a cost that stays bounded for large n. Up to 64 trials are drawn
// one by one; beyond that a small mean uses Poisson and a larger one a rounded normal. With n =
// 1000, p = 0.01 has a mean of 10 and takes Poisson, while p = 0.5 has a mean of 500 and a
// deviation of about 15.8. Both approximations can overshoot, so they are held within n.
std::int64_t RestDropReward::Binomial(RandomStream& dice, std::int64_t n, double p) {
    if (n < 1 || p <= 0) return 0;
    if (p >= 1) return n;

    if (n <= kMostTrialsDrawn) {
        int successes = 0;
        for (int trial = 0; trial < n; ++trial) successes += dice.NextDouble() < p ? 1 : 0;
        return successes;
    }
    const double mean = static_cast<double>(n) * p;
    if (mean < kLeastMeanForNormal) return std::min<std::int64_t>(n, Poisson(dice, mean));
    return Clamp(RoundToInt64(mean + std::sqrt(mean * (1 - p)) * StandardNormal(dice)), 0, n);
}

void RestDropReward::FitGrid(Ref<Grid> grid, int cellsAtFullSize) {
    grid->perLine = 0;
    grid->skipsHidden = true;

    // The cells keep their full size, so that the amounts under them stay legible however many kinds there are: a row
    // longer than the window scrolls, from its first cell, and a shorter one rests in the middle.
    const std::vector<Ref<Node>> cells = grid->Cells();
    grid->cellSize = Vec2::One * IdleRewards::PREVIEW_CELL;
    for (const Ref<Node>& cell : cells) cell->SetLocalScale(Vec3::One);
    grid->Reposition();

    const Ref<ScrollView> view = grid->node->GetInParents<ScrollView>();
    if (!view) return;
    // With room for nine, nine cells stay centred and a tenth makes the row start at its left end.
    const bool overflows = std::ssize(cells) > cellsAtFullSize;
    view->contentPivot = overflows ? Pivot::Left : Pivot::Center;
    view->ResetPosition();
}

}  // namespace vorlane
