/*
 * Builds the title's server button and the hidden window behind it, filling the widget fields that
 * the rest of UIServerSelect writes to. It needs the title to be set already and runs once, before
 * the first text is put in. Texts that depend on the server or the reply start out empty.
 */
#include "base/Format.h"
#include "game/app/server/ServerTexts.h"
#include "game/app/server/UIServerSelect.h"
#include "game/app/title/TitleManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

void UIServerSelect::BuildLayout() {
    // It comes and goes with the start button, over which it stands.
    serverBtn =
        Theme::PlainButton(_tm->StartBtnObj, "ServerBtn", "", {0, 80, 304, 52}, CLICK(OnClickServerBtn)).Font(20);
    serverBtnTxt = serverBtn->label;

    popup = Theme::Page(this, "Popup").Hidden();
    Theme::Dim(popup);
    const auto window = Theme::Window(popup, "Window", ServerTexts::Title(), {688, 584});
    titleTxt = window->label;
    Theme::Inset(window, "ListBack", {0, kListMiddleY, 640, 256});
    for (int idx = 0; idx < std::ssize(rows); ++idx) rows.at(idx) = BuildRow(window, idx);
    // Just below the list area, whose lower edge is at 84 - 128 = -44; this line reaches from -48
    // down to -104.
    statusTxt = Theme::Body(window, "Status", "", {0, kStatusUnderRowsY, 640, 56}).Tint(Theme::kTitle);

    const std::string notice =
        UiText::Get("UI_Server_Notice",
                    "※ 광고 제거·월정액·패스 등 구매 혜택은 캐릭터(서버)마다 따로 적용됩니다.\n"
                    "※ 서버를 바꾸면 지금 캐릭터를 저장한 뒤 다시 시작합니다.",
                    "* Purchase benefits (ad removal, monthly pass, passes) apply per character (server).\n"
                    "* Changing servers saves your current character and restarts the game.");
    noticeTxt = Theme::Paragraph(window, "Notice", notice, {0, -148, 640, 80}).Font(18).Tint(Theme::kMuted);
    closeBtn = Theme::SecondButton(window, "CloseBtn", UiText::Get("UI_Server_Close", "닫기", "Close"),
                                   {0, -236, 232, 64}, CLICK(Close));
    closeTxt = closeBtn->label;
}

// Row 0 is centred at 146 and row 1 at 146 - 124 = 22. With a height of 116 that leaves a gap of 8
// between them, and 8 to the list's edges. A third row would run into the status line.
UIServerSelect::Row UIServerSelect::BuildRow(Ref<Node> window, int idx) {
    const auto card = Theme::Card(window, Concat("Row", idx), {0, 146 - 124 * idx, 624, 116});
    Theme::Icon(card, "Icon", "title_server", {-264, 0}, 72);
    const Ref<Button> enterBtn = Theme::MainButton(card, "EnterBtn", "", {224, 0, 144, 60}, CLICK(OnClickEnter, idx));
    // The initializers must follow the order in which Row declares its fields. The button is made
    // beforehand because enterTxt is its label.
    return {.root = card,
            .nameTxt = Theme::Heading(card, "Name", "", {-136, 30, 160, 36}).Left().Literal(),
            .badgeTxt = Theme::Caption(card, "Badge", "", {44, 28, 192, 28}).Left().Tint(Theme::kGood),
            .infoTxt = Theme::Caption(card, "Info", "", {-38, -20, 356, 56}).Left().Literal(),
            .currentTxt = Theme::Body(card, "Current", "", {224, 0, 144, 40}).Tint(Theme::kBlue),
            .enterBtn = enterBtn,
            .enterTxt = enterBtn->label};
}

}  // namespace vorlane
