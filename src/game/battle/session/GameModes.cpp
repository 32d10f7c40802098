// What entering and leaving a mode settles, before the field is rebuilt.

#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/GuideProgress.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/social/arena/UIArena.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr const char* kBossRunPendingKey = "BossRunPending";

/// Gives whether the account has a boss ticket counter to pay into.
bool RefundBossTicket() {
    const RecordList<TicketData>* tickets = AccountManager::Instance()->TicketDic.Find(ToInt(TICKET_TYPE::BOSS));
    if (!tickets || tickets->empty()) return false;

    int& count = tickets->front()->TicketCount;
    count = SaturatingAdd(count, 1);
    LocalDataManager::Instance()->SaveTickets();
    return true;
}

/// A ticket stays pending from the entry until the battle's clock starts.
bool RefundUnusedBossTicket() {
    bool refunded = false;
    if (std::exchange(UIBoss::PendingBossTicket, false)) {
        Errors::Guard("[BossEnter] 입장권 환급 실패", [&refunded] { refunded = RefundBossTicket(); });
    }
    return refunded;
}

/// A challenge that the player gave up costs nothing. Runs of a farm window took no ticket.
void SettleBossChallenge(bool alreadyRefunded) {
    bool isFarming = false;
    Errors::Guard("[BossEnter] 파밍윈도우 판정 실패",
                  [&isFarming] { isFarming = AccountManager::IsBossFarmWindowActive(); });

    if (!alreadyRefunded && GameManager::BossExitByUser && !isFarming) {
        Errors::Guard("[BossEnter] 중도이탈 환급 실패", [] {
            if (RefundBossTicket()) UISystem::Toast("UI_BOSS_TICKET_REFUND");
        });
    }
    if (Preferences::GetInt(kBossRunPendingKey) == 1) {
        Preferences::SetInt(kBossRunPendingKey, 0);
        Preferences::Flush();
    }
}

void SettleModeLeft(GAME_MODE mode) {
    const bool refunded = RefundUnusedBossTicket();
    if (mode == GAME_MODE::BOSS && CrystalManager::IsCrystalBattle()) {
        Errors::Guard("[Crystal] 복귀 정산 실패",
                      [] { CrystalManager::Instance()->OnReturnLobby(GameManager::BossExitByUser); });
    } else if (mode == GAME_MODE::BOSS) {
        SettleBossChallenge(refunded);
    }
    if (InfiniteTower::Active()) InfiniteTower::OnReturnLobby();
    GameManager::BossExitByUser = false;
}

void LogEntry(const Tables::Dungeon& floor) {
    const std::string text = Format("[던전 : {0}, 입장시간 : {1}]", UiManager::GetText(floor.DungeonName, true),
                                    AccountManager::Instance()->ServerTime());
    NetworkManager::Instance()->SaveLog("던전", "입장", "", text);
}

Ref<UIPopup> LobbyOf(GAME_MODE mode) {
    if (GameManager::IsDungeonMode(mode)) return UIDungeon::Instance;
    if (mode == GAME_MODE::ARENA) return UIArena::Instance;
    // The rift reopens its own hub.
    if (mode == GAME_MODE::BOSS && !CrystalManager::ConsumeReturnToHub()) return UIBoss::Instance;
    return nullptr;
}

}  // namespace

void GameManager::ChangeGameMode() {
    ZrBalanceConfig::ResetPool();
    loadState = LoadState::CHANGE_MODE;
    UiManager::Instance->ClearQueuesInven();
    UiManager::Instance->timeStart = false;
    StopSettingGame();

    if (CurrentDungeonTb) {
        EnterContent();
    } else {
        ReturnToStageField();
    }
    SetGame();
}

void GameManager::EnterContent() {
    EndFeverForContentEntry();
    LeaveFrontierStage();
    CurrentGameMode = static_cast<GAME_MODE>(CurrentDungeonTb->Type);
    if (InfiniteTower::Active()) return;

    if (!CrystalManager::IsCrystalBattle()) GuideProgress::Count(GUIDE_MISSION_TYPE::CLEAR, CurrentDungeonTb->Type, 1);
    LogEntry(*CurrentDungeonTb);
}

void GameManager::ReturnToStageField() {
    AccountManager& account = *AccountManager::Instance();
    SettleModeLeft(CurrentGameMode);
    account.currentStageMonsterList.clear();

    if (isReturnLobby) {
        if (CurrentGameMode == GAME_MODE::ARENA) LeaveFrontierStage();
        Start(OpenReturnPopup(CurrentGameMode));
        isReturnLobby = false;
        hasReturnPopup = true;
    }
    CurrentGameMode = GAME_MODE::NORMAL;

    if (!Tables::Stage::Get(account.GameStage) && !Tables::Stage::data().empty()) {
        account.GameStage = SafeBackStage(Tables::Stage::data().at(0).key);
    }

    // With auto-advance on, this moves to the next stage by a mode change of its own, which ours then replaces.
    UiManager& hud = *UiManager::Instance;
    const Ref<UIStageReward> result = UIStageReward::Instance;
    hud.ChangeAutoNextButtonImg(result->IsNextStage());
    if (result->IsNextStage() || !hud.IsTreasureGoblinStage(account.GameStage)) hud.InitTreasureGoblinTimer();
    result->isStageClear = false;
}

/// The player does not come back from other content straight into a stage that is yet to be won.
void GameManager::LeaveFrontierStage() {
    AccountManager& account = *AccountManager::Instance();
    if (account.GameStage == account.GetNextStage()) account.GameStage = SafeBackStage(account.GameStage);
}

int GameManager::SafeBackStage(int current) const {
    if (Tables::Stage::Get(tempStage)) return tempStage;
    const int best = AccountManager::Instance()->BestStage();
    return Tables::Stage::Get(best) ? best : current;
}

void GameManager::EndFeverForContentEntry() {
    if (!isFever || !UiManager::Instance) return;
    UiManager::Instance->SetInitFever();
    UiManager::Instance->SetFeverSlider();
}

Routine GameManager::OpenReturnPopup(GAME_MODE gameMode) {
    const Ref<UIPopup> lobby = LobbyOf(gameMode);
    co_await EndOfFrame();

    UiManager& hud = *UiManager::Instance;
    const Ref<UISummonRenewal> summons = UISummonRenewal::Instance;
    if (summons && hud.TopPopup() == summons) {
        summons->returnContentPopup = lobby;
    } else if (hud.PopupType == FULL_POPUP_TYPE::NONE) {
        // A result closed in the frame in which it opened leaves the manager still opening it, which would refuse
        // the lobby: it waits its turn then.
        hud.OpenPopupStack(lobby);
    }
}

}  // namespace vorlane
