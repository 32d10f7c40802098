#include "game/stats/talents/GrowthPointEffects.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "game/stats/talents/GrowthStatusIcons.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

using Talents = GrowthPointEffects;

constexpr float kShortestGoblinTimer = 0.25f;
constexpr int kNoPreset = -1;

/// The nodes' effects, as fractions. A default record is neutral.
struct Effects {
    double totalDmg = 0;
    double dmgResist = 0;
    double skillResist = 0;
    double dropRate = 0;
    double elite = 0;
    double boss = 0;
    double frenzy = 0;
    double skill = 0;
    double lowHp = 0;
    double killHeal = 0;
    double ragePer = 0;
    double petBuff = 0;
    double mercShare = 0;
    double restExtraMin = 0;
    double restReward = 0;
    float goblinTimerMul = 1;
    double goblinReward = 0;
};

Effects Recalc() {
    return {
        .totalDmg = Talents::Pct("destroy") + Talents::Pct("transcend"),
        .dmgResist = Talents::Pct("iron"),
        .skillResist = Talents::Pct("spirit"),
        .dropRate = Talents::Pct("luck_drop"),
        .elite = Talents::Pct("hunt_elite"),
        .boss = Talents::Pct("hunt_boss"),
        .frenzy = Talents::Pct("frenzy"),
        .skill = Talents::Pct("art_skill"),
        .lowHp = Talents::Pct("exec_low"),
        .killHeal = Talents::Pct("exec_heal"),
        .ragePer = Talents::Pct("exec_rage"),
        .petBuff = Talents::Pct("bond_buff"),
        .mercShare = Talents::Pct("resonance"),
        .restExtraMin = Talents::Raw("rest_time"),
        .restReward = Talents::Pct("rest_reward"),
        .goblinTimerMul = Clamp(1 - static_cast<float>(Talents::Pct("luck_reset")), kShortestGoblinTimer, 1),
        .goblinReward = Talents::Pct("luck_loot"),
    };
}

constinit Effects cached;
int _calcPreset = kNoPreset;

int _rageStack = 0;
double _rageLastKill = 0;

int _mercFrame = -1;
double _mercCache = 0;
const bool kKept = RunState::Keep(cached, _calcPreset, _rageStack, _rageLastKill, _mercFrame, _mercCache);

const Effects& Current() {
    static constexpr Effects kNeutral;
    if (!GrowthPointDefs::IsEnabled()) return kNeutral;
    if (const int preset = GrowthPointSave::CurrentPreset(); preset != _calcPreset) {
        cached = Recalc();
        _calcPreset = preset;
    }
    return cached;
}

bool OnHuntingField() {
    return GameManager::Instance && !BattleState::InArena();
}

double FeverAndRage(const Effects& effects) {
    return (BattleState::InFever() ? effects.frenzy : 0) + Talents::RagePct();
}

/// Also marks the gauge of a monster that is.
bool IsRipeForExecution(Ref<ObjectControl> victim) {
    if (victim->ObjectType == OBJ_TYPE::BOSS && CrystalManager::IsCrystalBattle()) {
        return CrystalBattleHud::BossHpRatio() <= Talents::LOW_HP_RATIO;
    }
    const double maxHp = victim->IsMonsterObjType() ? victim->StatOf(STAT::HP) : 0;
    if (maxHp <= 0 || static_cast<double>(victim->HealthPoint) > Talents::LOW_HP_RATIO * maxHp) return false;
    GrowthStatusIcons::MarkExecute(victim, maxHp);
    return true;
}

/// A hit that no bonus changed keeps the digits that a double cannot hold.
std::int64_t BackToInteger(std::int64_t before, double after) {
    return after == static_cast<double>(before) ? before : TruncToInt64(after);
}

void HealHero(double share) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || hero->m_isDead) return;
    const std::int64_t maxHp = TruncToInt64(hero->GetMaxHealthPoint());
    if (hero->HealthPoint < 1 || hero->HealthPoint >= maxHp) return;

    const std::int64_t heal = std::max<std::int64_t>(1, TruncToInt64(share * static_cast<double>(maxHp)));
    hero->HealthPoint = std::min(maxHp, SaturatingAdd(hero->HealthPoint, heal));
    if (UiManager::Instance) UiManager::Instance->SetPlayerHpUI();
}

}  // namespace

void GrowthPointEffects::MarkDirty() {
    _calcPreset = kNoPreset;
}

