// What each game mode shows, and the clock that runs it out.
#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/UIMission.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudText.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

// The goal of a counted run whose dungeon is missing or lists no ClearTime.
constexpr int kDefaultClearCount = 5;
// A boss run does not time out before this, however short its limit: with a limit of 2 it ends at
// 3 seconds.
constexpr float kBossGraceSeconds = 3;

// The defence dungeon's waves come faster after a while, and not at all onto a crowded field.
constexpr float kDefenceRushAfter = 30;
// Whole seconds of the remaining time, tested as multiples: waves fall at 20, 15 and 10 left at
// the slow pace, and at 12, 9 and 6 at the fast one.
constexpr int kDefenceWaveSeconds = 5;
constexpr int kDefenceRushSeconds = 3;
constexpr std::size_t kDefenceCrowd = 50;

// The last frame usually overshoots the limit, so a negative rest is shown as 0; F0 leaves out the
// decimals.
std::string LimitText(float seconds) {
    return HudText::Filled("UI_Dungeon_Limit_Time", ToText(std::max(seconds, 0.0f), "F0"));
}

/// Of the dungeon being played; 0 without one.
float TimeLimit() {
    const Tables::Dungeon* dungeon = GameManager::Instance->CurrentDungeonTb;
    return dungeon ? static_cast<float>(dungeon->TimeLimit) : 0;
}

/// Of the dungeon being entered. The monster manager still has the count of the field that is being left.
int WaveCount() {
    const Tables::Dungeon* dungeon = GameManager::Instance->CurrentDungeonTb;
    return dungeon ? static_cast<int>(dungeon->SpawnGroup.size()) : 0;
}

/// The mode that needs one of them sets it up again.
void HideDungeonObjects() {
    if (!MonsterManager::Instance) return;
    SetShown(MonsterManager::Instance->SafeObject, false);
    SetShown(MonsterManager::Instance->DestroyObjectControl, false);
}

// True in the one frame in which the whole second changes to a multiple of the interval: going
// from 21.01 to 20.98 left enters second 20, which is due at the 5 second pace, while the next
// frame stays in 20 and is not. The pace depends on the time gone: with a limit of 90 it changes
// once 60 are left. On a crowded field the caller leaves StageStep as it is, so that step waits
// for the next due second.
bool IsDefenceWaveDue(float secondsBefore, float secondsLeft) {
    const int second = FloorToInt(secondsLeft);
    const int interval = TimeLimit() - secondsLeft >= kDefenceRushAfter ? kDefenceRushSeconds : kDefenceWaveSeconds;
    return second < FloorToInt(secondsBefore) && second % interval == 0 &&
           MonsterManager::Instance->MonsterList.size() < kDefenceCrowd;
}

}  // namespace

// Sets each mode's block on or off from the new mode alone, so what the previous mode showed
// disappears without anyone recording which mode that was. A new mode display needs its line here,
// or it stays as it was built.
void UiManager::ResetUI(GAME_MODE mode) {
    RefreshBossBtn();
    MenuObj->SetActive(false);
    DeactivatePortalObjs();
    LoadingLock->SetActive(true);

    const bool onStage = mode == GAME_MODE::NORMAL;
    SetShown(UIMission::Instance->InGameSceneMissionSlotGrid, onStage);
    MenuGridObj->SetActive(onStage);
    SetChallenge(onStage);
    ExitObj->SetActive(!onStage);

    WaveObj->SetActive(mode == GAME_MODE::TIME_ATTACK);
    SafeBar->SetActive(mode == GAME_MODE::SAFE_OBJECT);
    SetShown(safeHpPercentTxt, mode == GAME_MODE::SAFE_OBJECT);
    SetShown(DungeonPartyCountTxt, mode == GAME_MODE::PARTY_TRAINING);
    DestroyModeObj->SetActive(mode == GAME_MODE::PIECE);
    SetShown(ModeTimeSlider, mode == GAME_MODE::PARTY_TRAINING || mode == GAME_MODE::BOSS);
    SetShown(BreakBarSlider, mode == GAME_MODE::BOSS);
    BossChallengeGoalObj->SetActive(mode == GAME_MODE::BOSS);
    if (bossBuffTag) bossBuffTag->SetActive(mode == GAME_MODE::BOSS);

    const bool inArena = mode == GAME_MODE::ARENA;
    ArenaBarObj->SetActive(inArena);
    // The title's plate is a child of m_tStage and goes with it. Of RightDownObj only the sleep
    // button is hidden; the rest of that corner stays in the arena.
    for (const Ref<Node>& block :
         {LeftUpObj, RightUpObj, m_tStage->node, StageNameObj, CenterDown, BagObj, RightDownObj->Find("SleepBtn")}) {
        SetShown(block, !inArena);
    }
}

