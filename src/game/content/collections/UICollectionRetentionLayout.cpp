/*
 * Builds the nodes of a collection panel with five kind tabs, seven side tabs and two lists of
 * option rows, then places them for a portrait or landscape screen. BuildLayout makes the nodes
 * with provisional sizes and ends in Arrange, which works out their places from the box that
 * ArrangeCollectionFrame returns. OnOpenLateFrame runs Arrange again when the screen size no
 * longer equals arrangedFor. Positions are node centres, and y grows upwards from the bottom edge
 * of the box.
 */
#include "base/Format.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kGap = 8;
constexpr float kTabHeight = 48;
constexpr float kSideWidth = 132;
constexpr float kSideHeight = 48;
constexpr float kHeading = 40;
constexpr float kRowHeight = 40;
// Also sizes kKindNames, so raising it without adding a name leaves a null pointer that
// BuildLayout would hand to PlainButton.
constexpr int kKinds = 5;
constexpr int kSides = 7;
// Names for the tab nodes; the wording on the tabs comes from the keys
// UI_Collection_Retention_Kind1 to Kind5.
const char* const kKindNames[kKinds] = {"Knowledge", "Memory", "Truth", "Title", "Enhance"};

void FitRows(const std::vector<Ref<CollectionOptionListSlot>>& rows, float width) {
    for (const Ref<CollectionOptionListSlot>& row : rows) row->UpdateSlotSize(width);
}

}  // namespace

void UICollectionRetentionEffect::BuildLayout() {
    // The stack layout is attached but switched off, because Arrange sets the positions itself in
    // both orientations.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildCollectionTabs(node, 4);

    const auto root = Theme::Group(this, "Retained");
    kindRow = Theme::Group(root, "Kinds");
    for (int i = 0; i < kKinds; ++i) {
        const auto tab =
            Theme::PlainButton(kindRow, kKindNames[i], Wording::Key(Format("UI_Collection_Retention_Kind{0}", i + 1)),
                               {0, 0, 160, kTabHeight}, CLICK(OnClickCollectionKindTab));
        // Pushed in tab order, so topTabObj[i] is the mark of kind i; it starts hidden until a
        // selection shows it.
        topTabObj.push_back(
            Theme::Image(tab, "Selected", "ui_round_edge", {0, 0, 160, kTabHeight}).Tint(Theme::kGold).Hidden());
    }
    sideColumn = Theme::Group(root, "Sides");
    for (int i = 0; i < kSides; ++i) {
        const auto side = Theme::PlainButton(sideColumn, Format("Side{0}", i + 1), "", {0, 0, kSideWidth, kSideHeight},
                                             CLICK(OnClickSideTab));
        // The two side vectors run in parallel: index i gives the button in sideTabOffObj and its
        // gold mark in sideTabOnObj.
        sideTabOffObj.push_back(side);
        sideTabOnObj.push_back(Theme::Image(side, "Selected", "ui_round_edge", {0, 0, kSideWidth, kSideHeight})
                                   .Tint(Theme::kGold)
                                   .Hidden());
    }
    currentCollectionTitleText = Theme::Heading(root, "Heading", "", {0, 0, 400, kHeading}).Font(24);
    slotListBack = Theme::Inset(root, "KindBack", {0, 0, 400, 400});
    const auto kindList = Theme::List(root, "KindStats", {0, 0, 392, 392}, {384, kRowHeight});
    slotList = kindList;
    allListBack = Theme::Inset(root, "AllBack", {0, 0, 400, 400});
    const auto allStats = Theme::List(root, "AllStats", {0, 0, 392, 392}, {384, kRowHeight});
    allList = allStats;
    // This caption is kept in no member. Arrange looks it up by the name AllHeading, so a changed
    // name would leave it where it was made.
    Theme::Caption(root, "AllHeading", "UI_Collection_Retention_All"_key, {0, 0, 400, 28}).Tint(Theme::kGold);
    // Both lists get the same number of rows. The width 376 is the provisional box width of 400
    // less the 24 that Arrange also takes off.
    for (int i = 0; i < ROWS; ++i) {
        collectionOptionListSlots.push_back(CollectionOptionListSlot::Make(kindList, i, 376));
        allCollectionOptionListSlots.push_back(CollectionOptionListSlot::Make(allStats, i, 376));
    }
    // Has to come last, since Arrange dereferences the rows, lists and title label made above.
    Arrange();
}

