#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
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
constexpr Place kPages{0, -86, kInner, 428};

constexpr Vec2 kDayCell{144, 188};
constexpr Vec2 kStepCell{236, 264};

Piece<Widget> Page(Under content, std::string name) {
    return Theme::Area(content, std::move(name), kPages);
}

}  // namespace

void UIEvent::BuildLayout() {
    UiParts::FullScreenBackdrop(this);
    node->Add<PortraitStackLayout>();

    const auto tabs = Theme::Group(this, "Tabs", {kTabsX, kContent.Center().y});
    topTabs = Theme::SideTabs(tabs, "TopTabs", {"Ui_Event_Tab_Special"_key, "Ui_Event_Tab_Login"_key},
                              {0, 180, kTabsWidth - 16, 232}, CLICK(ClickTopTab));
    for (int tab = 0; tab < topTabs->Count(); ++tab) topTabOnObjList.push_back(topTabs->Mark(tab));
    specialNotiImg = topTabs->Dot(0);
    accessNotiImg = topTabs->Dot(1);

    const auto content =
        Theme::Frame(this, "Content", {kContentX, kContent.Center().y, kContentWidth, kContent.height});
    Bg = Theme::Image(content, "Banner", "event_com_tbg001", {0, kHeaderTop - 90, kContentWidth - 16, 164});
    Theme::Solid(content, "BannerShade", Color::Hex(0x05070d, 0.45f), {0, kHeaderTop - 90, kContentWidth - 16, 164});
    titleTxt = Theme::Heading(content, "Title", "", {0, kHeaderTop - 40, kInner, 40}).Lines(1);
    eventInfoTxt = Theme::Body(content, "Info", "", {0, kHeaderTop - 92, kInner, 56}).Lines(2);
    remainingPeriod =
        Theme::Body(content, "Period", "", {0, kHeaderTop - 142, kInner, 28}).Lines(1).Tint(Theme::kTitle);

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
}

Ref<SpecialAttendanceSlot> SpecialAttendanceSlot::Make(Ref<Node> grid, int index) {
    const auto card = Theme::Card(grid, "Day" + std::to_string(index + 1), {{}, kDayCell - Vec2(10, 10)});
    const Ref<SpecialAttendanceSlot> slot = card->node->Add<SpecialAttendanceSlot>();
    slot->dayTxt = Theme::Body(card, "DayTxt", "", {0, 66, kDayCell.x - 24, 32}).Lines(1);
    slot->itemSlot = ItemSlot::Create(card, "ItemSlot", {0, -14}, 96);
    slot->checkMark = Theme::Icon(card, "CheckMark", "ui_check", {0, -14}, 72).Hidden();
    slot->notiImage = Theme::RedDot(card);
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    return slot;
}

Ref<AccessTimeEventSlot> AccessTimeEventSlot::Make(Ref<Node> grid, int index) {
    const auto card = Theme::Card(grid, "Step" + std::to_string(index + 1), {{}, kStepCell - Vec2(16, 16)});
    const Ref<AccessTimeEventSlot> slot = card->node->Add<AccessTimeEventSlot>();
    slot->dayTxt = Theme::Heading(card, "DayTxt", "", {0, 98, kStepCell.x - 40, 36}).Lines(1);
    slot->AccessTime = Theme::Body(card, "Minutes", "", {0, -96, kStepCell.x - 40, 32}).Lines(1).Tint(Theme::kTitle);
    slot->itemSlot = ItemSlot::Create(card, "ItemSlot", {0, 4}, 112);
    slot->checkMark = Theme::Icon(card, "CheckMark", "ui_check", {0, 4}, 88).Hidden();
    slot->disable = Theme::LockCover(card)->node;
    slot->disable->SetActive(false);
    slot->notiImage = Theme::RedDot(card);
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    return slot;
}

}  // namespace vorlane
