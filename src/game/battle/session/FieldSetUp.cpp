// Rebuilding the field behind the loading cover, and the hero's entrance through the portal.

#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/Allies.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/UIBoss.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerRun.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kArenaSeconds = 60;
// Used only when the tables give no limit and AttackTime holds none either.
constexpr int kDefaultTimeLimit = 45;
constexpr float kPortalHeight = 1.7F;
constexpr float kVolumeUnderPopup = 0.5F;

// The entrance, in seconds.
constexpr float kWaitBeforePortal = 2;
constexpr float kPortalOpening = 0.35F;
constexpr float kWalkOut = 1;
constexpr float kWaitAfterArrival = 1;
constexpr float kPortalClosing = 0.2F;
// Once begun, the portal entrance takes about 4.55 seconds (2 + 0.35 + 1 + 1 + 0.2) and shows the
// companions after about 3.35, so by this time they are normally out.
constexpr float kAllyWatchdogDelay = 12;

// One unit a second for kWalkOut seconds takes the hero about one unit out of the portal.
constexpr Vec3 kWalkOutVelocity{0, 0, -1};
constexpr Vec3 kWalkOutFacing{0, -180, 0};

/// The row's own limit, else its original's in the table, else that of the first floor of its kind to have one.
std::optional<int> TimeLimitOf(const Tables::Dungeon& floor) {
    // A limit of 0 or less counts as absent. If this row and its original both have 0, and the
    // first floor of the same type with a limit has 50, the result is 50.
    if (floor.TimeLimit > 0) return floor.TimeLimit;

    const Tables::Dungeon* original = Tables::Dungeon::Get(floor.key);
    if (original && original->TimeLimit > 0) return original->TimeLimit;

    for (const Tables::Dungeon& other : Tables::Dungeon::data()) {
        if (other.Type == floor.Type && other.TimeLimit > 0) return other.TimeLimit;
    }
    return std::nullopt;
}

void ShowBossGoal(const Tables::Dungeon& challenge) {
    const std::int64_t goal = CrystalManager::IsCrystalBattle() ? CrystalManager::Instance()->CurrentBattleGoal()
                                                                : ValueAt(challenge.ClearTime, 0);
    // The goal is stored before the label is looked for, so it is set even on a screen without
    // one.
    AccountManager::Instance()->BossChallengeGoal = goal;
    if (const Ref<Label> label = UiManager::Instance->BossChallengeGoalValueTxt) {
        label->SetText(Utility::ToPowerString(goal));
    }
}

// Undoes what the set-up of the actors may have shown. The hero's tag returns when the entrance
// begins.
void HidePartyTags() {
    const AccountManager& account = *AccountManager::Instance();
    PlayerControl::Instance->tagControl.SetActiveTags(false);
    if (account.Mercenary) MercenaryControl::Instance->tagControl.SetActiveTags(false);
    if (account.Pet) PetControl::Instance->tagControl.SetActiveTags(false);
}

/// Puts the portal on the map's start, and takes away whatever an interrupted entrance has left of it.
void PlacePortal() {
    const std::optional<GridNode>& start = Navigation::Instance->start;
    // Without a start the portal stands at the origin. Its height is fixed and does not follow the
    // ground.
    const Vec3 ground = start ? start->GroundPoint() : Vec3::Zero;
    const UiManager& hud = *UiManager::Instance;
    for (const Ref<Node>& portal : {hud.PortalOpenObj, hud.PortalIdleObj, hud.PortalCloseObj}) {
        if (!portal) continue;
        portal->SetActive(false);
        portal->SetPosition({ground.x, kPortalHeight, ground.z});
    }
}

Routine OpenPortal() {
    const UiManager& hud = *UiManager::Instance;
    // The idle portal is left showing at the end. The entrance swaps it for the closing one later.
    SetShown(hud.PortalOpenObj, true);
    co_await Seconds(kPortalOpening);

    // The two overlap for a moment, so that no frame is left without a portal.
    SetShown(hud.PortalIdleObj, true);
    co_await EndOfFrame();
    co_await EndOfFrame();
    SetShown(hud.PortalOpenObj, false);
}

