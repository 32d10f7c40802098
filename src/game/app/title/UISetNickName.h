#pragma once

#include <string>
#include <string_view>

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
    /// Renames to the offered name in one tap, a change like any other.
    void OnClickTakeSuggestedName();
    void ClearText();

    /// A name that the claim accepts: the language's stem and as many random digits as the length leaves, up to five.
    static std::string SuggestNickname(std::string_view stem);
    /// The name on offer; a new one after a refusal, since another player may hold it.
    const std::string& SuggestedName() const { return suggestedName; }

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

    void OfferSuggestion();

    Ref<Node> setNickNameObj;
    Ref<Node> changeNickNameObj;
    Ref<Node> suggestObj;
    Ref<Label> suggestTxt;
    std::string suggestedName;
};

}  // namespace vorlane
