// The menu, the auto-next button, the hide switch, the way out of a mode, and the sleep screen.
#include <utility>

#include "base/Format.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "engine/render/Graphics.h"
#include "game/Game.h"
#include "game/app/services/AdMobManager.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/UISleep.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/GuideProgress.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/social/guild/ChatManager.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildMenuEntry.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudHooks.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudOverlayRule.h"
#include "game/ui/layout/PortraitHudLayout.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kAutoNextOn = Color::Hex(0xf7d6af);
constexpr Color kAutoNextOff = Color::Hex(0xb0a597);

/// Set from a sleep's start to its waking, whatever HUD shows it.
constinit bool sleepCarried = false;
const bool kSleepCarriedKept = RunState::Keep(sleepCarried);

// Music and effects move together: entering sleep passes 0, and both ways out of it pass 1.
void SetVolumes(float volume) {
    SoundManager::Instance()->SetBGMVolume(volume);
    SoundManager::Instance()->SetEffectVolume(volume);
}

}  // namespace

void UiManager::OnClickMenuPop() {
    // The same button opens and closes. Closing goes through OnClickMenuClose, so the overlay rule
    // and the guide hear of it whichever way the menu goes.
    if (MenuObj->ActiveSelf()) {
        OnClickMenuClose();
        return;
    }
    MenuObj->SetActive(true);
    EnsureMenuOutsideBlocker();
    // Guilds open with the tuning and with the player's progress, which may both have changed since it was last shown.
    GuildMenuEntry::SetVisible(GuildManager::Exists() && GuildManager::Open());
    HudLayout::FitMenu(MenuObj);
    RefreshMenuContentNoti();
    GuideProgress::MenuGridOpened();
    HudOverlayRule::Notify();
}

void UiManager::OnClickMenuClose() {
    MenuObj->SetActive(false);
    HudOverlayRule::Notify();
    GuideProgress::MenuGridClosed();
}

void UiManager::EnsureMenuOutsideBlocker() {
    // Built once, at the first opening. It is a child of MenuObj, so it shows and hides with the
    // menu and needs no switching of its own.
    if (_menuOutsideBlocker) return;
    // One depth under the menu: the menu's own buttons keep their taps, and a tap beside them
    // lands on the blocker and closes the menu.
    const int behindMenu = MenuObj->Get<Widget>()->Depth() - 1;
    _menuOutsideBlocker = Theme::Area(MenuObj, "MenuOutsideCloseBlocker", {0, 0, 4000, 4000}).Depth(behindMenu);
    TouchArea::Of(_menuOutsideBlocker)->onClick.Set(CLICK(OnClickMenuClose));
    _menuOutsideBlocker->MoveToFirst();
}

void UiManager::OnClickAutoStageButton() {
    const Ref<UIStageReward> result = UIStageReward::Instance;
    if (!result || !GameManager::Instance) return;

    // The new choice is the opposite of the result's present switch: if that is on, `advances` is
    // false and 0 is stored. The switch, the preference, the session and the button must all take
    // this one value.
    const bool advances = !result->IsNextStage();
    result->SetToggleDirect(advances);
    // Kept as the result's own switch keeps it, or the choice would be gone at the next start.
    Preferences::SetInt(UIStageReward::kNextStageKey, advances ? 1 : 0);
    GameManager::Instance->isNextClick = advances;
    GuideProgress::Count(GUIDE_MISSION_TYPE::CLICK_BUTTON, 1, 1);
    DrawAutoNextButton(advances);
}

// More than a redraw: switching on also moves the player to the next stage at once and restarts
// the mode. OnClickAutoStageButton calls DrawAutoNextButton instead, which has no such effect.
void UiManager::ChangeAutoNextButtonImg(bool value) {
    DrawAutoNextButton(value);

    AccountManager& account = *AccountManager::Instance();
    const Ref<GameManager> session = GameManager::Instance;
    // Only a step forward counts. With GameStage 10 and a next stage of 15 the session moves to
    // 15; with both at 15 nothing is restarted.
    if (!value || !session || account.GameStage >= account.GetNextStage()) return;
    // Taken before GameStage is overwritten, so tempStage holds the stage being left.
    session->tempStage = account.GameStage;
    account.GameStage = account.GetNextStage();
    session->CurrentDungeonTb = nullptr;
    session->ChangeGameMode();
}

void UiManager::DrawAutoNextButton(bool value) {
    StageProgressTimeObj->SetActive(value);
    // The two animations stand for the two states and share one button: the one for the other
    // state is hidden before this one plays.
    SetShown(value ? AutoStageAnim : AutoStageOnAnim, false);
    SetSkeletonAnimation(value ? AutoStageOnAnim : AutoStageAnim, "action", true);
    BtnCollider->SetEnabled(true);
    AutoNextStageText->SetText(GetText(value ? "UI_STAGE_REPEAT_BATTLE" : "UI_STAGE_REPEAT_BOTTON1"));
    AutoNextStageText->SetColor(value ? kAutoNextOn : kAutoNextOff);
}

