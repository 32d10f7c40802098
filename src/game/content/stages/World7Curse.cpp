/*
 * Lowers the party's attack in world 7 while a listed monster, a curser, is alive and ready for
 * battle. OnSpawn collects the cursers, ActiveRate turns them into one rate per frame, and
 * PartyAttackMul takes that rate off 1. TakenMulOf and PreferTarget act on the cursers themselves,
 * through a damage multiplier and a pull on aim. It all rests on one shared State, where a new
 * curser or new tuning sets rateFrame to -1 to have the rate worked out again.
 */
#include "game/content/stages/World7Curse.h"

#include <array>
#include <set>

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/content/stages/World7Icons.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/tables/StageTables.h"

namespace vorlane {
namespace {

constexpr Color OUTLINE_COLOR{0.75f, 0.2f, 1};
constexpr float OUTLINE_WIDTH = 4;
// Holds whatever the tuning says, so the party keeps at least 5% of its attack.
constexpr double kHighestRate = 0.95;

using Tuning = World7Tuning::Curse;

struct State {
    Tuning tuning;
    std::vector<Ref<MonsterControl>> cursers;
    int rateFrame = -1;  ///< The frame for which `rateCache` holds.
    double rateCache = 0;
};

State& Curse() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

// The keys are looked up again here because ApplyRemote can change them after a monster has joined
// the list.
bool IsLive(const Ref<MonsterControl>& curser) {
    return curser && Curse().tuning.keys.contains(curser->m_MonsterIndex) && curser->IsReadyBattle() &&
           curser->HealthPoint > 0;
}

double WorkOutRate() {
    State& curse = Curse();
    if (!curse.tuning.enabled || !World7Rules::InWorld7Now()) curse.cursers.clear();
    std::erase_if(curse.cursers, [](const Ref<MonsterControl>& curser) { return !curser; });
    // Cursers don't add up: one live curser gives the full rate of the chapter. The stage is read
    // only when one is live, which after the clearing above means that world 7 is on.
    return std::ranges::any_of(curse.cursers, IsLive) ? World7Curse::RateOfChapter(BattleState::Stage()->Chapter) : 0;
}

void ShowOutline(MonsterControl& curser) {
    const Ref<Outline> outline = curser.node->GetInChildren<Outline>();
    if (!outline) return;
    outline->color = OUTLINE_COLOR;
    outline->width = OUTLINE_WIDTH;
    outline->SetEnabled(true);
}

}  // namespace

double World7Curse::RateOfChapter(int chapter) {
    const Tuning& tuning = Curse().tuning;
    const int chaptersIn = chapter - TruncToInt(tuning.startChapter);
    if (!tuning.enabled || chaptersIn < 0) return 0;
    // With a start chapter of 61, a base of 0.1, 0.02 per chapter and a cap of 0.3, chapter 65
    // gives 0.18 and chapter 75 gives 0.3 instead of 0.38.
    return Clamp(std::min(tuning.capRate, tuning.baseRate + tuning.perChapter * chaptersIn), 0, kHighestRate);
}

double World7Curse::ActiveRate() {
    State& curse = Curse();
    if (curse.cursers.empty()) return 0;
    // The exchange stores this frame and returns the last one worked out, so later calls in a
    // frame reuse the cache. A curser that dies in mid-frame may count until the next.
    if (std::exchange(curse.rateFrame, Time::FrameCount()) != Time::FrameCount()) curse.rateCache = WorkOutRate();
    return curse.rateCache;
}

void World7Curse::OnSpawn(Ref<MonsterControl> monster) {
    if (!monster) return;
    State& curse = Curse();
    // Done before any return below, so a monster object that spawns again is never listed twice,
    // and drops out if it no longer qualifies.
    std::erase(curse.cursers, monster);
    if (!World7Rules::InWorld7Now()) return;

    const Tables::Stage& stage = *BattleState::Stage();
    const OBJ_TYPE type = monster->ObjectType;
    if (type == OBJ_TYPE::BOSS && World7Rules::HasFinalBoss(stage)) {
        World7Rules::ResetEnrage();
        World7BossIcons::Ensure();
    }

    if (type != OBJ_TYPE::MONSTER && type != OBJ_TYPE::ELITE) return;
    if (!curse.tuning.keys.contains(monster->m_MonsterIndex) || RateOfChapter(stage.Chapter) <= 0) return;
    curse.cursers.push_back(monster);
    curse.rateFrame = -1;
    ShowOutline(*monster);
    World7CurseIcon::Ensure();
}

// Tests only for membership of the list, so a curser that has died but is still listed counts
// here, unlike in IsLive.
bool World7Curse::IsCurser(Ref<ObjectControl> actor) {
    return actor && std::ranges::any_of(Curse().cursers, [&actor](const auto& curser) { return curser == actor; });
}

double World7Curse::PartyAttackMul(Ref<ObjectControl> attacker) {
    if (!attacker) return 1;
    const OBJ_TYPE type = attacker->ObjectType;
    return type == OBJ_TYPE::PLAYER || type == OBJ_TYPE::PET || type == OBJ_TYPE::MERCENARY ? 1 - ActiveRate() : 1;
}

double World7Curse::TakenMulOf(Ref<ObjectControl> target) {
    return IsCurser(target) ? Curse().tuning.takenMul : 1;
}

Ref<ObjectControl> World7Curse::PreferTarget(Ref<ObjectControl> from, Ref<ObjectControl> current, float currentDist,
                                             float& dist) {
    dist = currentDist;
    const auto aimExtra = static_cast<float>(Curse().tuning.aimExtra);
    // With no current target this gives none, even if a curser is near.
    if (!from || !current || aimExtra <= 0 || ActiveRate() <= 0) return current;

    Ref<ObjectControl> nearest;
    float nearestDist = 0;
    for (const Ref<MonsterControl>& curser : Curse().cursers) {
        if (!IsLive(curser)) continue;
        const float distance = Vec3::Distance(from->node->LocalPosition(), curser->node->LocalPosition());
        if (nearest && distance >= nearestDist) continue;
        nearest = curser;
        nearestDist = distance;
    }
    // With a current target at 5 and an aimExtra of 2, a curser at 6.5 is taken and one at 7.5 is
    // not. The caller's distance must be measured as above for this to hold.
    if (!nearest || nearestDist > currentDist + aimExtra) return current;
    dist = nearestDist;
    return nearest;
}

void World7Curse::ApplyRemote(const World7Tuning::Curse& read) {
    Curse().tuning = read;
    Curse().rateFrame = -1;
}

}  // namespace vorlane
