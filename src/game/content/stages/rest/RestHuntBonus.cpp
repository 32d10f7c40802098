/*
 * Tracks what hunting earns per minute, so that a rest can pay at least a share of the player's
 * own pace, and remembers reward amounts too large for the 32-bit reward map. While the player
 * hunts, OnFrame supplies the time and AddGold and AddStone the amounts. Target turns the averages
 * into a due amount, and Shown takes the larger of that and the table's amount. ComputeExtras
 * finds what the table rewards fall short of this, and GrantExtras pays the difference straight to
 * the account.
 */
#include "game/content/stages/RestHuntBonus.h"

#include <algorithm>

#include "base/Format.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/FirstDays.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/stages/rest/IdleRewards.h"
#include "game/content/stages/rest/RateSample.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/talents/GrowthPointDefs.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

// Positions in the key list that Earnings loads, so both must keep the same order.
enum Rate { kGold, kStone };

constexpr int kLastGoodsKey = 99;
// One long hitch adds at most this many seconds of hunting time.
constexpr float kLongestFrame = 1;
/// A shorter window is not worth folding when the app is paused.
constexpr float kShortestWindow = 10;

/// Read from the preferences again when they were replaced, as by a restore or a wipe.
RateSample& Earnings() {
    const auto load = [] { return RateSample({RestHuntBonus::K_GOLD, RestHuntBonus::K_STONE}, RestHuntBonus::K_SEC); };
    static RateSample sample = load();
    static int loadedFrom = Preferences::Generation();
    if (loadedFrom != Preferences::Generation()) {
        loadedFrom = Preferences::Generation();
        sample = load();
    }
    return sample;
}

/// The sample, which starts anew when another player has signed in.
RateSample& OwnEarnings() {
    const std::string user = AuthHelper::CurrentUserId();
    const std::string owner = Preferences::GetString(RestHuntBonus::K_OWNER);
    // A sample without an owner is adopted by the first player seen, and only a change from one
    // known player to another wipes it. While nobody is signed in, nothing changes.
    if (!user.empty() && user != owner) {
        if (!owner.empty()) Earnings().Reset();
        Preferences::SetString(RestHuntBonus::K_OWNER, user);
    }
    return Earnings();
}

void AddEarned(Rate rate, std::int64_t amount) {
    if (amount > 0 && IdleRewards::IsHunting()) Earnings().Add(rate, static_cast<double>(amount));
}

OrderedMap<int, double>& FullAmounts() {
    static OrderedMap<int, double> _uncapped;
    [[maybe_unused]] static const bool kept = RunState::Keep(_uncapped);
    return _uncapped;
}

std::int64_t WholeAmount(double amount) {
    // Lies just below the largest 64-bit value, about 9.22e18, because converting a larger double
    // to an integer would be undefined.
    constexpr double kAsGoodAsEndless = 9e18;
    return amount >= kAsGoodAsEndless ? std::numeric_limits<std::int64_t>::max() : TruncToInt64(amount);
}

bool IsSampled(int key) {
    return std::ranges::count(RestHuntBonus::ExtraKeys, key) > 0 && RestHuntBonus::HasSample();
}

}  // namespace

void RestHuntBonus::Ensure() {
    // The component is added once, when a GameManager exists; until then each call tries again.
    // The owner is checked on every call.
    if (!_inst && GameManager::Instance) _inst = GameManager::Instance->node->Add<RestHuntBonus>();
    OwnEarnings();
}

void RestHuntBonus::OnFrame() {
    if (IdleRewards::IsHunting()) Earnings().AddSeconds(std::min(Time::UnscaledDelta(), kLongestFrame));
}

void RestHuntBonus::OnAppPause(bool paused) {
    // A shorter window is kept in memory and goes on filling if the app resumes.
    if (paused && Earnings().WindowSeconds() >= kShortestWindow) Earnings().Fold();
}

void RestHuntBonus::AddGold(std::int64_t v) {
    AddEarned(kGold, v);
}

void RestHuntBonus::AddStone(std::int64_t v) {
    AddEarned(kStone, v);
}

bool RestHuntBonus::HasSample() {
    return OwnEarnings().HasSample();
}

