/*
 * Opens, taps and closes the game's windows for the automated mode, as coroutines that wait across
 * frames. OpenScreen closes the previous screen, adopts the new window as its own, presses its
 * entry and records it in `_screen`; TapOn then ties each tap to that screen. Closing is limited
 * to windows that the runner owns, and most steps give up once the run is cancelled, suspended or
 * interrupted by the user. CloseResults does the closing at once, without taps or waiting.
 */
#include <array>
#include <exception>
#include <string_view>

#include "base/Format.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

// Applies to each wait, not to the whole opening: two presses, each with a wait for readiness and
// a wait for the window, can take 2 x (3 + 3) = 12 seconds besides the taps.
constexpr float kOpenSeconds = 3;
/// How often a window's entry is pressed before its step gives up.
constexpr int kOpenPresses = 2;
// How long CloseOne lets a stage reward close by itself; after that the window is left open.
constexpr float kStageRewardSeconds = 10;

bool MenuShown() {
    return UiManager::Instance && UiManager::Instance->MenuObj && UiManager::Instance->MenuObj->ActiveInHierarchy();
}

bool InformationShown() {
    return UISystem::Instance && UISystem::Instance->InformationPopupObj &&
           UISystem::Instance->InformationPopupObj->ActiveInHierarchy();
}

// The pointer form of dynamic_cast gives null for another popup type instead of throwing, and a
// null popup is false.
bool IsStageReward(const Ref<UIPopup>& popup) {
    return popup && dynamic_cast<const UIStageReward*>(&*popup);
}

}  // namespace

// Looser than the check in TapOn: it compares neither the input version nor the current screen, so
// closing can go on after either has changed.
bool AiDailyMode::StillMine() const {
    return !_cancel && !Suspended() && !UserInterrupted();
}

// Skips null and a window already listed, so opening the same screen again adds no second entry.
void AiDailyMode::Adopt(Ref<UIPopup> popup) {
    if (popup && !InOwned(popup)) _ownedWindows.push_back(popup);
}

// A given button wins over the search by owner and method. The search has to come before the next
// line, which moves both away. The target may be null, which leaves TapOn with the fallback.
Routine AiDailyMode::Tap(Ref<Component> owner, std::string method, std::function<void()> fallback, Ref<Node> button,
                         std::function<bool()> allowed) {
    const Ref<Node> target = button ? button : AiTapper::Find(owner, method);
    co_await TapOn(std::move(owner), std::move(method), target, std::move(fallback), std::move(allowed));
}

// May return a node that FindIn set aside as inactive, or null, so a result is not proof that the
// button can be pressed now.
Ref<Node> AiDailyMode::FindUnder(Ref<Node> root, Ref<Component> owner, std::string_view method,
                                 const ClickArgument& argument) {
    if (!root) return nullptr;
    Ref<Node> inactive;
    const Ref<Node> found = AiTapper::FindIn(root->Tree(), owner, method, argument, inactive);
    return found ? found : inactive;
}

Routine AiDailyMode::TapOn(Ref<Component> owner, std::string method, Ref<Node> target, std::function<void()> fallback,
                           std::function<bool()> allowed) {
    // Each owner is noted once, however often it is tapped.
    if (owner && std::ranges::find(_observed, owner) == _observed.end()) _observed.push_back(owner);
    const Ref<UIPopup> screen = _screen;
    const std::string label = owner ? Concat(owner->ClassName(), ".", method) : method;
    const int version = _inputVersion;
    // Screen and input version are fixed when the tap begins and compared again whenever the check
    // runs. If `_inputVersion` was 5 and AiTapper::InputVersion has become 6, the tap is refused.
    // With no current screen the window test is skipped.
    auto valid = [this, screen, version, allowed = std::move(allowed)] {
        if (_cancel || Suspended() || UserInterrupted() || AiTapper::InputVersion != version) return false;
        if (screen && !AiTapper::IsOpen(screen)) return false;
        return allowed ? allowed() : true;
    };
    co_await _tapper->Tap(target, label, std::move(fallback), std::move(valid));
}