Routine WalkOutOfPortal(Ref<PlayerControl> hero) {
    // The step that passes the limit is still taken in full: at 0.4 seconds a frame the hero walks
    // three steps, 1.2 units in all.
    for (float walked = 0; walked < kWalkOut;) {
        hero->node->Move(kWalkOutVelocity * Time::Delta());
        walked += Time::Delta();
        co_await NextFrame();
    }
}

/// One actor's failure must not leave the player under the cover.
template <class Actor>
void SafeInit(std::string_view className) {
    Errors::Guard(Format("[InitControlsForGameMode] {0} 초기화 실패 — 나머지 셋업은 계속 진행", className),
                  [] { Actor::Instance->InitForGameMode(); });
}

}  // namespace

// Starts a set-up, also over one still in progress. It clears the field and hands BuildField to
// UISet as the next step. BuildField then starts the entrance, and StopSettingGame closes the
// set-up.
void GameManager::SetGame() {
    setUpRoutine.Stop();
    isSettingGameMode = true;
    // Must rise before StepOfThisSetUp copies it below, so that steps left from an earlier set-up
    // no longer match.
    ++setUpNumber;
    // Not kept in setUpRoutine, so neither the end of the set-up nor a new one stops it through
    // that handle. Several may run at once, which does no harm as each shows only companions that
    // are hidden.
    Start(PortalAllyWatchdog());

    InitGameMode();
    CharacterInfoTagManager::Instance->InitCharInfoTags();
    SetAttackTime();
    UiManager::Instance->SetGameModeUI(CurrentGameMode);
    UiManager::Instance->UISet(CurrentDungeonTb, StepOfThisSetUp(&GameManager::BuildField));
}

std::function<void()> GameManager::StepOfThisSetUp(void (GameManager::*step)()) {
    return Bind([this, step, setUp = setUpNumber] {
        // If set-up 4 bound this step and SetGame has since made it 5, nothing happens. The number
        // is compared first because CanSetGameMode has side effects, which an outdated step must
        // not cause in the newer set-up.
        if (setUp == setUpNumber && CanSetGameMode()) (this->*step)();
    });
}

void GameManager::BuildField() {
    UiManager& hud = *UiManager::Instance;
    AccountManager::Instance()->KillCount = 0;
    hud.SetKillCountText();
    isWin = false;
    hud.SetStageInfoText();

    MapManager::Instance->Init(CurrentDungeonTb);
    // The step goes back to 0 before CheckStageStep runs, so the check does not see the last
    // field's progress.
    StageStep = 0;
    MonsterManager::Instance->CheckStageStep();
    targetWave = 0;

    SetBgmGameMode();
    SetAttackTime();
    if (CurrentGameMode == GAME_MODE::BOSS && CurrentDungeonTb) ShowBossGoal(*CurrentDungeonTb);
    InitControlsForGameMode(CurrentGameMode);
    // Comes after the actors' set-up, so that tags shown by it are hidden too.
    HidePartyTags();
    PlacePortal();

    hud.UIAction(nullptr);
    // Asked again because the calls above may have ended the set-up. In that case the entrance is
    // skipped and CanSetGameMode finishes the set-up instead.
    if (CanSetGameMode()) Restart(setUpRoutine, ShowOpenPortalFromSetGame());
}

