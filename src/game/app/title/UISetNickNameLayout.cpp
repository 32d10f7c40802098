#include "game/app/server/NicknameService.h"
#include "game/app/title/UISetNickName.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Utility.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

void UISetNickName::BuildLayout() {
    const bool inGame = Utility::nowScene == SCENE::INGAME;
    const Click close = inGame ? CLICK(ManagerClosePopup) : Click();
    // A form: a tap beside it would lose what was typed, so only its close button and the back key close it.
    Theme::Dim(this);
    const auto window = Theme::Window(this, "SetNicNameBG",
                                      inGame ? "UI_Nickname_Title"_key : "Title_Nickname_Title"_key, {640, 368}, close);

    setNickNameInput = Theme::InputBox(window, "Input", "", {0, 56, 480, 64}, kMaxLength);
    setNickNameInput->placeholder->SetUsesMarkup(false);
    setNickNameInput->onSubmit.Set(CLICK(OnClickCreateNickNameButton));
    Theme::IconButton(window, "Clear", "ui_close", {272, 56}, 32, CLICK(ClearText));
    Theme::Caption(window, "Rule", inGame ? "UI_Nickname_Rule"_key : "Title_Nickname_Rule"_key, {0, -16, 576, 56});

    // A scene has the texts for only its own button.
    const Click confirm = CLICK(OnClickCreateNickNameButton);
    setNickNameObj = Theme::MainButton(window, "CreateNickNameBtn", inGame ? "" : "Title_UI_Game_Esc_Button1"_key,
                                       {0, -120, 240, 64}, confirm);
    // The price rides on its button, as every price does. The title screen keeps the button hidden, and iconless.
    const std::string ticketIcon = inGame ? Tables::Material::Get(NickChangeTicket::TICKET_KEY)->MaterialIcon : "";
    const auto change = Theme::CostButton(window, "ChangeNickNameBtn", inGame ? "UI_Nickname_Change"_key : "",
                                          ticketIcon, {-148, -120, 264, 72}, confirm);
    changeNickNameObj = change;
    ChangeCostTxt = change->cost->label;
    // A name offered beside the typed one, so that a player who would rather not choose passes in one tap.
    const auto suggest =
        Theme::SecondButton(window, "SuggestNickNameBtn", "", {148, -120, 264, 72}, CLICK(OnClickTakeSuggestedName));
    suggestObj = suggest;
    suggestTxt = suggest->node->Find<Label>("Label");
}

}  // namespace vorlane
