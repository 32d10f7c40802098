/*
 * Settles what happens once the hero's health falls below one, and poses the hero and its
 * companions after a win. The damage handlers redraw the health bar and then call CheckDead, which
 * chooses by game mode and opponent between a boss clear, an arena loss, a narrow survival and a
 * plain death. Dead does the shutdown that the losing paths share, and FailStage or FailContent
 * opens the screen that fits the mode. UiManager's isEnd and the hero's m_isDead are the shared
 * marks: the first closes the boss branch of CheckDead, the second closes CheckDead as a whole.
 */
#include <algorithm>

#include "base/Format.h"
#include "engine/animation/ClipPlayer.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/battle/session/BossFarmConfig.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDeathPanel.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/social/arena/ArenaBattle.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "platform/telemetry/Analytics.h"

namespace vorlane {
namespace {

constexpr SOUND_EFFECT kDeathSound = SOUND_EFFECT::NO_21;
constexpr float kYawToCamera = -180;

// UiManager is tested first because the last test reads through it. FailStage asks this once, and
// OpenDeathPanelWhenFree waits on the same condition.
bool CanOpenDeathPanel() {
    return UiManager::Instance && !PlayerControl::DeathBlockedByPopup() && UiManager::Instance->isReadyOpenPopup;
}

void ReportStageFailure(int failedStage) {
    // Each new stage's first failure is an event of its own.
    constexpr const char* kHighestFailureKey = "ChallengeStage";
    // With a best stage of 40 and 41 stored, another failure at 41 logs nothing here, while one at
    // 42 stores 42 and logs it. The events below go out for repeated failures too.
    if (failedStage > AccountManager::Instance()->BestStage() &&
        Preferences::GetInt(kHighestFailureKey) < failedStage) {
        Preferences::SetInt(kHighestFailureKey, failedStage);
        Analytics::LogEvent("Stage_Fail", Json::Object({{"StageFailNo", failedStage}}));
    }
    FirebaseManager::BaseLogEvent("StageFail");
    // A stage without a table row skips only the progression event, which needs its chapter and
    // zone.
    if (const Tables::Stage* stage = Tables::Stage::Get(failedStage)) {
        GameAnalyticsManager::Progression(GameAnalyticsManager::Progress::Fail, Format("Ch{0:00}", stage->Chapter),
                                          Format("St{0:000}", stage->Zone));
    }
}

void FailContent() {
    if (InfiniteTower::Active()) {
        InfiniteTower::OnPlayerDead();
    } else if (CrystalManager::IsCrystalBattle()) {
        CrystalManager::Instance()->ReturnLobbyAfterBattle();
    } else {
        UIStageReward::Instance->PopupOpenFailure();
    }
}

// The items come by mutable reference because ApplyRunMul works on them before they are handed to
// the reward popup together with the multiplier it returns.
void ShowBossReward(const Tables::Dungeon& dungeon, OrderedMap<int, int>& items) {
    const Tables::Reward* reward = Tables::Reward::Get(ValueAt(dungeon.ClearReward, 0));
    if (!reward) {
        Debug::LogError("[BossClear] Dungeon {0} has no reward row", dungeon.key);
        return;
    }
    const float expMul = BossFarmConfig::ApplyRunMul(items);
    UiManager::Instance->SetDungeonReward(reward, items, false, expMul);
}

void FaceCamera(const ObjectControl& actor) {
    if (actor.listener) actor.listener->node->SetLocalEulerAngles({0, kYawToCamera, 0});
}

// FaceCamera sets a local yaw, which adds to the rotation of whatever stands above the model.
// Clearing the root's rotation first keeps an old turn of the companion out of the result.
void TurnCompanionToCamera(Ref<ObjectControl> companion) {
    if (!companion) return;
    companion->node->SetRotation(Quat::Identity);
    FaceCamera(*companion);
}

}  // namespace

void PlayerControl::SetDamage(Ref<ObjectControl> attacker) {
    // The base class takes the damage first, so that the bar and CheckDead both read the reduced
    // health.
    ObjectControl::SetDamage(attacker);
    UiManager::Instance->SetPlayerHpUI();
    CheckDead();
}

// A skill's blow or a poison's tick is shown like any other: the health bar must not keep the life that a killing one
// took while the defeat opens over it.
void PlayerControl::SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) {
    ObjectControl::SetSkillDamage(attacker, skillNum);
    UiManager::Instance->SetPlayerHpUI();
    CheckDead();
}

