#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/render/Color.h"

namespace vorlane {

class Button;
class Label;
class TextInput;

/// Has the player type a phrase before the account is deleted for good. It lies inside the settings popup, and is
/// shown and hidden by its alpha.
class UiWithDrawalPopup : public Component {
public:
    static Ref<UiWithDrawalPopup> Create(Ref<Node> parent);

    /// Fades in, with the phrase in the field as a hint.
    void Init();
    void Hide();
    bool IsShown() const;
    void SetBtnOK(bool isEnabled);

    void OnClickInput();
    void OnChangedInput();
    void OnClickYes();
    void OnClickNo();

private:
    void BuildLayout();

    Ref<TextInput> input;
    Ref<Label> instructionTxt;
    Ref<Button> btnOk;
    std::string inputTxtStr;  ///< The phrase, in the player's language.
    Color typedColor;         ///< The colour of what the player types; the hint is drawn muted.
};

}  // namespace vorlane
