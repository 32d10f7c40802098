/*
 * Holds one set of arena tuning values, which Apply and Reset replace as a whole, and answers the
 * combat code's questions from it. The switches are false unless On() finds an arena battle, while
 * HasScale and Scale report the stored value at any time. Scaled, used for whole damage and heals,
 * and ScaleDamageD both let `roundOnce` choose between rounding by chance and a plain float
 * product.
 */
#include "game/social/arena/ArenaFlowRules.h"

#include <algorithm>
#include <cmath>

#include "arcade/ArenaTuning.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/social/arena/ArenaRemoteConfig.h"
#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {
namespace {

constinit ArenaFlowTuning rules;
const bool kKept = RunState::Keep(rules);

// With an amount of 3 and a scale of 0.5, rounding by chance gives 1 or 2 equally often, while the
// plain way cuts 1.5 to 1.
std::int64_t Scaled(std::int64_t amount, float scale) {
    if (ArenaFlowRules::On() && rules.roundOnce) {
        return ArenaFlowRules::StochasticRound(static_cast<double>(amount) * scale);
    }
    return TruncToInt64(static_cast<float>(amount) * scale);
}

}  // namespace

void ArenaFlowRules::Reset() {
    rules = {};
}

void ArenaFlowRules::Apply(const ArenaFlowTuning& read) {
    rules = read;
}

bool ArenaFlowRules::On() {
    return BattleState::InArena();
}

bool ArenaFlowRules::HasScale() {
    return rules.damageScale > 0;
}

float ArenaFlowRules::Scale() {
    return rules.damageScale;
}

bool ArenaFlowRules::OneShotBoth() {
    return On() && rules.oneShotBoth;
}

bool ArenaFlowRules::ConvPerm() {
    return On() && rules.convPerm;
}

bool ArenaFlowRules::ConvLive() {
    return On() && rules.convLive;
}

bool ArenaFlowRules::DebuffMulNow() {
    return On() && rules.debuffMul;
}

bool ArenaFlowRules::PetMercCcImmune() {
    return On() && rules.petMercCcImmune;
}

double ArenaFlowRules::GuildPercent(double pct) {
    // The condition covers all three tests, so a battle in the arena without guild buffs gives 0.
    // Otherwise the permanent rule still applies and may give 0 outside the arena too.
    return pct != 0 && !rules.guildBuff && On() ? 0 : GuildPercentPerm(pct);
}

double ArenaFlowRules::GuildPercentPerm(double pct) {
    return !rules.guildBuff && ZrBalanceConfig::ForceHuntRules ? 0 : pct;
}

float ArenaFlowRules::DefFloorAuto(float cur) {
    return On() ? rules.defFloorAuto : cur;
}

float ArenaFlowRules::DefFloorSkill(float cur) {
    return On() ? rules.defFloorSkill : cur;
}

double ArenaFlowRules::ResistKeepMin(double cur) {
    // A cap left at its default keeps the caller's value; a cap of 0.75 gives 0.25.
    return On() && !Approximately(rules.resistCap, RESIST_CAP) ? 1.0 - rules.resistCap : cur;
}

double ArenaFlowRules::DebuffKeep(float debuffPct) {
    // A sum of 0.3 leaves 0.7, and anything above DEBUFF_MAX leaves about 0.05, so the stat never
    // reaches 0 or turns negative.
    return debuffPct > 0 ? 1.0 - std::min(debuffPct, DEBUFF_MAX) : 1;
}

std::int64_t ArenaFlowRules::StochasticRound(double v) {
    const std::int64_t whole = ObjectControl::SatFromDouble(v);
    const double fraction = v > 0 ? v - std::floor(v) : 0;
    // 2.25 becomes 3 a quarter of the time and 2 otherwise. Without a fraction no random number is
    // drawn. Doubles too large for a fraction never reach the addition, so it cannot overflow.
    return fraction > 0 && Random::NextDouble() < fraction ? whole + 1 : whole;
}

std::int64_t ArenaFlowRules::ScaleDamage(std::int64_t dmg, float scale) {
    return std::max<std::int64_t>(1, Scaled(dmg, scale));
}

double ArenaFlowRules::ScaleDamageD(double dmg, float scale) {
    if (!On() || !rules.roundOnce) return std::max(1.0f, static_cast<float>(dmg) * scale);

    const double scaled = scale * dmg;
    // Near the 64-bit limit rounding is skipped, and the value is either kept as a double or held
    // at the limit.
    if (scaled >= ObjectControl::kNearLongMax) return ObjectControl::DmgDouble ? scaled : ObjectControl::LONG_MAX_D;
    return std::max(1.0, static_cast<double>(StochasticRound(scaled)));
}

std::int64_t ArenaFlowRules::Flow(std::int64_t heal, Ref<ObjectControl> who) {
    // Unlike damage there is no floor of 1, so a small heal can be scaled down to 0.
    if (heal <= 0 || !who || !who->IsHeroKind() || !On() || !rules.regen) return heal;
    return Scaled(heal, ObjectControl::CurArenaDamageScale());
}

}  // namespace vorlane
