/*
 * Scales the damage that monsters take and the attack they deal from one shared tuning, which
 * ApplyRemote replaces as a whole. Damage passes through the stage's cached factor, the curse and
 * the final boss's own factor, and last through the last stand. Attack takes the stage and boss
 * factors and, for a final boss, an enrage that grows with a clock. AttackMul starts that clock
 * and ResetEnrage clears it, while EnrageNow and LastStandNow just read the state.
 */
#include "game/content/stages/World7Rules.h"

#include <array>
#include <cmath>

#include "arcade/World7Tuning.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/content/stages/World7Curse.h"
#include "game/content/stages/World7Stone.h"
#include "game/foundation/tables/StageTables.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

constexpr int kKeysPerWorld = 1'000'000;
constexpr double DIV_MAX = 1e12;
constexpr double ATK_MUL_MAX = 1e12;
constexpr double ENRAGE_MAX = 1e9;
/// From here on a damage no longer fits a 64-bit whole number safely.
constexpr double kDamageLimit = 9e18;

using Tuning = World7Tuning;

/// The factors of the stage that was last asked for: every blow needs them.
struct StageFactors {
    // The revision counts up from 0, so -1 forces the first call to compute.
    int key = -1;
    int rev = -1;
    double taken = 1;
    double attack = 1;
};

struct Enrage {
    int key = -1;  ///< Of its stage.
    double start = 0;
    Ref<ObjectControl> boss;
};

Tuning tuning;
constinit int rev = 0;
constinit StageFactors cached;
constinit Enrage enrage;
const bool kKept = RunState::Keep(tuning, rev, cached, enrage);

const StageFactors& FactorsOf(const Tables::Stage& stage) {
    if (cached.key == stage.key && cached.rev == rev) return cached;
    // Resets both factors to 1, which is also the answer kept while the tuning is off.
    cached = {.key = stage.key, .rev = rev};
    if (!tuning.enabled) return cached;

    const double taken = (1 - tuning.baseResist) / World7Rules::DivisorOf(stage.Chapter, stage.Zone);
    const double attack = tuning.atkGrowth.Compounded(stage.Chapter, stage.Zone) * tuning.atkBase;
    // With a base resist of 0.5 and a divisor of 4, a blow keeps 0.125. A result of 0 or less, or
    // NaN, becomes a tiny positive share instead, and the cap of 1 keeps a negative resist from
    // raising damage.
    cached.taken = taken > 0 ? std::min(taken, 1.0) : 1 / DIV_MAX;
    // A useless product turns into the neutral 1, so monsters keep their plain attack.
    cached.attack = attack > 0 ? std::min(attack, ATK_MUL_MAX) : 1;
    return cached;
}

bool IsLivingBoss(const Ref<ObjectControl>& actor) {
    return actor && actor->ObjectType == OBJ_TYPE::BOSS && actor->node->ActiveInHierarchy() && actor->HealthPoint > 0;
}

/// The health below which a final boss makes its last stand; 0 for none.
double LastStandHealth(ObjectControl& boss, int chapter) {
    const double share = tuning.lastStandPct.Of(chapter);
    // A share of 0.3 on 1000 maximum health gives 300. Shares outside the open range from 0 to 1
    // switch the last stand off.
    return share > 0 && share < 1 ? share * boss.StatOf(STAT::HP) : 0;
}

/// Only the part of a blow that lies below the threshold is cut.
double CutByLastStand(double damage, ObjectControl& boss, int chapter) {
    const double threshold = LastStandHealth(boss, chapter);
    if (threshold <= 0) return damage;
    // With 500 health, a threshold of 300 and a multiplier of 0.25, a blow of 400 lands 200 in
    // full and 200 at a quarter, 250 in all. Once health is below the threshold this is 0 and the
    // whole blow is cut.
    const double inFull = std::max(static_cast<double>(boss.HealthPoint) - threshold, 0.0);
    return damage <= inFull ? damage : inFull + (damage - inFull) * tuning.lastStandMul.Of(chapter);
}

bool Enrages(const Tables::Stage& stage) {
    return tuning.enabled && World7Rules::HasFinalBoss(stage) && tuning.finalBossEnrage.Of(stage.Chapter) > 1;
}

double EnrageFactor(int chapter) {
    const auto seconds = static_cast<float>(std::max(Time::Now() - enrage.start, 0.0));
    // Grows smoothly, not in steps: a base of 1.5 with a period of 10 seconds gives about 1.22
    // after 5 seconds and 2.25 after 20.
    const double factor = std::pow(tuning.finalBossEnrage.Of(chapter), seconds / tuning.enragePeriod);
    // Written so that NaN fails the comparison and also ends at the maximum.
    return factor <= ENRAGE_MAX ? factor : ENRAGE_MAX;
}

}  // namespace

bool World7Rules::Enabled() {
    return tuning.enabled;
}

double World7Rules::BaseResist() {
    return tuning.baseResist;
}

int World7Rules::Rev() {
    return rev;
}

bool World7Rules::IsWorld7Stage(const Tables::Stage* stage) {
    // Keys from 7,000,000 up qualify. There is no upper bound, so a later world would count as
    // well.
    return stage && stage->key >= FIRST_WORLD * kKeysPerWorld;
}

bool World7Rules::InWorld7Now() {
    // True implies a stage that is not null, which LastStandNow and EnrageNow rely on when they
    // dereference it.
    return GameManager::Instance && BattleState::Mode() == GAME_MODE::NORMAL && IsWorld7Stage(BattleState::Stage());
}

bool World7Rules::HasFinalBoss(const Tables::Stage& stage) {
    return stage.Zone >= ZONES_PER_CHAPTER;
}

