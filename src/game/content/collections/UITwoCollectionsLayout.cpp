/*
 * Builds and arranges the screen shared by the memories and the truths, with IsTruth() choosing
 * captions, price icon and the argument for the collection tabs. BuildLayout makes the tab row,
 * the list, the information and success overlays and the short message plate, filling the members
 * that the popup's other methods show, hide and write to. It ends with Arrange, which places the
 * tabs, list, message and gauge for the current screen size. PopupOpen arranges again on each
 * opening, and OnOpenLateFrame does so only if the size has changed since.
 */
#include "base/Format.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/content/collections/MemoryCells.h"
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

constexpr float kTabHeight = 48;
constexpr float kRowHeight = 184;
constexpr float kFootHeight = 64;
constexpr float kUprightFoot = 112;
// Places inside the information window are worked out from this size: the name is 680 - 120 = 560
// wide and centred at 560 / 2 - 32 = 248 above the middle.
constexpr Vec2 kInfo{680, 560};

}  // namespace

void UITwoCollections::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildCollectionTabs(node, IsTruth() ? -1 : 2);

    const auto root = Theme::Group(this, "Combinations");
    tabRow = Theme::Group(root, "Tabs");
    const std::string captions =
        IsTruth() ? "UI_Collection_Combination_T_Classification{0}" : "UI_Collection_Combination_Classification{0}";
    // Each pass adds one button, one highlight and one red dot, so index i means the same tab in
    // tabRow and in both lists. Names and caption keys count from 1: i = 0 makes Tab1.
    for (int i = 0; i < tabs; ++i) {
        const auto tab = Theme::PlainButton(tabRow, Format("Tab{0}", i + 1), Wording::Key(Format(captions, i + 1)),
                                            {0, 0, 140, kTabHeight}, CLICK(OnClickMemoryKindTab));
        // Starts hidden; SetMemoryTypeTabObj shows the highlight of the chosen tab and hides the
        // others.
        topTabObjList.push_back(
            Theme::Image(tab, "Selected", "ui_round_edge", {0, 0, 140, kTabHeight}).Tint(Theme::kGold).Hidden());
        topTabNotiList.push_back(Theme::RedDot(tab));
    }
    listBack = Theme::Inset(root, "ListBack", {0, 0, 800, 400});
    reuseGrid = Theme::RecyclingList(root, "List", {0, 0, 792, 392}, {784, kRowHeight});
    reuseGrid->SetCellFactory([](Ref<Node> list) { return Collection_MemorySlot::Make(list); });

    collectionInfoPanel = Theme::Overlay(node, "Info", CLICK(CloseCollectionInfoPanel));
    const auto info = Theme::Window(collectionInfoPanel, "Window", "", kInfo, CLICK(CloseCollectionInfoPanel));
    collectionName = Theme::Heading(info, "Name", "", {0, kInfo.y / 2 - 32, kInfo.x - 120, 40});
    Theme::Inset(info, "MembersBack", {0, 160, kInfo.x - 48, 96});
    // The strip is 8 smaller each way than the inset behind it, 624 by 88 inside 632 by 96, which
    // leaves a border of 4 on each side.
    collectionUnLockConditionItemGrid =
        Theme::RecyclingList(info, "Members", {0, 160, kInfo.x - 56, 88}, {UICollection_Knewledge::CELL_SIZE + 4, 80},
                             Theme::Scroll::Horizontal);
    collectionUnLockConditionItemGrid->SetCellFactory(
        [](Ref<Node> list) { return Collection_KnowledgeSlot::Make(list); });
    collectionRetentionOption = Theme::Body(info, "Stats", "", {0, 86, kInfo.x - 48, 32}).Tint(Theme::kGood);
    collectionStoryTxt = Theme::Paragraph(info, "Story", "", {0, -20, kInfo.x - 64, 160});
    // Sits outside the unLockObjs group, so hiding that group does not hide the lock;
    // CollectionStory has to switch both.
    lockObj = Theme::Icon(info, "Lock", "ui_lock", {-kInfo.x / 2 + 48, -150}, 36);
    unLockObjs = Theme::Group(info, "Locked");
    collectionUnLockInfo = Theme::Caption(unLockObjs, "Info", "", {40, -150, kInfo.x - 160, 28});
    const auto price = Theme::Group(unLockObjs, "Price", {0, -196});
    Theme::Icon(price, "Icon", IsTruth() ? "goods_orb" : "goods_memory", {-40, 0}, 28);
    collectionUnLockCostTxt = Theme::Body(price, "Cost", "", {30, 0, 120, 30}).Left();
    // Takes the same part of the window as the price group, so the two must not be shown together.
    // CollectionStory shows one and hides the other.
    copleteObj = Theme::Heading(info, "Complete", "UI_Collection_Combination_Complete"_key, {0, -160, 300, 40})
                     .Tint(Theme::kGood);
    unLockCompleteTxtObj =
        Theme::Caption(info, "CompleteText", "UI_Collection_Combination_Complete_Message"_key, {0, -204, 500, 26});

    unLockSuccessPanel = Theme::Overlay(node, "Success", CLICK(OnClickCloseUnLockSuccessPanel));
    const auto done =
        Theme::Window(unLockSuccessPanel, "Window", "UI_Collection_Combination_Success_TITLE"_key, {600, 400});
    Theme::LoopingEffect(done, "Burst", "burst", {0, 90, 240, 160});
    unLockPopupCollectionName = Theme::Heading(done, "Name", "", {0, 92, 520, 44}).Font(30).Tint(Theme::kTitle);
    unLockSuccessTxt = Theme::Caption(done, "Message", "", {0, 46, 520, 26});
    unLockRetentionTxt = Theme::Body(done, "Stats", "", {0, -20, 520, 56}).Tint(Theme::kGood);
    Theme::MainButton(done, "Confirm", "UI_System_Confirm"_key, {0, -140, Theme::kConfirmSize.x, Theme::kConfirmSize.y},
                      CLICK(OnClickCloseUnLockSuccessPanel));

    successItemEnhanmentObj = Theme::Plate(node, "Message", {0, 0, 520, 64});
    successItemEnhanmentTxt = Theme::Body(successItemEnhanmentObj, "Text", "", {0, 0, 500, 48});
    // Needs the tab row, list, grid and message plate, so it comes after they are made.
    Arrange();
}

void UITwoCollections::OnOpenLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UITwoCollections::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    const Rect box = ArrangeCollectionFrame(upright, arrangedFor);
    const float foot = upright ? kUprightFoot : kFootHeight;
    // Places the tabs, the list's back and the grid in one call and returns the list's rectangle,
    // which centres the message over the list.
    const Rect list = ArrangeKindTabsAndList(box, foot, kTabHeight, tabs, tabRow, listBack, reuseGrid, kRowHeight);
    successItemEnhanmentObj->SetLocalPosition({list.Center().x, list.Center().y, 0});
    // The gauge is not made in BuildLayout, so it can be absent on the first call. PopupOpen
    // ensures it before arranging. Upright, it sits 52 above the bottom of the box, within the
    // foot of 112.
    if (const Ref<CollectionBonusHeader> gauge = node->GetInChildren<CollectionBonusHeader>(Search::All)) {
        gauge->Arrange(upright, upright ? Vec2(-40, box.y + 52)
                                        : Vec2(CollectionBonusHeader::GAUGE_X, CollectionBonusHeader::GAUGE_Y));
    }
}

}  // namespace vorlane
