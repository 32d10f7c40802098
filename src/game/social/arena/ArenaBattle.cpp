// The start of an arena battle from a screen, and the one routine that ends it, whichever way.

#include "game/social/arena/ArenaBattle.h"

#include <utility>

#include "base/RunState.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/ArenaEnemyCostume.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

int serial = 0;
/// The battle that has ended; -1 before any.
int endedSerial = -1;
const bool kKept = RunState::Keep(serial, endedSerial);

}  // namespace

void ArenaBattle::Prepare(std::shared_ptr<RankerInfo> opponent, bool tokenReady) {
    AccountManager& account = *AccountManager::Instance();
    account.ArenaEnemy = std::move(opponent);
    const std::string enemyId = account.ArenaEnemy ? account.ArenaEnemy->pid : std::string();
    if (!tokenReady && RankingManager::Instance) RankingManager::Instance->RequestArenaMatchToken(enemyId);
    ArenaEnemyCostume::RefreshFromProfile(account.ArenaEnemy);
}

void ArenaBattle::Start() {
    if (GameManager::Instance) GameManager::Instance->SetArenaMode();
}

void ArenaBattle::Fight(std::shared_ptr<RankerInfo> opponent, bool tokenReady) {
    Prepare(std::move(opponent), tokenReady);
    Start();
}

void ArenaBattle::OnEnter() {
    ++serial;
}

bool ArenaBattle::Ended() {
    return endedSerial == serial;
}

int ArenaBattle::Serial() {
    return serial;
}

void ArenaBattle::End(bool isWin) {
    if (Ended()) return;
    endedSerial = serial;
    if (const Ref<UiManager> hud = UiManager::Instance) {
        hud->isEnd = true;
        hud->timeStart = false;
    }

    // What the answer needs is taken now: by the time it comes, another battle may have begun, or the app have been
    // killed, which must not make this one free.
    AccountManager& account = *AccountManager::Instance();
    const std::shared_ptr<RankerInfo> enemy = account.ArenaEnemy;
    const int season = UIArena::Instance ? UIArena::Instance->currentSeasonNum : 0;
    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    const int battle = serial;
    account.ConsumeArenaTicket();

    if (UIArenaResult::Instance) UIArenaResult::Instance->OpenPending(isWin);
    NetworkManager::Instance()->SetArenaResult(isWin, [enemy, season, snapshot, battle, isWin](int points) {
        const auto fill = [battle, isWin, points] {
            if (battle != serial || !UIArenaResult::Instance) return;
            UIArenaResult::Instance->SetResultUI(isWin, points, AccountManager::Instance()->ArenaRank);
        };
        // A log written after a switch of account or server would land in the other one's.
        if (!snapshot.StillCurrent()) return fill();
        NetworkManager::Instance()->AddBattleLog(enemy, isWin, season, fill);
    });
}

}  // namespace vorlane
