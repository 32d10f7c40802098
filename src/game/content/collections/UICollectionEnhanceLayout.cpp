/*
 * Builds the widgets of the enhancement collection and places them to suit the screen. BuildLayout
 * creates the tab row, the list, the row for the bulk buttons and the two overlay panels, and
 * stores them in the fields that the popup's other methods fill and show. It ends with Arrange,
 * which does the placing that depends on size and orientation. OnOpenLateFrame runs Arrange again
 * once the screen's size differs from the one remembered.
 */
#include "base/Format.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/EnhanceCells.h"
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
// Taller than the wide foot, because on an upright screen the bonus gauge stands above the bulk
// buttons.
constexpr float kUprightFoot = 136;

// The order is a contract: a tab's position becomes the index that OnClickEnhanceKindTab passes
// on, which picks the list and the highlight.
const char* const kTabNames[UICollection_Enhance::TABS] = {"Gear", "Mercenaries", "Pets", "Skills", "Relics"};

}  // namespace

void UICollection_Enhance::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildCollectionTabs(node, 1);

    const auto root = Theme::Group(this, "Sets");
    tabRow = Theme::Group(root, "Tabs");
    for (int i = 0; i < TABS; ++i) {
        // Text keys count from 1, so the first tab reads UI_Collection_Enhance_Tab1.
        const auto tab =
            Theme::PlainButton(tabRow, kTabNames[i], Wording::Key(Format("UI_Collection_Enhance_Tab{0}", i + 1)),
                               {0, 0, 160, kTabHeight}, CLICK(OnClickEnhanceKindTab));
        // This list holds the highlights, not the tabs themselves. They start hidden, and
        // SetEnhanceTypeTabObj shows the one at the chosen index.
        topTabObjList.push_back(
            Theme::Image(tab, "Selected", "ui_round_edge", {0, 0, 160, kTabHeight}).Tint(Theme::kGold).Hidden());
        Theme::RedDot(tab, "NewObj");
    }
    listBack = Theme::Inset(root, "ListBack", {0, 0, 800, 400});
    // The box is provisional, as Arrange fits the list to the screen, but the row height must
    // match the one that Arrange passes on.
    reuseGrid = Theme::RecyclingList(root, "List", {0, 0, 792, 392}, {784, kRowHeight});
    reuseGrid->SetCellFactory([](Ref<Node> list) { return Collection_EnhanceSlot::Make(list); });
    bulkButtonRow = Theme::Group(root, "BulkButtons");

    // The confirmation, in its unlock form or its enhance form.
    EventPanel = Theme::Overlay(node, "Confirm", CLICK(OnClickNoBtn));
    // Both forms share this window and its two buttons; OpenEnhanceChoicePanel shows one form and
    // hides the other.
    const auto ask = Theme::Window(EventPanel, "Window", "", {640, 440});
    UnLockObj = Theme::Group(ask, "UnlockForm");
    EventPanelUnLockTitle = Theme::Heading(UnLockObj, "Title", "", {0, 188, 560, 40});
    EventPanelUnLockCategory = Theme::Body(UnLockObj, "Body", "", {0, 40, 560, 160});
    EnhanceEventObj = Theme::Group(ask, "EnhanceForm");
    EventPanelEnhanceTitle = Theme::Heading(EnhanceEventObj, "Title", "", {0, 188, 560, 40});
    EventPanelEnhanceCategory = Theme::Body(EnhanceEventObj, "Body", "", {0, 110, 560, 60});
    EnhanceBeforeTxt = Theme::Body(EnhanceEventObj, "Before", "", {0, 40, 560, 64}).Font(20);
    Theme::Icon(EnhanceEventObj, "Arrow", "ui_arrow", {0, 0}, 28).Turned(-90);
    EnhanceAfterTxt = Theme::Body(EnhanceEventObj, "After", "", {0, -44, 560, 64}).Font(20);
    Theme::SecondButton(ask, "No", "UI_Collection_Enhance_Cancel"_key, {-130, -168, 220, 64}, CLICK(OnClickNoBtn));
    Theme::MainButton(ask, "Yes", "UI_System_Confirm"_key, {130, -168, 220, 64}, CLICK(OnClickYesBtn));

    SuccessPanel = Theme::Overlay(node, "Success", CLICK(OnClickCloseSuccessEnhancePanel));
    const auto done = Theme::Window(SuccessPanel, "Window", "", {640, 440});
    Theme::LoopingEffect(done, "Burst", "burst", {0, 140, 280, 160});
    SuccessTitleTxt = Theme::Heading(done, "Title", "", {0, 188, 560, 40}).Font(30).Tint(Theme::kTitle);
    SuccessCategory = Theme::Caption(done, "Category", "", {0, 140, 560, 28});
    EnhanceSuccessObjs = Theme::Group(done, "EnhanceForm");
    SuccessPanelBeforeText = Theme::Body(EnhanceSuccessObjs, "Before", "", {0, 70, 560, 64}).Font(20);
    Theme::Icon(EnhanceSuccessObjs, "Arrow", "ui_arrow", {0, 28}, 28).Turned(-90);
    SuccessPanelAfterText = Theme::Body(EnhanceSuccessObjs, "After", "", {0, -16, 560, 64}).Font(20);
    UnLockSuccessObjs = Theme::Group(done, "UnlockForm");
    SuccessUnLockText = Theme::Body(UnLockSuccessObjs, "Text", "", {0, 30, 560, 120}).Font(22);
    Theme::MainButton(done, "Close", "UI_System_Confirm"_key, {0, -168, Theme::kConfirmSize.x, Theme::kConfirmSize.y},
                      CLICK(OnClickCloseSuccessEnhancePanel));
    // Comes last, since it moves the tab row, the list and the button row made above.
    Arrange();
}

// Catches a screen that was resized or turned while the popup is open; with the size unchanged it
// costs one comparison.
void UICollection_Enhance::OnOpenLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UICollection_Enhance::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    const Rect box = ArrangeCollectionFrame(upright, arrangedFor);
    const float foot = upright ? kUprightFoot : kFootHeight;

    ArrangeKindTabsAndList(box, foot, kTabHeight, TABS, tabRow, listBack, reuseGrid, kRowHeight);

    // Both bulk buttons keep their places in their row, which puts the unlock-all at the foot's right end.
    const Vec3 unlockAll = CollectionBulkActions::ENHANCE_BTN_POS;
    // Upright, the buttons rest on the box's bottom edge. On a wide screen their centre is 64 / 2
    // - 4 = 28 above it, just below the middle of the foot.
    const float footY = upright ? box.y + CollectionBulkActions::BTN_H / 2 : box.y + kFootHeight / 2 - 4;
    // Subtracting the button's own offset puts the button, not the row, at the edge. With a right
    // edge at 600, a width of 200 and an offset of 150, the row goes to 350 and the button's
    // centre to 500.
    bulkButtonRow->SetLocalPosition(
        {box.x + box.width - CollectionBulkActions::BTN_W / 2 - unlockAll.x, footY - unlockAll.y, 0});
    // PopupOpen ensures the gauge just before arranging, but the call that ends BuildLayout may
    // find none, and then there is nothing to place.
    if (const Ref<CollectionBonusHeader> gauge = node->GetInChildren<CollectionBonusHeader>(Search::All)) {
        gauge->Arrange(upright, upright ? Vec2(-40, box.y + CollectionBulkActions::BTN_H + 26)
                                        : Vec2(CollectionBonusHeader::GAUGE_X - 150, CollectionBonusHeader::GAUGE_Y));
    }
}

}  // namespace vorlane