void UiManager::OnClickAllUIOff() {
    isOffUI = !isOffUI;
    for (const Ref<Node>& block : OffUIList) TweenAlpha::Begin(block, 0, isOffUI ? 0 : 1);
    // Comes back only while the "on" animation is inactive, or both states of the button would
    // show at once.
    SetShown(AutoStageAnim, !isOffUI && !AutoStageOnAnim->node->ActiveSelf());
    // Hides a fever animation already playing. ShowFeverStart starts none while isOffUI is set.
    if (isOffUI) SetShown(FeverAnim, false);
}

void UiManager::OpenExitPop() {
    const std::string question =
        InfiniteTower::Active()
            ? UiText::Get("UiMsg_Tower_ExitAsk", "무한의 탑에서 나가시겠어요?", "Leave the Infinite Tower?")
            : Format("{0}\n{1}", GetText("UI_Dungeon_Exit_Message_1"), GetText("UI_Dungeon_Exit_Message_2"));
    UISystem::Instance->OpenChoicePopup(GetText("UI_Dungeon_Exit"), question, Bind(&UiManager::OnClickExitYes));
}

void UiManager::OnClickExitYes() {
    GameManager& session = *GameManager::Instance;
    // Read before ChangeGameMode, while the session still holds the mode being left.
    if (session.CurrentGameMode == GAME_MODE::BOSS) GameManager::BossExitByUser = true;
    isEnd = true;
    session.CurrentDungeonTb = nullptr;
    session.ChangeGameMode();
}

void UiManager::OnClickSleepModeOn() {
    SleepPanel->SetAlpha(1);
    // The panel is opaque and covers the screen: the battle goes on unseen.
    Graphics::Settings().sceneHidden = true;
    GameManager::SetRenderScale(GameManager::RENDER_SCALE_SLEEP);
    LowSpecMode::SetSleeping(true);
    // IsSleepMode belongs to this HUD, sleepCarried to the whole run. KeepSleepAcrossRebuild tells
    // a rebuilt HUD by the two differing.
    IsSleepMode = true;
    sleepCarried = true;
    SleepModeEnterTime = Time::Unscaled();
    FxPool::MuteAllActive();
    HudHooks::Run(HudHooks::Moment::SleepBegins);

    // Emptied before the updates restart, so the list starts afresh with each sleep.
    sleepMode->getItemBoxDic.clear();
    sleepMode->Restart(sleepUpdates, sleepMode->UpdateData());
    SetVolumes(0);
    if (ChatManager::Instance) ChatManager::Instance->CheckConnectChatServer();
    if (AdMobManager::Instance) AdMobManager::Instance->ShowBottomBanner();
}

void UiManager::OnClickSleepModeOff() {
    SleepPanel->SetAlpha(0);
    Graphics::Settings().sceneHidden = false;
    // Asked of LowSpecMode at waking, not remembered from before the sleep, so a setting changed
    // meanwhile holds.
    GameManager::SetRenderScale(LowSpecMode::NormalRenderScale());
    LowSpecMode::SetSleeping(false);
    IsSleepMode = false;
    sleepCarried = false;
    SetVolumes(1);
    SetShown(sleepMode->getHighGradeEffectImg, false);
    if (AdMobManager::Instance) AdMobManager::Instance->HideBottomBanner();
    // Before the feed, which takes its rows' cap from the layout.
    PortraitHudLayout::PlaceAfterCover();
    ShowAwaited();
    if (GameManager::Instance) PlaceBanners();
}

// A new HUD starts awake while sleepCarried is still true, so it goes through the whole entry
// again, with a new SleepModeEnterTime. Once IsSleepMode is set, further calls do nothing.
void UiManager::KeepSleepAcrossRebuild() {
    if (sleepCarried && !IsSleepMode && GameManager::Instance) OnClickSleepModeOn();
}

void UiManager::EndSleepOutsideBattle(const std::string& scene) {
    // The scene is tested first, so entering the battle scene leaves the flag for
    // KeepSleepAcrossRebuild. Elsewhere the flag is read and cleared in one step, and a second
    // call returns here.
    if (scene == kInGameScene || !std::exchange(sleepCarried, false)) return;
    // Undoes only the settings that outlive a HUD. The panel, the banners and the feed are left
    // alone, as their HUD may be gone with the battle.
    Graphics::Settings().sceneHidden = false;
    GameManager::SetRenderScale(LowSpecMode::NormalRenderScale());
    LowSpecMode::SetSleeping(false);
    SetVolumes(1);
}

}  // namespace vorlane
