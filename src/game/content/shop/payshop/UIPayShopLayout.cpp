// The widget tree of the shop: side tabs on the left, one page for each beside them, and the links under the pages.
// Upright, the tabs stand in rows above the pages and every list scrolls down.

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "game/content/shop/UIPayShop.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

// Positions here are measured from the centre of the parent with y pointing up, so half a height
// is a top edge and a negative half a bottom edge.
constexpr float kMiddleY = -36;  ///< Of the room under the frame's bar.
constexpr float kHeight = 616;
constexpr Vec2 kSideTabs{176, kHeight};
constexpr float kSideX = -536;
// Keeps a gap of 16 to the side tabs: they end at -536 + 88 = -448, and a page 1056 wide starts at
// 96 - 528 = -432. Changing any of the four widths and positions moves that gap.
constexpr float kPagesX = 96;
constexpr Vec2 kPage{1056, kHeight};
/// The side tabs' pitch when eight or fewer are shown.
constexpr float kSideTabPitch = 78;
constexpr float kGap = 8;

/// Upright: the side tabs in rows of three, and pages as wide as the screen allows.
constexpr int kUprightTabColumns = 3;
// Three of these and two gaps take 3 * 216 + 2 * 8 = 664, which fits the 688 of an upright page.
constexpr Vec2 kUprightTab{216, 56};
constexpr float kUprightPageW = 688;

constexpr float kFooterH = 40;
constexpr float kStripH = 48;
// Seven tabs of this width with six gaps fill the wide page exactly: 7 * 144 + 6 * 8 = 1056.
// PackSubTabs never goes below it.
constexpr float kSubTabW = 144;
constexpr float kSubTabWidest = 184;

// Two of these stacked are 568 high, exactly the list room of a wide page without a strip. A
// higher cell, footer or gap would drop the hot list to a single row.
constexpr Vec2 kWideCell{520, 284};
constexpr Vec2 kSmallCell{256, 336};
// One fits in the 512 that is left under a strip, so the tabbed lists run as a single row on a
// wide page.
constexpr Vec2 kTallCell{312, 472};

constexpr Vec2 kOddsWindow{1216, 560};
constexpr Vec2 kUprightOddsWindow{688, 960};
constexpr float kOddsColumnW = 280;
// Room for the title and six rows: the last row is centred at 92 - 5 * 46 = -138 and ends at -161,
// just inside the lower edge at -168.
constexpr float kOddsColumnH = 336;
constexpr float kOddsRowH = 46;

// Keys are numbered from 1 while tabs are counted from 0, so tab 0 takes the key that ends in 1.
std::vector<Wording> Keys(std::string_view prefix, int count) {
    std::vector<Wording> keys;
    for (int i = 1; i <= count; ++i) keys.push_back(Wording::Key(Concat(prefix, i)));
    return keys;
}

/// The list of a page: under its strip of sub-tabs or not, above the footer.
Place ListPlace(Vec2 page, bool underStrip) {
    // On the wide page the list runs from 308 down to -260, so it is 568 high and centred at 24.
    // Under a strip the top drops to 252, which leaves 512 centred at -4. Arrange calls this again
    // with the upright page, so both shapes follow the same rule.
    const float top = page.y / 2 - (underStrip ? kStripH + kGap : 0);
    const float bottom = -page.y / 2 + kFooterH + kGap;
    return {0, (top + bottom) / 2, page.x, top - bottom};
}

/// More grids in the scroll view of a list, on the first one's place, one for each further sub-tab.
std::vector<Ref<Grid>> SubTabGrids(Ref<Grid> first, int count) {
    // The first grid stays active and is always returned, even for a count below one.
    std::vector<Ref<Grid>> grids{first};
    first->node->SetName("Grid0");
    for (int i = 1; i < count; ++i) {
        const Ref<Grid> grid = Theme::Cells(first->node->Parent(), Concat("Grid", i), first->node->LocalPosition().XY(),
                                            first->cellSize, first->perLine);
        // Pivot and fill direction are not among the arguments of Cells, so they are copied by
        // hand. Without them the further grids would not line up with the first.
        grid->pivot = first->pivot;
        grid->columnFirst = first->columnFirst;
        // The grids lie on top of each other, so only the one of the chosen sub-tab may be active.
        grid->node->SetActive(false);
        grids.push_back(grid);
    }
    return grids;
}

