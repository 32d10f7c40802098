/*
 * Adjusts the damage of hits in battle and carries part of it from companions to the hero. OnHit
 * is the centre: a companion's hit puts a share into a pool, and the hero's next hit is scaled and
 * then takes the pool out. The arena opponent's side works the same way with a pool of its own.
 * ApplyAutoD and ApplySkillD add the equipment and skill factors outside the arena, while
 * ApplyZrMuls works only inside it. The pools live between hits until they are paid out or
 * ResetPool empties them.
 */
#include <algorithm>

#include "base/Enum.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/balance/ResonanceStats.h"
#include "game/stats/balance/TimedValue.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/SkillDmgPassive.h"

namespace vorlane {
namespace {

constexpr double kCacheSeconds = 2;

/// The parts of the hero's own damage multiplier that do not depend on the victim.
struct OwnMul {
    float base = 1;
    // Counts for skill hits only, on top of base.
    float skill = 1;
};

// Damage put aside by companions' hits and not yet dealt by the hero.
std::int64_t _pool = 0;
std::int64_t _poolEnemy = 0;
constinit TimedValue<float> _equipPct(kCacheSeconds);
constinit TimedValue<OwnMul> _zrMul(kCacheSeconds);
// Exists for its initialiser, which passes all four statics to RunState::Keep at start-up.
const bool kKept = RunState::Keep(_pool, _poolEnemy, _equipPct, _zrMul);

// With gem set, lines aimed at the enemy are left out, so their attack figure is not counted as
// the wearer's own.
float SumOpt(const std::vector<OptionData>& lines, bool gem) {
    float sum = 0;
    for (const OptionData& line : lines) {
        if (gem && ObjectControl::IsEnemyTargetGemOption(line)) continue;
        sum += line.OptionDic.ValueOr(BUFF_STAT::ATTACK);
    }
    return sum;
}

// Adds the maximum coefficient of each attack entry, so a buff that lists attack twice counts
// both. An unknown jewel or buff gives 0.
float JewelAttackPct(int jewelKey) {
    const Tables::Jewel* jewel = Tables::Jewel::Get(jewelKey);
    const Tables::BuffData* buff = jewel ? Tables::BuffData::Get(jewel->JewelryBuff) : nullptr;
    if (!buff) return 0;

    float sum = 0;
    for (std::size_t i = 0; i < buff->referenceStat.size(); ++i) {
        if (buff->referenceStat[i] == ToInt(BUFF_STAT::ATTACK)) sum += EntryOf(buff->coefficientMax, i);
    }
    return sum;
}

// Sums options, runes, gems and socketed jewels over the equipped items. Penalties can offset
// bonuses on the way, but the total does not go below 0.
float ZrEquipAttackPct() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;

    float sum = 0;
    for (const auto& item : account->EquipList) {
        if (!item || item->ItemKey <= 0) continue;
        sum +=
            SumOpt(item->OptionList, false) + SumOpt(item->RuneOptionList, false) + SumOpt(item->GemOptionList, true);
        for (const int jewelKey : item->SocketList) sum += JewelAttackPct(jewelKey);
    }
    return std::max(0.0f, sum);
}

// Turns a fixed test amount that went through a chain of bonuses back into the chain's multiplier.
// If the amount were 1000 and came back as 1250, the ratio would be 1.25.
float ProbeRatio(std::int64_t probed) {
    return std::max(0.0f, static_cast<float>(static_cast<double>(probed) / ZrBalanceConfig::PROBE));
}

// Needs a hero with stats; ZrOwnMul checks for one before it reads the cache. The probe goes
// through talents, then the immortal bonus, then the skill passive, each working on the result of
// the one before.
OwnMul MeasureOwnMul() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    const auto total = static_cast<float>(hero->BuffValueCalculation(1, BUFF_STAT::TOTAL_DMG, hero));
    const std::int64_t withTalents = GrowthPointEffects::ApplySkillDamage(ZrBalanceConfig::PROBE);
    return {std::max(0.0f, total), ProbeRatio(SkillDmgPassive::Apply(ImmortalSkillBonus::Apply(withTalents)))};
}

// The product goes through a double, which is exact only up to 2^53, and its fraction is dropped:
// 7 times 1.5 gives 10.
std::int64_t Times(std::int64_t amount, float factor) {
    return TruncToInt64(static_cast<double>(amount) * factor);
}

/// A raise is added to the hit, so that a huge hit keeps its low digits; a cut leaves at least 1.
void Scale(std::int64_t& damage, float factor) {
    // 1000 with factor 1.25 gains 250. 3 with factor 0.25 would truncate to 0 and is held at 1. A
    // factor of exactly 1 changes nothing.
    if (factor > 1) {
        damage = SaturatingAdd(damage, Times(damage, factor - 1));
    } else if (factor < 1) {
        damage = std::max<std::int64_t>(1, Times(damage, factor));
    }
}