// Takes no health itself: the drain must already be in HealthPoint when this is called.
void PlayerControl::OnDrainedByDebuff() {
    UiManager::Instance->SetPlayerHpUI();
    CheckDead();
}

// The order of the branches matters. A boss challenge is judged by its damage goal before anything
// else, and an arena loss counts only while the opponent still lives. The dead boss comes next, so
// a plain death is what remains when no other case fits.
void PlayerControl::CheckDead() {
    // Several hits can land after the fatal one; m_isDead keeps them from running the defeat
    // again.
    if (HealthPoint >= 1 || m_isDead) return;
    const GAME_MODE mode = GameManager::Instance->CurrentGameMode;
    const Ref<ObjectControl> opponent = ArenaEnemyControl::Instance;

    if (mode == GAME_MODE::BOSS && !UiManager::Instance->isEnd) {
        EndBossChallenge();
    } else if (mode == GAME_MODE::ARENA && opponent && !opponent->m_isDead) {
        LoseArenaMatch();
    } else if (m_TargetObject && m_TargetObject->ObjectType == OBJ_TYPE::BOSS && m_TargetObject->m_isDead) {
        // Both fell in the same exchange: the hero wins it.
        HealthPoint = 1;
    } else {
        Dead();
    }
}

// Falling in a boss challenge can still be a success: the damage dealt decides. With a goal of
// 1000, a total of 1200 asks the server for the clear, while 800 goes to Dead. A crystal battle or
// a missing dungeon row goes to Dead as well.
void PlayerControl::EndBossChallenge() {
    // Set before the request goes out, so that OnFrame stands still while the reply is pending.
    UiManager::Instance->isEnd = true;
    const AccountManager& account = *AccountManager::Instance();
    const Tables::Dungeon* dungeon = UIBoss::Instance->CurrentDungeonTb;
    if (CrystalManager::IsCrystalBattle() || account.BossChallengeDamage < account.BossChallengeGoal || !dungeon) {
        Dead();
        return;
    }
    NetworkManager::Instance()->BossChallengeClear(dungeon->key, 1,
                                                   Bind([this, dungeon](const OrderedMap<int, int>& items) {
                                                       // The hero has not passed through Dead on this path,
                                                       // so m_isDead is still false. One point of health
                                                       // makes CheckDead return at its first test.
                                                       HealthPoint = 1;
                                                       CompleteBossClear(*dungeon, items);
                                                   }));
}

// Takes the items by value, since the reply passes them as const and ShowBossReward needs a copy
// it may change. The reward is filled in before the popup that shows it is opened.
void PlayerControl::CompleteBossClear(const Tables::Dungeon& dungeon, OrderedMap<int, int> items) {
    ShowBossReward(dungeon, items);
    UiManager::Instance->OpenPopupStack(UIStageReward::Instance);

    UIBoss& lobby = *UIBoss::Instance;
    const RANKING_TYPE board = lobby.BossChallengeType;
    NetworkManager::Instance()->RenewalScore(ToText(board), AccountManager::Instance()->BossChallengeDamage);
    UIBoss::MarkBossCleared(dungeon.key);
    GameManager::Instance->isWin = true;
    UiManager::Instance->isEnd = true;

    // The lobby's copy of the board no longer has the player's score right.
    if (auto* rankers = lobby.BossChallengeDic.Find(board)) rankers->clear();
    lobby.BossChallengeMyInfoDic.erase(board);
}

// Dead does nothing of its own for the arena mode, so the result of the match is reported here,
// after the hero has been put into its dead state.
void PlayerControl::LoseArenaMatch() {
    Dead();
    ArenaBattle::End(false);
}