// Ends with the popup open and stored in `_screen`, or throws AiTapper::Interrupted. A popup that
// is already the current screen is not closed first.
Routine AiDailyMode::OpenScreen(Ref<UIPopup> popup, Ref<Node> entry, std::function<void()> fallback) {
    if (_cancel || !popup) throw AiTapper::Interrupted("화면 없음");
    if (_screen && _screen != popup) co_await CloseWindows(false);
    // Cleared so that the taps below are not tied to the screen before, which would make them
    // invalid once it has closed.
    _screen = nullptr;
    // A window that is open without being owned, and is no automatic popup, belongs to the user
    // and is left alone. This has to be asked before Adopt, which would make it count as owned.
    if (AiTapper::IsOpen(popup) && !InOwned(popup) && !AutoPopup(popup)) {
        throw AiTapper::Interrupted("사용자가 연 창");
    }
    Adopt(popup);

    const Ref<UiManager> ui = UiManager::Instance;
    // Copied into each Tap rather than moved, as a second press needs it again.
    const auto open = fallback ? std::move(fallback) : std::function<void()>([popup] { Open(popup); });
    // A press that lands while another window is opening, as the stage's result that the battle opens by itself, opens
    // nothing: the game takes one opening at a time. It is pressed again once that opening is over, as a player
    // would.
    for (int press = 0; press < kOpenPresses && !AiTapper::IsOpen(popup) && !_cancel; ++press) {
        // Running out of time does not stop the press: it goes ahead after three seconds even if
        // the manager is still not ready.
        co_await WaitUntil([ui] { return !ui || ui->isReadyOpenPopup; }, kOpenSeconds);
        Ref<Node> button = entry ? AiTapper::ClickTarget(entry) : nullptr;
        if (!button && ui) button = AiTapper::Find(ui, "OpenEntry", Ref<Component>(popup));
        if (!button && ui) button = AiTapper::Find(ui, "OpenPopup", Ref<Component>(popup));
        // An entry inside the side menu cannot be pressed while the menu is hidden, so the menu is
        // opened first.
        if (button && ui && ui->MenuObj && button->IsWithin(ui->MenuObj) && !MenuShown()) {
            co_await Tap(ui, "OnClickMenuPop", [ui] {
                if (ui) ui->OnClickMenuPop();
            });
        }
        co_await Tap(ui, Concat("OpenPopup(", popup->ClassName(), ")"), open, button);
        co_await WaitUntil([popup] { return AiTapper::IsOpen(popup); }, kOpenSeconds);
    }

    // Also reached when a cancel ended the loop; the error text covers a window that the user
    // closed and one that never opened.
    if (!AiTapper::IsOpen(popup)) {
        throw AiTapper::Interrupted(Concat("사용자가 닫았거나 열리지 않은 창: ", popup->node->Name()));
    }
    _screen = popup;
}

// Answers by the popup list after the request, so a request that the manager did not take gives
// false.
bool AiDailyMode::Open(Ref<UIPopup> popup) {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!popup || !ui) return false;
    ui->OpenPopup(popup);
    return std::ranges::find(ui->PopupList, popup) != ui->PopupList.end();
}

// Returns nothing about why it ended, so callers test the condition again. A condition that
// already holds costs no frame. With a limit of 3 and frames of 0.5 seconds, `done` is asked at 0
// to 2.5, six times, and the wait ends at 3 without asking. Unscaled time keeps the limit
// independent of the game's speed.
Routine AiDailyMode::WaitUntil(std::function<bool()> done, float max) {
    float t = 0;
    for (;;) {
        if (t >= max || _cancel || done()) co_return;
        co_await NextFrame();
        t += Time::UnscaledDelta();
    }
}

Routine AiDailyMode::CloseOne(Ref<UIPopup> popup) {
    if (!_ownsWindows || UserInterrupted() || !Owns(popup) || !AiTapper::IsOpen(popup)) co_return;
    // This window is never pressed, only waited for.
    if (IsStageReward(popup)) {
        co_await WaitUntil([popup] { return !AiTapper::IsOpen(popup); }, kStageRewardSeconds);
        co_return;
    }

    static constexpr std::array<std::string_view, 4> kCloseButtons{"TopCloseBtn", "CloseBtn", "BottomCloseBtn",
                                                                   "ExitBtn"};
    Ref<Node> target = AiTapper::FirstUsableNamed(kCloseButtons, popup->node);
    // Only a button that can be pressed serves: without one the window is closed as its manager would.
    if (!target) target = AiTapper::FindUsable(popup, "ManagerClosePopup");
    if (!target) target = AiTapper::FindUsable(popup, "OnClickClose");
    if (!target) target = AiTapper::FindUsable(popup, "OnClickBack");
    const Ref<UiManager> ui = UiManager::Instance;
    // A full-screen page may have no usable close button of its own; the back button of the shared
    // header then serves, but only for the current screen, as that header belongs to whichever
    // page is showing.
    if (!AiTapper::Usable(target) && popup == _screen && ui && ui->PopupType != FULL_POPUP_TYPE::NONE &&
        UIFullPopup::Instance && UIFullPopup::Instance->BackBtn) {
        target = UIFullPopup::Instance->BackBtn->node;
    }
    co_await _tapper->Tap(
        target, Concat(popup->ClassName(), ".닫기"),
        [popup] {
            if (popup && UiManager::Instance) UiManager::Instance->ClosePopup(popup);
        },
        [this] { return StillMine(); }, [popup] { return !AiTapper::IsOpen(popup); });
}