void FillPool(std::int64_t& pool, std::int64_t& damage, float rate, float amplification) {
    const BalanceParams& p = ZrBalanceConfig::Cur();
    // The pool must take its share before the hit is cut below. With rate 0.25, amplification 1.5
    // and both settings at 1, a hit of 1000 adds 375 to the pool and then drops to 750, unless
    // resKeepMerc leaves it whole.
    pool = SaturatingAdd(pool, Times(damage, amplification * (rate * p.resK * p.resAmp)));
    if (!p.resKeepMerc) Scale(damage, 1 - rate);
}

// The amount is passed by value, so a caller may hand in the pool itself as the amount to empty
// it.
std::int64_t PayOut(std::int64_t& pool, std::int64_t amount, std::int64_t& damage) {
    pool -= amount;
    damage = SaturatingAdd(damage, amount);
    return amount;
}

// Decides how much of the pool a hit should spend, so that less is wasted on a victim about to
// die. With no keep rate, or a victim whose health is not a real limit, the whole amount is paid.
std::int64_t CapToRemainingHp(Ref<ObjectControl> victim, std::int64_t hitDamage, std::int64_t want) {
    if (want < 1) return 0;
    const float keep = ZrBalanceConfig::OverflowKeepRate();
    if (keep <= 0 || !ZrBalanceConfig::IsFiniteHpTarget(victim)) return want;

    const std::int64_t remaining = std::max<std::int64_t>(0, SaturatingSub(victim->HealthPoint, hitDamage));
    // With 1000 health, a hit of 700, 800 wanted and a keep rate of 0.5, 300 health remains. Half
    // of the 500 excess stays in the pool and 550 is paid. At rate 1 exactly the remaining 300 is
    // paid.
    return want > remaining ? std::max(remaining, want - Times(want - remaining, keep)) : want;
}

// When this holds, the overcap factor takes the place of the conversion. The arena needs ocArena
// as well, and basic attacks drop out under ocSkillOnly.
bool TakesOvercap(const BalanceParams& p, bool fromSkill) {
    return p.convOn && p.overcapAll && (p.ocArena || !BattleState::InArena()) && (fromSkill || !p.ocSkillOnly);
}

float OvercapFactor(const BalanceParams& p, float overcap, bool fromSkill) {
    return overcap * p.ocAllG * (fromSkill ? 1 : p.ocBasicC);
}

// Overcap is asked first because it can cover skills. Without it skill hits stay at 1, and only
// basic attacks get a conversion: live arena, permanent, or the ordinary one.
float HeroHitFactor(bool fromSkill) {
    const BalanceParams& p = ZrBalanceConfig::Cur();
    if (TakesOvercap(p, fromSkill)) {
        const bool inArena = BattleState::InArena();
        return OvercapFactor(p, inArena ? ZrBalanceConfig::MyOcArena() : ZrBalanceConfig::OvercapNumber(false),
                             fromSkill);
    }
    if (fromSkill || !p.convOn) return 1;
    if (ArenaFlowRules::ConvLive()) return ZrBalanceConfig::MyConvLiveArena(p);
    return ArenaFlowRules::ConvPerm() ? ZrBalanceConfig::ConvMulPermanent() : ZrBalanceConfig::ConvMul();
}

// The opponent's counterpart of HeroHitFactor, using figures stored on the opponent. The
// conversion is held at 1 or more, so it cannot weaken the hit.
float OpponentHitFactor(Ref<ArenaEnemyControl> opponent, bool fromSkill) {
    const BalanceParams& p = ZrBalanceConfig::Cur();
    if (TakesOvercap(p, fromSkill)) return OvercapFactor(p, ZrBalanceConfig::EnemyOcArena(opponent), fromSkill);
    if (fromSkill || !p.convOn) return 1;
    return std::max(1.0f,
                    ArenaFlowRules::ConvLive() ? ZrBalanceConfig::EnemyConvLive(opponent, p) : opponent->SnapConv);
}

std::int64_t OnOpponentSideHit(Ref<ObjectControl> attacker, std::int64_t& damage, bool fromSkill) {
    const Ref<ArenaEnemyControl> opponent = ArenaEnemyControl::Instance;
    // The opponent's own hit empties the whole pool, with no limit by the victim's health. Other
    // hits from its side only fill the pool.
    if (attacker == opponent) {
        Scale(damage, OpponentHitFactor(opponent, fromSkill));
        return PayOut(_poolEnemy, _poolEnemy, damage);
    }
    if (opponent->SnapResT > 0) {
        FillPool(_poolEnemy, damage, opponent->SnapResT, fromSkill ? opponent->SnapResGSkill : opponent->SnapResGAuto);
    }
    return 0;
}

}  // namespace

// With weight 0.5 and an attack sum of 0.4 the factor is 1.2. It stays between 1 and equipCap, and
// the sum is read through the timed cache.
float ZrBalanceConfig::EquipMul() {
    const Params& p = Cur();
    if (!p.enabled || p.equipW <= 0) return 1;
    return Clamp(1 + p.equipW * _equipPct.Get(ZrEquipAttackPct), 1, p.equipCap);
}

