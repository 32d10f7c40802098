#pragma once

#include <string>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Label;
class TextInput;

/// Takes a nickname: on the title for a new character, in the game in place of the present one.
class UISetNickName : public UIPopup {
public:
    /// The lengths that the nickname claim accepts, in UTF-16 units: a shorter name is refused here, before it is sent.
    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 10;
    static inline Ref<UISetNickName> Instance;

    void PopupOpen() override;
    void PopupClose() override;
    /// Refused on the title.
    void ManagerClosePopup() override;

    void OnClickCreateNickNameButton();
    void ClearText();

    Ref<TextInput> setNickNameInput;
    Ref<Label> ChangeCostTxt;

private:
    void BuildLayout() override;  // UISetNickNameLayout.cpp
    void OnCreate() override;

    void ShowCost();
    /// Tells the player what is wrong with the name, if anything is.
    bool PassesChecks(const std::string& nick);
    void CreateCharacter(const std::string& nick);
    void Rename(const std::string& nick);
    void OnRenamed(const std::string& oldNick, const std::string& nick);

    Ref<Node> setNickNameObj;
    Ref<Node> changeNickNameObj;
};

}  // namespace vorlane
