#include <array>

#include "base/Unicode.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/social/guild/GuildEmblem.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiParts.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kRowHeight = 104;
/// The activity board's seven day cells, which end before the row's last button.
constexpr float kDayCellWidth = 52;
constexpr float kFirstDayCellX = -134;
constexpr int kTierMarkers = 4;
/// A tab's room for its caption, as the theme's strips leave it.
constexpr float kTabInset = 8;
constexpr float kTabGap = 8;
constexpr float kTabStripWidth = 632;
constexpr int kSmallestTabFont = 16;
/// The text panel's body; with the buff table, its notes keep the top and the columns take the rest.
constexpr Vec2 kTextWindow(640, 600);
constexpr Place kTextBox(0, -32, 592, 488);
constexpr float kNotesHeight = 84;
constexpr Place kBuffTableBox(0, -78, 592, 396);
constexpr int kBuffTableFont = 18;
constexpr int kSmallestTableFont = 16;
constexpr float kBuffTableSpacing = 4;
constexpr float kColumnGap = 12;

/// Where a text of the boss's week lies in its view at the design's size: its top below the view's, and its height.
struct BossInfoBox {
    float top;
    float height;
};
constexpr Vec2 kBossInfoView(304, 312);
/// The week's tries and damage, the rule, the rewards' title, the rewards and the coins' rule, from the top down.
constexpr std::array<BossInfoBox, 5> kBossInfoBoxes = {{{2, 76}, {78, 76}, {158, 28}, {186, 96}, {284, 28}}};

}  // namespace

