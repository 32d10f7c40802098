// The arena's own field set-up: a countdown in place of the portal.

#include "engine/Errors.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/ArenaBattle.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/social/arena/ArenaStartSync.h"
#include "game/social/arena/ArenaTopHud.h"
#include "game/social/arena/UIArena.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Panel.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr Vec3 kOpponentOffset{5, 0, 0};
constexpr float kCountdownSeconds = 3;
// Counted from the entry, so it has to cover the loading as well as the countdown of 3 seconds; a
// shorter delay would cut into a set-up that is merely slow.
constexpr float kStartWatchdogDelay = 15;
constexpr float kRescueFadeSeconds = 0.3F;

// Wakes the actor only when the record names a companion and the party table knows its key;
// otherwise the actor is left as it is.
template <class Actor, class Companion>
void BringOut(Ref<Actor> actor, const std::shared_ptr<Companion>& companion) {
    if (!companion || !Tables::Party::Get(companion->Key())) return;
    actor->InitForGameMode();
    actor->node->SetActive(true);
}

void PlaceCompanion(Ref<ObjectControl> companion, Ref<Node> anchor) {
    if (!companion || !companion->node->ActiveSelf() || !anchor) return;
    companion->node->SetLocalPosition(anchor->Position());
    companion->node->LookAt(PlayerControl::Instance->node->Position());
}

// The opponent is moved before anyone turns, as both fighters aim at each other's new position.
// His companions follow last, because their anchors are taken from him.
void FaceOff() {
    const Ref<Node> hero = PlayerControl::Instance->node;
    const Ref<ArenaEnemyControl> opponent = ArenaEnemyControl::Instance;
    opponent->node->SetLocalPosition(hero->LocalPosition() + kOpponentOffset);
    opponent->node->LookAt(hero->Position());
    hero->LookAt(opponent->node->Position());
    PlaceCompanion(ArenaMercenaryControl::Instance, opponent->MercenaryPosition);
    PlaceCompanion(ArenaPetControl::Instance, opponent->PetPosition);
}

/// Serves the tag if the opponent lacks it.
void WriteOpponentTag(TAG_TYPE type, const std::string& text) {
    const Ref<ArenaEnemyControl> opponent = ArenaEnemyControl::Instance;
    // Held by reference and tested a second time below, so that a tag put into this slot by
    // SetCharInfoTag gets its text in the same call; a copy would still be null.
    const Ref<CharacterInfoTag>& tag = opponent->tagControl.TagOf(type);
    if (!tag) CharacterInfoTagManager::Instance->SetCharInfoTag(opponent, type);
    if (tag) tag->SetTagText(text);
}

void ShowOpponentTags() {
    const Ref<ArenaEnemyControl> opponent = ArenaEnemyControl::Instance;
    if (!opponent) return;
    opponent->tagControl.SetActiveTags(true);

    const std::shared_ptr<RankerInfo> record = AccountManager::Instance()->ArenaEnemy;
    if (!record || !record->xbase) return;
    WriteOpponentTag(TAG_TYPE::NICKNAME, CharacterInfoTagManager::GetNickName(opponent));
    WriteOpponentTag(TAG_TYPE::LEVEL, CharacterInfoTagManager::GetLevel(opponent));
}

}  // namespace

// Each call takes a new set-up number, which its watchdog carries along to learn later whether
// another set-up has begun. The work then runs on through callbacks: SetArena, BuildArena,
// BeginArenaCountdown, SetArenaLast and at last StartArenaBattle.
void GameManager::SetArenaMode() {
    StopSettingGame();
    isSettingGameMode = true;
    // Before the set-up, so that it also rescues one that fails half way.
    Start(ArenaStartWatchdog(++setUpNumber));
    SetArena();
}

