#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "platform/cloud/SignInForm.h"

namespace vorlane {

class Label;
class TextInput;

/// Draws the SignInForm, on a root of its own above whatever scene is running.
class UISignInForm : public Component {
public:
    /// Makes this the SignInForm's presenter.
    static void Install();
    /// While it is, the back key belongs to it.
    static bool IsOpen();

    void OnClickConfirm();
    void OnClickCancel();
    void OnSubmitName();

private:
    static void Open(const std::string& providerId, SignInForm::Answer answer);

    void OnLateFrame() override;
    void BuildLayout();  // UISignInFormLayout.cpp
    void Close(std::optional<CloudCredential> credential);

    std::string providerId;
    SignInForm::Answer answer;

    Ref<TextInput> nameInput;
    Ref<TextInput> passwordInput;
    Ref<Label> mistakeTxt;
};

}  // namespace vorlane
