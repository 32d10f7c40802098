#include <algorithm>

#include "game/content/events/EventOpsTab.h"
#include "game/content/events/EventRewardRows.h"
#include "game/content/events/EventSpendTab.h"
#include "game/content/events/HotTimeEventSlot.h"
#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UIOpsRewardPanel.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Rect kContent = UiParts::kFullScreenContent;
/// Narrow enough that an upright screen shows the content at a scale where the texts stay readable.
constexpr float kContentWidth = 760;
constexpr float kTabsWidth = 300;
constexpr float kGap = 24;
constexpr float kBlockLeft = -(kContentWidth + kTabsWidth + kGap) / 2;
constexpr float kTabsX = kBlockLeft + kTabsWidth / 2;
constexpr float kContentX = kBlockLeft + kTabsWidth + kGap + kContentWidth / 2;
constexpr float kInner = kContentWidth - 40;
constexpr float kHeaderTop = 308;
constexpr float kBannerWidth = kContentWidth - 16;
// The banner's pictures draw their emblem at 84 % of their width, from 198 units right of the middle on: the words
// keep to the banner's left, clear of it.
constexpr float kWordsLeft = -kBannerWidth / 2 + 16;
constexpr float kWordsRight = 186;
constexpr float kWordsWidth = kWordsRight - kWordsLeft;
constexpr float kWordsX = (kWordsLeft + kWordsRight) / 2;
constexpr Place kPages{0, -86, kInner, 428};

constexpr float kTabTop = 296;
constexpr float kTabStep = 76;
constexpr float kTopTabsHeight = 4 * kTabStep;
constexpr Vec2 kSideTab{kTabsWidth - 16, 64};
constexpr float kRowWidth = EventRewardRows::kRowWidth;
/// Between two tabs side by side or one above another, and between the top tabs and the events' tabs.
constexpr float kTabsApart = 8;
constexpr float kTabsBetween = 16;

constexpr Vec2 kHotTimeRow{kInner - 16, 135};
constexpr Vec2 kHotTimeCell{104, 127};
/// The hot times' smaller texts: upright the hub is drawn about a tenth smaller, which leaves them at 16 or more.
constexpr int kHotTimeFont = 18;

constexpr Vec2 kDayCell{144, 188};
constexpr Vec2 kStepCell{236, 264};

bool IsTabShown(const Ref<Node>& tab) {
    if (!tab) return false;
    const Ref<EventOpsTab> ops = tab->Get<EventOpsTab>();
    const Ref<EventSpendTab> spend = tab->Get<EventSpendTab>();
    return (ops && ops->IsShown()) || (spend && spend->IsShown());
}

Piece<Widget> Page(Under content, std::string name) {
    return Theme::Area(content, std::move(name), kPages);
}

/// A side tab: a tab's face, its highlight "OnImg" under the caption, and a badge.
Piece<Button> SideTab(Under parent, std::string name, Place place) {
    const auto tab = Theme::FaceButton(parent, std::move(name), "ui_tab_off", "", place);
    if (tab->label) tab->label->SetFontSize(Theme::kBodyFont);
    const auto on = Theme::Image(tab, "OnImg", "ui_tab_on", {0, 0, place.size.x, place.size.y}).Hidden();
    on->node->MoveToFirst();
    Theme::RedDot(tab, "NewImg");
    return tab;
}

Ref<Node> TierTemplate(Under page) {
    const Ref<Node> row = EventRewardRows::BuildTierTemplate(page.node, kRowWidth);
    return row;
}