// Depth is reset to 0, so this suits only nodes that do not rely on a z of their own.
void SetBox(const Ref<Node>& node, Vec2 at, Vec2 size) {
    node->SetLocalPosition({at.x, at.y, 0});
    UiElement::Of(node)->SetSize(size);
}

}  // namespace

// Creates the widgets once, with wide-screen sizes, and records in _cardLists and _subTabStrips
// what Arrange later needs to fit them to the real screen. The lists are appended to and never
// cleared here, so a second run would double the entries and shift nothing into place.
void UIPayShop::BuildLayout() {
    UiParts::FullScreenBackdrop(this);

    std::vector<Wording> captions = Keys("UI_Store_TapButton", SIDE_TABS);
    _sideTabs = Theme::SideTabs(this, "SideTabs", captions, {kSideX, kMiddleY, kSideTabs.x, kSideTabs.y});
    // The order matters: the same index picks the handler, the tab, its mark and its page, and the
    // SIDE_TAB values are used as that index.
    const std::array<Click, SIDE_TABS> handlers = {
        CLICK(OnClickHotTab),     CLICK(OnClickPackageTab), CLICK(OnClickStepUpTab),
        CLICK(OnClickDiaTab),     CLICK(OnClickFreeTab),    CLICK(OnClickMileageTab),
        CLICK(OnClickCostumeTab), CLICK(OnClickEventTab),   CLICK(OnClickSpendTab)};
    for (int tab = 0; tab < SIDE_TABS; ++tab) {
        _sideTabs->Tab(tab)->onClick.Set(handlers[static_cast<std::size_t>(tab)]);
        // The mark is kept rather than the tab; the tab itself is reached as the mark's parent, as
        // the lines that hide two tabs do.
        SideTabOnList.push_back(_sideTabs->Mark(tab));
    }
    _sideTabCellH = kSideTabPitch;
    // The spend tab shows only while an event is on, and the monthly tab shows once it is installed.
    SideTabOnList[static_cast<int>(SIDE_TAB::SPEND)]->Parent()->SetActive(false);
    SideTabOnList[static_cast<int>(SIDE_TAB::EVENT)]->Parent()->SetActive(false);

    const auto pages = Theme::Group(this, "Pages", {kPagesX, kMiddleY});
    _pages = pages;
    UiElement::Of(pages)->SetSize(kPage);
    for (int tab = 0; tab < SIDE_TABS; ++tab) GoodsObjList.push_back(Theme::Page(pages, Concat("Page", tab)));
    const auto page = [&](SIDE_TAB tab) { return GoodsObjList[static_cast<std::size_t>(tab)]; };

    // Builds a page with a single grid. The grid and view parameters are references to members,
    // which are filled here for the code that puts the goods in.
    const auto flatList = [&](SIDE_TAB tab, Vec2 cell, bool rowsWhenWide, bool underStrip, Ref<Grid>& grid,
                              Ref<ScrollView>& view) {
        const Place place = ListPlace(kPage, underStrip);
        grid = Theme::List(page(tab), "List", place, cell,
                           rowsWhenWide ? Theme::Scroll::Horizontal : Theme::Scroll::Vertical);
        view = grid->node->GetInParents<ScrollView>();
        UiParts::EmptyNote(page(tab), "Empty", "UI_Store_Empty"_key, place);
        // A list that is missing from _cardLists would keep its wide-screen place and cell size
        // when the screen turns.
        _cardLists.push_back({view, {grid}, cell, underStrip, rowsWhenWide});
    };
    flatList(SIDE_TAB::HOT, kWideCell, true, false, HotGoodsGrid, HotGoodsScrollView);
    flatList(SIDE_TAB::DIA, kSmallCell, false, false, DiaGoodsGrid, DiaGoodsScrollView);
    // This page has no sub-tabs, but it reserves the strip's height for the claim button, which
    // Arrange puts at the right end of that band.
    flatList(SIDE_TAB::NORMAL, kSmallCell, false, true, FreeGoodsGrid, FreeGoodsScrollView);
    flatList(SIDE_TAB::MILEAGE, kSmallCell, false, false, MileageGoodsGrid, MileageGoodsScrollView);
    const auto claimAll = Theme::SecondButton(page(SIDE_TAB::NORMAL), "ClaimAll", "UI_Shop_ClaimAll_Btn"_key,
                                              {0, 0, 208, kStripH}, CLICK(OnClickClaimAllAdv));
    _claimAll = claimAll;
    ClaimAllAdvLabel = claimAll->label;

    // Builds a page with sub-tabs, where all grids share one scroll view and one empty note. The
    // click goes to the whole strip; a caller that wants a handler for each sub-tab passes an
    // empty one and sets them on the returned strip.
    const auto tabbed = [&](SIDE_TAB tab, const std::vector<Wording>& subCaptions, Click onClick,
                            std::vector<Ref<Node>>& markers, std::vector<Ref<Grid>>& grids, Ref<ScrollView>& view) {
        const auto strip = Theme::TopTabs(page(tab), "SubTabs", subCaptions,
                                          {0, kPage.y / 2 - kStripH / 2, kPage.x, kStripH}, std::move(onClick));
        _subTabStrips.push_back(strip);
        for (int i = 0; i < strip->Count(); ++i) markers.push_back(strip->Mark(i));
        const Place place = ListPlace(kPage, true);
        const Ref<Grid> first = Theme::List(page(tab), "List", place, kTallCell, Theme::Scroll::Horizontal);
        view = first->node->GetInParents<ScrollView>();
        // One grid for each tab of the strip, so markers and grids can be addressed with the same
        // index.
        grids = SubTabGrids(first, strip->Count());
        UiParts::EmptyNote(page(tab), "Empty", "UI_Store_Empty"_key, place);
        _cardLists.push_back({view, grids, kTallCell, true, true});
        return strip;
    };
    const auto packages = tabbed(SIDE_TAB::PACKAGE, Keys("UI_Store_PackageTab", PACKAGE_SUB_TABS), {}, PackageTabOnList,
                                 PackageGoodsGridList, PackageScrollView);
    const std::array<Click, PACKAGE_SUB_TABS> packageHandlers = {
        CLICK(OnClickPackageGoodsTab1), CLICK(OnClickPackageGoodsTab2), CLICK(OnClickPackageGoodsTab3),
        CLICK(OnClickPackageGoodsTab4), CLICK(OnClickPackageGoodsTab5), CLICK(OnClickPackageGoodsTab6),
        CLICK(OnClickPackageGoodsTab7)};
    for (int i = 0; i < PACKAGE_SUB_TABS; ++i)
        packages->Tab(i)->onClick.Set(packageHandlers[static_cast<std::size_t>(i)]);
    const auto steps = tabbed(SIDE_TAB::STEP_UP, Keys("UI_Store_StepUpTab", STEP_UP_SUB_TABS), {}, StepUpTabOnList,
                              StepUpGoodsGridList, StepUpGoodsScrollView);
    // Both tabs are addressed directly, so the step-up strip needs at least two sub-tabs.
    steps->Tab(0)->onClick.Set(CLICK(OnClickStepUpGoodsTab1));
    steps->Tab(1)->onClick.Set(CLICK(OnClickStepUpGoodsTab2));
    tabbed(SIDE_TAB::COSTUME, Keys("UI_Store_CostumeTab", COSTUME_SUB_TABS), CLICK(OnClickCostumeGoodsTab),
           CostumeTabOnList, CostumeGoodsGridList, CostumeScrollView);

    // The monthly page, as the monthly tab finds it: a sub-tab strip and a line that it hides, and a scroll view
    // with the grid that it fills.
    const Ref<Node> monthly = page(SIDE_TAB::EVENT);
    EventTopTab = Theme::TopTabs(monthly, "TopTab", {"UI_Store_TapButton8"_key},
                                 {0, kPage.y / 2 - kStripH / 2, kPage.x, kStripH}, CLICK(OnClickEventSecondTab))
                      .Object();
    // Four below the strip is the middle of the gap of 8 that parts it from a list.
    EventLine = Theme::Divider(monthly, {0, kPage.y / 2 - kStripH - 4}, kPage.x).Object();
    const Place list = ListPlace(kPage, false);
    const auto scroll = Theme::ScrollArea(monthly, "ScrollView", list, Theme::Scroll::Horizontal);
    // Holds the node around the scroll view, not the view's own node, so switching it takes the
    // whole area along.
    EventScroll = scroll->node->Parent();
    const auto season = Theme::Cells(scroll, "SeasonGrid", {-list.size.x / 2, kTallCell.y / 2}, kTallCell, 1);
    // With the pivot at the top left, the position given above is the grid's corner: -528 across
    // and 236 up on the wide page.
    season->pivot = Pivot::TopLeft;
    season->columnFirst = true;
    EventSeasonGrid = season;
    const auto pay = Theme::Cells(scroll, "PayGrid", {-list.size.x / 2, kTallCell.y / 2}, kTallCell, 1);
    pay->pivot = Pivot::TopLeft;
    EventPayGrid = pay.Object();
    UiParts::EmptyNote(monthly, "Empty", "UI_Store_Empty"_key, list);
    // Only the season grid is registered, so Arrange sets the cells, position and direction of
    // that one alone.
    _cardLists.push_back({scroll, {season}, kTallCell, false, true});

    // Under the pages: the refund guide, which only Korean players see, and the links.
    const auto footer = Theme::Group(pages, "Footer", {0, -kPage.y / 2 + kFooterH / 2});
    _footer = footer;
    refundLabel = Theme::Caption(footer, "Refund", "UI_Store_Refund_Guide"_key, {-336, 0, 368, kFooterH})
                      .Left()
                      .Tint(Theme::kMuted);
    Theme::Clickable(refundLabel, CLICK(OnClickRefundGuide));
    // The buttons are 8 higher than the footer and centred on it, so they reach 4 into the gap of
    // 8 under the list without touching it.
    Theme::PlainButton(footer, "Odds", "UI_Store_Percentage"_key, {0, 0, 176, kFooterH + 8},
                       CLICK(OnClickOpenPercentage));
    const auto restore = Theme::PlainButton(footer, "Restore", "UI_IAP_Restore_Label"_key, {0, 0, 208, kFooterH + 8},
                                            CLICK(OnClickRestorePurchase));
    restoreLabel = restore->label;

    BuildPercentagePanel();
    // The shop arranges itself for the turn of the screen.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
}