void UiManager::DeactivatePortalObjs() {
    for (const Ref<Node>& portal : {PortalOpenObj, PortalCloseObj, PortalIdleObj}) SetShown(portal, false);
}

// Blocks are switched first, then the new mode's texts, bars and counters get their starting
// values. The clock is not started here: ModeUpdate does nothing until timeStart is set.
void UiManager::SetGameModeUI(GAME_MODE mode) {
    ResetUI(mode);
    // Must come before the switch, since the defence case sets up its object again and would
    // otherwise have it hidden at once.
    HideDungeonObjects();
    switch (mode) {
        case GAME_MODE::NORMAL:
            GameManager::Instance->StageStep = 0;
            UpdateChallengeUI();
            break;
        case GAME_MODE::TIME_ATTACK:
            ClearTime = 0;
            WaveTime->SetText(HudText::Clock(0));
            monsterLabel->SetText(HudText::Filled("UI_Dungeon_Remain_Wave", WaveCount()));
            break;
        case GAME_MODE::SAFE_OBJECT:
            // In this mode AttackTime is the time left and counts down, so each run has to refill
            // it; the other modes keep it as a fixed limit and count ClearTime up. Without a limit
            // in the table it keeps its present value.
            if (TimeLimit() > 0) AttackTime = TimeLimit();
            timeLabel->SetText(LimitText(AttackTime));
            SafeHP->SetValue(1);
            CurrentTime->SetValue(1);
            safeHpPercentTxt->SetText(Utility::PercentText("100"));
            MonsterManager::Instance->SetSafeObject();
            break;
        case GAME_MODE::PARTY_TRAINING:
            // StartCountedRun goes first because it sets ClearTime to 0, which ShowModeTime
            // subtracts from the limit.
            StartCountedRun(DungeonPartyCountTxt, "Ui_Dungeon_Clear_Tpye_3");
            ShowModeTime();
            break;
        case GAME_MODE::PIECE:
            StartCountedRun(DestroyModeCurrentDestroyTxt, "Ui_Dungeon_Clear_Tpye_4");
            DestoryModeSlider->SetValue(1);
            DestoryModeTime->SetValue(1);
            DestoryModeTime->label->SetText(LimitText(AttackTime));
            break;
        case GAME_MODE::BOSS:
            ClearTime = 0;
            ClearCount = 0;
            ShowModeTime();
            BreakBarSlider->SetValue(1);
            BossChallengeCurrentValueTxt->SetText("[FF0000]0[-]");
            break;
        case GAME_MODE::ARENA:
            ClearTime = 0;
            MyHpBarImg->SetFillAmount(1);
            EnemyHpBarImg->SetFillAmount(1);
            ArenaTimeTxt->SetText(HudText::Clock(AttackTime));
            break;
        default: break;
    }
}

// The table's ClearTime holds the count to reach, unlike the member ClearTime, which is the
// seconds gone. A first entry of 8 gives 0/8, and without an entry the label reads 0/5.
void UiManager::StartCountedRun(Ref<Label> label, std::string_view textkey) {
    const Tables::Dungeon* dungeon = GameManager::Instance->CurrentDungeonTb;
    stageClearCount = dungeon && !dungeon->ClearTime.empty() ? dungeon->ClearTime.front() : kDefaultClearCount;
    ClearTime = 0;
    ClearCount = 0;
    label->SetText(HudText::Filled(textkey, Concat(ClearCount, '/', stageClearCount)));
}

// The count goes up before the label is tested, since the end of the run is decided by ClearCount
// whether or not it can be shown.
void UiManager::SetClearCount(Ref<Label> label, std::string_view textkey) {
    ++ClearCount;
    if (!label) return;
    label->SetText(HudText::Filled(textkey, Concat(ClearCount, '/', stageClearCount)));
    HudLayout::Pop(label->node);
}

// With a limit of 60 and 15 seconds gone the bar stands at 0.75 and the text at 45. A limit of 0
// shows a full bar instead of dividing by it.
void UiManager::ShowModeTime() {
    const float left = AttackTime - ClearTime;
    ModeTimeSlider->SetValue(AttackTime > 0 ? left / AttackTime : 1);
    ModeTimeTxt->SetText(LimitText(left));
}