Ref<Node> DebtItemTemplate(Under page) {
    const auto row = Theme::Card(page, "DebtItemTemplate", {0, 0, kRowWidth, EventRewardRows::kRowHeight - 8});
    const Ref<DebtItemSlot> slot = row->node->Add<DebtItemSlot>();
    const float left = -kRowWidth / 2 + 24;
    slot->IconGrid = Theme::Cells(row, "IconGrid", {left + 36, 0}, {76, 76});
    slot->IconGrid->node->SetLocalPosition(Vec2{left + 36, 0});
    slot->NameTxt = Theme::Body(row, "NameTxt", "", {left + 200, 22, 240, 30}).Left().Lines(1);
    slot->AmountTxt = Theme::Body(row, "AmountTxt", "", {kRowWidth / 2 - 144, 22, 240, 30}).Right().Lines(1);
    slot->SubTxt = Theme::Body(row, "SubTxt", "", {kRowWidth / 2 - 184, -30, 320, 28}).Right().Lines(1);
    const float barWidth = kRowWidth - 200;
    slot->BarBg = Theme::Solid(row, "BarBg", EventRewardRows::kBarColor, {60, -4, barWidth, 14});
    slot->BarFill = Theme::Solid(row, "BarFill", EventRewardRows::kFillColor, {60 - barWidth / 2, -4, 0, 14});
    slot->BarFill->SetPivot(Pivot::Left);
    row->node->SetActive(false);
    return row;
}

/// A hot-time window's row: its title, time and buffs on the left, its three rewards on the right, and a lock
/// while it is not running.
Ref<HotTimeEventSlot> HotTimeRow(Under rows, int index) {
    const auto card =
        Theme::Card(rows, index == 0 ? "Morning" : "Evening", {0, 70 - 141.f * index, kHotTimeRow.x, kHotTimeRow.y});
    const Ref<HotTimeEventSlot> row = card->node->Add<HotTimeEventSlot>();
    row->index = index;
    const float left = -kHotTimeRow.x / 2 + 24;
    Theme::Heading(card, "EventTimeText", index == 0 ? "Ui_Event_HotTime_AM"_key : "Ui_Event_HotTime_PM"_key,
                   {left + 160, 46, 320, 32})
        .Left()
        .Lines(1);
    row->eventTime = Theme::Body(card, "EventTime", "", {left + 160, 16, 320, 28}).Left().Lines(1).Tint(Theme::kTitle);
    Theme::Body(card, "BuffText", "Ui_Event_HotTime_Buff"_key, {left + 160, -12, 320, 24}).Left().Lines(1);
    // What the hour gives takes two lines where it must, as in Russian, at a size that reads upright too.
    Theme::Body(card, "BuffInfo", "", {left + 160, -45, 320, 42}).Left().Font(kHotTimeFont).Lines(2).Tint(Theme::kGood);
    const auto grid = Theme::Cells(card, "Grid", {176, 0}, kHotTimeCell);
    grid->node->SetLocalPosition(Vec2{176, 0});
    row->SlotGrid = grid;
    const auto lock = Theme::LockCover(card, "LockImg");
    row->slotLockObj = lock;
    return row;
}

Ref<UIOpsRewardPanel> OpsPanel(Under content, int mode) {
    const auto page = Page(content, "OpsPanel" + std::to_string(mode)).Hidden();
    const Ref<UIOpsRewardPanel> panel = page->node->Add<UIOpsRewardPanel>();
    panel->mode = mode;
    const EventRewardRows::ListParts parts = EventRewardRows::BuildList(page);
    panel->HeaderHost = parts.headerHost;
    panel->List = parts.list;
    panel->Scroll = parts.scroll;
    panel->EmptyTxt = parts.empty;
    panel->NoteTxt = parts.note;
    panel->HeaderTemplate = EventRewardRows::BuildHeaderTemplate(page->node, kRowWidth);
    panel->TierTemplate = TierTemplate(page);
    const Ref<OpsTierSlot> tier = panel->TierTemplate->Add<OpsTierSlot>();
    EventRewardRows::WireTier(panel->TierTemplate, tier);
    panel->DebtItemTemplate = DebtItemTemplate(page);

    // The category tabs keep the row's width of their design, scaled to the page.
    const auto host = Theme::Group(page, "CatTabs", {-kInner / 2, 92});
    host->node->SetLocalScale(kInner / UIOpsRewardPanel::TAB_ROW_W);
    host->node->SetActive(false);
    panel->CatTabHost = host;
    const auto tab = SideTab(page, "CatTabTemplate", {0, 0, UIOpsRewardPanel::TAB_W_MAX, UIOpsRewardPanel::TAB_H});
    tab->node->SetActive(false);
    panel->CatTabTemplate = tab;
    return panel;
}

