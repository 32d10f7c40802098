/*
 * Builds and runs the last question before an account is deleted, where the confirming button
 * stays locked until the typed text equals a set phrase. Create lays everything out once,
 * invisible; Init has to follow for each showing, as it fetches the phrase, puts it in the field
 * as a hint and locks the button. After that, every change of the field is compared with the
 * phrase, and a confirming click passes control to UISetting.
 */
#include "game/app/settings/UiWithDrawalPopup.h"

#include "base/Format.h"
#include "game/app/settings/UISetting.h"
#include "game/ui/UiManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr float kFadeSeconds = 0.2f;
/// The phrase stands in the field as a hint until the player taps it, so it is drawn as the inputs draw theirs.
constexpr Color kHintColor = Theme::kMuted.Shaded(0.7f);

}  // namespace

Ref<UiWithDrawalPopup> UiWithDrawalPopup::Create(Ref<Node> parent) {
    const Ref<UiWithDrawalPopup> popup =
        Theme::Overlay(parent, "Withdrawal").Alpha(0).Object()->Add<UiWithDrawalPopup>();
    popup->BuildLayout();
    return popup;
}

void UiWithDrawalPopup::BuildLayout() {
    const auto window = Theme::Window(this, "Box", "UI_Setting_Withdraw"_key, {640, 480}, CLICK(OnClickNo));
    Theme::Body(window, "Warning", "UI_Withdrawal_Warning"_key, {0, 100, 592, 104}).Tint(Theme::kBad);
    instructionTxt = Theme::Body(window, "Instruction", "", {0, 4, 592, 56});

    input = Theme::InputBox(window, "Input", "", {0, -68, 480, 56});
    input->onChange.Set(CLICK(OnChangedInput));
    // Taken before Init paints the hint for the first time, so it is the input's own colour.
    typedColor = input->label->GetColor();
    TouchArea::Of(input->node)->onClick.Set(CLICK(OnClickInput));

    btnOk = Theme::DangerButton(window, "Yes", "UI_Withdrawal_Confirm"_key, {-128, -176, 224, 64}, CLICK(OnClickYes));
    Theme::SecondButton(window, "No", "UI_Withdrawal_Cancel"_key, {128, -176, 224, 64}, CLICK(OnClickNo));
}

void UiWithDrawalPopup::Init() {
    TweenAlpha::Begin(node, kFadeSeconds, 1);
    inputTxtStr = UiManager::GetText("UI_Withdrawal_Phrase");
    instructionTxt->SetText(Format(UiManager::GetText("UI_Withdrawal_Instruction"), inputTxtStr));
    // This value equals the phrase, so if the change reaches OnChangedInput, it unlocks the button
    // and sets the typed colour. The hint's colour and the locked button must therefore be set
    // after it.
    input->SetValue(inputTxtStr);
    input->label->SetColor(kHintColor);
    SetBtnOK(false);
}

void UiWithDrawalPopup::Hide() {
    TweenAlpha::Begin(node, 0, 0);
}

bool UiWithDrawalPopup::IsShown() const {
    return UiElement::Of(node)->IsVisible();
}

void UiWithDrawalPopup::SetBtnOK(bool isEnabled) {
    btnOk->SetInteractable(isEnabled);
}

void UiWithDrawalPopup::OnClickInput() {
    // Every tap empties the field, and through OnChangedInput this locks the button again.
    input->SetValue("");
    input->label->SetColor(typedColor);  // also when the field was already empty, and so unchanged
}

void UiWithDrawalPopup::OnChangedInput() {
    input->label->SetColor(typedColor);
    SetBtnOK(input->Value() == inputTxtStr);
}

void UiWithDrawalPopup::OnClickYes() {
    UISetting::Instance->AccountWithdrawalFinish();
}

void UiWithDrawalPopup::OnClickNo() {
    input->SetFocus(false);
    TweenAlpha::Begin(node, kFadeSeconds, 0);
}

}  // namespace vorlane
