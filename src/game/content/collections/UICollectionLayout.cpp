/*
 * Builds the bar of tabs that the collection screens share and works out the area left for their
 * content. BuildCollectionTabs creates the bar and stores it with the tabs' font size;
 * ArrangeCollectionTabs then lays it out as a column at the left or a row near the top.
 * ArrangeCollectionFrame is the step a screen calls for its shape: it moves the bar and returns
 * the free box beside or below it. ArrangeKindTabsAndList can divide such a box further into one
 * row of tabs, a list and a foot. Positions are measured from the centre, with y growing upwards.
 */
#include <algorithm>
#include <cmath>

#include "game/content/collections/UICollection.h"
#include "game/ui/UiParts.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Rect kContent = UiParts::kFullScreenContent;
constexpr float kTabHeight = 64;
constexpr float kTabGap = 8;
/// Upright, the tabs lie in a row this high.
constexpr float kRowHeight = 64;
constexpr float kRowTabWidth = 200;
/// Upright, the space kept clear at the top of the screen above the tab row.
constexpr float kUprightBar = UiParts::kUprightFullScreenBar + 8;
constexpr float kUprightWidth = 688;
constexpr float kContentGap = 8;

}  // namespace

// The tab at index selected is made as a main button without a click handler, so tapping the open
// section does nothing. The red dots enter notiImage in the order of the table.
void UICollection::BuildCollectionTabs(Ref<Node> parent, int selected) {
    struct Tab {
        const char* name;
        Wording caption;
        Click onClick;
    };
    const Tab tabs[] = {
        {"Knowledge", "UI_Collection_Classification1"_key, CLICK(OnClickKnowledgeTab)},
        {"Enhance", "UI_Collection_Classification7"_key, CLICK(OnClickEnhanceTab)},
        {"Memory", "UI_Collection_Classification2"_key, CLICK(OnMemoryTab)},
        {"Title", "UI_Collection_Classification4"_key, CLICK(OnClickTitleTab)},
        {"Retention", "UI_Collection_Retention_TAB"_key, CLICK(OnClickRetantionOptionTab)},
        {"Status", "UI_Collection_Classification6"_key, CLICK(OnClickCollectionStatus)},
    };

    const auto bar = Theme::Group(parent, "CollectionTabs", {kContent.x + TAB_BAR_WIDTH / 2, kContent.Center().y});
    collectionTabBar = bar;
    // Has to be the first child of the bar: ArrangeCollectionTabs takes the front child as the
    // background and treats the rest as tabs.
    Theme::Card(bar, "Back", {0, 0, TAB_BAR_WIDTH, kContent.height});
    int index = 0;
    for (const Tab& tab : tabs) {
        const bool isSelected = index++ == selected;
        const Place place{0, 0, TAB_BAR_WIDTH - 16, kTabHeight};
        const auto button = isSelected ? Theme::MainButton(bar, tab.name, tab.caption, place)
                                       : Theme::SecondButton(bar, tab.name, tab.caption, place, tab.onClick);
        notiImage.push_back(Theme::RedDot(button));
        collectionTabFont = button->label->FontSize();
    }
    // The column takes its measures from kContent, so top and width have no effect in this call;
    // the tabs, all created at the same spot, get their places here.
    ArrangeCollectionTabs(false, kContent.y + kContent.height, 0);
}