Ref<UISpendRewardPanel> SpendPanel(Under content) {
    const auto page = Page(content, "SpendPanel").Hidden();
    return UISpendRewardPanel::Build(page->node);
}

}  // namespace

void UIEvent::BuildLayout() {
    UiParts::FullScreenBackdrop(this);
    // Upright, the tabs come first under the bar, and what they open follows them.
    node->Add<PortraitStackLayout>()->startAtTop = true;

    const auto tabs = Theme::Group(this, "Tabs", {kTabsX, kContent.Center().y});
    topTabs = Theme::SideTabs(
        tabs, "TopTabs",
        {"Ui_Event_Tab_Special"_key, "Ui_Event_Tab_Login"_key, "Ui_Event_Tab_HotTime"_key, "Ui_Event_Tab_Newbie"_key},
        {0, kTabTop - kTopTabsHeight / 2, kTabsWidth - 16, kTopTabsHeight}, CLICK(ClickTopTab));
    for (int tab = 0; tab < topTabs->Count(); ++tab) topTabOnObjList.push_back(topTabs->Mark(tab));
    specialNotiImg = topTabs->Dot(0);
    accessNotiImg = topTabs->Dot(1);
    hotTimeNotiImg = topTabs->Dot(2);
    newbieNotiImg = topTabs->Dot(3);

    const auto content =
        Theme::Frame(this, "Content", {kContentX, kContent.Center().y, kContentWidth, kContent.height});
    Bg = Theme::Image(content, "Banner", "event_com_tbg001", {0, kHeaderTop - 90, kBannerWidth, 164});
    Theme::Solid(content, "BannerShade", Color::Hex(0x05070d, 0.45f), {0, kHeaderTop - 90, kBannerWidth, 164});
    titleTxt = Theme::Heading(content, "Title", "", {kWordsX, kHeaderTop - 38, kWordsWidth, 40}).Lines(1);
    eventInfoTxt = Theme::Body(content, "Info", "", {kWordsX, kHeaderTop - 92, kWordsWidth, 68}).Lines(3);
    remainingPeriod =
        Theme::Body(content, "Period", "", {kWordsX, kHeaderTop - 144, kWordsWidth, 28}).Lines(1).Tint(Theme::kTitle);

    const auto special = Page(content, "SpecialPage");
    SpaecialAttendance = special->node->Add<UISpecialAttendance>();
    SpaecialAttendance->notiImage = specialNotiImg;
    SpaecialAttendance->slotGrid = Theme::List(special, "Days", {0, 0, kInner, kPages.size.y - 20}, kDayCell);
    tabObjList.push_back(special);

    const auto login = Page(content, "LoginPage");
    accessTimeEvent = login->node->Add<UIAccessTimeEvent>();
    accessTimeEvent->notiImage = accessNotiImg;
    accessTimeEvent->accessTimeTxt = Theme::Heading(login, "PlayTime", "", {0, 176, kInner, 40}).Lines(1);
    accessTimeEvent->slotGrid = Theme::Cells(login, "Steps", {0, -36}, kStepCell);
    tabObjList.push_back(login);

    const auto hotTime = Page(content, "HotTimePage");
    const auto rows = Theme::Group(hotTime, "Rows", {0, 60});
    for (int row = 0; row < 2; ++row) hotTimeSlotList.push_back(HotTimeRow(rows, row));
    tabObjList.push_back(hotTime);

    const auto newbie = Page(content, "NewbiePage");
    newbieAttendance = newbie->node->Add<UINewbieAttendance>();
    newbieAttendance->notiImage = newbieNotiImg;
    newbieAttendance->slotGrid = Theme::List(newbie, "Days", {0, 0, kInner, kPages.size.y - 20}, kDayCell);
    tabObjList.push_back(newbie);

    // The operators' tabs and the spend tab, under the top tabs; each shows only while its event does.
    const Place sideTab{0, 0, kSideTab.x, kSideTab.y};
    for (const int mode : {1, 0, 2, 3}) {
        const auto face = SideTab(tabs, "OpsTab" + std::to_string(mode), sideTab);
        const Ref<EventOpsTab> tab = face->node->Add<EventOpsTab>();
        tab->mode = mode;
        tab->onImg = face->node->Find("OnImg");
        tab->newImg = face->node->Find("NewImg");
        tab->label = face->label;
        tab->panel = OpsPanel(content, mode);
        face->onClick.Set(CLICK_ON(tab, OnClick));
        sideTabs.push_back(face);
    }
    const auto spendFace = SideTab(tabs, "SpendTab", sideTab);
    const Ref<EventSpendTab> spend = spendFace->node->Add<EventSpendTab>();
    spend->onImg = spendFace->node->Find("OnImg");
    spend->newImg = spendFace->node->Find("NewImg");
    spend->label = spendFace->label;
    spend->panel = SpendPanel(content);
    spendFace->onClick.Set(CLICK_ON(spend, OnClick));
    sideTabs.push_back(spendFace);
    ArrangeSideTabs();
}