// Whoever ends a run clears timeStart, which stops the clocks here. The normal stage has no case
// and so no clock.
void UiManager::ModeUpdate() {
    if (!timeStart) return;
    switch (GameManager::Instance->CurrentGameMode) {
        case GAME_MODE::TIME_ATTACK: RunTimeAttackClock(); break;
        case GAME_MODE::SAFE_OBJECT: RunSafeObjectClock(); break;
        case GAME_MODE::PARTY_TRAINING: RunTrainingClock(); break;
        case GAME_MODE::PIECE: RunPieceClock(); break;
        case GAME_MODE::BOSS: RunBossClock(); break;
        case GAME_MODE::ARENA: RunArenaClock(); break;
        default: break;
    }
}

// Here the clock counts up and reaching the limit is a loss.
void UiManager::RunTimeAttackClock() {
    ClearTime += Time::Delta();
    WaveTime->SetText(HudText::Clock(ClearTime));
    if (ClearTime >= AttackTime) FailRun();
}

void UiManager::RunSafeObjectClock() {
    // The time before the step is kept because a wave is due on the change from one whole second
    // to the next, which the new value alone cannot show.
    const float before = AttackTime;
    AttackTime -= Time::Delta();
    if (IsDefenceWaveDue(before, AttackTime)) {
        ++GameManager::Instance->StageStep;
        MonsterManager::Instance->CheckStageStep();
    }
    timeLabel->SetText(LimitText(AttackTime));
    CurrentTime->SetValue(AttackTime / TimeLimit());
    if (AttackTime > 0) return;

    AttackTime = 0;
    timeStart = false;
    // Lasting out the clock wins this mode, provided the defended object still has health. The
    // clock is already stopped above, so the result is asked for once.
    if (MonsterManager::Instance->SafeObject->HealthPoint > 0) SetResultSafeObject();
}

// Reaching the goal does not end the training early, unlike the piece mode; the run goes on to its
// limit and SetReusltTraining then judges the count.
void UiManager::RunTrainingClock() {
    ClearTime += Time::Delta();
    ShowModeTime();
    if (ClearTime >= AttackTime) SetReusltTraining(false);
}

void UiManager::RunPieceClock() {
    ClearTime += Time::Delta();
    const bool isOver = ClearTime >= AttackTime || ClearCount >= stageClearCount;
    // A goal met early moves the clock to its end, so the bar and text below read 0 before the
    // result: done at 40 of 60 seconds, the bar drops from about a third to empty.
    if (isOver) ClearTime = AttackTime;
    DestoryModeTime->SetValue((AttackTime - ClearTime) / TimeLimit());
    DestoryModeTime->label->SetText(LimitText(AttackTime - ClearTime));
    if (isOver) SetResultPiece();
}

void UiManager::RunBossClock() {
    ClearTime += Time::Delta();
    // The limit may still be unset when the run starts, so it is taken from the table before
    // ShowModeTime uses it. If the table has none either, timeIsUp stays false and the run has no
    // timeout.
    if (AttackTime <= 0 && TimeLimit() >= 1) AttackTime = TimeLimit();
    ShowModeTime();
    const bool timeIsUp = AttackTime > 0 && ClearTime >= std::max(AttackTime, kBossGraceSeconds);
    if (!timeIsUp || PlayerControl::Instance->m_isDead) return;

    ClearTime = AttackTime;
    const AccountManager& account = *AccountManager::Instance();
    // A crystal battle has its own ending and is tested first, so the damage goal does not judge
    // it. Otherwise damage equal to the goal already counts as a clear.
    if (CrystalManager::IsCrystalBattle()) {
        CrystalManager::Instance()->OnBattleTimeout();
    } else if (account.BossChallengeDamage < account.BossChallengeGoal) {
        FailRun();
    } else {
        ClearBossChallenge();
    }
}

void UiManager::RunArenaClock() {
    // The clock stands still once either fighter is dead, so a fight that is already decided does
    // not also run out of time.
    if (PlayerControl::Instance->m_isDead || ArenaEnemyControl::Instance->m_isDead) return;
    ClearTime += Time::Delta();
    ArenaTimeTxt->SetText(HudText::Clock(AttackTime - ClearTime));
    if (ClearTime < AttackTime || isEnd) return;

    timeStart = false;
    SetTimeOutArena();
}

}  // namespace vorlane
