#include "game/content/stages/UIWorldMapRenewal.h"

#include "base/Format.h"

#include "game/content/stages/WorldMapCells.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Rect kContent = UiParts::kFullScreenContent;
constexpr float kColumnWidth = 496;
constexpr float kMapY = -32;
constexpr float kMapX = -252;
constexpr float kColumnX = 376;
/// Lying, the seven tabs are narrow, and most names take two lines: the tabs are as tall as the room over the map
/// allows.
constexpr float kTabsY = 284;
constexpr float kTabHeight = 64;
constexpr float kUprightTabHeight = 56;
/// The tabs' texts: two lines in a narrow tab, or one in a wide one.
constexpr Vec2 kTabText{98, 56};
constexpr int kTabFont = 16;
constexpr int kUprightTabFont = 18;
/// Upright, the tabs stand in two rows over the map, at full size.
constexpr int kUprightTabsInRow = 4;
constexpr float kTabGap = 8;
/// What the frame's bar takes from the top of an upright screen, with a margin.
constexpr float kUprightBar = UiParts::kUprightFullScreenBar + 32;
constexpr float kUprightGap = 16;
constexpr float kUprightSide = 8;
constexpr float kUprightColumnScale = 1.25f;
/// The list of stages beside the chapter tabs, as tall as the column allows.
constexpr float kListWidth = 344;
constexpr float kListX = 60;
/// What the column keeps above and below its list and tabs.
constexpr float kColumnMargin = 32;
/// Upright, the column is at least this tall, to show four rows of stages with the button under them.
constexpr float kShortestColumn = kColumnMargin + 4 * 72 + 16 + 64;
/// Upright, the least of the painting's height that stays in view on a short screen.
constexpr float kLeastMapShown = 160;
constexpr float kSideTabGap = 8;
constexpr float kTallestSideTab = 72;

}  // namespace

void UIWorldMapRenewal::BuildLayout() {
    // The popup arranges itself on an upright screen, instead of being shrunk to fit.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    backdrop = UiParts::FullScreenBackdrop(this);
    BuildMap();
    BuildChapterColumn();
    // In front of the column: where a short upright screen cuts the painting, the boxes that describe a tapped monster
    // or drop reach down over the column.
    mapGroup->MoveToLast();
}

void UIWorldMapRenewal::BuildMap() {
    constexpr Vec2 kSize = WorldAtlas::kMapSize;
    const auto map = Theme::Group(this, "Map", {kMapX, kContent.Center().y});
    mapGroup = map;

    std::vector<Wording> worlds;
    for (int world = 1; world <= OPEN_WORLD_COUNT; ++world) worlds.push_back(Wording::Key(Format("World_{0}", world)));
    worldTabs = Theme::TopTabs(map, "Worlds", worlds, {0, kTabsY, kSize.x, kTabHeight}, CLICK(OnClickWorldTab));
    for (int tab = 0; tab < worldTabs->Count(); ++tab) {
        worldTabs->Tab(tab)->label->SetFontSize(kTabFont);
        worldTabs->Tab(tab)->label->SetMaxLines(2);
        worldTabs->Tab(tab)->label->SetSize(kTabText);
        const Ref<Node> face = worldTabs->Tab(tab)->node;
        lyingTabs.push_back({face->LocalPosition().XY(), UiElement::Of(face)->Size()});
    }

    // The painting and its flags scroll together where an upright screen is too short to show it whole.
    mapView = Theme::ScrollArea(map, "Painting", {{0, kMapY}, kSize - Vec2(4, 4)});
    mapPicture = Theme::Picture(mapView, "Picture", {0, 0, kSize.x - 4, kSize.y - 4});
    mapEdge = Theme::Image(map, "Edge", "ui_round_edge", {0, kMapY, kSize.x + 2, kSize.y + 2}).Tint(Theme::kGold);

    for (int world = 1; world <= OPEN_WORLD_COUNT; ++world) {
        const std::string picture = WorldAtlas::PictureOf(world);
        if (std::ranges::count(flagSets, picture, &FlagSet::picture) > 0) continue;

        FlagSet flags{picture, Theme::Group(mapView, Format("Flags{0}", world)).Hidden(), {}};
        for (const Vec2 place : WorldAtlas::PlacesOf(world)) {
            flags.arrows.push_back(WorldMapFlag::Make(flags.root, place)->arrow);
        }
        flagSets.push_back(std::move(flags));
    }
    BuildInfoBoxes(map, {156, kMapY - 40});
}