void UIEvent::PlaceInfo(bool withPeriod) {
    if (!eventInfoTxt) return;
    // Between the title and the period: three lines. The operators' events show no period, and their how-tos are
    // the longest (the Russian market costumes'): four lines down to the banner's foot hold them at full size upright.
    constexpr float kTop = kHeaderTop - 58;
    const float bottom = withPeriod ? kHeaderTop - 126 : kHeaderTop - 160;
    eventInfoTxt->SetMaxLines(withPeriod ? 3 : 4);
    eventInfoTxt->SetHeight(kTop - bottom);
    eventInfoTxt->node->SetLocalPosition(Vec2{kWordsX, (kTop + bottom) / 2});
}

bool UIEvent::TabsTwoAbreast() const {
    if (!UIOrientationAdapter::IsPortrait()) return false;
    // The stack as it would stand with one column of tabs: the top tabs and those of the running events under them,
    // then the page at the width of an upright screen.
    const auto shown = static_cast<float>(std::ranges::count_if(sideTabs, IsTabShown));
    const float column = kTopTabsHeight + (shown > 0 ? kTabsBetween + shown * kTabStep - (kTabStep - kSideTab.y) : 0);
    const float page = kContent.height * std::min(1.0f, PortraitStackLayout::PORTRAIT_W *
                                                            PortraitStackLayout::WIDTH_MARGIN / kContentWidth);
    const float room = PortraitStackLayout::USABLE_HEIGHT_SHARE * UiScreen::Size().y - PortraitStackLayout::FRAME_BAR;
    return column + PortraitStackLayout::COLUMN_GAP + page > room;
}

void UIEvent::ArrangeSideTabs() {
    tabsTwoAbreast = TabsTwoAbreast();
    const int across = tabsTwoAbreast ? 2 : 1;
    const auto columnX = [across](int index) {
        return across == 1 ? 0 : (static_cast<float>(index % across) - 0.5f) * (kSideTab.x + kTabsApart);
    };

    // The top tabs fill the column's first rows. Two abreast, every tab takes the events' tabs' height, in one grid.
    float foot = kTabTop;
    if (topTabs && topTabs->Count() > 0) {
        if (topTabHeight == 0) topTabHeight = UiElement::Of(topTabs->Tab(0)->node)->Height();
        const float tabHeight = tabsTwoAbreast ? kSideTab.y : topTabHeight;
        const float step = tabHeight + kTabsApart;
        for (int tab = 0; tab < topTabs->Count(); ++tab) {
            const Ref<Node> face = topTabs->Tab(tab)->node;
            UiElement::Of(face)->SetHeight(tabHeight);
            UiElement::Of(face->Find("On"))->SetHeight(tabHeight);
            UiElement::Of(face->Find("Label"))->SetHeight(tabHeight - 8);
        }
        const int rows = (topTabs->Count() + across - 1) / across;
        const float height = static_cast<float>(rows) * step - kTabsApart;
        UiElement::Of(topTabs->node)
            ->SetSize(static_cast<float>(across) * (kSideTab.x + kTabsApart) - kTabsApart, height);
        topTabs->node->SetLocalPosition(Vec2{0, kTabTop - height / 2});
        for (int tab = 0; tab < topTabs->Count(); ++tab) {
            topTabs->Tab(tab)->node->SetLocalPosition(
                Vec2{columnX(tab), height / 2 - tabHeight / 2 - static_cast<float>(tab / across) * step});
        }
        foot = kTabTop - height;
    }

    // The running events' tabs follow under them.
    const float between = tabsTwoAbreast ? kTabsApart : kTabsBetween;
    const float pitch = tabsTwoAbreast ? kSideTab.y + kTabsApart : kTabStep;
    const float first = foot - between - kSideTab.y / 2;
    int placed = 0;
    for (const Ref<Node>& tab : sideTabs) {
        if (!tab) continue;
        if (!IsTabShown(tab)) {
            // A hidden tab lies behind the first one, where it adds nothing to the column's size upright.
            tab->SetLocalPosition(Vec2{0, kTabTop - kSideTab.y / 2});
            continue;
        }
        tab->SetLocalPosition(Vec2{columnX(placed), first - static_cast<float>(placed / across) * pitch});
        ++placed;
    }

    const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
    if (stack && stack->Enabled() && IsOpen()) stack->Refresh();
}