// Builds the odds window over the shop. A click on the overlay and the window's own close button
// share one handler. Columns, caption and button get their final places from Arrange.
void UIPayShop::BuildPercentagePanel() {
    const auto overlay = Theme::Overlay(this, "Percentage", CLICK(OnClickClosePercentage));
    PercentagePanel = overlay;
    const auto window =
        Theme::Window(overlay, "Window", "UI_Store_Percentage"_key, kOddsWindow, CLICK(OnClickClosePercentage));
    _oddsWindow = window;
    // The width comes from the narrower upright window, 688 - 48 = 640, so the caption fits both
    // shapes and Arrange only has to move it.
    _oddsAbout = Theme::Caption(window, "About", "UI_Store_Percentage_About"_key, {0, 0, kUprightOddsWindow.x - 48, 32})
                     .Tint(Theme::kMuted);

    // Points at the members that each column fills, so that one loop can build all four.
    struct Group {
        Ref<Label>* title;
        std::vector<Ref<Label>>* names;
        std::vector<Ref<Label>>* percents;
        std::size_t rows;
    };
    // The order decides where a column stands: upright, the first two form the upper row and the
    // last two the lower one.
    const std::array<Group, 4> groups = {Group{&UniqueMer, &UniqueMerNameList, &UniqueMerPercentage, 4},
                                         Group{&EpicMer, &EpicMerNameList, &EpicMerPercentage, 4},
                                         Group{&UniquePet, &UniquePetNameList, &UniquePetPercentage, 6},
                                         Group{&EpicPet, &EpicPetNameList, &EpicPetPercentage, 6}};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto column = Theme::Group(window, Concat("Group", g));
        _oddsColumns.push_back(column);
        Theme::Inset(column, "Back", {0, 0, kOddsColumnW, kOddsColumnH});
        *groups[g].title =
            Theme::Body(column, "Title", "", {0, kOddsColumnH / 2 - 28, kOddsColumnW - 16, 36}).Tint(Theme::kTitle);
        for (std::size_t row = 0; row < groups[g].rows; ++row) {
            // The rows go down from 168 - 76 = 92 in steps of 46.
            const float y = kOddsColumnH / 2 - 76 - static_cast<float>(row) * kOddsRowH;
            // Name and rate of a row are pushed in the same pass, so the same index in both lists
            // means the same row. The name spans -132 to 44 and the rate 60 to 140, which keeps
            // them apart.
            groups[g].names->push_back(
                Theme::Caption(column, Concat("Name", row), "", {-44, y, kOddsColumnW - 104, kOddsRowH}).Left());
            groups[g].percents->push_back(
                Theme::Caption(column, Concat("Rate", row), "", {kOddsColumnW / 2 - 40, y, 80, kOddsRowH})
                    .Right()
                    .Tint(Theme::kGood));
        }
    }
    _oddsOnline = Theme::SecondButton(window, "Online", "UI_Store_Percentage_Online"_key, {0, 0, 280, 56},
                                      CLICK(OnClickViewChanceUrl))
                      .Object();
}