void UIWorldMapRenewal::BuildChapterColumn() {
    const Vec2 listSize{kListWidth, kContent.Size().y - kColumnMargin};
    const auto column =
        Theme::Frame(this, "Chapters", {kColumnX, kContent.Center().y, kColumnWidth, kContent.Size().y});
    chapterColumn = column;

    const std::vector<Wording> blank(WorldAtlas::kChaptersPerMap, "");
    sideTabs = Theme::SideTabs(column, "Tabs", blank, {-176, 0, 112, listSize.y}, CLICK(OnClickChapter));
    for (int tab = 0; tab < sideTabs->Count(); ++tab) sideTabs->Tab(tab)->label->SetFontSize(16);

    chooseHint =
        Theme::Caption(column, "Hint", "UI_WORLD_CHOOSE_CHAPTER"_key, {kListX, 0, listSize.x - 48, 80}).Font(22);

    const auto window = Theme::Page(column, "Window", {kListX, 0});
    stageWindow = window;
    stageListPanel = Theme::Group(window, "StageList").Hidden();
    originPos = {listSize.x, 0, 0};
    BuildStageList(stageListPanel, listSize, CLICK(OnClickEnter));
    FitColumn(kContent.Size().y);
}

void UIWorldMapRenewal::FitColumn(float height) {
    const Vec2 listSize{kListWidth, height - kColumnMargin};
    UiElement::Of(chapterColumn)->SetSize({kColumnWidth, height});
    stageWindow->SetClipRegion({}, listSize + Vec2(8, 8));
    PlaceStageList(listSize);

    // The chapter tabs share the list's height, from its top.
    UiElement::Of(sideTabs->node)->SetSize({112, listSize.y});
    const float count = static_cast<float>(sideTabs->Count());
    const float tab = std::min((listSize.y + kSideTabGap) / count - kSideTabGap, kTallestSideTab);
    for (int i = 0; i < sideTabs->Count(); ++i) {
        const Ref<Node> face = sideTabs->Tab(i)->node;
        face->SetLocalPosition({0, (listSize.y - tab) / 2 - static_cast<float>(i) * (tab + kSideTabGap), 0});
        UiElement::Of(face)->SetSize({112, tab});
        UiElement::Of(sideTabs->Mark(i))->SetSize({112, tab});
        sideTabs->Tab(i)->label->SetSize({104, tab - 4});
    }
}

void UIWorldMapRenewal::ShowMapHeight(float height) {
    // The view keeps its top; the painting and the flags hang from it.
    constexpr Vec2 kSize = WorldAtlas::kMapSize;
    const float centerY = kMapY + (kSize.y - height) / 2;
    mapView->SetOffset({});
    // As large as the picture, which lies inside the gold edge.
    Theme::FitScrollArea(mapView, {{0, centerY}, {kSize.x - 4, height - 4}});
    const float top = (height - kSize.y) / 2;
    mapPicture->node->SetLocalPosition({0, top, 0});
    for (const FlagSet& flags : flagSets) flags.root->SetLocalPosition({0, top, 0});
    mapEdge->node->SetLocalPosition({0, centerY, 0});
    mapEdge->SetSize({kSize.x + 2, height + 2});
    UiElement::Of(mapView->node)->UpdateAnchors();
    mapView->ResetPosition();
    RevealChosenFlag();
}

void UIWorldMapRenewal::RevealChosenFlag() {
    if (!isOpenStageList) return;
    const std::vector<Ref<Node>>& arrows = GetArrowList(currentWorld);
    const int index = currentChapter - WorldStartChapter(currentWorld);
    if (index >= 0 && index < std::ssize(arrows)) mapView->Reveal(arrows[index]->Parent());
}

void UIWorldMapRenewal::OnOpenLateFrame() {
    // Upright, the places follow the screen's size too.
    if (UiScreen::IsPortrait() != arrangedUpright || UiScreen::Size() != arrangedSize) {
        Arrange(UiScreen::IsPortrait());
    }
}

