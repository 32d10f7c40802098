/*
 * Turns a mitigated blow into the amounts that are dealt, shown and metered. The constructor works
 * them all out and reports the hit to the meter, FixAt can then replace them with a set amount,
 * and the remaining methods spend the result on a challenge count or on health and show it. The
 * dealt damage and the shown damage are kept apart, because a stunned challenge boss doubles only
 * the latter here.
 */
#include "game/battle/actors/Hit.h"

#include <algorithm>

#include "base/Random.h"
#include "game/battle/actors/ActorHud.h"
#include "game/battle/actors/visuals/ResonanceFx.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/DpsMeter.h"
#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {
namespace {

constexpr float kLeastSpread = 0.99f;
constexpr float kMostSpread = 1.01f;
/// The defence that would halve a blow on anything but a hero, and the least share that gets through.
constexpr float kMonsterDefenseScale = 50000;
constexpr float kMonsterDefenseFloor = 0.5f;

}  // namespace

float Hit::RollSpread() {
    return Random::Range(kLeastSpread, kMostSpread);
}

// A monster with 12500 defence lets through 1 - 12500 / 62500 = 0.8 of the blow; from 50000
// upwards the floor holds it at 0.5.
float Hit::DefenseFactor(ObjectControl& victim, float heroScale, float heroFloor) {
    const auto defense = static_cast<float>(victim.Defense());
    // Also keeps the division below from becoming 0 / 0 if the hero's scale is 0.
    if (defense == 0) return 1;

    const float scale = victim.IsHeroKind() ? heroScale : kMonsterDefenseScale;
    return std::max(victim.IsHeroKind() ? heroFloor : kMonsterDefenseFloor, 1 - defense / (scale + defense));
}

Hit::Hit(Ref<ObjectControl> attacker, Ref<ObjectControl> victim, double mitigated, bool isSkill)
    : attacker(attacker), victim(victim) {
    // A blow that was mitigated to nothing still enters the arena scaling as 1.
    raw = ObjectControl::ApplyArenaDamageScaleD(mitigated > 0 ? mitigated : 1);
    raw = ObjectControl::ApplyArenaSourceScaleD(raw, attacker, isSkill);
    damage = ObjectControl::DFinal(raw);

    ZrBalanceConfig::ApplyZrMuls(attacker, damage, isSkill);
    resonance = ZrBalanceConfig::OnHit(attacker, damage, victim, isSkill);
    if (resonance > 0 && attacker->ObjectType == OBJ_TYPE::PLAYER) ResonanceFx::Play(victim);

    shownDamage = damage;
    // What the integer damage cannot hold is added back for display only.
    shown = static_cast<double>(damage) + std::max(0.0, raw - ObjectControl::LONG_MAX_D);
    if (victim->IsChallengeBoss() && victim->isStun) {
        shown *= 2;
        shownDamage = ObjectControl::SatDouble(shownDamage);
        resonance = ObjectControl::SatDouble(resonance);
    }
    DpsMeter::AddHit(attacker, victim, shown, shownDamage, resonance, isSkill);
}

void Hit::FixAt(std::int64_t amount) {
    damage = shownDamage = amount;
    shown = static_cast<double>(amount);
    resonance = std::min(resonance, amount);
}

std::int64_t Hit::CountForChallenge() const {
    // Starts from the undoubled damage, so the stun counts once: 300 becomes 600.
    const std::int64_t amount = victim->isStun ? ObjectControl::SatDouble(damage) : damage;
    ObjectControl::AddBossChallengeDamage(amount);
    ObjectControl::AddBossOverflow(raw, damage, victim->isStun, amount);
    ActorHud::ShowChallengeDamage();
    return amount;
}

void Hit::TakeHealth() const {
    std::int64_t& health = victim->HealthPoint;
    // Must come before health drops. A blow of 100 on 30 health is recorded as 30 taken.
    DpsMeter::AddTaken(victim, std::min(damage, std::max<std::int64_t>(0, health)));
    health = damage > health ? 0 : health - damage;
    // The box breaks by its own rule.
    if (victim->ObjectType == OBJ_TYPE::DESTROYOBJ) health = std::max<std::int64_t>(1, health);
}

void Hit::ShowNumber(CRITICAL_TYPE critical, SKILLPROPERTILS element, int elementBonus) const {
    const Ref<CharacterInfoTag> tag = victim->tagControl.hpGaugeTag;
    if (!tag) return;

    // Resonance gets its own number, so it is taken out of the main one: 1000 with 200 resonance
    // shows 800 and 200. If it makes up the whole hit, the main number stays full instead of
    // falling to zero.
    const std::int64_t apart = resonance > 0 && resonance < shownDamage ? resonance : 0;
    tag->SetDamage(shown - static_cast<double>(apart), critical, HIT_TYPE::HIT, element, elementBonus, attacker);
    if (resonance >= 1) tag->SetResonanceDamage(static_cast<double>(resonance), critical);
}

}  // namespace vorlane