void UICollectionRetentionEffect::OnOpenLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UICollectionRetentionEffect::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    const Rect box = ArrangeCollectionFrame(upright, arrangedFor);
    const float top = box.y + box.height;
    // Five tabs share the width left after four gaps. A box 1032 wide gives (1032 - 32) / 5 = 200,
    // so the first centre is 100 from the left edge and the second 308.
    const float tabWidth = (box.width - kGap * (kKinds - 1)) / kKinds;
    const std::vector<Ref<Node>> kinds = kindRow->Children();
    // The child index is the tab's place in the row, so kindRow must hold nothing but the tabs.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i]->SetLocalPosition(
            {box.x + tabWidth / 2 + static_cast<float>(i) * (tabWidth + kGap), top - kTabHeight / 2, 0});
        UiElement::Of(kinds[i])->SetSize({tabWidth, kTabHeight});
        // The label and the mark are resized apart from the button and are skipped when a tab has
        // no child of that name.
        if (const Ref<Node> label = kinds[i]->Find("Label"))
            UiElement::Of(label)->SetSize({tabWidth - 16, kTabHeight - 12});
        if (const Ref<Node> mark = kinds[i]->Find("Selected")) UiElement::Of(mark)->SetSize({tabWidth, kTabHeight});
    }
    // Upper edge of the area for side tabs and lists, 56 under the top of the box.
    const float below = top - kTabHeight - kGap;
    const std::vector<Ref<Node>> sides = sideColumn->Children();
    Rect kindBox;
    Rect allBox;
    if (upright) {
        // The side tabs lie in a row, the two lists one above the other.
        const float sideWidth = (box.width - kGap * (kSides - 1)) / kSides;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            sides[i]->SetLocalPosition(
                {box.x + sideWidth / 2 + static_cast<float>(i) * (sideWidth + kGap), below - kSideHeight / 2, 0});
            UiElement::Of(sides[i])->SetSize({sideWidth, kSideHeight});
            if (const Ref<Node> label = sides[i]->Find("Label"))
                UiElement::Of(label)->SetSize({sideWidth - 12, kSideHeight - 12});
            if (const Ref<Node> mark = sides[i]->Find("Selected"))
                UiElement::Of(mark)->SetSize({sideWidth, kSideHeight});
        }
        // Leaves room for the side row, a gap and the first heading. With box.y at 0 and a height
        // of 1000, below is 944, listsTop 848 and half (848 - 40 - 8) / 2 = 400. The upper list
        // then spans 448 to 848 and the lower 0 to 400, with 48 between them for the second
        // heading and a gap.
        const float listsTop = below - kSideHeight - kGap - kHeading;
        const float half = (listsTop - box.y - kHeading - kGap) / 2;
        kindBox = Rect::FromCorners({box.x, listsTop - half}, {box.x + box.width, listsTop});
        allBox = Rect::FromCorners({box.x, box.y}, {box.x + box.width, box.y + half});
    } else {
        // In landscape the side tabs run down the left edge at steps of 56, the first directly
        // under the kind tabs.
        for (std::size_t i = 0; i < sides.size(); ++i) {
            sides[i]->SetLocalPosition(
                {box.x + kSideWidth / 2, below - kSideHeight / 2 - static_cast<float>(i) * (kSideHeight + kGap), 0});
            UiElement::Of(sides[i])->SetSize({kSideWidth, kSideHeight});
            if (const Ref<Node> label = sides[i]->Find("Label"))
                UiElement::Of(label)->SetSize({kSideWidth - 16, kSideHeight - 12});
            if (const Ref<Node> mark = sides[i]->Find("Selected"))
                UiElement::Of(mark)->SetSize({kSideWidth, kSideHeight});
        }
        // The lists split what the side column leaves. A box 1000 wide from x = 0 gives listsLeft
        // 140 and listWidth 426, so the lists span 140 to 566 and 574 to 1000.
        const float listsLeft = box.x + kSideWidth + kGap;
        const float listWidth = (box.x + box.width - listsLeft - kGap) / 2;
        kindBox = Rect::FromCorners({listsLeft, box.y}, {listsLeft + listWidth, below - kHeading});
        allBox = Rect::FromCorners({listsLeft + listWidth + kGap, box.y}, {box.x + box.width, below - kHeading});
    }
    // The headings sit in the 40 units kept free above their boxes, so their centres lie 20 above
    // the box edge.
    currentCollectionTitleText->node->SetLocalPosition(
        {kindBox.Center().x, kindBox.y + kindBox.height + kHeading / 2, 0});
    UiElement::Of(currentCollectionTitleText->node)->SetWidth(kindBox.width);
    if (const Ref<Node> heading = node->FindDeep("AllHeading")) {
        heading->SetLocalPosition({allBox.Center().x, allBox.y + allBox.height + kHeading / 2, 0});
    }
    // The backing fills the rectangle, the list is 8 smaller in both directions, and its cells are
    // 16 narrower than the rectangle.
    for (const auto& [back, list, rect] :
         {std::tuple{slotListBack, slotList, kindBox}, std::tuple{allListBack, allList, allBox}}) {
        back->SetLocalPosition({rect.Center().x, rect.Center().y, 0});
        UiElement::Of(back)->SetSize(rect.Size());
        Theme::FitList(list->Get<Grid>(), {rect.Center(), rect.Size() - Vec2(8, 8)}, {rect.width - 16, kRowHeight});
    }
    // Rows are sized separately from the grid cells and come out 8 narrower than them.
    FitRows(collectionOptionListSlots, kindBox.width - 24);
    FitRows(allCollectionOptionListSlots, allBox.width - 24);
}

}  // namespace vorlane
