/*
 * Puts the hero, the opponent and their mercenaries into matching states at two moments of an
 * arena battle. OnEnter runs during the set-up and lowers the battle flags and the win mark.
 * OnStart runs just before those flags are raised and restarts the skill timers, so time spent
 * waiting in between gives neither side an earlier cast.
 */
#include "game/social/arena/ArenaStartSync.h"

#include <exception>

#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

bool InScene(const Component& component) {
    return component.node && component.node->ActiveInHierarchy();
}

void ResetMerc(Ref<MercenaryControl> mercenary) {
    if (mercenary && InScene(*mercenary)) mercenary->RestartCooldown();
}

// The opponent's mercenary has its cooldown written directly, scaled from its first skill; with
// that slot empty it is 0. One that is not active in the scene keeps its old value.
void ResetMerc(Ref<ArenaMercenaryControl> mercenary) {
    if (!mercenary || !InScene(*mercenary)) return;
    mercenary->CoolTime = mercenary->Skills[0] ? MercSkillScale::Cool(mercenary->Skills[0]) : 0;
}

}  // namespace

void ArenaStartSync::OnEnter() {
    try {
        if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
            hero->isBattleStart = false;
            hero->BattleTime = 0;
        }
        if (const Ref<ArenaEnemyControl> enemy = ArenaEnemyControl::Instance) enemy->isBattleStart = false;
        if (const Ref<GameManager> session = GameManager::Instance) session->isWin = false;
    } catch (const std::exception&) {
        // A missing actor skips its step.
    }
}

void ArenaStartSync::OnStart() {
    try {
        // Neither side may cast before a whole cooldown of the battle itself has passed.
        if (const Ref<UiManager> hud = UiManager::Instance) hud->SkillTimerValue.fill(0);
        if (const Ref<PlayerControl> hero = PlayerControl::Instance) hero->ArenaResetSkillState();
        if (const Ref<ArenaEnemyControl> enemy = ArenaEnemyControl::Instance) enemy->ArenaResetSkillState();
        ResetMerc(MercenaryControl::Instance);
        ResetMerc(ArenaMercenaryControl::Instance);
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
