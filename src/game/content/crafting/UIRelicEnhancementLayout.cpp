/*
 * Builds the widgets of the relic enhancement panel and refits its right pane on upright screens
 * that are too short for it. BuildLayout places the parts at their design positions, measured from
 * the pane's centre, and stores references to them. ArrangeInfo later finds those parts by node
 * name, so the names given in BuildLayout must match the table of closed-up places. It keeps a
 * copy of the design and starts from it at each switch, so shifts do not add up.
 */
#include <algorithm>
#include <string_view>

#include "game/content/crafting/UIManufacturingBase.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/crafting/UprightListPane.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kPaneSize = UIManufacturingBase::kPaneSize;

/// The relic's pane closed up: its effects' boxes shorter by what their two lines or three leave free, and the
/// material and the enhance button under them closer, by as much as the pane gives up.
constexpr float kClosedUpHeight = kPaneSize.y - 72;
// The box loses 56 of its design height, 208 to 152. The other 16 of the 72 come from below it: 4
// between the box's foot and the material's centre (64 to 60) and 12 between the material and the
// button (110 to 98).
constexpr Vec2 kClosedUpBack{276, 152};
constexpr Vec2 kClosedUpEffect{252, 88};
/// What lies above the effects keeps its place under the pane's top edge; the rest goes up with its foot. A
/// paragraph stands at its top edge.
constexpr float kTopShift = (kClosedUpHeight - kPaneSize.y) / 2;
struct ClosedUp {
    std::string_view name;
    float y;
};
// Places are taken from the pane's centre with y upwards. The box's top was 30 + 104 = 134 and is
// now 22 + 76 = 98, which is 36 lower, just as the pane's top edge is. Price and Enhance rise from
// -248 to -212, the same 36 as the foot.
constexpr ClosedUp kClosedUpParts[] = {
    {"NowBack", 22},   {"NowLevel", 68},   {"NowEffect", 38},  {"NextBack", 22},
    {"NextLevel", 68}, {"NextEffect", 38}, {"Material", -114}, {"MaterialName", -90},
    {"Need", -132},    {"Price", -212},    {"Enhance", -212},
};

}  // namespace

void UIRelicEnhancement::ArrangeInfo() {
    const bool closeUp =
        UprightListPane::ReachesPastFoot(UiScreen::Size(), UIOrientationAdapter::IsPortrait(), kPaneSize.y);
    // An unchanged state ends here. The flag is stored after the null test, so a call made before
    // BuildLayout leaves the switch to a later one.
    if (closeUp == infoClosedUp || !iteminfoSlotObj) return;
    infoClosedUp = closeUp;

    const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
    const bool restack = stack && stack->Enabled() && IsOpen();
    // The stack measures the panes as they stand: it takes them back to the design first.
    if (restack) stack->PutBack();
    // Kept on the first switch only, while the pane still has its built layout. Putting it back
    // makes the relative shifts below start from the design; when the pane opens out again, that
    // is the whole job.
    if (infoDesign.Empty()) infoDesign.KeepWithChildren(iteminfoSlotObj);
    infoDesign.PutBack();
    if (closeUp) {
        UiElement::Of(iteminfoSlotObj)->SetSize({kPaneSize.x, kClosedUpHeight});
        for (const Ref<Node>& part : iteminfoSlotObj->Children()) {
            const Vec3 at = part->LocalPosition();
            // Parts outside the table keep their distance to the nearer edge: Name at 248 goes to
            // 212, as kTopShift is -36, while a part at or below the centre would rise by 36.
            const auto* closed = std::ranges::find(kClosedUpParts, part->Name(), &ClosedUp::name);
            part->SetLocalPosition(
                {at.x, closed != std::end(kClosedUpParts) ? closed->y : at.y + (at.y > 0 ? kTopShift : -kTopShift),
                 at.z});
        }
        for (std::string_view back : {"NowBack", "NextBack"}) {
            if (const Ref<Node> found = iteminfoSlotObj->Find(back)) UiElement::Of(found)->SetSize(kClosedUpBack);
        }
        for (const Ref<Label>& effect : {currentEnhanceItemInfo, nextEnhanceItemInfo}) {
            if (effect) UiElement::Of(effect->node)->SetSize(kClosedUpEffect);
        }
    }
    // Comes last, since the stack has to measure the pane at its new size.
    if (restack) stack->Refresh();
}

