#include "game/social/guild/UIGuild.h"
#include "game/ui/UiParts.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

void UIGuild::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "", {1040, 640}, CLICK(OnClickClose));
    titleTxt = window->label;
    tabs = Theme::TopTabs(window, "Tabs", {"", "", "", "", "", ""}, {0, 224, 992, 56}, CLICK(OnClickTab));

    // Without a guild: the search bar over the list of guilds.
    pageFind = Theme::Group(window, "PageFind");
    searchInput = Theme::InputBox(pageFind, "Search", "UI_Guild_SearchHint"_key, {-160, 152, 560, 56}, 24);
    searchInput->onSubmit.Set(CLICK(OnClickSearch));
    Theme::SecondButton(pageFind, "SearchBtn", "UI_Guild_Search"_key, {232, 152, 176, 56}, CLICK(OnClickSearch));
    findInfoTxt = Theme::Caption(pageFind, "FindInfo", "", {0, -268, 960, 32});

    pageList = Theme::Group(window, "PageList");
    Theme::Inset(pageList, "ListBack", {0, -60, 992, 360});
    emptyTxt = UiParts::EmptyNote(pageList, "Empty", "", {0, -60, 960, 64});
    for (int i = 0; i < kListRows; ++i) {
        const float y = 60 - 84.0f * i;
        GuildRow row;
        row.obj = Theme::Group(pageList, "Row" + std::to_string(i), {0, y});
        Theme::Inset(row.obj, "Back", {0, 0, 968, 76});
        row.nameTxt = Theme::Body(row.obj, "Name", "", {-264, 16, 400, 36}).Left().Literal();
        row.infoTxt = Theme::Caption(row.obj, "Info", "", {-264, -18, 400, 32}).Left();
        row.masterTxt = Theme::Caption(row.obj, "Master", "", {120, 0, 320, 60}).Left().Literal();
        row.joinBtn = Theme::SecondButton(row.obj, "JoinBtn", "", {384, 0, 176, 56}, CLICK(OnClickJoin, i));
        row.obj->SetActive(false);
        _rows.push_back(row);
    }

    // Founding a guild.
    pageCreate = Theme::Group(window, "PageCreate");
    Theme::Caption(pageCreate, "NameCap", "UI_Guild_NameCap"_key, {-352, 152, 240, 40}).Left();
    nameInput = Theme::InputBox(pageCreate, "Name", "", {112, 152, 640, 56}, 24);
    Theme::Caption(pageCreate, "NoticeCap", "UI_Guild_NoticeCap"_key, {-352, 80, 240, 40}).Left();
    noticeInput = Theme::InputBox(pageCreate, "Notice", "", {112, 80, 640, 56}, 60);
    Theme::Caption(pageCreate, "MinLvCap", "UI_Guild_MinLvCap"_key, {-352, 8, 240, 40}).Left();
    minLevelInput = Theme::InputBox(pageCreate, "MinLevel", "", {-96, 8, 176, 56}, 4);
    Theme::Caption(pageCreate, "JoinCap", "UI_Guild_JoinCap"_key, {-352, -64, 240, 40}).Left();
    joinFreeBtn = Theme::PlainButton(pageCreate, "JoinFree", "UI_Guild_JoinFree"_key, {-64, -64, 240, 56},
                                     CLICK(OnClickJoinFree));
    joinFreeOn = Theme::TickBox(joinFreeBtn, "On", {-96, 0});
    joinApproveBtn = Theme::PlainButton(pageCreate, "JoinApprove", "UI_Guild_JoinApprove"_key, {208, -64, 240, 56},
                                        CLICK(OnClickJoinApprove));
    joinApproveOn = Theme::TickBox(joinApproveBtn, "On", {-96, 0});
    createInfoTxt = Theme::Caption(pageCreate, "CreateInfo", "", {0, -144, 960, 64});
    const auto create = Theme::CostButton(pageCreate, "CreateBtn", "UI_Guild_Create"_key, "goods_diamond",
                                          {0, -236, 280, 72}, CLICK(DoCreate));
    createBtn = create;
    createCostTxt = create->cost->label;

    // The own guild.
    pageHome = Theme::Group(window, "PageHome");
    Theme::Inset(pageHome, "InfoBack", {0, 16, 992, 264});
    guildNameTxt = Theme::Heading(pageHome, "Name", "", {-200, 112, 560, 48}).Left();
    guildLvTxt = Theme::Body(pageHome, "Level", "", {320, 112, 320, 48}).Right();
    membersTxt = Theme::Body(pageHome, "Members", "", {-200, 56, 560, 40}).Left();
    masterTxt = Theme::Body(pageHome, "Master", "", {320, 56, 320, 40}).Right();
    noticeTxt = Theme::Paragraph(pageHome, "Notice", "", {0, -32, 944, 96}).Literal();
    buffTxt = Theme::Caption(pageHome, "Buff", "", {-200, -104, 560, 40}).Left();
    coinTxt = Theme::Caption(pageHome, "Coin", "", {-200, -164, 560, 40}).Left();
    contribTxt = Theme::Caption(pageHome, "Contrib", "", {-200, -204, 560, 40}).Left();
    leaveBtn = Theme::DangerButton(pageHome, "LeaveBtn", "UI_Guild_Leave"_key, {368, -236, 208, 64}, CLICK(AskLeave));

    // The guide and the question, over the pages.
    textPanelObj = Theme::Overlay(this, "TextPanel", CLICK(OnClickTextClose));
    const auto text = Theme::Window(textPanelObj, "TextWindow", "", {760, 520}, CLICK(OnClickTextClose));
    textPanelTitle = text->label;
    textPanelTxt = Theme::Paragraph(text, "Text", "", {0, -32, 712, 408}).Left();

    confirmObj = Theme::Overlay(this, "Confirm");
    const auto confirm = Theme::Window(confirmObj, "ConfirmWindow", "", {640, 360}, CLICK(OnClickConfirmCancel));
    confirmTxt = Theme::Body(confirm, "Text", "", {0, 24, 576, 160}).Literal();
    Theme::SecondButton(confirm, "Cancel", "UI_Guild_Cancel"_key, {-136, -112, 224, 64}, CLICK(OnClickConfirmCancel));
    Theme::MainButton(confirm, "Ok", "UI_Guild_Ok"_key, {136, -112, 224, 64}, CLICK(OnClickConfirmOk));
}

}  // namespace vorlane