void UIGuild::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "", {680, 640}, CLICK(OnClickClose));
    titleTxt = window->label;
    helpBtn = Theme::IconButton(window, "HelpBtn", "ui_help", {-292, 288}, 44, CLICK(ShowHelp));
    tabBtns = Theme::TopTabs(window, "Tabs", {"", "", "", "", "", ""}, {0, 224, kTabStripWidth, 56}, CLICK(OnClickTab));
    // The badges of the day's to-dos, on the tabs and on the buttons that do them.
    for (int i = 0; i < tabBtns->Count(); ++i) Theme::RedDot(tabBtns->Tab(i)->node, "Noti");
    // A member's way to the other guilds, in the slot after his last tab; lit while he browses them.
    const auto browse = Theme::Image(window, "BrowseTab", "ui_tab_off", {0, 224, 96, 56});
    Theme::Image(browse, "On", "ui_tab_on", {0, 0, 96, 56})->node->SetActive(false);
    Theme::Clickable(browse, CLICK(BrowseGuilds))->label = Theme::Body(browse, "Label", "", {0, 0, 96 - kTabInset, 48});
    browseTabBtn = browse;
    browseTabBtn->SetActive(false);

    // Without a guild: the search bar over the list of guilds.
    pageFind = Theme::Group(window, "PageFind");
    searchInput = Theme::InputBox(pageFind, "Search", "UI_Guild_SearchHint"_key, {-172, 152, 288, 56}, 24);
    searchInput->onSubmit.Set(CLICK(OnClickSearch));
    searchBtn =
        Theme::SecondButton(pageFind, "SearchBtn", "UI_Guild_Search"_key, {28, 152, 104, 56}, CLICK(OnClickSearch));
    refreshBtn = Theme::PlainButton(pageFind, "RefreshBtn", "UI_Guild_Refresh"_key, {140, 152, 112, 56},
                                    CLICK(RefreshGuildList));
    listSortBtn = Theme::PlainButton(pageFind, "ListSortBtn", "", {256, 152, 112, 56}, CLICK(NextListSort));
    backBtn = Theme::PlainButton(pageFind, "BackBtn", "UI_Guild_Back"_key, {256, 152, 112, 56}, CLICK(BackToGuildList));
    backBtn->SetActive(false);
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
    // Markup on: the pages strip it from what players wrote, and colour their own parts.
    Theme::Body(rowTemplate, "T1", "", {-152, 26, 288, 32}).Left();
    Theme::Caption(rowTemplate, "T2", "", {-212, -2, 112, 28}).Left();
    Theme::Icon(rowTemplate, "CoinIcon", "hud_guild", {-284, -2}, 22)->node->SetActive(false);
    Theme::Icon(rowTemplate, "Icon", "goods_gold", {-32, -6}, 52)->node->SetActive(false);
    GuildEmblem::Create(rowTemplate, "Emblem", {-32, 0}, 56)->node->SetActive(false);
    // Another guild's members show their portraits about where a guild's row shows its emblem.
    CharProfileSlot::Create(rowTemplate, "Profile", {-52, 0}, 72)->node->SetActive(false);
    Theme::Caption(rowTemplate, "T3", "", {-100, -2, 168, 28}).Left();
    Theme::Caption(rowTemplate, "T4", "", {-140, -32, 272, 36}).Left();
    // Contribution is no currency: its mark differs from the guild coins' beside a price.
    Theme::Icon(rowTemplate, "ContribIcon", "hud_guild_contrib", {-292, -32}, 22)->node->SetActive(false);
    for (int i = 0; i < ACT_DAYS; ++i) {
        Theme::Caption(rowTemplate, "D" + std::to_string(i), "", {kFirstDayCellX + i * kDayCellWidth, 0, 50, 64})
            .Lines(2)
            ->node->SetActive(false);
    }
    Theme::SecondButton(rowTemplate, "B1", "", {48, 0, 96, 56}, CLICK(OnClickRowBtn));
    Theme::SecondButton(rowTemplate, "B2", "", {152, 0, 96, 56}, CLICK(OnClickRowBtn));
    Theme::SecondButton(rowTemplate, "B3", "", {256, 0, 96, 56}, CLICK(OnClickRowBtn));
    rowTemplate->SetActive(false);
    // The members page's way to the activity board, and the board's own buttons.
    pageActivity = Theme::Group(pageList, "PageActivity");
    activityBtn = Theme::PlainButton(pageActivity, "ActivityBtn", "UI_Guild_Activity"_key, {236, -272, 160, 48},
                                     CLICK(OnClickActivity));
    actSortBtn = Theme::PlainButton(pageActivity, "ActSortBtn", "", {-56, -272, 160, 48}, CLICK(OnClickActSort));
    actFilterBtn = Theme::PlainButton(pageActivity, "ActFilterBtn", "", {116, -272, 176, 48}, CLICK(OnClickActFilter));
    actBackBtn = Theme::PlainButton(pageActivity, "ActBackBtn", "UI_Guild_Back"_key, {264, -272, 104, 48},
                                    CLICK(OnClickActBack));
    pageActivity->SetActive(false);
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
    createInfoTxt = Theme::Caption(pageCreate, "CreateInfo", "", {-64, -144, 504, 64});
    createEmblem = GuildEmblem::Create(pageCreate, "Emblem", {232, -128}, 56);
    emblemPickBtn = Theme::PlainButton(pageCreate, "EmblemPickBtn", "UI_Guild_EmblemBtn"_key, {232, -184, 136, 40},
                                       CLICK(OnClickEmblemPick));
    const auto create = Theme::CostButton(pageCreate, "CreateBtn", "UI_Guild_Create"_key, "goods_diamond",
                                          {0, -236, 280, 72}, CLICK(DoCreate));
    createBtn = create;
    createCostTxt = create->cost->label;

    // The own guild: its record, the buff, the day's check-in with its tiers, and the donations.
    pageHome = Theme::Group(window, "PageHome");
    Theme::Inset(pageHome, "InfoBack", {0, 128, 632, 140});
    homeEmblem = GuildEmblem::Create(pageHome, "Emblem", {-284, 150}, 64);
    emblemEditBtn = Theme::Clickable(homeEmblem->node, CLICK(AskEmblem))->node;
    guildNameTxt = Theme::Heading(pageHome, "Name", "", {-148, 170, 192, 40}).Left();
    guildLvTxt = Theme::Body(pageHome, "Level", "", {-12, 170, 72, 36}).Left();
    // The count and the master's name, one over the other at the right: a nickname of the default length after
    // "Master" takes more than half of that column's width.
    membersTxt = Theme::Caption(pageHome, "Members", "", {168, 186, 272, 24}).Right();
    masterTxt = Theme::Caption(pageHome, "Master", "", {168, 162, 272, 24}).Right().Literal();
    expFill = Theme::Gauge(pageHome, "Exp", Theme::kBlue, {-116, 130, 240, 22});
    guildExpTxt = Theme::Caption(pageHome, "ExpText", "", {-116, 130, 232, 22});
    renameBtn =
        Theme::PlainButton(pageHome, "RenameBtn", "UI_Guild_RenameBtn"_key, {92, 130, 160, 40}, CLICK(AskRename));
    settingBtn =
        Theme::PlainButton(pageHome, "SettingBtn", "UI_Guild_SettingBtn"_key, {242, 130, 124, 40}, CLICK(AskJoinType));
    noticeTxt = Theme::Caption(pageHome, "Notice", "", {-112, 86, 264, 44}).Left().Literal();
    browseBtn =
        Theme::PlainButton(pageHome, "BrowseBtn", "UI_Guild_Tab_Browse"_key, {106, 86, 156, 40}, CLICK(BrowseGuilds));
    noticeEditBtn =
        Theme::PlainButton(pageHome, "NoticeEditBtn", "UI_Guild_NoticeBtn"_key, {248, 86, 112, 40}, CLICK(AskNotice));
    renameBtn->SetActive(false);
    settingBtn->SetActive(false);
    noticeEditBtn->SetActive(false);

    Theme::Inset(pageHome, "BuffBack", {-184, -36, 264, 168});
    buffTxt = Theme::Caption(pageHome, "Buff", "", {-184, -20, 240, 124}).Left();
    buffTableBtn = Theme::PlainButton(pageHome, "BuffTableBtn", "UI_Guild_BuffTableBtn"_key, {-184, -96, 200, 40},
                                      CLICK(ShowBuffTable));

    Theme::Inset(pageHome, "CheckInBack", {124, -36, 384, 168});
    checkInInfoTxt = Theme::Caption(pageHome, "CheckInInfo", "", {40, 24, 208, 48}).Left();
    checkInCoinTxt = Theme::Caption(pageHome, "CheckInCoin", "", {162, 24, 44, 32}).Right();
    const auto checkIn = Theme::MainButton(pageHome, "CheckInBtn", "", {250, 24, 120, 48}, CLICK(DoCheckIn));
    checkInBtn = checkIn;
    Theme::RedDot(checkIn, "Noti");
    checkInTxt = checkIn->label;
    checkInTierTxt = Theme::Caption(pageHome, "CheckInTiers", "", {164, -36, 288, 32});
    checkInGaugeTxt = Theme::Caption(pageHome, "CheckInGaugeText", "", {38, -30, 52, 20});
    checkInGaugeFill = Theme::Gauge(pageHome, "CheckInGauge", Theme::kGood, {180, -30, 224, 14});
    checkInGaugeLeft = Theme::Group(pageHome, "CheckInGaugeLeft", {68, -30});
    checkInGaugeWidth = 224;
    for (int i = 0; i < kTierMarkers; ++i) {
        // The tiers' numbers stay below the check-in button, the last one too, which stands under it.
        const Ref<Node> marker = Theme::Group(pageHome, "Tier" + std::to_string(i), {68, -30});
        checkInTierNTxts.push_back(Theme::Caption(marker, "N", "", {0, 19, 64, 20}));
        checkInTierDiaTxts.push_back(Theme::Caption(marker, "Dia", "", {0, -20, 72, 22}));
        const Ref<Node> stone = Theme::Group(marker, "Stone", {0, -40});
        checkInTierStoneTxts.push_back(Theme::Caption(stone, "Amount", "", {0, 0, 72, 20}));
        checkInTierDoneObjs.push_back(Theme::Icon(marker, "Done", "ui_check", {0, 0}, 20));
        marker->SetActive(false);
        checkInTierObjs.push_back(marker);
    }
    checkInTierNoteTxt = Theme::Caption(pageHome, "TierNote", "", {124, -100, 368, 36});

    // Each donation shows the good it gives, as its question names it.
    const auto showGood = [](const Piece<Button>& button, std::string_view sprite) {
        Theme::Icon(button, "Good", sprite, {-68, 0}, 40);
        button->label->SetWidth(128);
        button->label->node->SetLocalPosition({20, 0, 0});
    };
    const auto gold =
        Theme::SecondButton(pageHome, "DonateGoldBtn", "", {-212, -162, 200, 72}, CLICK(DoDonate, "gold"));
    showGood(gold, "goods_gold");
    donateGoldBtn = gold;
    Theme::RedDot(gold, "Noti");
    donateGoldTxt = gold->label;
    const auto stone =
        Theme::SecondButton(pageHome, "DonateStoneBtn", "", {0, -162, 200, 72}, CLICK(DoDonate, "stone"));
    showGood(stone, "goods_stone");
    donateStoneBtn = stone;
    Theme::RedDot(stone, "Noti");
    donateStoneTxt = stone->label;
    const auto dia = Theme::SecondButton(pageHome, "DonateDiaBtn", "", {212, -162, 200, 72}, CLICK(DoDonate, "dia"));
    showGood(dia, "goods_diamond");
    donateDiaBtn = dia;
    donateDiaTxt = dia->label;
    Theme::Icon(pageHome, "CoinIcon", "hud_guild", {-296, -254}, 28);
    coinTxt = Theme::Body(pageHome, "Coin", "", {-236, -254, 88, 36}).Left();
    // It ends short of the pack's button, which shows while a pack is on sale.
    contribTxt = Theme::Caption(pageHome, "Contrib", "", {-64, -254, 232, 36}).Left();
    packageBtn = Theme::PlainButton(pageHome, "PackageBtn", "UI_Guild_PackageBtn"_key, {116, -254, 124, 52},
                                    CLICK(OnClickPackage));
    packageBtn->SetActive(false);
    leaveBtn = Theme::DangerButton(pageHome, "LeaveBtn", "UI_Guild_Leave"_key, {248, -254, 136, 52}, CLICK(AskLeave));

    // The guild boss of the week.
    pageBoss = Theme::Group(window, "PageBoss");
    bossStageTxt = Theme::Heading(pageBoss, "Stage", "", {-160, 168, 296, 40}).Left();
    bossRankBtn = Theme::PlainButton(pageBoss, "RankBtn", "UI_Guild_BossRankTitle"_key, {160, 168, 296, 48},
                                     CLICK(ShowBossRankList));
    bossHpFill = Theme::Gauge(pageBoss, "Hp", Theme::kFoeHealth, {0, 124, 632, 32});
    bossHpTxt = Theme::Caption(pageBoss, "HpText", "", {0, 124, 600, 28});
    Theme::Inset(pageBoss, "InfoBack", {-160, -60, 312, 320});
    // The texts of the week follow one another down a view of their own, which scrolls where a language needs more
    // lines than their boxes hold at full size (FlowBossInfo).
    bossInfoView = Theme::ScrollArea(pageBoss, "InfoView", {{-160, -60}, kBossInfoView});
    const auto infoText = [&](const char* name, const BossInfoBox& box) -> Ref<Label> {
        return Theme::Caption(bossInfoView, name, "",
                              {0, kBossInfoView.y / 2 - box.top - box.height / 2, 296, box.height})
            .Left();
    };
    bossInfoTxt = infoText("Info", kBossInfoBoxes[0]);
    bossRuleTxt = infoText("Rule", kBossInfoBoxes[1]);
    bossRewardTitleTxt = infoText("RewardTitle", kBossInfoBoxes[2]);
    bossRewardTxt = infoText("Reward", kBossInfoBoxes[3]);
    bossCoinRuleTxt = infoText("CoinRule", kBossInfoBoxes[4]);
    Theme::Inset(pageBoss, "RankBack", {160, -60, 312, 320});
    bossRankTxt = Theme::Caption(pageBoss, "Rank", "", {160, -60, 296, 304}).Left();
    const auto enter = Theme::MainButton(pageBoss, "EnterBtn", "", {-160, -262, 296, 64}, CLICK(DoBossEnter));
    bossEnterBtn = enter;
    Theme::RedDot(enter, "Noti");
    bossEnterTxt = enter->label;
    const auto sweep = Theme::SecondButton(pageBoss, "SweepBtn", "", {160, -262, 296, 64}, CLICK(DoBossSweep));
    bossSweepBtn = sweep;
    bossSweepTxt = sweep->label;
    pageRank = Theme::Group(window, "PageRank");
    rankBackBtn =
        Theme::PlainButton(pageRank, "RankBackBtn", "UI_Guild_Back"_key, {248, 152, 136, 48}, CLICK(OnClickRankBack));

    // The guild's chat.
    pageChat = Theme::Group(window, "PageChat");
    Theme::Inset(pageChat, "ChatBack", {0, -16, 632, 392});
    chatScroll = Theme::ScrollArea(pageChat, "ChatView", {0, -16, 616, 376});
    chatTxt = Theme::Paragraph(chatScroll, "ChatText", "", {0, 0, 600, 376}).Left();
    chatTxt->SetOverflow(Overflow::GrowHeight);
    chatInput = Theme::InputBox(pageChat, "ChatInput", "UI_Guild_ChatHint"_key, {-84, -256, 464, 56}, 80);
    chatInput->onSubmit.Set(CLICK(SendChat));
    chatSendBtn =
        Theme::MainButton(pageChat, "ChatSendBtn", "UI_Guild_ChatSend"_key, {236, -256, 160, 56}, CLICK(SendChat));

    // The guide and the question, over the pages.
    textPanelObj = Theme::Overlay(this, "TextPanel", CLICK(OnClickTextClose));
    const auto text = Theme::Window(textPanelObj, "TextWindow", "", kTextWindow, CLICK(OnClickTextClose));
    textPanelTitle = text->label;
    textPanelTxt = Theme::Paragraph(text, "Text", "", kTextBox).Left();
    buffTableObj = Theme::Group(text, "BuffTable");
    buffTableScroll = Theme::ScrollArea(buffTableObj, "View", kBuffTableBox);
    for (int i = 0; i < kBuffTableColumns; ++i) {
        const Ref<Label> column =
            Theme::Paragraph(buffTableScroll, "Col" + std::to_string(i), "", {0, 0, 96, kBuffTableBox.size.y})
                .Font(kBuffTableFont);
        column->SetOverflow(Overflow::GrowHeight);
        column->SetLineSpacing(kBuffTableSpacing);
        buffTableCols.push_back(column);
    }
    buffTableObj->SetActive(false);

    confirmObj = Theme::Overlay(this, "Confirm");
    const auto confirm = Theme::Window(confirmObj, "ConfirmWindow", "", {640, 360}, CLICK(OnClickConfirmCancel));
    confirmTxt = Theme::Body(confirm, "Text", "", {0, 48, 576, 120}).Literal();
    confirmInput = Theme::InputBox(confirm, "Input", "", {0, -36, 480, 56}, 60);
    confirmInput->node->SetActive(false);
    confirmCancelBtn = Theme::SecondButton(confirm, "Cancel", "UI_Guild_Cancel"_key, {-136, -112, 224, 64},
                                           CLICK(OnClickConfirmCancel))
                           ->node;
    confirmOkBtn =
        Theme::MainButton(confirm, "Ok", "UI_Guild_Ok"_key, {136, -112, 224, 64}, CLICK(OnClickConfirmOk))->node;

    // The emblem editor.
    emblemObj = Theme::Overlay(this, "EmblemEditor");
    const auto editor =
        Theme::Window(emblemObj, "EmblemWindow", "UI_Guild_EmblemTitle"_key, {560, 500}, CLICK(OnClickEmblemCancel));
    emblemPreview = GuildEmblem::Create(editor, "Preview", {0, 130}, 96);
    for (int k = 0; k < 4; ++k) {
        const float y = 40 - 56.0f * k;
        const auto prev = Theme::PlainButton(editor, "Prev" + std::to_string(k), "", {-200, y, 64, 48},
                                             CLICK(OnClickEmblemStep, k * 2));
        prev->SetText("<");
        emblemPrevBtns.push_back(prev->node);
        emblemRowTxts.push_back(Theme::Body(editor, "Part" + std::to_string(k), "", {0, y, 300, 40}));
        const auto next = Theme::PlainButton(editor, "Next" + std::to_string(k), "", {200, y, 64, 48},
                                             CLICK(OnClickEmblemStep, k * 2 + 1));
        next->SetText(">");
        emblemNextBtns.push_back(next->node);
    }
    emblemCancelBtn =
        Theme::SecondButton(editor, "Cancel", "UI_Guild_Cancel"_key, {-124, -196, 200, 64}, CLICK(OnClickEmblemCancel))
            ->node;
    emblemOkBtn =
        Theme::MainButton(editor, "Ok", "UI_Guild_Ok"_key, {124, -196, 200, 64}, CLICK(OnClickEmblemOk))->node;

    // How players join: freely or on approval, from a level.
    joinTypeObj = Theme::Overlay(this, "JoinType");
    const auto joinType =
        Theme::Window(joinTypeObj, "JoinTypeWindow", "UI_Guild_JoinCap"_key, {560, 360}, CLICK(OnClickJoinTypeCancel));
    joinTypeFreeBtn =
        Theme::PlainButton(joinType, "Free", "UI_Guild_JoinFree"_key, {-124, 72, 224, 56}, CLICK(OnClickJoinTypeFree))
            ->node;
    joinTypeFreeOn = Theme::TickBox(joinTypeFreeBtn, "On", {-88, 0});
    joinTypeApproveBtn = Theme::PlainButton(joinType, "Approve", "UI_Guild_JoinApprove"_key, {124, 72, 224, 56},
                                            CLICK(OnClickJoinTypeApprove))
                             ->node;
    joinTypeApproveOn = Theme::TickBox(joinTypeApproveBtn, "On", {-88, 0});
    Theme::Caption(joinType, "MinLvCap", "UI_Guild_MinLvCap"_key, {-124, -8, 200, 40}).Left();
    joinTypeMinLvInput = Theme::InputBox(joinType, "MinLevel", "", {100, -8, 184, 56}, 4);
    joinTypeCancelBtn = Theme::SecondButton(joinType, "Cancel", "UI_Guild_Cancel"_key, {-124, -104, 200, 64},
                                            CLICK(OnClickJoinTypeCancel))
                            ->node;
    joinTypeOkBtn =
        Theme::MainButton(joinType, "Ok", "UI_Guild_Ok"_key, {124, -104, 200, 64}, CLICK(ApplyJoinType))->node;
}