void UIWorldMapRenewal::Arrange(bool upright) {
    arrangedUpright = upright;
    arrangedSize = UiScreen::Size();
    if (!upright) {
        ShowMapHeight(WorldAtlas::kMapSize.y);
        mapGroup->SetLocalPosition({kMapX, kContent.Center().y, 0});
        mapGroup->SetLocalScale(1);
        chapterColumn->SetLocalPosition({kColumnX, kContent.Center().y, 0});
        chapterColumn->SetLocalScale(1);
        FitColumn(kContent.Size().y);
        worldTabs->node->SetLocalPosition({0, kTabsY, 0});
        worldTabs->node->SetLocalScale(1);
        for (int tab = 0; tab < worldTabs->Count(); ++tab) PlaceTab(tab, lyingTabs.at(tab), kTabText, kTabFont);
        return;
    }
    // The map fills the width under the bar, with its tabs in two rows at full size over it, and the column stands
    // under it at full size, or larger where there is room.
    const Vec2 screen = UiScreen::Size();
    const float width = screen.x - 2 * kUprightSide;
    const float mapScale = std::min(1.0f, width / WorldAtlas::kMapSize.x);
    const int rows = (worldTabs->Count() + kUprightTabsInRow - 1) / kUprightTabsInRow;
    const float tabsHeight = rows * kUprightTabHeight + (rows - 1) * kTabGap;
    const float pictureTop = kMapY + WorldAtlas::kMapSize.y / 2;

    const float top = screen.y / 2 - kUprightBar;
    const float pictureTopY = top - tabsHeight - kTabGap;
    const float mapY = pictureTopY - pictureTop * mapScale;
    mapGroup->SetLocalPosition({0, mapY, 0});
    mapGroup->SetLocalScale(mapScale);

    worldTabs->node->SetLocalPosition({0, pictureTop + (kTabGap + tabsHeight / 2) / mapScale, 0});
    worldTabs->node->SetLocalScale(1 / mapScale);
    const float tabWidth = (width - (kUprightTabsInRow - 1) * kTabGap) / kUprightTabsInRow;
    for (int tab = 0; tab < worldTabs->Count(); ++tab) {
        const int row = tab / kUprightTabsInRow;
        const int inRow = std::min(kUprightTabsInRow, worldTabs->Count() - row * kUprightTabsInRow);
        const float x = (tab % kUprightTabsInRow - (inRow - 1) / 2.0f) * (tabWidth + kTabGap);
        const float y = tabsHeight / 2 - kUprightTabHeight / 2 - row * (kUprightTabHeight + kTabGap);
        PlaceTab(tab, {{x, y}, {tabWidth, kUprightTabHeight}}, {tabWidth - 16, kUprightTabHeight - 4}, kUprightTabFont);
    }

    // The column takes the rest of the height at full size or larger, and its list grows or shrinks with it. Where that
    // is less than the column's shortest, the painting gives up the height instead, and scrolls.
    const float fullBelow = mapY - (WorldAtlas::kMapSize.y / 2 - kMapY) * mapScale - kUprightGap;
    const float fullRoom = fullBelow + screen.y / 2 - kUprightGap;
    const float mostLost = (WorldAtlas::kMapSize.y - kLeastMapShown) * mapScale;
    const float lost = std::clamp(kShortestColumn - fullRoom, 0.0f, mostLost);
    ShowMapHeight(WorldAtlas::kMapSize.y - lost / mapScale);
    const float below = fullBelow + lost;
    const float room = fullRoom + lost;
    const float columnScale =
        std::clamp(room / kShortestColumn, 1.0f, std::min(width / kColumnWidth, kUprightColumnScale));
    const float height = std::min(room / columnScale, kContent.Size().y);
    FitColumn(height);
    chapterColumn->SetLocalPosition({0, below - height * columnScale / 2, 0});
    chapterColumn->SetLocalScale(columnScale);
}

void UIWorldMapRenewal::PlaceTab(int tab, Place place, Vec2 text, int font) {
    const Ref<Button> button = worldTabs->Tab(tab);
    button->node->SetLocalPosition({place.center, 0});
    UiElement::Of(button->node)->SetSize(place.size);
    UiElement::Of(worldTabs->Mark(tab))->SetSize(place.size);
    button->label->SetSize(text);
    button->label->SetFontSize(font);
}

}  // namespace vorlane