double GrowthPointEffects::Raw(std::string_view nodeId) {
    const GrowthPointDefs::Node* node = GrowthPointDefs::FindNode(nodeId);
    if (!node) return 0;
    std::int64_t intoRank = 0;
    int nextCost = 0;
    const int rank = GrowthPointDefs::RankFromInvested(*node, GrowthPointSave::GetInvested(nodeId), intoRank, nextCost);
    return rank * double{node->effPerRank};
}

double GrowthPointEffects::Percent(BUFF_STAT stat) {
    if (!Raises(stat)) return 0;
    switch (stat) {
        case BUFF_STAT::TOTAL_DMG: return Current().totalDmg;
        case BUFF_STAT::DROPRATE: return Current().dropRate;
        case BUFF_STAT::DMG_RESIST: return Current().dmgResist;
        case BUFF_STAT::SKILL_RESIST: return Current().skillResist;
        default: return 0;
    }
}

double GrowthPointEffects::MercAttackShare() {
    const double share = Current().mercShare;
    if (share <= 0 || ZrBalanceConfig::ResonanceOn()) return 0;
    if (std::exchange(_mercFrame, Time::FrameCount()) == Time::FrameCount()) return _mercCache;

    _mercCache = 0;
    const Ref<MercenaryControl> mercenary = MercenaryControl::Instance;
    if (AccountManager::Instance()->Mercenary && mercenary && mercenary->PartyRow()) {
        _mercCache = std::max(0.0, mercenary->StatOf(STAT::ATTACK)) * share;
    }
    return _mercCache;
}

float GrowthPointEffects::ResonanceNodeRate() {
    return static_cast<float>(Current().mercShare);
}

float GrowthPointEffects::PetBuffMul() {
    return static_cast<float>(1 + Current().petBuff);
}

double GrowthPointEffects::ApplyConditionalDamageD(double damage, Ref<ObjectControl> victim) {
    if (damage <= 0 || !victim || !OnHuntingField()) return damage;

    const Effects& effects = Current();
    double bonus = FeverAndRage(effects);
    if (victim->ObjectType == OBJ_TYPE::ELITE) bonus += effects.elite;
    if (victim->ObjectType == OBJ_TYPE::BOSS) bonus += effects.boss;
    if (effects.lowHp > 0 && IsRipeForExecution(victim)) bonus += effects.lowHp;
    if (bonus > 0) GrowthStatusIcons::Ensure();
    return damage * (1 + bonus);
}

std::int64_t GrowthPointEffects::ApplyConditionalDamage(std::int64_t damage, Ref<ObjectControl> victim) {
    return BackToInteger(damage, ApplyConditionalDamageD(static_cast<double>(damage), victim));
}

double GrowthPointEffects::ApplySkillDamageD(double damage) {
    return damage > 0 ? damage * (1 + Current().skill) : damage;
}

std::int64_t GrowthPointEffects::ApplySkillDamage(std::int64_t damage) {
    return BackToInteger(damage, ApplySkillDamageD(static_cast<double>(damage)));
}

double GrowthPointEffects::ConditionalExpected(int rank, bool live) {
    if (!OnHuntingField()) return 0;
    const Effects& effects = Current();
    const double byRank = rank == 1 ? effects.elite : rank == 2 ? effects.boss : 0;
    return byRank + effects.lowHp * LOW_HP_RATIO + (live ? FeverAndRage(effects) : 0);
}

void GrowthPointEffects::OnAllyKill() {
    const Effects& effects = Current();
    if (effects.ragePer > 0) {
        _rageStack = std::min(RageStack() + 1, RAGE_MAX_STACK);
        _rageLastKill = Time::Now();
        GrowthStatusIcons::Ensure();
    }
    if (effects.killHeal > 0) HealHero(effects.killHeal);
}

int GrowthPointEffects::RageStack() {
    return Time::Now() - _rageLastKill > RAGE_WINDOW_SEC ? 0 : _rageStack;
}

double GrowthPointEffects::RagePct() {
    return Current().ragePer * RageStack();
}

void GrowthPointEffects::ResetRage() {
    _rageStack = 0;
}

double GrowthPointEffects::FrenzyPct() {
    return Current().frenzy;
}

double GrowthPointEffects::RestExtraMinutes() {
    return Current().restExtraMin;
}

std::string GrowthPointEffects::RestCapHoursText() {
    return ToText(RestCapMinutes() / 60, "#,0.#");
}

float GrowthPointEffects::RestRewardMul() {
    return static_cast<float>(1 + Current().restReward);
}

float GrowthPointEffects::GoblinTimerMul() {
    return Current().goblinTimerMul;
}

float GrowthPointEffects::GoblinRewardMul() {
    return static_cast<float>(1 + Current().goblinReward);
}

}  // namespace vorlane