// Brings the hero in and starts the battle. The loadState goes from MOVE_PLAYER_FROM_PORTAL to
// WAIT_PLAYER, and StopSettingGame makes it PLAYING_MODE. A tower run replaces the walk with its
// own and skips the portal with its waits.
Routine GameManager::ShowOpenPortalFromSetGame() {
    co_await Seconds(kWaitBeforePortal);

    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // An active tower without a run object falls back to the portal.
    const Ref<InfiniteTowerRun> tower = InfiniteTower::Active() ? InfiniteTowerRun::I : nullptr;
    const bool usesPortal = !tower;
    hero->tagControl.SetActiveTags(true);
    if (usesPortal) co_await OpenPortal();

    // The figure is turned before the hero is made active, so he does not appear facing another
    // way.
    if (hero->listener) hero->listener->node->SetLocalEulerAngles(kWalkOutFacing);
    hero->node->SetActive(true);
    hero->ChangeAnimation(OBJ_STATE::MOVE);
    loadState = LoadState::MOVE_PLAYER_FROM_PORTAL;
    co_await (usesPortal ? WalkOutOfPortal(hero) : tower->WalkInCo());

    loadState = LoadState::WAIT_PLAYER;
    hero->ChangeAnimation(OBJ_STATE::IDLE);
    // The companions come out only after the hero has finished walking.
    if (!InfiniteTower::AlliesHidden()) {
        Allies::ShowMercenary();
        Allies::ShowPet();
    }

    UiManager& hud = *UiManager::Instance;
    if (usesPortal) {
        co_await Seconds(kWaitAfterArrival);
        SetShown(hud.PortalIdleObj, false);
        SetShown(hud.PortalCloseObj, true);
    }
    if (!hud.IsSleepMode) SoundManager::Instance()->SetBGMVolume(hasReturnPopup ? kVolumeUnderPopup : 1);
    if (usesPortal) {
        co_await Seconds(kPortalClosing);
        SetShown(hud.PortalCloseObj, false);
    }

    hud.isEnd = false;
    SetTimeStart(CurrentGameMode);
    isNextClick = false;
    // Must stay last: it stops setUpRoutine, which is this very coroutine.
    StopSettingGame();
}

/// In the other modes StopSettingGame and the AllyActiveGuard see to hidden companions.
Routine GameManager::PortalAllyWatchdog() {
    co_await Seconds(kAllyWatchdogDelay);
    // The mode is read after the delay, so it is the one being played by then, even if another
    // set-up has begun since. InitControlsForGameMode has already shown the arena's party.
    if (CurrentGameMode == GAME_MODE::NORMAL || CurrentGameMode == GAME_MODE::ARENA) co_return;
    if (InfiniteTower::AlliesHidden() || !UiManager::Instance || UiManager::Instance->isEnd) co_return;

    // Only a companion found hidden is shown, so one already on the field is not brought out
    // again.
    Errors::Guard("[용병 안전핀] 재활성 실패", [] {
        if (Allies::IsMercenaryHidden()) Allies::ShowMercenary();
        if (Allies::IsPetHidden()) Allies::ShowPet();
    });
}

void GameManager::StopSettingGame() {
    // Cleared only at the end, as the music volume in SetBgmGameMode and in the entrance depends
    // on it.
    hasReturnPopup = false;
    isSettingGameMode = false;
    setUpRoutine.Stop();
    loadState = LoadState::PLAYING_MODE;

    if (CurrentGameMode != GAME_MODE::NORMAL) return;
    Allies::ShowPet();
    Allies::ShowMercenary();
}

// More than a query: when no set-up is in progress, it also stops the entrance, sets PLAYING_MODE
// and, on the stage field, shows the companions.
bool GameManager::CanSetGameMode() {
    if (!isSettingGameMode) StopSettingGame();
    return isSettingGameMode;
}

void GameManager::SetTimeStart(GAME_MODE gameMode) {
    // The tower is told before the modes are sorted out, since the return below would skip it. The
    // stage field and the tower do not start the HUD's timer.
    if (InfiniteTower::Active()) InfiniteTower::OnBattleStart();
    if (gameMode == GAME_MODE::NORMAL || gameMode == GAME_MODE::TOWER) return;

    UiManager::Instance->timeStart = true;
    if (gameMode != GAME_MODE::BOSS) return;
    UIBoss::PendingBossTicket = false;
    if (CrystalManager::IsCrystalBattle()) CrystalManager::Instance()->OnBattleStarted();
}