// Without a bar it returns at once, so a screen that has built no tabs can still ask for its
// frame.
void UICollection::ArrangeCollectionTabs(bool upright, float top, float width) {
    if (!collectionTabBar) return;
    const std::vector<Ref<Node>> children = collectionTabBar->Children();
    const Ref<Node> back = children.front();
    if (upright) {
        collectionTabBar->SetLocalPosition({0, top - kRowHeight / 2, 0});
        UiElement::Of(back)->SetSize({width, kRowHeight});
    } else {
        collectionTabBar->SetLocalPosition({kContent.x + TAB_BAR_WIDTH / 2, kContent.Center().y, 0});
        UiElement::Of(back)->SetSize({TAB_BAR_WIDTH, kContent.height});
    }
    // Upright the tabs share the row's width, up to a comfortable width each.
    const float count = static_cast<float>(children.size() - 1);
    // One more gap than there are tabs, to cover both ends. For 6 tabs in 688: (688 - 8 * 7) / 6
    // is about 105.3, below the cap of 200. The lower bound on the divisor covers a bar that holds
    // only its background.
    const float rowTab = std::min(kRowTabWidth, (width - kTabGap * (count + 1)) / std::max(1.f, count));
    for (std::size_t i = 1; i < children.size(); ++i) {
        const float step = static_cast<float>(i - 1);
        // The upright row runs from the left edge and the column from the top down, in steps of 64
        // + 8 = 72.
        const Vec3 place =
            upright ? Vec3(-width / 2 + kTabGap + rowTab / 2 + step * (rowTab + kTabGap), 0, 0)
                    : Vec3(0, kContent.height / 2 - kTabGap - kTabHeight / 2 - step * (kTabHeight + kTabGap), 0);
        children[i]->SetLocalPosition(place);
        const Vec2 size = upright ? Vec2(rowTab, kRowHeight - 12) : Vec2(TAB_BAR_WIDTH - 16, kTabHeight);
        UiElement::Of(children[i])->SetSize(size);
        if (const Ref<Node> label = children[i]->Find("Label")) UiElement::Of(label)->SetSize(size - Vec2(16, 12));
    }
    // Skips the first child, the background, which is no button.
    UiParts::OneFontSize({children.begin() + 1, children.end()}, collectionTabFont);
}

// Besides returning the box it moves the tab bar, so it has to be called again whenever the shape
// changes. Upright the box runs from -344 to 344, starts 16 above the screen's bottom and ends 8
// below the tab row.
Rect UICollection::ArrangeCollectionFrame(bool upright, Vec2 screen) {
    if (upright) {
        const float top = screen.y / 2 - kUprightBar;
        ArrangeCollectionTabs(true, top, kUprightWidth);
        return Rect::FromCorners({-kUprightWidth / 2, -screen.y / 2 + kContentGap * 2},
                                 {kUprightWidth / 2, top - kRowHeight - kContentGap});
    }
    ArrangeCollectionTabs(false, kContent.y + kContent.height, 0);
    return Rect::FromCorners({kContent.x + TAB_BAR_WIDTH + 16, kContent.y},
                             {kContent.x + kContent.width, kContent.y + kContent.height});
}

// Expects tabCount to be at least 1, since it divides by it, and to match the children of tabRow,
// whose places are computed from that width. The returned area excludes the foot, which is left to
// the caller to fill.
Rect UICollection::ArrangeKindTabsAndList(const Rect& box, float foot, float tabHeight, int tabCount, Ref<Node> tabRow,
                                          Ref<Node> listBack, Ref<RecyclingGrid> list, float rowHeight) {
    constexpr float kGap = 8;
    const float tabWidth = (box.width - kGap * static_cast<float>(tabCount - 1)) / static_cast<float>(tabCount);
    const std::vector<Ref<Node>> tabs = tabRow->Children();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i]->SetLocalPosition(
            {box.x + tabWidth / 2 + static_cast<float>(i) * (tabWidth + kGap), box.y + box.height - tabHeight / 2, 0});
        UiElement::Of(tabs[i])->SetSize({tabWidth, tabHeight});
        if (const Ref<Node> label = tabs[i]->Find("Label"))
            UiElement::Of(label)->SetSize({tabWidth - 16, tabHeight - 12});
        if (const Ref<Node> mark = tabs[i]->Find("Selected")) UiElement::Of(mark)->SetSize({tabWidth, tabHeight});
    }

    const Rect area =
        Rect::FromCorners({box.x, box.y + foot}, {box.x + box.width, box.y + box.height - tabHeight - kGap});
    listBack->SetLocalPosition({area.Center().x, area.Center().y, 0});
    UiElement::Of(listBack)->SetSize(area.Size());
    // The row width follows the area less 16; the pool is rebuilt only for a change above half a
    // unit, after the new size is set.
    if (std::abs(list->CellSize().x - (area.width - 16)) > 0.5f) {
        list->SetCellSize({area.width - 16, rowHeight});
        list->RebuildPool();
    }
    Theme::FitList(list, {area.Center(), area.Size() - Vec2(8, 8)});
    return area;
}

}  // namespace vorlane