Ref<SpecialAttendanceSlot> SpecialAttendanceSlot::Make(Ref<Node> grid, int index) {
    const auto card = Theme::Card(grid, "Day" + std::to_string(index + 1), {{}, kDayCell - Vec2(10, 10)});
    const Ref<SpecialAttendanceSlot> slot = card->node->Add<SpecialAttendanceSlot>();
    slot->dayTxt = Theme::Body(card, "DayTxt", "", {0, 66, kDayCell.x - 24, 32}).Lines(1);
    slot->itemSlot = ItemSlot::Create(card, "ItemSlot", {0, -14}, 96);
    // The whole card claims: a tap on its reward's icon is a tap on the card.
    slot->itemSlot->SetTouchable(false);
    slot->checkMark = Theme::Icon(card, "CheckMark", "ui_check", {0, -14}, 72).Hidden();
    slot->notiImage = Theme::RedDot(card);
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    return slot;
}

Ref<HotTimeRewardItemSlot> HotTimeEventSlot::MakeCell(Ref<Node> grid, int index) {
    const auto card = Theme::Inset(grid, "Reward" + std::to_string(index + 1), {{}, kHotTimeCell - Vec2(8, 8)});
    const Ref<HotTimeRewardItemSlot> cell = card->node->Add<HotTimeRewardItemSlot>();
    cell->slotTitle = Theme::Body(card, "SlotTitle", "", {0, 44, kHotTimeCell.x - 8, 26}).Font(kHotTimeFont).Lines(1);
    cell->itemSlot = ItemSlot::Create(card, "ItemSlot", {0, -10}, 80);
    // The whole card claims: a tap on its reward's icon is a tap on the card.
    cell->itemSlot->SetTouchable(false);
    cell->checkMark = Theme::Icon(card, "CheckMark", "ui_check", {0, -10}, 64).Hidden();
    cell->notiImg = Theme::RedDot(card);
    Theme::Clickable(card, CLICK_ON(cell, OnClickSlot));
    return cell;
}

Ref<AccessTimeEventSlot> AccessTimeEventSlot::Make(Ref<Node> grid, int index) {
    const auto card = Theme::Card(grid, "Step" + std::to_string(index + 1), {{}, kStepCell - Vec2(16, 16)});
    const Ref<AccessTimeEventSlot> slot = card->node->Add<AccessTimeEventSlot>();
    slot->dayTxt = Theme::Heading(card, "DayTxt", "", {0, 98, kStepCell.x - 40, 36}).Lines(1);
    slot->AccessTime = Theme::Body(card, "Minutes", "", {0, -96, kStepCell.x - 40, 32}).Lines(1).Tint(Theme::kTitle);
    slot->itemSlot = ItemSlot::Create(card, "ItemSlot", {0, 4}, 112);
    slot->itemSlot->SetTouchable(false);
    slot->checkMark = Theme::Icon(card, "CheckMark", "ui_check", {0, 4}, 88).Hidden();
    slot->disable = Theme::LockCover(card)->node;
    slot->disable->SetActive(false);
    slot->notiImage = Theme::RedDot(card);
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    return slot;
}

}  // namespace vorlane
