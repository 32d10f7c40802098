// The title's message line, its two dialogs and the back key.

#include "game/app/server/UIServerSelect.h"
#include "game/app/title/TitleConsentPanel.h"
#include "game/app/title/TitleManager.h"
#include "game/app/title/UITitleSynopsis.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr float kChoiceFadeSeconds = 0.15f;
constexpr float kMessageSeconds = 1;
constexpr float kMessageFadeSeconds = 0.5f;

/// Also ends a fade that is under way.
void SetAlphaNow(Ref<Node> target, float alpha) {
    TweenAlpha::Begin(target, 0, alpha);
}

}  // namespace

std::string TitleManager::NoticeTitle() {
    return UiText::Get("UI_ALARM", "알림", "Notice");
}

void TitleManager::OpenSystemChoicePopup(std::string_view category, std::string_view desc, Action leftAction,
                                         Action rightAction, std::string_view left, std::string_view right) {
    // An older message would lie about the screen with the dialog; one popped later is placed
    // below it.
    SetShown(SystemMsg, false);
    SetShown(choicePopup, true);
    SetAlphaNow(choicePopup->node, 1);
    choicePopup->SetActiveChildObj(true);
    choicePopup->SetText(category, desc, left, right);
    choicePopup->SetAction(std::move(leftAction), std::move(rightAction));
    TweenAlpha::Begin(choicePopup->node, kChoiceFadeSeconds, 1);
}

void TitleManager::CloseChoicePopup() {
    // Stops a running fade as well, so that it cannot go on into the next opening.
    SetAlphaNow(choicePopup->node, 0);
    SetShown(choicePopup, false);
}

void TitleManager::PopSystemMsg(std::string_view txt, bool isForever) {
    // Placed anew for each message, since the spot depends on what is open at that moment.
    PlaceSystemMsg();
    SetShown(SystemMsg, true);
    // Without this, the fade of an earlier message would take the new one away.
    SetAlphaNow(SystemMsg, 1);
    SystemMsgTxt->SetText(txt);
    // Only the alpha goes to 0; the node stays active until something hides it.
    if (!isForever) TweenAlpha::Begin(SystemMsg, kMessageFadeSeconds, 0, kMessageSeconds);
}

void TitleManager::SetSystemPopup(std::string_view desc, Action action, bool isHide, bool isCheckConfrimBtn) {
    SystemPanel->SetAlpha(1);
    SystemDescLabel->SetText(desc);
    // An empty action leaves the former one in place.
    if (action) confirmAction = std::move(action);
    if (isHide) return;

    // Nothing here clears this again, so after one such call the popup stays up through later
    // closes too.
    isNotHideSystemPopup = true;
    if (isCheckConfrimBtn) SetShown(ConfirmBtnSystemPopupObj, true);
}

void TitleManager::OnClickSystemPopupClose() {
    // Runs a copy, because the action may call SetSystemPopup and replace confirmAction while it
    // is running.
    if (const Action action = confirmAction) action();
    if (!isNotHideSystemPopup) SystemPanel->SetAlpha(0);
}

void TitleManager::OnTouchBack() {
    // The first case that fits takes the key. Consent quits without a question, an open choice
    // dialog swallows the key, a running synopsis treats it as a tap, and name entry or loading
    // ignores it. Only when the server list has nothing to close does the quit question come up.
    if (consent->IsShown()) return Utility::QuitApplication();
    if (choicePopup->node->ActiveSelf()) return;
    if (synop && !synop->endPlaying) return synop->OnClickScreen();
    if (setNickWidget || LoadingObj->ActiveSelf()) return;
    if (UIServerSelect::CloseOnBack()) return;

    OpenSystemChoicePopup(Utility::GetTitleText("Title_UI_Game_Esc_Title"),
                          Utility::GetTitleText("Title_UI_Game_Esc_Description1"), Utility::QuitApplication, nullptr,
                          Utility::GetTitleText("Title_UI_Game_Esc_Button1"),
                          Utility::GetTitleText("Title_UI_Game_Esc_Button2"));
}

}  // namespace vorlane
