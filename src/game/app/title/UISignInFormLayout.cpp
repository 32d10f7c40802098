/*
 * Builds the sign-in form's page: a notice naming the provider, two input fields, a line for
 * mistakes and the two buttons. It reads providerId and sets the three widget references that the
 * form's other methods use, so it has to run before any of them.
 */
#include "base/Format.h"
#include "game/app/title/UISignInForm.h"
#include "game/foundation/util/UiText.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kAboveEveryPopup = 1000;
/// At three bytes a character these stay within what the backend takes.
constexpr int kNameLimit = 20;
// At three bytes a character, 80 characters come to 240 bytes, and the 20 of a name to 60.
constexpr int kPasswordLimit = 80;

}  // namespace

// The texts are built in, because the form opens on the title screen, before the text table is loaded.
void UISignInForm::BuildLayout() {
    const auto page = Theme::Page(this, "Page");
    page->SetSortingOrder(kAboveEveryPopup);
    Theme::Dim(page);
    const auto window =
        Theme::Window(page, "Window", UiText::Title("Title_SignIn_FormTitle", "Vorlane 계정", "Vorlane account"),
                      {640, 520}, CLICK(OnClickCancel));

    // {0} is the provider's name, used twice, and {1} the colour of the warning line, which [-]
    // ends. Translations must keep these marks.
    const std::string notice =
        UiText::Title("Title_SignIn_FormNotice",
                      "{0} 로그인 대신 사용하는 이 게임 전용 계정입니다. 새 이름을 입력하면 계정이 만들어집니다.\n"
                      "[{1}]실제 {0} 비밀번호를 입력하지 마세요.[-]",
                      "This game keeps its own accounts in place of {0} sign-in. A new name makes a new account.\n"
                      "[{1}]Do not enter your real {0} password.[-]");
    // Any provider id other than Apple's is shown as Google.
    Theme::Body(window, "Notice",
                Format(notice, providerId == kAppleProviderId ? "Apple" : "Google", Theme::kTitle.ToHex()),
                {0, 128, 592, 104});

    nameInput = Theme::InputBox(window, "Name", UiText::Title("Title_SignIn_Name", "이름", "Name"), {0, 32, 480, 56},
                                kNameLimit);
    // The Return key walks through the form: from the name it moves to the password, and from
    // there it confirms.
    nameInput->onSubmit.Set(CLICK(OnSubmitName));
    passwordInput = Theme::InputBox(window, "Password", UiText::Title("Title_SignIn_Password", "비밀번호", "Password"),
                                    {0, -40, 480, 56}, kPasswordLimit);
    passwordInput->isSecret = true;
    passwordInput->onSubmit.Set(CLICK(OnClickConfirm));
    // Starts empty and is filled by OnClickConfirm when a credential is too short.
    mistakeTxt = Theme::Caption(window, "Mistake", "", {0, -108, 592, 28}).Tint(Theme::kBad);

    Theme::SecondButton(window, "Cancel", UiText::Title("Title_UI_Game_Esc_Button2", "취소", "Cancel"),
                        {-128, -192, 224, 64}, CLICK(OnClickCancel));
    Theme::MainButton(window, "Confirm", UiText::Title("Title_SignIn_Continue", "계속", "Continue"),
                      {128, -192, 224, 64}, CLICK(OnClickConfirm));
}

}  // namespace vorlane
