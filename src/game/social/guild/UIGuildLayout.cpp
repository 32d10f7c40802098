#include "game/social/guild/UIGuild.h"
#include "game/ui/UiParts.h"
#include "widgets/Grid.h"
#include "widgets/ScrollView.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kRowHeight = 104;

}  // namespace

void UIGuild::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "", {680, 640}, CLICK(OnClickClose));
    titleTxt = window->label;
    tabs = Theme::TopTabs(window, "Tabs", {"", "", "", "", "", ""}, {0, 224, 632, 56}, CLICK(OnClickTab));

    // Without a guild: the search bar over the list of guilds.
    pageFind = Theme::Group(window, "PageFind");
    searchInput = Theme::InputBox(pageFind, "Search", "UI_Guild_SearchHint"_key, {-96, 152, 440, 56}, 24);
    searchInput->onSubmit.Set(CLICK(OnClickSearch));
    Theme::SecondButton(pageFind, "SearchBtn", "UI_Guild_Search"_key, {228, 152, 176, 56}, CLICK(OnClickSearch));
    findInfoTxt = Theme::Caption(pageFind, "FindInfo", "", {0, -268, 632, 32});

    // The list of rows that the find, members and requests pages fill.
    pageList = Theme::Group(window, "PageList");
    listHeadTxt = Theme::Caption(pageList, "ListHead", "", {0, 152, 632, 40}).Left();
    Theme::Inset(pageList, "ListBack", {0, -60, 632, 360});
    listGrid = Theme::List(pageList, "List", {0, -60, 624, 352}, {616, kRowHeight});
    listScroll = listGrid->node->GetInParents<ScrollView>();
    emptyTxt = UiParts::EmptyNote(pageList, "Empty", "", {0, -60, 600, 64});
    rowTemplate = Theme::Group(pageList, "RowTemplate");
    const auto back = Theme::Inset(rowTemplate, "Back", {0, 0, 608, kRowHeight - 8});
    Theme::Clickable(back, CLICK(OnClickRow));
    Theme::Body(rowTemplate, "T1", "", {-152, 26, 288, 32}).Left().Literal();
    Theme::Caption(rowTemplate, "T2", "", {-212, -2, 112, 28}).Left();
    Theme::Icon(rowTemplate, "CoinIcon", "hud_guild", {-284, -2}, 22)->node->SetActive(false);
    Theme::Icon(rowTemplate, "Icon", "goods_gold", {-32, -6}, 52)->node->SetActive(false);
    Theme::Caption(rowTemplate, "T3", "", {-100, -2, 168, 28}).Left();
    Theme::Caption(rowTemplate, "T4", "", {-140, -32, 272, 36}).Left();
    Theme::Icon(rowTemplate, "ContribIcon", "hud_guild", {-292, -32}, 22)->node->SetActive(false);
    Theme::SecondButton(rowTemplate, "B1", "", {48, 0, 96, 56}, CLICK(OnClickRowBtn));
    Theme::SecondButton(rowTemplate, "B2", "", {152, 0, 96, 56}, CLICK(OnClickRowBtn));
    Theme::SecondButton(rowTemplate, "B3", "", {256, 0, 96, 56}, CLICK(OnClickRowBtn));
    rowTemplate->SetActive(false);
    shopHead = Theme::Group(pageList, "ShopHead");
    shopCoinTxt = Theme::Caption(shopHead, "Coin", "", {-160, 152, 312, 40}).Left();
    shopContribTxt = Theme::Caption(shopHead, "Contrib", "", {160, 152, 312, 40}).Right();
    shopHead->SetActive(false);

    // Founding a guild.
    pageCreate = Theme::Group(window, "PageCreate");
    Theme::Caption(pageCreate, "NameCap", "UI_Guild_NameCap"_key, {-232, 152, 160, 40}).Left();
    nameInput = Theme::InputBox(pageCreate, "Name", "", {80, 152, 456, 56}, 24);
    Theme::Caption(pageCreate, "NoticeCap", "UI_Guild_NoticeCap"_key, {-232, 80, 160, 40}).Left();
    noticeInput = Theme::InputBox(pageCreate, "Notice", "", {80, 80, 456, 56}, 60);
    Theme::Caption(pageCreate, "MinLvCap", "UI_Guild_MinLvCap"_key, {-232, 8, 160, 40}).Left();
    minLevelInput = Theme::InputBox(pageCreate, "MinLevel", "", {-60, 8, 184, 56}, 4);
    Theme::Caption(pageCreate, "JoinCap", "UI_Guild_JoinCap"_key, {-232, -64, 160, 40}).Left();
    joinFreeBtn = Theme::PlainButton(pageCreate, "JoinFree", "UI_Guild_JoinFree"_key, {-28, -64, 208, 56},
                                     CLICK(OnClickJoinFree));
    joinFreeOn = Theme::TickBox(joinFreeBtn, "On", {-80, 0});
    joinApproveBtn = Theme::PlainButton(pageCreate, "JoinApprove", "UI_Guild_JoinApprove"_key, {200, -64, 208, 56},
                                        CLICK(OnClickJoinApprove));
    joinApproveOn = Theme::TickBox(joinApproveBtn, "On", {-80, 0});
    createInfoTxt = Theme::Caption(pageCreate, "CreateInfo", "", {0, -144, 632, 64});
    const auto create = Theme::CostButton(pageCreate, "CreateBtn", "UI_Guild_Create"_key, "goods_diamond",
                                          {0, -236, 280, 72}, CLICK(DoCreate));
    createBtn = create;
    createCostTxt = create->cost->label;

    // The own guild.
    pageHome = Theme::Group(window, "PageHome");
    Theme::Inset(pageHome, "InfoBack", {0, 16, 632, 264});
    guildNameTxt = Theme::Heading(pageHome, "Name", "", {-96, 112, 408, 48}).Left();
    guildLvTxt = Theme::Body(pageHome, "Level", "", {208, 112, 200, 48}).Right();
    membersTxt = Theme::Body(pageHome, "Members", "", {-96, 56, 408, 40}).Left();
    masterTxt = Theme::Body(pageHome, "Master", "", {160, 56, 296, 40}).Right();
    noticeTxt = Theme::Paragraph(pageHome, "Notice", "", {0, -32, 600, 96}).Literal();
    buffTxt = Theme::Caption(pageHome, "Buff", "", {-96, -104, 408, 40}).Left();
    coinTxt = Theme::Caption(pageHome, "Coin", "", {-112, -164, 400, 40}).Left();
    contribTxt = Theme::Caption(pageHome, "Contrib", "", {-112, -204, 400, 40}).Left();
    leaveBtn = Theme::DangerButton(pageHome, "LeaveBtn", "UI_Guild_Leave"_key, {208, -236, 192, 64}, CLICK(AskLeave));

    // The guild boss of the week.
    pageBoss = Theme::Group(window, "PageBoss");
    bossStageTxt = Theme::Heading(pageBoss, "Stage", "", {-160, 168, 296, 40}).Left();
    bossRankBtn = Theme::PlainButton(pageBoss, "RankBtn", "UI_Guild_BossRankTitle"_key, {160, 168, 296, 48},
                                     CLICK(ShowBossRankList));
    bossHpFill = Theme::Gauge(pageBoss, "Hp", Theme::kFoeHealth, {0, 124, 632, 32});
    bossHpTxt = Theme::Caption(pageBoss, "HpText", "", {0, 124, 600, 28});
    Theme::Inset(pageBoss, "InfoBack", {-160, -60, 312, 320});
    bossInfoTxt = Theme::Caption(pageBoss, "Info", "", {-160, 56, 296, 76}).Left();
    bossRuleTxt = Theme::Caption(pageBoss, "Rule", "", {-160, -20, 296, 76}).Left();
    bossRewardTitleTxt = Theme::Caption(pageBoss, "RewardTitle", "", {-160, -76, 296, 28}).Left();
    bossRewardTxt = Theme::Caption(pageBoss, "Reward", "", {-160, -138, 296, 96}).Left();
    bossCoinRuleTxt = Theme::Caption(pageBoss, "CoinRule", "", {-160, -202, 296, 28}).Left();
    Theme::Inset(pageBoss, "RankBack", {160, -60, 312, 320});
    bossRankTxt = Theme::Caption(pageBoss, "Rank", "", {160, -60, 296, 304}).Left();
    const auto enter = Theme::MainButton(pageBoss, "EnterBtn", "", {-160, -262, 296, 64}, CLICK(DoBossEnter));
    bossEnterBtn = enter;
    bossEnterTxt = enter->label;
    const auto sweep = Theme::SecondButton(pageBoss, "SweepBtn", "", {160, -262, 296, 64}, CLICK(DoBossSweep));
    bossSweepBtn = sweep;
    bossSweepTxt = sweep->label;
    pageRank = Theme::Group(window, "PageRank");
    rankBackBtn =
        Theme::PlainButton(pageRank, "RankBackBtn", "UI_Guild_Back"_key, {248, 152, 136, 48}, CLICK(OnClickRankBack));

    // The guide and the question, over the pages.
    textPanelObj = Theme::Overlay(this, "TextPanel", CLICK(OnClickTextClose));
    const auto text = Theme::Window(textPanelObj, "TextWindow", "", {640, 520}, CLICK(OnClickTextClose));
    textPanelTitle = text->label;
    textPanelTxt = Theme::Paragraph(text, "Text", "", {0, -32, 592, 408}).Left();

    confirmObj = Theme::Overlay(this, "Confirm");
    const auto confirm = Theme::Window(confirmObj, "ConfirmWindow", "", {640, 360}, CLICK(OnClickConfirmCancel));
    confirmTxt = Theme::Body(confirm, "Text", "", {0, 24, 576, 160}).Literal();
    Theme::SecondButton(confirm, "Cancel", "UI_Guild_Cancel"_key, {-136, -112, 224, 64}, CLICK(OnClickConfirmCancel));
    Theme::MainButton(confirm, "Ok", "UI_Guild_Ok"_key, {136, -112, 224, 64}, CLICK(OnClickConfirmOk));
}

}  // namespace vorlane