double ZrBalanceConfig::ApplyAutoD(double damage) {
    EnsureSubscribed();
    return Active() && !BattleState::InArena() ? damage * EquipMul() : damage;
}

double ZrBalanceConfig::ApplySkillD(double damage) {
    EnsureSubscribed();
    return Active() && !BattleState::InArena() ? damage * (EquipMul() * Cur().skillMul) : damage;
}

// The arena counterpart of ApplyAutoD and ApplySkillD, which leave arena hits alone. Attackers
// that are not of hero kind keep their damage.
void ZrBalanceConfig::ApplyZrMuls(Ref<ObjectControl> attacker, std::int64_t& damage, bool /*fromSkill*/) {
    if (!attacker || damage < 1 || !BattleState::InArena()) return;
    EnsureSubscribed();
    if (attacker->IsHeroKind()) Scale(damage, Cur().arenaZrMul);
}

// Changes damage in place and returns the part that came from a pool, or 0 when nothing was paid
// out.
std::int64_t ZrBalanceConfig::OnHit(Ref<ObjectControl> attacker, std::int64_t& damage, Ref<ObjectControl> victim,
                                    bool fromSkill) {
    EnsureSubscribed();
    if (!Active() || !attacker || damage < 1 || !PlayerControl::Instance) return 0;
    if (BattleState::InArena()) {
        if (!ArenaResOk()) return 0;
        if (attacker->IsArenaSide()) return OnOpponentSideHit(attacker, damage, fromSkill);
    }
    if (attacker == PlayerControl::Instance) {
        // Scaled before the pool is paid, so the pooled amount is not multiplied again and the
        // health limit sees the hit at its final size.
        Scale(damage, HeroHitFactor(fromSkill));
        return PayOut(_pool, CapToRemainingHp(victim, damage, _pool), damage);
    }
    if (!attacker->IsColleagueType()) return 0;

    if (const float rate = ResonanceRate(); rate > 0) FillPool(_pool, damage, rate, ResonanceAmp(victim, fromSkill));
    return 0;
}

// Whatever was still waiting in either pool is dropped without being dealt.
void ZrBalanceConfig::ResetPool() {
    _pool = 0;
    _poolEnemy = 0;
}

// A rate of 0, as when balancing is off, keeps OnHit from filling the hero's pool.
float ZrBalanceConfig::ResonanceRate() {
    const Params& p = Cur();
    return p.enabled ? Clamp(p.resT + ResonanceStats::UserRate(), 0, p.resTCap) : 0;
}

float ZrBalanceConfig::ResonanceAmp(Ref<ObjectControl> victim, bool fromSkill) {
    const Params& p = Cur();
    if (!p.enabled) return 1;

    float amplification = 1;
    // Only the part of the hero's multiplier above 1 counts: 1.5 with weight 0.5 adds 0.25, up to
    // resZrCap.
    if (p.resZrW > 0) amplification += std::min(p.resZrCap, p.resZrW * std::max(0.0f, ZrOwnMul(victim, fromSkill) - 1));
    return Clamp(amplification + ResonanceStats::UserAmp(), 1, p.resGCap);
}

// The share of excess damage that stays in the pool. resCapHp forces it to 1, so that none is
// spent beyond the victim's health.
float ZrBalanceConfig::OverflowKeepRate() {
    const Params& p = Cur();
    if (!p.enabled) return 0;
    return p.resCapHp ? 1 : Clamp01(p.resKeep + ResonanceStats::UserKeep());
}

float ZrBalanceConfig::ZrOwnMul(Ref<ObjectControl> victim, bool fromSkill) {
    if (!PlayerControl::Instance || !PlayerControl::Instance->Stat) return 1;
    const OwnMul own = _zrMul.Get(MeasureOwnMul);
    // Measured on every call because it depends on the victim; the cached part must not.
    const float conditional = victim ? ProbeRatio(GrowthPointEffects::ApplyConditionalDamage(PROBE, victim)) : 1;
    return conditional * own.base * (fromSkill ? own.skill : 1);
}

// A boss's health limits the pool only in normal mode outside a crystal battle, while other
// monsters' health does in any mode.
bool ZrBalanceConfig::IsFiniteHpTarget(Ref<ObjectControl> victim) {
    if (!victim || !victim->IsMonsterObjType()) return false;
    if (victim->ObjectType != OBJ_TYPE::BOSS) return true;
    return GameManager::Instance && BattleState::Mode() == GAME_MODE::NORMAL && !CrystalManager::IsCrystalBattle();
}

// The next ZrOwnMul measures anew instead of waiting for the cache to run out.
void ZrBalanceConfig::InvalidateOwnMul() {
    _zrMul.Invalidate();
}

}  // namespace vorlane
