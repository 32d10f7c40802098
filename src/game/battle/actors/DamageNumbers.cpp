// Arithmetic on damage: saturation, the arena's scales and the boss challenge's totals.

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Define.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/social/arena/ArenaRemoteConfig.h"
#include "game/stats/power/RaidDamageTotal.h"

namespace vorlane {
namespace {

/// Stands in for infinity, so that later products and differences stay numbers.
constexpr double kHugeDamage = 1e300;
constexpr float kDefaultArenaScale = 0.1f;

/// The arena's multiplier for that attacker; exactly 1 where it has none.
float SourceScaleOf(Ref<ObjectControl> attacker, bool isSkill) {
    if (!attacker || !BattleState::InArena()) return 1;
    const float scale = ArenaRemoteConfig::SourceScale(attacker->ObjectType, isSkill);
    // A scale of 0 or less counts as none, and one close to 1 becomes exactly 1, so that callers
    // can test with == and hand the damage back untouched.
    return scale <= 0 || Approximately(scale, 1) ? 1 : scale;
}

}  // namespace

// NaN becomes 0, and ordinary values lose their fraction towards zero: 12.9 gives 12, -12.9 gives
// -12. From LONG_MAX_D on, DmgDouble decides: without it the value stops at that limit, with it
// only infinity is replaced.
double ObjectControl::DClip(double v) {
    if (std::isnan(v)) return 0;
    if (std::abs(v) < LONG_MAX_D) return std::trunc(v);
    if (!DmgDouble) return std::copysign(LONG_MAX_D, v);
    return std::isinf(v) ? std::copysign(kHugeDamage, v) : v;
}

std::int64_t ObjectControl::SatLong(double v) {
    return SaturatingCast<std::int64_t>(v);
}

std::int64_t ObjectControl::SatDouble(std::int64_t n) {
    return SaturatingMul(n, 2);
}

std::int64_t ObjectControl::SatFromDouble(double v) {
    if (v >= kNearLongMax) return std::numeric_limits<std::int64_t>::max();
    return std::max<std::int64_t>(0, SatLong(v));
}

// A hit that lands counts for at least 1, even if the formula came to 0.4 or below zero.
std::int64_t ObjectControl::DFinal(double v) {
    return std::max<std::int64_t>(1, SatLong(v));
}

// The remote value wins over the define table, and the constant serves when the table has no
// positive number.
float ObjectControl::CurArenaDamageScale() {
    if (float remote = 0; ArenaRemoteConfig::TryGetDamageScale(remote)) return remote;
    const float shipped = Tables::Define::Float("Arena_Damage_Scale", 0);
    return shipped > 0 ? shipped : kDefaultArenaScale;
}

double ObjectControl::ApplyArenaDamageScaleD(double damage) {
    return BattleState::InArena() ? DClip(ArenaFlowRules::ScaleDamageD(damage, CurArenaDamageScale())) : damage;
}

std::int64_t ObjectControl::ApplyArenaDamageScale(std::int64_t damage) {
    return BattleState::InArena() ? ArenaFlowRules::ScaleDamage(damage, CurArenaDamageScale()) : damage;
}

double ObjectControl::ApplyArenaSourceScaleD(double damage, Ref<ObjectControl> attacker, bool isSkill) {
    const float scale = SourceScaleOf(attacker, isSkill);
    if (damage <= 0 || scale == 1) return damage;

    const double scaled = scale * damage;
    // Damage of 3 at a scale of 0.1 is 0.3, which DClip cuts to 0 and the lower bound lifts to 1.
    return scaled >= kNearLongMax && !DmgDouble ? LONG_MAX_D : std::max(1.0, DClip(scaled));
}

std::int64_t ObjectControl::ApplyArenaSourceScale(std::int64_t damage, Ref<ObjectControl> attacker, bool isSkill) {
    const float scale = SourceScaleOf(attacker, isSkill);
    if (damage <= 0 || scale == 1) return damage;
    return std::max<std::int64_t>(1, SatFromDouble(scale * static_cast<double>(damage)));
}

void ObjectControl::AddBossChallengeDamage(std::int64_t amount) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (amount <= 0 || !account) return;

    const std::int64_t before = account->BossChallengeDamage;
    account->BossChallengeDamage = SaturatingAdd(before, amount);
    // The total may have saturated, in which case it grew by less than `amount`; hence the sum
    // before, the amount and the sum after are all passed on.
    RaidDamageTotal::Add(before, amount, account->BossChallengeDamage);
}

void ObjectControl::AddBossChallengeDamageD(double amount) {
    if (amount <= 0 || !std::isfinite(amount)) return;

    const std::int64_t counted = SatFromDouble(amount);
    AddBossChallengeDamage(counted);
    // What the integer total cannot hold is kept apart: of 1e19, about 9.22e18 is counted and some
    // 7.8e17 goes to the overflow.
    const double excess = amount - static_cast<double>(counted);
    if (excess > 0) RaidDamageTotal::AddOverflow(excess);
}

void ObjectControl::AddBossOverflow(double raw, std::int64_t kept, bool stunned, std::int64_t added) {
    if (kept < 1 || !std::isfinite(raw)) return;

    // Scales the kept damage by how far the raw value exceeds the limit. With raw at three times
    // LONG_MAX_D, kept 100, a stunned target and 200 already added, full is 600 and the excess
    // 400.
    const double full = (stunned ? 2 : 1) * static_cast<double>(kept) * std::max(1.0, raw / LONG_MAX_D);
    const double excess = full - static_cast<double>(added);
    if (std::isfinite(full) && excess > 0) RaidDamageTotal::AddOverflow(excess);
}

}  // namespace vorlane
