/*
 * Shows one sign-in form at a time and passes its outcome, a credential or nothing, to the
 * callback given to Open. Install registers Open as the presenter, and confirming, cancelling and
 * the back key all end in Close. The file-wide openForm backs IsOpen, through which other code
 * learns that the form has the back key.
 */
#include "game/app/title/UISignInForm.h"

#include <utility>

#include "base/Format.h"
#include "base/Strings.h"
#include "engine/input/Input.h"
#include "game/foundation/util/UiText.h"
#include "platform/cloud/CredentialLimits.h"
#include "widgets/TextInput.h"

namespace vorlane {
namespace {

constinit Ref<UISignInForm> openForm;

/// What to tell the player about a credential that the backend would turn down; empty for a good one.
std::string MistakeIn(const CloudCredential& credential) {
    if (credential.name.size() < CredentialLimits::kMinNameBytes) {
        return Format(UiText::Title("Title_SignIn_NameTooShort", "이름은 {0}자 이상이어야 합니다.",
                                    "The name needs at least {0} characters."),
                      CredentialLimits::kMinNameBytes);
    }
    if (credential.password.size() < CredentialLimits::kMinPasswordBytes) {
        return Format(UiText::Title("Title_SignIn_PasswordTooShort", "비밀번호는 {0}자 이상이어야 합니다.",
                                    "The password needs at least {0} characters."),
                      CredentialLimits::kMinPasswordBytes);
    }
    return {};
}

}  // namespace

void UISignInForm::Install() {
    SignInForm::SetPresenter(Open);
}

bool UISignInForm::IsOpen() {
    return static_cast<bool>(openForm);
}

void UISignInForm::Open(const std::string& providerId, SignInForm::Answer answer) {
    // A request made while a form is open is answered with nothing at once, and the open form
    // keeps its own callback.
    if (openForm) return answer(std::nullopt);

    openForm = UiRoot::Create("SignInForm")->Add<UISignInForm>();
    // The provider must be set before BuildLayout, which names it in the notice, and the input
    // fields exist only after that call.
    openForm->providerId = providerId;
    openForm->answer = std::move(answer);
    openForm->BuildLayout();
    openForm->nameInput->SetFocus(true);
}

void UISignInForm::OnClickConfirm() {
    // Blanks around the name are dropped, but the password goes on exactly as typed.
    const CloudCredential credential{providerId, Trim(nameInput->Value()), passwordInput->Value()};
    // The label also carries the verdict: an empty text clears an earlier mistake and lets the
    // form close.
    mistakeTxt->SetText(MistakeIn(credential));
    if (mistakeTxt->Text().empty()) Close(credential);
}

void UISignInForm::OnClickCancel() {
    Close(std::nullopt);
}

void UISignInForm::OnSubmitName() {
    passwordInput->SetFocus(true);
}

void UISignInForm::OnLateFrame() {
    // Late, so that the screens underneath still see the form open when they look at the key.
    if (Input::BackPressed()) OnClickCancel();
}

void UISignInForm::Close(std::optional<CloudCredential> credential) {
    // Taking the callback out of the member first means a second Close finds it empty, so it is
    // answered at most once.
    const SignInForm::Answer taken = std::exchange(answer, {});
    node->Destroy();
    if (taken) taken(std::move(credential));
}

}  // namespace vorlane