// With `resultsOnly`, the current screen and the side menu stay open. CloseOne checks ownership
// and interruption again for each window, since either can change while an earlier one closes.
Routine AiDailyMode::CloseWindows(bool resultsOnly) {
    if (!UiManager::Instance || !_ownsWindows || UserInterrupted()) co_return;

    if (InformationShown()) {
        const Ref<UISystem> system = UISystem::Instance;
        co_await _tapper->Tap(
            AiTapper::Find(system, "OnClickInfomationBtn"), "UISystem.OnClickInfomationBtn",
            [system] {
                if (system) system->OnClickInfomationBtn();
            },
            [this] { return StillMine() && InformationShown(); });
    }

    const Ref<UIPopup> results = UIItemResultPopup::Instance;
    if (AiTapper::IsOpen(results)) co_await CloseOne(results);

    // A copy, because closing changes the manager's list while this loop is suspended. It is
    // walked from the end: A, B, C close as C, B, A.
    const std::vector<Ref<UIPopup>> open =
        UiManager::Instance ? UiManager::Instance->PopupList : std::vector<Ref<UIPopup>>();
    for (auto it = open.rbegin(); it != open.rend() && !_cancel; ++it) {
        const Ref<UIPopup> popup = *it;
        if (!popup || popup == results || !Owns(popup)) continue;
        if (resultsOnly && popup == _screen) continue;
        co_await CloseOne(popup);
    }
    if (resultsOnly) co_return;

    // Catches a current screen that the loop missed or could not close. `_screen` is cleared
    // either way, so later taps are not tied to it.
    if (AiTapper::IsOpen(_screen)) co_await CloseOne(_screen);
    _screen = nullptr;
    if (MenuShown()) {
        const Ref<UiManager> ui = UiManager::Instance;
        co_await Tap(ui, "OnClickMenuClose", [ui] {
            if (ui) ui->OnClickMenuClose();
        });
    }
}

// Closes directly through the manager, as it cannot wait for frames. A std::exception is logged
// and goes no further.
void AiDailyMode::CloseResults() {
    try {
        const Ref<AiDailyMode> runner = _inst;
        const Ref<UiManager> ui = UiManager::Instance;
        if (!ui || !runner || !runner->_ownsWindows || runner->Suspended() || runner->UserInterrupted()) return;

        const Ref<UIItemResultPopup> results = UIItemResultPopup::Instance;
        if (results && runner->Owns(results) && AiTapper::IsOpen(results)) {
            ui->ClosePopup(results);
            // If the popup still counts as showing after the manager closed it, its own close is
            // called too.
            if (results && results->IsShowing) results->ManagerClosePopup();
        }
        const Ref<UIPopup> screen = runner->_screen;
        if (screen && runner->Owns(screen) && AiTapper::IsOpen(screen)) ui->ClosePopup(screen);
        const Ref<UIArenaResult> arena = UIArenaResult::Instance;
        // An arena result that is still pending stays open, and the sweep below skips it for the
        // same reason.
        if (arena && runner->Owns(arena) && AiTapper::IsOpen(arena) && !PrivateBool(&*arena, "isPending")) {
            ui->ClosePopup(arena);
        }
        // Walks a copy, since ClosePopup may change the list. Stage rewards are passed over here
        // too, as CloseOne leaves them to close by themselves.
        for (const Ref<UIPopup>& popup : std::vector(ui->PopupList)) {
            if (!popup || !runner->Owns(popup) || popup == Ref<UIPopup>(arena) || IsStageReward(popup)) continue;
            ui->ClosePopup(popup);
        }
        if (MenuShown()) ui->OnClickMenuClose();
        if (InformationShown()) UISystem::Instance->OnClickInfomationBtn();
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] closing the results failed: {0}", error.what());
    }
}

Routine AiDailyMode::CloseAutoPopups() {
    co_return;
}

}  // namespace vorlane