void UIPayShop::OnOpenFrame() {
    // A window resized while the shop is open can change its shape.
    if (IsOpen()) Arrange();
}

// Fits everything that BuildLayout made to the current screen. With force it also runs when the
// size has not changed, for changes that the size does not show, such as a different set of
// visible tabs.
void UIPayShop::Arrange(bool force) {
    const Vec2 screen = UiScreen::Size();
    // Without this return each call from OnOpenFrame would do the whole layout again and throw the
    // lists back to their start while the player drags them.
    if (!force && screen == _arrangedFor) return;
    _arrangedFor = screen;
    const bool upright = UIOrientationAdapter::IsPortrait();

    Vec2 page = kPage;
    if (upright) {
        const float top = screen.y / 2 - UiParts::kUprightFullScreenBar - kGap;
        // Three rows are reserved whether or not they are filled: 3 * 56 + 2 * 8 = 184.
        const float tabsH = 3 * kUprightTab.y + 2 * kGap;
        const float pagesTop = top - tabsH - 2 * kGap;
        const float bottom = -screen.y / 2 + 3 * kGap;
        // The page takes whatever height is left between the tabs and the lower margin, so a
        // taller screen gives longer lists.
        page = {kUprightPageW, pagesTop - bottom};
        SetBox(_sideTabs->node, {0, top - tabsH / 2}, {kUprightPageW, tabsH});
        SetBox(_pages, {0, (pagesTop + bottom) / 2}, page);
    } else {
        SetBox(_sideTabs->node, {kSideX, kMiddleY}, kSideTabs);
        SetBox(_pages, {kPagesX, kMiddleY}, kPage);
    }
    // Must follow the new box of the strip, because the tabs are placed from its size.
    FitSideTabs();

    for (const Ref<TabStrip>& strip : _subTabStrips)
        SetBox(strip->node, {0, page.y / 2 - kStripH / 2}, {page.x, kStripH});
    SetBox(EventTopTab, {0, page.y / 2 - kStripH / 2}, {page.x, kStripH});
    EventLine->SetLocalPosition({0, page.y / 2 - kStripH - 4, 0});
    // Half the button's width of 208 is taken off, so its right edge meets the page's.
    _claimAll->SetLocalPosition({page.x / 2 - 104, page.y / 2 - kStripH / 2, 0});
    // Reads the width of each strip, so the loop above has to resize them first.
    PackSubTabs();

    for (const CardList& list : _cardLists) {
        const Place place = ListPlace(page, list.underStrip);
        // Only a wide screen scrolls sideways; upright, the same list turns into columns that
        // scroll down.
        const bool sideways = list.rowsWhenWide && !upright;
        Theme::FitScrollArea(list.view, place);
        list.view->horizontal = sideways;
        list.view->vertical = !sideways;
        const Vec2 room = place.size;
        // How many cards fit across the scroll direction. Wide, the hot list gets 568 / 284 = 2
        // rows and a list of small cards 1056 / 256 = 4 columns; upright, small cards get 688 /
        // 256 = 2. A room smaller than a card still gets one, since a line cannot be empty.
        const int across = std::max(1, static_cast<int>(sideways ? room.y / list.cell.y : room.x / list.cell.x));
        // Sideways, the cards that fit share the page's width, so that the page shows whole cards and the next ones
        // wait wholly beyond its edge until it is dragged.
        Vec2 pitch = list.cell;
        // Tall cards: 1056 / 312 gives 3 whole cards, so the pitch grows from 312 to 352. The
        // lower bound of one also keeps the division from a zero.
        if (sideways) pitch.x = room.x / static_cast<float>(std::max(1, static_cast<int>(room.x / list.cell.x)));
        // The corner where the first card starts. Along the scroll direction it is the edge of the
        // room, and across it the lines are centred: four columns of small cards are 1024 wide and
        // start at -512.
        const Vec2 corner = sideways ? Vec2{-room.x / 2, list.cell.y * static_cast<float>(across) / 2}
                                     : Vec2{-list.cell.x * static_cast<float>(across) / 2, room.y / 2};
        // The hidden grids of other sub-tabs are fitted too, so they are already in place when
        // they are switched on.
        for (const Ref<Grid>& grid : list.grids) {
            grid->cellSize = pitch;
            grid->perLine = across;
            grid->columnFirst = sideways;
            grid->node->SetLocalPosition({corner.x, corner.y, 0});
            grid->Reposition();
        }
        // The old scroll offset was measured against the old pitch and direction, so the list goes
        // back to its start.
        list.view->ResetPosition();
        // The view sits two levels below its page, and the empty note is a child of the page. Both
        // the nesting and the name must hold for the note to follow the list.
        const Ref<Node> empty = list.view->node->Parent()->Parent()->Find("Empty");
        if (empty) SetBox(empty, place.center, place.size);
    }

    // The footer: the refund guide on the left, the links on the right.
    _footer->SetLocalPosition({0, -page.y / 2 + kFooterH / 2, 0});
    // Runs from 8 inside the left edge to 32 before the odds link. On the wide page that is -520
    // to 104, with the link starting at 136.
    SetBox(refundLabel->node, {-page.x / 2 + (page.x - 416) / 2, 0}, {page.x - 432, kFooterH});
    // Found by the names given in BuildLayout, so a rename there has to be made here as well. The
    // offset leaves out the 208 of the restore button, a gap, and half of this button's own 176.
    _footer->Find("Odds")->SetLocalPosition({page.x / 2 - 208 - kGap - 88, 0, 0});
    _footer->Find("Restore")->SetLocalPosition({page.x / 2 - 104, 0, 0});

    // The odds: four columns side by side, or two rows of two upright.
    const Vec2 window = upright ? kUprightOddsWindow : kOddsWindow;
    Theme::ResizeWindow(_oddsWindow, window);
    _oddsAbout->SetLocalPosition({0, window.y / 2 - 64 - 24, 0});
    _oddsOnline->SetLocalPosition({0, -window.y / 2 + 48, 0});
    for (std::size_t g = 0; g < _oddsColumns.size(); ++g) {
        const float index = static_cast<float>(g);
        // Wide, the centres are -438, -146, 146 and 438, which leaves 12 between columns. Upright
        // they are -148 and 148, with rows at 168 and -184: 352 apart for columns 336 high, so 16
        // stay free.
        const Vec2 at = upright
                            ? Vec2{(static_cast<float>(g % 2) - 0.5f) * (kOddsColumnW + 16), g < 2 ? 168.0f : -184.0f}
                            : Vec2{(index - 1.5f) * (kOddsColumnW + 12), -8};
        _oddsColumns[g]->SetLocalPosition({at.x, at.y, 0});
    }
}