void UIGuild::PlaceBrowseTab(bool member, int count) {
    if (!browseTabBtn) return;
    browseTabBtn->SetActive(member);
    if (member) {
        for (const Ref<Label>& label : browseTabBtn->GetAllInChildren<Label>())
            label->SetText(T("UI_Guild_Tab_Browse", "다른 길드", "Other Guilds"));
    }
    std::vector<Ref<Node>> tabs;
    for (int i = 0; i < std::min(count, tabBtns->Count()); ++i) tabs.push_back(tabBtns->Tab(i)->node);
    if (member) {
        // The slot right after the last visible tab.
        tabs.push_back(browseTabBtn);
        FitTabs(tabs);
    } else {
        // Without a guild the three tabs keep the slots of six.
        const float width = (kTabStripWidth + kTabGap) / kTabSlots - kTabGap;
        for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
            PlaceTab(tabs[i], (width - kTabStripWidth) / 2 + (width + kTabGap) * static_cast<float>(i), width);
            if (const Ref<Label> label = tabs[i]->Find<Label>("Label")) label->SetFontSize(Theme::kBodyFont);
        }
    }
    SetBrowseOn(false);
}

namespace {

/// Whether a text holds a character of the Chinese or Japanese scripts, which need no spaces to break.
bool HasHan(std::string_view text) {
    constexpr char32_t kFirstHan = 0x2E80, kLastHan = 0x9FFF;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        if (c >= kFirstHan && c <= kLastHan) return true;
    }
    return false;
}

