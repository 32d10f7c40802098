/*
 * Opens the save questions on whichever choice dialog the current scene offers and tracks whether
 * the overwrite gate's question is still up. The battle scene's dialog is preferred, and the
 * title's is used when there is none. After opening a question, the gate tags the popup; later
 * checks read that tag to see whether the dialog is still its own. A shared time stamp, renewed by
 * each touch, covers the gaps in which no question is on screen.
 */
#include "game/actions/GateDialog.h"

#include <algorithm>
#include <any>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/title/TitleManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

namespace {

/// Longer than the gap between the gate's two questions.
constexpr double kAliveSeconds = 3;

/// The owner tag of the overwrite gate's questions.
struct GateUiTag {};

// Both are needed: UISystem opens the question and UIChoicePopup is the dialog that shows it.
bool HasInGameDialog() {
    return UISystem::Instance && UIChoicePopup::Instance;
}

Ref<UIChoicePopup> TitleDialog() {
    return TitleManager::Instance ? TitleManager::Instance->choicePopup : nullptr;
}

// Reads UiManager without a check, so callers must make sure that it exists. A popup waiting in
// the queue counts too, as it will still appear.
bool IsOpenOrWaiting(Ref<UIPopup> popup) {
    const auto& waiting = UiManager::Instance->stackOpenPopups;
    return popup->IsOpen() || std::ranges::find(waiting, popup) != waiting.end();
}

/// A closed popup keeps its own node active and hides the children.
bool IsShowingItself(Ref<UIPopup> popup) {
    const auto isActive = [](const Ref<Node>& child) { return child->ActiveInHierarchy(); };
    return std::ranges::any_of(popup->node->Children(), isActive);
}

}  // namespace

std::string GateDialog::Title() {
    return UiText::Get("UI_ALARM", "알림", "Notice");
}

bool GateDialog::OpenGateChoice(const std::string& title, const std::string& text, const Action& left,
                                const Action& right, const std::string& leftButton, const std::string& rightButton) {
    const Ref<UIChoicePopup> popup = Popup();
    if (!popup) return false;

    // Becomes true only as the last step inside the guard, so an opening that breaks off partway
    // is reported as false.
    bool opened = false;
    Errors::Guard("save question", [&] {
        if (HasInGameDialog()) {
            UISystem::Instance->OpenChoicePopup(title, text, left, right, leftButton, rightButton);
        } else {
            // TitleManager exists here, because Popup found a dialog and it was not the battle
            // scene's.
            TitleManager::Instance->OpenSystemChoicePopup(title, text, left, right, leftButton, rightButton);
        }
        popup->BlockBackKey = true;
        opened = true;
    });
    return opened;
}

Ref<UIChoicePopup> GateDialog::Popup() {
    return HasInGameDialog() ? UIChoicePopup::Instance : TitleDialog();
}

// The battle scene's dialog is tried first. If it is neither open nor queued, the title's may
// still be the one on screen.
Ref<UIChoicePopup> GateDialog::ShownChoicePopup() {
    if (UiManager::Instance && UIChoicePopup::Instance && IsOpenOrWaiting(UIChoicePopup::Instance)) {
        return UIChoicePopup::Instance;
    }
    const Ref<UIChoicePopup> onTitle = TitleDialog();
    return onTitle && IsShowingItself(onTitle) ? onTitle : nullptr;
}

bool GateDialog::ConfirmPopupShown() {
    return !Popup() || ShownChoicePopup();
}

void GateDialog::Touch() {
    _gateUiAt = Time::RealSinceStart();
}

void GateDialog::TagGatePopup() {
    // The time is renewed even when the scene has no popup to tag.
    Touch();
    if (const Ref<UIChoicePopup> popup = Popup()) popup->OwnerTag = GateUiTag();
}

bool GateDialog::GatePopupStillMine() {
    const Ref<UIChoicePopup> shown = ShownChoicePopup();
    // The pointer form of any_cast gives null for a different or empty tag and does not throw, so
    // another owner's question simply reads as not mine.
    return shown && std::any_cast<GateUiTag>(&shown->OwnerTag);
}

// A touch at 100.0 seconds still counts at 102.9 but no longer at 103.0. The starting value of
// -999 keeps this false until the first touch.
bool GateDialog::WasTouchedLately() {
    return Time::RealSinceStart() - _gateUiAt < kAliveSeconds;
}

}  // namespace vorlane