// Lays out the visible sub-tabs of each strip from the left edge and closes the holes of hidden
// ones. It has to run again whenever a sub-tab is shown or hidden.
void UIPayShop::PackSubTabs() {
    for (const Ref<TabStrip>& strip : _subTabStrips) {
        const float width = UiElement::Of(strip->node)->Width();
        const std::vector<Ref<Node>> tabs = strip->node->Children();
        const auto shown = static_cast<float>(
            std::count_if(tabs.begin(), tabs.end(), [](const Ref<Node>& tab) { return tab->ActiveSelf(); }));
        // The few tabs that a page shows share its strip, up to a width that still reads as a tab, so that a long
        // name keeps its full size.
        const float share = shown > 0 ? (width - kGap * (shown - 1)) / shown : kSubTabW;
        // On the wide page six tabs get (1056 - 40) / 6, about 169 each, while two would get 524
        // and are held at 184. The strip stays filled from the left, so any spare width is at its
        // right end.
        const float tabW = std::clamp(share, kSubTabW, kSubTabWidest);
        float x = -width / 2;
        for (const Ref<Node>& tab : tabs) {
            if (!tab->ActiveSelf()) continue;
            const Vec2 size{tabW, kStripH};
            UiElement::Of(tab)->SetSize(size);
            if (const Ref<Node> on = tab->Find("On")) UiElement::Of(on)->SetSize(size);
            if (const Ref<Node> label = tab->Find("Label")) UiElement::Of(label)->SetSize(size - Vec2(8, 8));
            tab->SetLocalPosition({x + tabW / 2, 0, 0});
            // A package's badge keeps to the tab's top right corner.
            for (const Ref<Node>& badge : tab->Children()) {
                if (!badge->Name().starts_with("SubTabNoti")) continue;
                const Vec3 at = badge->LocalPosition();
                // Only x follows the tab's width; height and depth stay as the badge was given
                // them.
                badge->SetLocalPosition({tabW / 2 - 12, at.y, at.z});
            }
            x += tabW + kGap;
        }
    }
}