void GameManager::SetAttackTime() {
    // A reference, so the assignments below change the HUD's own limit. On the stage field, or
    // without a dungeon row, it keeps its value.
    float& limit = UiManager::Instance->AttackTime;
    if (CurrentGameMode == GAME_MODE::ARENA) {
        limit = kArenaSeconds;
        return;
    }
    if (CurrentGameMode == GAME_MODE::NORMAL || !CurrentDungeonTb) return;

    if (const std::optional<int> seconds = TimeLimitOf(*CurrentDungeonTb)) {
        limit = static_cast<float>(*seconds);
    } else if (limit <= 0) {
        // With no limit in the tables, an AttackTime of 30 stays 30, and one of 0 becomes 45.
        limit = kDefaultTimeLimit;
    }
}

void GameManager::SetBgmGameMode() {
    using enum SoundManager::RESTRICTION_BGM;
    SoundManager& sound = *SoundManager::Instance();
    // Sleep mode mutes everything and leaves before a track is chosen.
    if (UiManager::Instance->IsSleepMode) {
        sound.SetBGMVolume(0);
        sound.SetEffectVolume(0);
        return;
    }

    const bool isRestricted = sound.IsRestrectionEffectMode() || sound.restrictionBgm != NONE;
    // A restriction is lifted only when no full popup is open, since an open one may still rely on
    // it.
    if (isRestricted && UiManager::Instance->PopupType == FULL_POPUP_TYPE::NONE) {
        sound.SetRestrictionEffectMode(false);
        sound.SetBgmRestrictionMode(NONE);
    }
    // Tested after the lifting above, so a track is chosen unless a full restriction is still in
    // force.
    if (sound.restrictionBgm != FULL) {
        CurrentGameMode == GAME_MODE::NORMAL ? sound.SetRandomBGM() : sound.SetBGM(SOUND_BGM::NO_5);
    }
    sound.SetBGMVolume(hasReturnPopup ? kVolumeUnderPopup : 1);
    // A fever can still be running when the field is rebuilt, so the pitch follows it.
    sound.SetPitchBgm(isFever ? SoundManager::pitchBgmFever : 1);
}

void GameManager::InitGameMode() {
    // Under an effect restriction the current music is left playing.
    if (!SoundManager::Instance()->IsRestrectionEffectMode()) SoundManager::Instance()->StopBGM();
    MonsterManager::Instance->DestroyAll();
    EffectTrans->DestroyChildren();
    MonsterManager::Instance->offset = 0;
}

void GameManager::InitControlsForGameMode(GAME_MODE gameMode) {
    const AccountManager& account = *AccountManager::Instance();
    SafeInit<PlayerControl>("PlayerControl");
    if (account.Pet) {
        SafeInit<PetControl>("PetControl");
    } else {
        SetShown(PetControl::Instance, false);
    }
    if (account.Mercenary) SafeInit<MercenaryControl>("MercenaryControl");
    // Hidden before ArenaEnemyControl is set up, so that whatever its set-up shows is not hidden
    // again.
    SetShown(ArenaMercenaryControl::Instance, false);
    SetShown(ArenaPetControl::Instance, false);

    // The arena has no entrance, so the party stands ready at once.
    const bool isArena = gameMode == GAME_MODE::ARENA;
    if (isArena) {
        SetShown(PlayerControl::Instance, true);
        SafeInit<ArenaEnemyControl>("ArenaEnemyControl");
        if (account.Pet) SetShown(PetControl::Instance, true);
        if (account.Mercenary) SetShown(MercenaryControl::Instance, true);
    }
    // In every mode but the arena this takes the opponent off the field.
    SetShown(ArenaEnemyControl::Instance, isArena);
}

}  // namespace vorlane