// Sound, boss tags and running routines are stopped first, then the mode picks its failure screen,
// and last the hero itself is marked dead. The arena case is empty because LoseArenaMatch ends the
// match.
void PlayerControl::Dead() {
    UiManager& hud = *UiManager::Instance;
    const GAME_MODE mode = GameManager::Instance->CurrentGameMode;
    GrowthPointEffects::ResetRage();
    if (mode != GAME_MODE::ARENA) SoundManager::Instance()->PlayEffect(kDeathSound);
    SoundManager::Instance()->SetBGMVolume(0);
    if (hud.bossTag) hud.bossTag->SetActive(false);
    if (hud.bossBuffTag) hud.bossBuffTag->SetActive(false);
    // Routines still running on the listener would otherwise go on acting for a hero that has
    // fallen.
    if (listener) listener->StopAllRoutines();
    hud.isEnd = true;

    switch (mode) {
        case GAME_MODE::NORMAL: FailStage(); break;
        case GAME_MODE::ARENA: break;
        case GAME_MODE::PARTY_TRAINING: hud.SetReusltTraining(true); break;
        default: FailContent(); break;
    }

    tagControl.SetActiveTags(false);
    ChangeState(OBJ_STATE::DEAD);
    // From here on CheckDead and OnFrame return at once.
    m_isDead = true;
    ZrBalanceConfig::ResetPool();
}

// The panel opens now if nothing is in its way; otherwise a routine waits for the popups to close.
// The stage is recorded without waiting for either.
void PlayerControl::FailStage() {
    if (CanOpenDeathPanel()) {
        UiManager::Instance->OpenPopup(UIDeathPanel::Instance);
    } else {
        Start(OpenDeathPanelWhenFree());
    }

    const AccountManager& account = *AccountManager::Instance();
    // Copied before SetGameStage is called, so the report below names the stage that was lost even
    // if the account's stage moves.
    const int failedStage = account.GameStage;
    // Only a failure beyond the best stage steps back. With a best of 40, failing 41 sends
    // GetPrevStage's result, while failing 30 sends 30 again.
    NetworkManager::Instance()->SetGameStage(failedStage > account.BestStage() ? account.GetPrevStage() : failedStage);
    UIStageReward::Instance->SetIsNextStage(false);
    UIStageReward::Instance->isStageClear = true;
    ReportStageFailure(failedStage);
}

Routine PlayerControl::OpenDeathPanelWhenFree() {
    co_await Until(CanOpenDeathPanel);
    // A player who went to a dungeon or a boss meanwhile has left this fall behind: its panel would end that run
    // by restarting the stage.
    const bool onStageField = GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::NORMAL &&
                              GameManager::Instance->loadState == GameManager::LoadState::PLAYING_MODE;
    const Ref<UIDeathPanel> panel = UIDeathPanel::Instance;
    // Everything is tested again because the wait has no time limit: the hero may no longer be
    // dead, or the panel may have been opened by another route.
    if (m_isDead && onStageField && panel && !panel->IsOpen()) UiManager::Instance->OpenPopup(panel);
}

// An item result popup does not hold the defeat back, and empty entries in the list are skipped.
// Without a UiManager nothing blocks, which is why CanOpenDeathPanel tests for it separately.
bool PlayerControl::DeathBlockedByPopup() {
    const auto blocks = [](const Ref<UIPopup>& popup) { return popup && !popup.As<UIItemResultPopup>(); };
    return UiManager::Instance && std::ranges::any_of(UiManager::Instance->PopupList, blocks);
}

void PlayerControl::SetWinState() {
    // A repeated call must not restart the win pose or turn the companions again.
    if (m_ObjectState == OBJ_STATE::WIN) return;
    // Without a target, OnFrame stops before it queues or casts anything.
    m_TargetObject = nullptr;
    if (m_Animation) m_Animation->StopAll();

    const AccountManager& account = *AccountManager::Instance();
    if (account.Pet) TurnCompanionToCamera(PetControl::Instance);
    if (account.Mercenary) TurnCompanionToCamera(MercenaryControl::Instance);
    // The hero needs no reset of its root, which does not turn; only the model does.
    FaceCamera(*this);

    ChangeState(OBJ_STATE::WIN);
    if (CharacterInfoTagManager::Instance) CharacterInfoTagManager::Instance->InitCharInfoTags();
}

}  // namespace vorlane