void UIRelicEnhancement::BuildLayout() {
    const UIManufacturingBase::Panes panes = UIManufacturingBase::BuildPanes(node, "Relics", "Info");
    const auto relics = panes.left;
    sideTabs = Theme::TopTabs(relics, "Grades",
                              {"UI_GRADE_TITLE_1"_key, "UI_GRADE_TITLE_2"_key, "UI_GRADE_TITLE_3"_key,
                               "UI_GRADE_TITLE_4"_key, "UI_GRADE_TITLE_5"_key},
                              {0, 264, 576, 48}, CLICK(OnClickSideTab));
    const float listHeight = kPaneSize.y - 104;
    slotGrid = UIManufacturingBase::BuildPaneList(relics, kPaneSize.x, -28, listHeight, RelicEnhanceSlot::kCellSize.y,
                                                  RelicEnhanceSlot::Make);
    slotScrollView = slotGrid->View();
    for (int tab = 0; tab < sideTabs->Count(); ++tab) sideTabOnObjList.push_back(sideTabs->Mark(tab));

    const auto info = panes.right;
    iteminfoSlotObj = info;
    relicItemImage = Theme::Icon(info, "Image", "", {-208, 212}, 136);
    relicItemName = Theme::Heading(info, "Name", "", {72, 248, 400, 40}).Left();
    relicItemKind = Theme::Body(info, "Kind", "", {72, 208, 400, 30}).Left().Font(20);
    relicItemGrade = Theme::Body(info, "Grade", "", {72, 172, 400, 30}).Left().Font(20);

    // ArrangeInfo looks up this name and those of the parts down to the button. A renamed part
    // would get the plain edge shift, and a renamed box would also keep its full height.
    Theme::Inset(info, "NowBack", {-142, 30, 276, 208});
    currentEnhanceCount = Theme::Body(info, "NowLevel", "", {-142, 104, 252, 52});
    currentEnhanceItemInfo = Theme::Paragraph(info, "NowEffect", "", {-142, 0, 252, 132}).Font(18);
    Theme::Inset(info, "NextBack", {142, 30, 276, 208});
    nextEnhanceCount = Theme::Body(info, "NextLevel", "", {142, 104, 252, 52});
    nextEnhanceItemInfo = Theme::Paragraph(info, "NextEffect", "", {142, 0, 252, 132}).Font(18);

    enhanceMaterialItemSlot = ItemSlot::Create(info, "Material", {-208, -138}, 88);
    // A long relic's name after "Material" takes a second line, up to the effects' insets, rather than a smaller font.
    enhanceMaterialItemName = Theme::Body(info, "MaterialName", "", {56, -114, 400, 48}).Left().Font(20).Lines(2);
    needItemAmountTxt = Theme::Body(info, "Need", "", {56, -156, 400, 30}).Left();
    const auto cost = Theme::Amount(info, "Price", "goods_diamond", "", {-120, -248, 240, 36});
    priceAmount = cost;
    // The same label that priceAmount holds, so text set through either one shows in one place.
    enhancePrice = cost->label;
    enhanceBtn = Theme::MainButton(info, "Enhance", "UI_ENHANCEMENT_ENHANCE"_key, {140, -248, 240, 64},
                                   CLICK(OnClickEnhancement));
    EnhanceBtnNotiImg = Theme::RedDot(enhanceBtn);

    // Starts hidden. The overlay and the window in it are given the same close handler.
    relicEnhanceSuccessPanelObj = Theme::Overlay(this, "Success", CLICK(OnClickCloseEnhanceSuccessPanel)).Hidden();
    const auto success = Theme::Window(relicEnhanceSuccessPanelObj, "Window", "UI_Hallows_Reinforcement_Success"_key,
                                       {560, 360}, CLICK(OnClickCloseEnhanceSuccessPanel));
    AwakeEffect = Theme::Effect(success, "Effect", "burst", {0, 20, 400, 400});
    AwakeEffect->AddClip("animation", "burst");
    beforeRelicSlot = ItemSlot::Create(success, "Before", {-140, 40}, 112);
    afterRelicSlot = ItemSlot::Create(success, "After", {140, 40}, 112);
    Theme::Body(success, "Arrow", "▶", {0, 40, 48, 48}).Tint(Theme::kGold);
    beforeEnhanceCountTxt = Theme::Body(success, "BeforeLevel", "", {-140, -50, 220, 32});
    afterEnhanceCountTxt = Theme::Body(success, "AfterLevel", "", {140, -50, 220, 32}).Tint(Theme::kGood);
}

}  // namespace vorlane