/// The narrowest box in which a caption shows on at most two lines, broken at a space, in the label's font size.
float TwoLineWidth(const Label& label, const std::string& text) {
    float best = label.Measure(text).x;
    const auto split = [&](size_t at, size_t skip) {
        best = std::min(best, std::max(label.Measure(text.substr(0, at)).x, label.Measure(text.substr(at + skip)).x));
    };
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) split(at, 1);
    // Chinese and Japanese break between any two characters.
    if (text.find(' ') == std::string::npos && HasHan(text)) {
        size_t at = 0;
        NextCodePoint(text, at);
        while (at < text.size()) {
            split(at, 0);
            NextCodePoint(text, at);
        }
    }
    return best;
}

}  // namespace

void UIGuild::FitTabs(const std::vector<Ref<Node>>& tabs) {
    // Seven tabs do not share the strip evenly in every language: each takes what its caption needs, at the largest
    // size at which all fit, and the room left is shared out.
    constexpr float kCaptionRoom = kTabInset + 12;
    std::vector<Ref<Label>> labels;
    for (const Ref<Node>& tab : tabs) labels.push_back(tab->Find<Label>("Label"));
    const float gaps = kTabGap * static_cast<float>(tabs.size() - 1);
    std::vector<float> needs(tabs.size());
    for (int font = Theme::kBodyFont; font >= kSmallestTabFont; --font) {
        float total = gaps;
        for (size_t i = 0; i < tabs.size(); ++i) {
            labels[i]->SetFontSize(font);
            needs[i] = TwoLineWidth(*labels[i], labels[i]->Text()) + kCaptionRoom;
            total += needs[i];
        }
        if (total <= kTabStripWidth) break;
    }
    float total = gaps;
    for (const float need : needs) total += need;
    // What is left is shared out; what is lacking even at the smallest size is taken from each as its part.
    const float share = std::max(0.0f, kTabStripWidth - total) / static_cast<float>(tabs.size());
    const float scale = total > kTabStripWidth ? (kTabStripWidth - gaps) / (total - gaps) : 1;
    float left = -kTabStripWidth / 2;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const float width = needs[i] * scale + share;
        PlaceTab(tabs[i], left + width / 2, width);
        left += width + kTabGap;
    }
    // One size for the whole row: a caption that takes two lines may have had to shrink for its height.
    int smallest = Theme::kBodyFont;
    for (const Ref<Label>& label : labels) smallest = std::min(smallest, label->FinalFontSize());
    for (const Ref<Label>& label : labels) label->SetFontSize(smallest);
}

