/*
 * Holds a callback in a coroutine until the watched monsters are inactive or the time is up. Open
 * collects the boss and the minions it ends, then starts CoWaitAndOpen. The shared _pending flag
 * stays set for the whole wait and turns further requests away, so a wait cut off before its end
 * needs Reset.
 */
#include "game/battle/session/ClearResultDelay.h"

#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/GameManager.h"
#include "game/ui/UiManager.h"
#include "platform/Device.h"

namespace vorlane {
namespace {

constexpr int kLowMemoryMb = 4000;

bool IsOnField(const Ref<MonsterControl>& monster) {
    return monster && monster->node->ActiveInHierarchy();
}

void EndMinions(Ref<MonsterControl> boss, std::vector<Ref<MonsterControl>>& watch) {
    const MonsterManager::Monsters monsters = MonsterManager::Instance->MonsterList;
    for (const Ref<MonsterControl>& monster : monsters) {
        // Minions already dead are not watched, so the popup does not wait for them.
        if (!IsOnField(monster) || monster == boss || monster->m_isDead) continue;
        monster->ClickDead();
        watch.push_back(monster);
    }
}

}  // namespace

void ClearResultDelay::Open(Ref<MonsterControl> boss, GAME_MODE mode, std::function<void()> open) {
    if (!open) return;
    if (!UiManager::Instance || !MonsterManager::Instance) {
        open();
        return;
    }
    if (_pending) return;

    std::vector<Ref<MonsterControl>> watch;
    if (boss) watch.push_back(boss);
    if (!SkipMinionFx()) Errors::Guard("ending the minions", [&] { EndMinions(boss, watch); });

    _pending = true;
    UiManager::Instance->Start(CoWaitAndOpen(std::move(watch), mode, std::move(open)));
}

// Memory is judged once for the process, while the effect setting is read anew at each call.
bool ClearResultDelay::SkipMinionFx() {
    // A size of 0 means that the device does not tell.
    static const bool _lowMem = Device::MemoryMb() > 0 && Device::MemoryMb() < kLowMemoryMb;
    return _lowMem || !UISetting::canPlayEffect;
}

Routine ClearResultDelay::CoWaitAndOpen(std::vector<Ref<MonsterControl>> watch, GAME_MODE mode,
                                        std::function<void()> open) {
    // One deadline covers both waits. Monsters gone after 1 second open the popup at 1.2, but gone
    // after 2.4 they open it at 2.5, not 2.6.
    const double latest = Time::RealSinceStart() + MAX_WAIT_REALTIME;
    while (Time::RealSinceStart() < latest && std::ranges::any_of(watch, IsOnField)) co_await NextFrame();

    const double due = std::min(Time::RealSinceStart() + AFTER_GONE, latest);
    while (Time::RealSinceStart() < due) co_await NextFrame();

    // Cleared before the callback runs, so that a request made from inside it is accepted.
    _pending = false;
    const Ref<GameManager> session = GameManager::Instance;
    if (session && session->CurrentGameMode == mode && session->isWin)
        Errors::Guard("[ClearFx] 결과 창 열기 실패", open);
}

}  // namespace vorlane
