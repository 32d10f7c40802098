/*
 * Builds the node tree of the title page and fits it to the screen. BuildLayout creates the worn
 * title's card, the recycling list, an empty row for the bulk button and the unlock result window,
 * then calls Arrange. Arrange takes the rectangle from ArrangeCollectionFrame and stacks the card
 * at its top, the list under it and the foot at the bottom. It notes the size it worked for in
 * arrangedFor, which OnOpenLateFrame compares with the current screen size to decide whether to
 * arrange again.
 */
#include <cmath>

#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/TitleCells.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kGap = 8;
constexpr float kWornHeight = 96;
constexpr float kRowHeight = 112;
constexpr float kFootHeight = 64;
constexpr float kUprightFoot = 136;

}  // namespace

void UICollectionTitle::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildCollectionTabs(node, 3);

    listRoot = Theme::Group(this, "Titles");
    currentMountTitle = Theme::Card(listRoot, "Worn", {0, 0, 800, kWornHeight});
    Theme::Caption(currentMountTitle, "Caption", "UI_Collection_Title_Worn"_key, {-250, 24, 260, 26})
        .Tint(Theme::kGold);
    titleName = Theme::Heading(currentMountTitle, "Name", "", {-250, -12, 260, 36});
    titleOption = Theme::Body(currentMountTitle, "Stats", "", {80, 0, 380, kWornHeight - 16}).Font(20);
    takeOffBtn = Theme::PlainButton(currentMountTitle, "TakeOffWorn", "UI_Collection_Title_UnEquip"_key,
                                    {300, 0, 168, 52}, CLICK(OnClickUnEquipTitle));

    listBack = Theme::Inset(listRoot, "ListBack", {0, 0, 800, 400});
    slotReuseGrid = Theme::RecyclingList(listRoot, "List", {0, 0, 792, 392}, {784, kRowHeight});
    slotReuseGrid->SetCellFactory([](Ref<Node> list) { return Collection_TitleSlot::Make(list); });
    bulkButtonRow = Theme::Group(listRoot, "BulkButtons");

    unLockPopUpObj = Theme::Overlay(node, "UnlockResult", CLICK(CloseUnLockInfoPopUp));
    const auto window = Theme::Window(unLockPopUpObj, "Window", "UI_Collection_Title_Clear_TITLE"_key, {600, 400});
    Theme::LoopingEffect(window, "Burst", "burst", {0, 90, 240, 160});
    unLockName = Theme::Heading(window, "Name", "", {0, 92, 520, 44}).Font(32).Tint(Theme::kTitle);
    unLockCollectionType = Theme::Caption(window, "Kind", "", {0, 50, 520, 26});
    unLockRetentionTxt = Theme::Body(window, "StatsTitle", "", {0, 4, 520, 30}).Tint(Theme::kGold);
    unLockRetentionValueTxt = Theme::Body(window, "Stats", "", {0, -44, 520, 56}).Tint(Theme::kGood);
    Theme::MainButton(window, "Confirm", "UI_System_Confirm"_key,
                      {0, -140, Theme::kConfirmSize.x, Theme::kConfirmSize.y}, CLICK(CloseUnLockInfoPopUp));
    // Has to come last: Arrange dereferences the card, labels, button, list and row made above,
    // and looks up the caption by its node name "Caption".
    Arrange();
}

void UICollectionTitle::OnOpenLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UICollectionTitle::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    const Rect box = ArrangeCollectionFrame(upright, arrangedFor);
    const float foot = upright ? kUprightFoot : kFootHeight;

    const Vec2 worn{box.width, kWornHeight};
    // y grows upwards, so box.y + box.height is the top edge; half the card's height below it sets
    // the card flush with the top.
    currentMountTitle->SetLocalPosition({box.Center().x, box.y + box.height - worn.y / 2, 0});
    UiElement::Of(currentMountTitle)->SetSize(worn);
    const float half = box.width / 2;
    currentMountTitle->Find("Caption")->SetLocalPosition({-half + 24 + 130, 24, 0});
    titleName->node->SetLocalPosition({-half + 24 + 130, -12, 0});
    takeOffBtn->node->SetLocalPosition({half - 24 - 84, 0, 0});
    // The stats fill the space between caption and button, with gaps of 24. The two halves cancel
    // out, so the centre is (260 - 168) / 2 = 46 at any width. In a box 800 wide the text is 276
    // wide and runs from -92 to 184, between the caption's end at -116 and the button's start at
    // 208.
    titleOption->node->SetLocalPosition({(-half + 24 + 260 + half - 24 - 168) / 2, 0, 0});
    UiElement::Of(titleOption->node)->SetWidth(box.width - 260 - 168 - 4 * 24);

    const Rect list = Rect::FromCorners({box.x, box.y + foot}, {box.x + box.width, box.y + box.height - worn.y - kGap});
    listBack->SetLocalPosition({list.Center().x, list.Center().y, 0});
    UiElement::Of(listBack)->SetSize(list.Size());
    // The pool is rebuilt only for a real change of width; half a unit of slack absorbs float
    // rounding. A list 800 wide wants cells of 784, the width given in BuildLayout, so it needs no
    // rebuild.
    if (std::abs(slotReuseGrid->CellSize().x - (list.width - 16)) > 0.5f) {
        slotReuseGrid->SetCellSize({list.width - 16, kRowHeight});
        slotReuseGrid->RebuildPool();
    }
    Theme::FitList(slotReuseGrid, {list.Center(), list.Size() - Vec2(8, 8)});

    // The bulk button keeps its place in its row; the row moves it to the foot's right end.
    const Vec3 button = CollectionBulkActions::TITLE_BTN_POS;
    const float footY = upright ? box.y + CollectionBulkActions::BTN_H / 2 : box.y + kFootHeight / 2 - 4;
    // Taking off the button's own offset puts its centre, not the row's origin, half a button's
    // width from the right edge.
    bulkButtonRow->SetLocalPosition(
        {box.x + box.width - CollectionBulkActions::BTN_W / 2 - button.x, footY - button.y, 0});
    if (const Ref<CollectionBonusHeader> gauge = node->GetInChildren<CollectionBonusHeader>(Search::All)) {
        gauge->Arrange(upright, upright ? Vec2(-40, box.y + CollectionBulkActions::BTN_H + 26)
                                        : Vec2(CollectionBonusHeader::GAUGE_X, CollectionBonusHeader::GAUGE_Y));
    }
}

}  // namespace vorlane
