#include "game/social/arena/ArenaFlowRules.h"

#include <algorithm>
#include <cmath>

#include "arcade/Tolerant.h"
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

constexpr float kLeastDefFloor = 0.01f;
constexpr float kMostResistCap = 0.99f;

/// The members are named after their keys.
struct Rules {
    bool regen = true;      ///< The heroes' heals are scaled like damage.
    bool roundOnce = true;  ///< Scaled numbers are rounded by chance, not cut off.
    bool oneShotBoth = true;
    bool convPerm = true;
    bool debuffMul = true;
    bool convLive = true;
    bool guildBuff = false;  ///< The guild's buff counts in the arena.
    bool petMercCcImmune = true;
    float defFloorAuto = ArenaFlowRules::DEF_FLOOR_AUTO;
    float defFloorSkill = ArenaFlowRules::DEF_FLOOR_SKILL;
    float resistCap = ArenaFlowRules::RESIST_CAP;
    float damageScale = 0;  ///< 0 for none.
};

constinit Rules rules;
const bool kKept = RunState::Keep(rules);

/// Takes a boolean or a number, also as text.
void Flag(const Json& value, bool& field) {
    if (const auto number = Tolerant::Double(value)) field = *number != 0;
}

/// Takes only a true number within the bounds.
void Num(const Json& value, float& field, float lo, float hi) {
    if (value.IsNumber() && value.AsFloat() >= lo && value.AsFloat() <= hi) field = value.AsFloat();
}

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

void ArenaFlowRules::Parse(const Json& document) {
    Reset();
    const Json& flow = document["flow"];
    Flag(flow["regen"], rules.regen);
    Flag(flow["roundOnce"], rules.roundOnce);
    Flag(flow["oneShotBoth"], rules.oneShotBoth);
    Flag(flow["convPerm"], rules.convPerm);
    Flag(flow["debuffMul"], rules.debuffMul);
    Flag(flow["convLive"], rules.convLive);
    Flag(flow["guildBuff"], rules.guildBuff);
    Flag(flow["petMercCcImmune"], rules.petMercCcImmune);
    Num(flow["defFloorAuto"], rules.defFloorAuto, kLeastDefFloor, 1);
    Num(flow["defFloorSkill"], rules.defFloorSkill, kLeastDefFloor, 1);
    Num(flow["resistCap"], rules.resistCap, 0, kMostResistCap);
    Num(flow["damageScale"], rules.damageScale, 0, ArenaRemoteConfig::SCALE_MAX);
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
    return On() && !Approximately(rules.resistCap, RESIST_CAP) ? 1.0 - rules.resistCap : cur;
}

double ArenaFlowRules::DebuffKeep(float debuffPct) {
    return debuffPct > 0 ? 1.0 - std::min(debuffPct, DEBUFF_MAX) : 1;
}

std::int64_t ArenaFlowRules::StochasticRound(double v) {
    const std::int64_t whole = ObjectControl::SatFromDouble(v);
    const double fraction = v > 0 ? v - std::floor(v) : 0;
    return fraction > 0 && Random::NextDouble() < fraction ? whole + 1 : whole;
}

std::int64_t ArenaFlowRules::ScaleDamage(std::int64_t dmg, float scale) {
    return std::max<std::int64_t>(1, Scaled(dmg, scale));
}

double ArenaFlowRules::ScaleDamageD(double dmg, float scale) {
    if (!On() || !rules.roundOnce) return std::max(1.0f, static_cast<float>(dmg) * scale);

    const double scaled = scale * dmg;
    if (scaled >= ObjectControl::kNearLongMax) return ObjectControl::DmgDouble ? scaled : ObjectControl::LONG_MAX_D;
    return std::max(1.0, static_cast<double>(StochasticRound(scaled)));
}

std::int64_t ArenaFlowRules::Flow(std::int64_t heal, Ref<ObjectControl> who) {
    if (heal <= 0 || !who || !who->IsHeroKind() || !On() || !rules.regen) return heal;
    return Scaled(heal, ObjectControl::CurArenaDamageScale());
}

}  // namespace vorlane