void GameManager::SetArena() {
    // Set first, because the calls below are given this mode, and the watchdog gives up once it is
    // no longer ARENA.
    CurrentGameMode = GAME_MODE::ARENA;
    MapManager::Instance->SetMapByName(MapPrefabs::kArenaMap);
    SetAttackTime();
    InitGameMode();
    UiManager::Instance->SetGameModeUI(CurrentGameMode);
    SetBgmGameMode();
    ArenaBattle::OnEnter();
    // Lowers the hero's `isBattleStart`, which the watchdog takes as the sign of a battle already
    // running; a flag left up from an earlier one would keep it from stepping in.
    ArenaStartSync::OnEnter();
    InitControlsForGameMode(CurrentGameMode);

    PlayerControl::Instance->tagControl.SetActiveTags(true);
    CharacterInfoTagManager::Instance->SetCharInfoTag(ArenaEnemyControl::Instance, TAG_TYPE::HP_GAUGE);
    UiManager::Instance->UISet(nullptr, StepOfThisSetUp(&GameManager::BuildArena));
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_74);
}

void GameManager::BuildArena() {
    UiManager& hud = *UiManager::Instance;
    hud.SetInitFever();
    hud.SetMyPortraitUI();
    hud.SetEnemyPortraitUI();

    SetArenaMercenary();
    SetArenaPet();
    if (const std::shared_ptr<RankerInfo> record = AccountManager::Instance()->ArenaEnemy; record && record->xprofile) {
        BringOut(ArenaMercenaryControl::Instance, record->xprofile->Mercenary);
        BringOut(ArenaPetControl::Instance, record->xprofile->Pet);
    }
    // Has to follow the bringing out of the companions, as those still inactive are not placed.
    FaceOff();

    UIArena::Instance->ManagerClosePopup();
    hud.UIAction(StepOfThisSetUp(&GameManager::BeginArenaCountdown));
}

void GameManager::BeginArenaCountdown() {
    Restart(setUpRoutine, SetArenaLast());
}

Routine GameManager::SetArenaLast() {
    UiManager::Instance->SetArenaBattleInfoUI();
    // The top bar was written at the match; the hero may have levelled up in the field since.
    if (UIArena::Instance) UIArena::Instance->SetBattleLabels();
    PlayerControl::Instance->tagControl.SetActiveTags(true);
    ShowOpponentTags();
    UiManager::Instance->ForceArenaAuto();
    ArenaTopHud::PlayCountdown();
    // The wait is kept here and not tied to the HUD's display, which may decline to play, so the
    // battle begins either way.
    co_await Seconds(kCountdownSeconds);
    StartArenaBattle();
}

// Reached from the end of the countdown and from the watchdog, so what the battle needs in order
// to run is set here and not in the callers.
void GameManager::StartArenaBattle() {
    UiManager::Instance->isEnd = false;
    // Timers are reset before `isBattleStart` is raised for either side, so that nobody carries
    // time gathered during the set-up into the fight.
    ArenaStartSync::OnStart();
    ArenaEnemyControl::Instance->isBattleStart = true;
    ArenaEnemyControl::Instance->m_isDead = false;
    PlayerControl::Instance->isBattleStart = true;
    SetTimeStart(GAME_MODE::ARENA);
    StopSettingGame();
}

/// Starts the battle by force when its set-up has stalled under the cover.
Routine GameManager::ArenaStartWatchdog(int setUp) {
    co_await Seconds(kStartWatchdogDelay);
    // If set-up 4 stalls and the arena is entered again as set-up 5, the watchdog of 4 finds the
    // number changed and leaves the new one to its own watchdog.
    if (setUp != setUpNumber || !isSettingGameMode || CurrentGameMode != GAME_MODE::ARENA) co_return;
    if (!PlayerControl::Instance || !ArenaEnemyControl::Instance || !UiManager::Instance) co_return;
    if (PlayerControl::Instance->isBattleStart) co_return;

    Errors::Guard("[아레나 안전핀] 강제 시작 실패", [this] {
        // The stalled set-up may not have reached its later steps, so the cover is faded, the lock
        // hidden and auto play forced here before the battle starts without a countdown.
        UiManager& hud = *UiManager::Instance;
        if (hud.LoadingPanel) TweenAlpha::Begin(hud.LoadingPanel->node, kRescueFadeSeconds, 0);
        SetShown(hud.LoadingLock, false);
        hud.ForceArenaAuto();
        StartArenaBattle();
    });
}

}  // namespace vorlane