void UIGuild::PlaceTab(Ref<Node> tab, float x, float width) {
    // The browse tab is not one of the strip's, so it is placed in the window's space.
    Vec3 at(x, 0, 0);
    if (tab->Parent() != tabBtns->node) at += tabBtns->node->LocalPosition();
    tab->SetLocalPosition(at);
    UiElement::Of(tab)->SetWidth(width);
    if (const Ref<Node> lit = tab->Find("On")) UiElement::Of(lit)->SetWidth(width);
    if (const Ref<Node> label = tab->Find("Label")) UiElement::Of(label)->SetWidth(width - kTabInset);
    // The badges hang on the tab's corner.
    for (const Ref<Node>& child : tab->Children())
        if (const Ref<UiElement> element = UiElement::Of(child); element && element->IsAnchored())
            element->UpdateAnchors();
}

void UIGuild::FitTextPanel(bool table) {
    // The body keeps its top edge.
    textPanelTxt->SetSize(kTextBox.size.x, table ? kNotesHeight : kTextBox.size.y);
    const Vec3 at = textPanelTxt->node->LocalPosition();
    const float top = kTextBox.center.y + kTextBox.size.y / 2;
    textPanelTxt->node->SetLocalPosition(Vec3(at.x, top - textPanelTxt->LocalBox().Max().y, at.z));
    if (!buffTableObj) return;
    buffTableObj->SetActive(table);
    if (!table) return;
    // Each column as wide as its widest line, at the largest size at which the six fit; the room left is shared.
    const float gaps = kColumnGap * static_cast<float>(buffTableCols.size() - 1);
    std::vector<float> widths(buffTableCols.size());
    float total = 0;
    for (int font = kBuffTableFont; font >= kSmallestTableFont; --font) {
        total = gaps;
        float height = 0;
        for (size_t i = 0; i < buffTableCols.size(); ++i) {
            buffTableCols[i]->SetFontSize(font);
            const Vec2 size = buffTableCols[i]->Measure(buffTableCols[i]->Text());
            widths[i] = size.x + 2;
            total += widths[i];
            height = std::max(height, size.y);
        }
        // Longer tables than the view scroll.
        if (total <= kBuffTableBox.size.x && height <= kBuffTableBox.size.y) break;
    }
    const float share = std::max(0.0f, kBuffTableBox.size.x - total) / static_cast<float>(buffTableCols.size());
    float left = -kBuffTableBox.size.x / 2;
    for (size_t i = 0; i < buffTableCols.size(); ++i) {
        const float width = widths[i] + share;
        buffTableCols[i]->node->SetLocalPosition(Vec3(left, kBuffTableBox.size.y / 2, 0));
        buffTableCols[i]->SetWidth(width);
        left += width + kColumnGap;
    }
    buffTableScroll->ResetPosition();
}

void UIGuild::FlowBossInfo() {
    // Each text keeps its box where its words fit it at the theme's least size or more, and grows down by as many
    // lines as they need besides; what lies under it moves down as much, and the view scrolls to it.
    constexpr int kLeastFont = 16;
    constexpr float kStep = 10;
    constexpr int kMostSteps = 40;
    const std::array<Ref<Label>, kBossInfoBoxes.size()> texts = {bossInfoTxt, bossRuleTxt, bossRewardTitleTxt,
                                                                 bossRewardTxt, bossCoinRuleTxt};
    float moved = 0;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const Ref<Label>& text = texts.at(index);
        const BossInfoBox& box = kBossInfoBoxes.at(index);
        text->SetHeight(box.height);
        text->UpdateAnchors();
        for (int step = 0; step < kMostSteps && text->FinalFontSize() < kLeastFont; ++step) {
            text->SetHeight(text->Height() + kStep);
            text->UpdateAnchors();
        }
        const float top = kBossInfoView.y / 2 - box.top - moved;
        text->node->SetLocalPosition(Vec2{text->node->LocalPosition().x, top - text->Height() / 2});
        moved += text->Height() - box.height;
    }
    bossInfoView->ResetPosition();
}

}  // namespace vorlane
