/*
 * Shows one system message at a time and guards a final one with a flag. While the flag is set,
 * ordinary messages are dropped and the back key does nothing; closing clears it. Accepted
 * messages all pass through Show, which fills the labels, keeps the action for the button and
 * joins the manager's stack.
 */
#include "game/ui/popups/UISystemPopup.h"

#include "game/ui/UiManager.h"
#include "widgets/Label.h"

namespace vorlane {

void UISystemPopup::SetPopup(std::string_view categoryStr, std::string_view descriptionStr, Action action) {
    if (!isFinal) Show(categoryStr, descriptionStr, std::move(action));
}

void UISystemPopup::SetPopupLargeBody(std::string_view categoryStr, std::string_view descriptionStr, Action action) {
    // Checked here too: a message about to be dropped must not resize the final notice.
    if (!isFinal) SetBodyEnlarged(true);
    SetPopup(categoryStr, descriptionStr, std::move(action));
}

void UISystemPopup::SetFinalPopup(std::string_view categoryStr, std::string_view descriptionStr, Action action) {
    isFinal = true;
    // Goes straight to Show, since SetPopup refuses everything once the flag is set.
    Show(categoryStr, descriptionStr, std::move(action));
}

void UISystemPopup::Show(std::string_view categoryStr, std::string_view descriptionStr, Action action) {
    const Ref<UiManager> manager = UiManager::Instance;
    manager->OnClickSleepModeOff();
    CategoryTxt->SetText(categoryStr);
    DescriptionTxt->SetText(descriptionStr);
    confirmAction = std::move(action);
    // Some of these are raised only once, so they wait their turn instead of being dropped.
    manager->OpenPopupStack(this);
}

void UISystemPopup::OnClickConfirm() {
    // A copy: the action may set the next message.
    if (const Action action = confirmAction) action();
    UiManager::Instance->ClosePopup(this);
}

void UISystemPopup::PopupClose() {
    isFinal = false;
    SetBodyEnlarged(false);
    FadeOut();
}

void UISystemPopup::OnTouchBack() {
    if (!isFinal) UIPopup::OnTouchBack();
}

}  // namespace vorlane