double World7Rules::DivisorOf(int chapter, int zone) {
    const double divisor = tuning.growth.Compounded(chapter, zone);
    return divisor >= 1 ? std::min(divisor, DIV_MAX) : 1;
}

double World7Rules::FinalBossTakenOf(int chapter) {
    return tuning.finalBossTaken.Of(chapter);
}

// Does not test IsWorld7Stage: whatever stage is passed gets scaled, so that choice lies with the
// caller. A null stage leaves the blow as it was.
double World7Rules::ApplyMonsterTakenD(double damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                       Ref<ObjectControl> attacker) {
    if (damage <= 0 || !stage) return damage;

    const bool onFinalBoss = tuning.enabled && HasFinalBoss(*stage) && target && target->ObjectType == OBJ_TYPE::BOSS;
    double factor = FactorsOf(*stage).taken * World7Curse::TakenMulOf(target);
    if (onFinalBoss) factor *= FinalBossTakenOf(stage->Chapter);
    factor *= World7Curse::PartyAttackMul(attacker);

    double dealt = damage * factor;
    // The negated test also catches NaN, which would slip through dealt <= 0.
    if (!(dealt > 0)) return 0;
    // Comes after the other factors, because it compares the damage really dealt with the health
    // left above the threshold.
    if (onFinalBoss) dealt = CutByLastStand(dealt, *target, stage->Chapter);
    return dealt >= kDamageLimit && !ObjectControl::DmgDouble ? damage : dealt;
}

std::int64_t World7Rules::ApplyMonsterTaken(std::int64_t damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                            Ref<ObjectControl> attacker) {
    const auto exact = static_cast<double>(damage);
    const double dealt = ApplyMonsterTakenD(exact, stage, target, attacker);
    // An unchanged blow returns the original integer, since a double cannot hold every whole
    // number above 2^53. Other results lose their fraction, so 0.75 becomes 0.
    return dealt == exact || dealt >= kDamageLimit ? damage : TruncToInt64(dealt);
}

double World7Rules::LastStandNow() {
    if (!tuning.enabled || !InWorld7Now() || !MonsterManager::Instance) return 0;
    const Tables::Stage& stage = *BattleState::Stage();
    if (!HasFinalBoss(stage)) return 0;

    const bool holds = std::ranges::any_of(MonsterManager::Instance->MonsterList, [&stage](const auto& monster) {
        return IsLivingBoss(monster) && monster->IsReadyBattle() &&
               static_cast<double>(monster->HealthPoint) < LastStandHealth(*monster, stage.Chapter);
    });
    return holds ? 1 - tuning.lastStandMul.Of(stage.Chapter) : 0;
}

double World7Rules::AttackMulStatic(const Tables::Stage* stage, bool boss) {
    if (!stage || !tuning.enabled) return 1;
    double factor = FactorsOf(*stage).attack;
    if (boss) factor *= tuning.atkBoss;
    // The boss factors stack: a stage factor of 2, a boss factor of 1.5 and a final boss factor of
    // 2 give 6, but 3 in an earlier zone.
    if (boss && HasFinalBoss(*stage)) factor *= tuning.atkFinalBoss.Of(stage->Chapter);
    return factor;
}

double World7Rules::AttackMul(const Tables::Stage* stage, bool boss, Ref<ObjectControl> self) {
    const double factor = AttackMulStatic(stage, boss);
    if (!stage || !boss || !Enrages(*stage)) return factor;

    // The clock restarts for another stage or boss, for one that is no longer alive, and when the
    // time has jumped back behind the start.
    if (enrage.key != stage->key || enrage.boss != self || !IsLivingBoss(enrage.boss) || Time::Now() < enrage.start) {
        enrage = {stage->key, Time::Now(), self};
    }
    return factor * EnrageFactor(stage->Chapter);
}

double World7Rules::EnrageNow() {
    if (!InWorld7Now()) return 1;
    const Tables::Stage& stage = *BattleState::Stage();
    // Starts no clock, so it stays at 1 until the boss has asked AttackMul for its attack.
    return enrage.key == stage.key && Enrages(stage) && IsLivingBoss(enrage.boss) ? EnrageFactor(stage.Chapter) : 1;
}

void World7Rules::ResetEnrage() {
    enrage = {};
}

std::string World7Rules::FxBaseName(const std::string& name) {
    // "Wolf_Abyss" gives "Wolf". A name that is nothing but the suffix is kept, as it would
    // otherwise become empty.
    const bool isVariant = name.size() > VARIANT_SUFFIX.size() && name.ends_with(VARIANT_SUFFIX);
    return isVariant ? name.substr(0, name.size() - VARIANT_SUFFIX.size()) : name;
}

void World7Rules::ApplyRemote(const Json& map) {
    tuning = ReadWorld7(map);
    // Outdates the cached factors, which would else survive until another stage is asked for. A
    // running enrage keeps its start, so the new growth applies to the time already passed.
    ++rev;
    World7Curse::ApplyRemote(tuning.curse);
    World7Stone::ApplyRemote(Get(map, "stone"));
}

const Json& World7Rules::Get(const Json& map, std::string_view key) {
    return map[key];
}

std::optional<double> World7Rules::TryNum(const Json& v) {
    // Infinity is refused here, before ReadNum could clamp it into a valid-looking limit.
    if (!v.IsNumber() || !std::isfinite(v.AsDouble())) return std::nullopt;
    return v.AsDouble();
}

void World7Rules::ReadNum(const Json& map, std::string_view key, double min, double max, double& field) {
    if (const auto number = TryNum(Get(map, key))) field = Clamp(*number, min, max);
}

void World7Remote::Boot() {
    RemoteDocument::Follow(FB_PATH, World7Rules::ApplyRemote, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

}  // namespace vorlane