// Places the visible side tabs in the strip's current box, in rows when upright and in one column
// otherwise. Hidden tabs take no place, so it has to run again after a tab is shown or hidden.
void UIPayShop::FitSideTabs() {
    // Allows a call before BuildLayout has made the strip.
    if (!_sideTabs) return;
    const std::vector<Ref<Node>> tabs = _sideTabs->node->Children();
    // The mark and the label do not follow the tab's size by themselves, so they are sized with
    // it.
    const auto place = [](const Ref<Node>& tab, Vec2 at, Vec2 size) {
        SetBox(tab, at, size);
        if (const Ref<Node> on = tab->Find("On")) SetBox(on, {}, size);
        if (const Ref<Node> label = tab->Find("Label")) SetBox(label, {}, size - Vec2(16, 8));
    };
    if (UIOrientationAdapter::IsPortrait()) {
        const Vec2 area = UiElement::Of(_sideTabs->node)->Size();
        int shown = 0;
        for (const Ref<Node>& tab : tabs) {
            if (!tab->ActiveSelf()) continue;
            // Counts visible tabs only. The fifth one has shown = 4, so it lands in column 1 of
            // row 1, which is the centre of the 184 high strip: 92 - 28 - 64 = 0.
            const int column = shown % kUprightTabColumns;
            const int row = shown / kUprightTabColumns;
            ++shown;
            place(tab,
                  {(static_cast<float>(column) - 1) * (kUprightTab.x + kGap),
                   area.y / 2 - kUprightTab.y / 2 - static_cast<float>(row) * (kUprightTab.y + kGap)},
                  kUprightTab);
        }
        return;
    }
    // Nine or more tabs share the height that eight take.
    constexpr int kRoomyTabs = 9;
    const auto shown = std::ranges::count_if(tabs, [](const Ref<Node>& tab) { return tab->ActiveSelf(); });
    // The first and last centres stay 7 * 78 = 546 apart: nine tabs have eight steps between them,
    // so each is 546 / 8 = 68.25.
    const float pitch = shown < kRoomyTabs ? _sideTabCellH : _sideTabCellH * 7 / static_cast<float>(shown - 1);
    float y = UiElement::Of(_sideTabs->node)->Height() / 2 - pitch / 2;
    for (const Ref<Node>& tab : tabs) {
        if (!tab->ActiveSelf()) continue;
        // The gap comes out of the tab's height, so a tab is 70 high at the full pitch and 60.25
        // when nine are shown.
        place(tab, {0, y}, {kSideTabs.x, pitch - kGap});
        y -= pitch;
    }
}

}  // namespace vorlane