double RestHuntBonus::GoldPerMin() {
    // HasSample settles the owner first, so the rate read after it cannot be the previous
    // player's.
    return HasSample() ? Earnings().PerMin(kGold) : 0;
}

double RestHuntBonus::StonePerMin() {
    return HasSample() ? Earnings().PerMin(kStone) : 0;
}

float RestHuntBonus::Ratio(bool doubled) {
    float ratio = (doubled ? RATE_DOUBLE : RATE_BASE) * std::max(1.0f, GrowthPointEffects::RestRewardMul());
    if (FirstDaysRemote::RestMulDay1 > 1 && FirstDays::DayIndex() == 1) ratio *= FirstDaysRemote::RestMulDay1;
    // The cap comes last and so also limits the product of the growth and first-day multipliers.
    return std::min(ratio, MAX_RATIO);
}

std::int64_t RestHuntBonus::Target(int goodsKey, int totalMin, bool doubled) {
    if (totalMin <= 0 || !IsSampled(goodsKey)) return 0;
    const double perMin = std::max(goodsKey == KEY_GOLD ? GoldPerMin() : StonePerMin(), 0.0);
    // For example, 100 a minute over 120 minutes at a ratio of 0.5 gives 6000 before the growth
    // boost.
    return WholeAmount(perMin * totalMin * Ratio(doubled) * GrowthBoost::RestMul(totalMin));
}

void RestHuntBonus::ResetUncapped() {
    FullAmounts().clear();
}

void RestHuntBonus::NoteUncapped(int key, std::int64_t amount) {
    // A second note for the same key replaces the first instead of adding to it.
    if (key >= 1 && key <= kLastGoodsKey && amount > 0) FullAmounts()[key] = static_cast<double>(amount);
}

void RestHuntBonus::ScaleUncapped(double mul, const std::function<bool(int)>& skip) {
    if (mul <= 0) return;
    for (auto& [key, amount] : FullAmounts()) {
        if (!skip || !skip(key)) amount *= mul;
    }
}

std::int64_t RestHuntBonus::Uncapped(int key, std::int64_t fallback) {
    // Once a sample exists, the sampled goods ignore their noted amount, and Target competes with
    // the table's amount instead.
    return IsSampled(key) ? fallback : std::max(fallback, WholeAmount(FullAmounts().ValueOr(key)));
}

std::int64_t RestHuntBonus::Shown(int goodsKey, std::int64_t tableAmount, int totalMin, bool doubled) {
    return std::max(Uncapped(goodsKey, tableAmount), Target(goodsKey, totalMin, doubled));
}

// For a key that is not sampled, a table count of 2,147,483,647 and a noted amount of
// 3,000,000,000 leave an extra of 852,516,353. Keys that are already paid in full get no entry.
RestHuntBonus::Amounts RestHuntBonus::ComputeExtras(const OrderedMap<int, int>& tableRewards, int totalMin,
                                                    bool doubled) {
    Amounts extras;
    const auto consider = [&](int key) {
        const std::int64_t inTable = tableRewards.ValueOr(key);
        const std::int64_t due = Shown(key, inTable, totalMin, doubled);
        if (due > inTable) extras[key] = due - inTable;
    };
    std::ranges::for_each(ExtraKeys, consider);
    // A key may have been considered above already; its extra is assigned, not summed, so it is
    // still paid once.
    for (const auto& [key, amount] : FullAmounts()) consider(key);
    return extras;
}

void RestHuntBonus::GrantExtras(const Amounts& extras) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (extras.empty() || !account) return;
    for (const auto& [key, amount] : extras) {
        if (amount > 0) account->AddGoods(key, amount);
    }
    // Runs once, after all the goods are in.
    NetworkManager::Instance()->RenewalGoods();
}

std::string RestHuntBonus::DeepRestSuffix() {
    // Slightly above 1, so that rounding noise in the multiplier does not show as a bonus. A
    // multiplier of 1.25 reads as +25%.
    constexpr float kNoBonus = 1.0001f;
    const float multiplier = GrowthPointEffects::RestRewardMul();
    if (multiplier <= kNoBonus) return {};
    return Format("  [9FE870]{0} +{1:#,0.#}%[-]", GrowthPointDefs::Text("UI_GP_NODE_REST_REWARD", "깊은 휴식"),
                  (multiplier - 1) * 100);
}

}  // namespace vorlane
