/*
 * Builds the item popup's parts in code and refits them when the popup loses height or its button
 * row. Create makes the frame and adds the component, then BuildLayout puts in the header, an
 * equipment body, a plain body, the source line and the buttons. Places are given as centre and
 * size, with y going up. FitWithoutButtons and GiveButtonRowToPages move those same nodes later
 * and find the page backs by the name "PageBack", so the builders must have run first. Both also
 * change pageHeight, which has to agree with the clip regions of the equipment pages.
 */
#include <algorithm>

#include "game/content/inventory/ItemPopupSection.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Text is 24 narrower than the pages, which leaves 12 free on each side when both are centred.
constexpr float kInnerWidth = 328;
constexpr float kTextWidth = 304;

/// Takes `by` off the bottom of a part that is placed by its centre, its top staying where it is.
void TrimBottom(Ref<Node> part, float by) {
    const Ref<UiElement> box = UiElement::Of(part);
    // Half of the cut goes into the centre: a part 100 high at y 0, trimmed by 20, becomes 80 high
    // at y 10. Its top stays at 50 and its bottom rises from -50 to -30.
    box->SetSize(box->Size() - Vec2(0, by));
    part->SetLocalPosition(part->LocalPosition() + Vec3(0, by / 2, 0));
}

}  // namespace

Piece<UIItemPopup> UIItemPopup::Create(Under parent, std::string name, Pair2 position) {
    const Ref<UIItemPopup> popup =
        Theme::Frame(parent, std::move(name), {position, kSize}).Object()->Add<UIItemPopup>();
    // The builders hang their parts on `this`, so they can run only once Add has put the component
    // on the frame's object.
    popup->BuildLayout();
    return popup;
}

void UIItemPopup::BuildLayout() {
    BuildHeader();
    BuildEquipmentBody();
    BuildPlainBody();
    linkTxt = Theme::Caption(this, "SlotModsLinkTxt", "", {0, -254, kInnerWidth, 40}).Hidden();
    BuildButtons();
}

// Takes the button row's height off the frame, or more where `mostHeight` is lower still. The
// height test lets this happen once: a frame already below kSize.y is left alone, even if a later
// call brings a smaller `mostHeight`.
void UIItemPopup::FitWithoutButtons(float mostHeight) {
    constexpr float kButtonRow = 104;
    const Ref<Sprite> frame = node->Get<Sprite>();
    if (frame->Height() < kSize.y) return;
    const float height = std::min(kSize.y - kButtonRow, mostHeight);
    frame->SetHeight(height);
    // The header keeps its place under the frame's top edge.
    for (const Ref<Node>& child : node->Children()) {
        // The frame is placed by its centre, so its top comes down by half the loss: losing 104
        // moves the direct children down 52. Parts deeper in the tree travel with their groups.
        child->SetLocalPosition(child->LocalPosition() - Vec3(0, (kSize.y - height) / 2, 0));
    }

    // Where even that is too high, the pages give up the rest from their bottoms and scroll further.
    const float trim = kSize.y - kButtonRow - height;
    // With `mostHeight` 50 below kSize.y - kButtonRow, trim is 50. With `mostHeight` at or above
    // that height, trim is 0 and the pages keep their size.
    if (trim <= 0) return;
    pageHeight -= trim;
    TrimBottom(EquipItemObj->Find("PageBack"), trim);
    for (const Ref<ScrollView>& page : OptionObjs) {
        TrimBottom(page->node->Parent(), trim);
        // The clip region is set apart from the area's box, so both need the new height.
        page->GetPanel()->SetClipRegion(Vec2::Zero, {kInnerWidth, pageHeight});
    }
    TrimBottom(MaterialItemObj->Find("PageBack"), trim);
    const Ref<Node> plainArea = plainPage->node->Parent();
    TrimBottom(plainArea, trim);
    plainPage->GetPanel()->SetClipRegion(Vec2::Zero, UiElement::Of(plainArea)->Size());
    StackSections();
    plainPage->ResetPosition();
}

// Stretches the equipment pages down over the button row and puts the source line there instead.
// The top edge stays at kTop while the bottom moves to kBottom, so the centre has to be worked out
// again. All values come from constants and not from the current pageHeight, so a repeated call
// gives the same layout.
void UIItemPopup::GiveButtonRowToPages() {
    constexpr float kTop = kPageY + kPageHeight / 2;
    // Clear of the source line's box, which is as high as a button.
    constexpr float kBottom = kButtonsY + 24;
    pageHeight = kTop - kBottom;
    const Vec2 centre{0, (kTop + kBottom) / 2};

    const Ref<Node> back = EquipItemObj->Find("PageBack");
    back->SetLocalPosition(centre);
    // The extra 8 is the same margin as in BuildEquipmentBody: the back reaches 4 past the page at
    // the top and at the bottom.
    UiElement::Of(back)->SetSize({kInnerWidth, pageHeight + 8});
    for (const Ref<ScrollView>& page : OptionObjs) {
        const Ref<Node> area = page->node->Parent();
        area->SetLocalPosition(centre);
        UiElement::Of(area)->SetSize({kInnerWidth, pageHeight});
        page->GetPanel()->SetClipRegion(Vec2::Zero, {kInnerWidth, pageHeight});
    }
    linkTxt->node->SetLocalPosition({0, kButtonsY, 0});
    StackSections();
}

void UIItemPopup::BuildHeader() {
    TitleBg = Theme::Image(this, "TitleBg", "title_bg_002", {0, 282, 340, 112});
    TargetItem = ItemSlot::Create(this, "Item", {-114, 282});
    TargetItem->SetTouchable(false);
    ItemNameTxt = Theme::Body(this, "Name", "", {30, 297, 180, 68}).Left();
    ItemGradeTxt = Theme::Caption(this, "Grade", "", {34, 248, 188, 26}).Left().Tint(Theme::kTitle);
    // Has the same place as the grade line, so the two would overlap if both were shown.
    EqiupedObj =
        Theme::Caption(this, "Equipped", "UI_ITEM_POPUP_WORN"_key, {34, 248, 188, 26}).Left().Tint(Theme::kGood);
    CloseBtn = UiParts::CornerClose(this);
}

void UIItemPopup::BuildEquipmentBody() {
    EquipItemObj = Theme::Group(this, "EquipItem");
    MainAbilityTxt = Theme::Body(EquipItemObj, "MainAbility", "", {-76, 202, 160, 36}).Left();
    // The name's box spans x -156 to 4 and the value's 8 to 156, which leaves 4 between them.
    MainAbilityValueTxt = Theme::Heading(EquipItemObj, "MainAbilityValue", "", {82, 202, 148, 36}).Right();
    optionTabs =
        Theme::TopTabs(EquipItemObj, "OptionTabs", {"UI_ITEM_POPUP_TAB_EFFECTS"_key, "UI_ITEM_POPUP_TAB_STONES"_key},
                       {0, 160, kInnerWidth, 40}, CLICK(OnClickOptionTab));
    OptionTab2Obj = optionTabs->node->Child(1);

    constexpr Place kPage{0, kPageY, kInnerWidth, kPageHeight};
    Theme::Inset(EquipItemObj, "PageBack", {kPage.center, kPage.size + Vec2{0, 8}});
    // The sections below are created inside these pages, so the list must be filled first. Index 0
    // belongs to the first tab and index 1 to the second.
    OptionObjs = {Theme::ScrollArea(EquipItemObj, "Effects", kPage), Theme::ScrollArea(EquipItemObj, "Stones", kPage)};
    for (const Ref<ScrollView>& page : OptionObjs) page->padding = {0, kPagePadding};
    subAbilities = ItemPopupSection::Create(OptionObjs[0], "SubAbilities", "");
    RetentionEffectObj = ItemPopupSection::Create(OptionObjs[0], "RetentionEffect", "UI_ITEM_POPUP_HOLD"_key);
    OptionObj = ItemPopupSection::Create(OptionObjs[0], "Options", "UI_ITEM_POPUP_ENCHANTS"_key);
    SocketObj = ItemPopupSection::Create(OptionObjs[0], "Sockets", "UI_ITEM_POPUP_JEWELS"_key);
    SkillRetentionObj =
        ItemPopupSection::Create(OptionObjs[1], "SkillRetentionTitleDecoImg", "UI_ITEM_POPUP_SPECIAL"_key);
    gems = ItemPopupSection::Create(OptionObjs[1], "GemTitleDecoImg", "UI_ITEM_POPUP_GEMS"_key);
    runes = ItemPopupSection::Create(OptionObjs[1], "RuneTitleDecoImg", "UI_ITEM_POPUP_RUNES"_key);
}

void UIItemPopup::BuildPlainBody() {
    MaterialItemObj = Theme::Group(this, "MaterialItem").Hidden();
    MaterialItemTitleTxt =
        Theme::Body(MaterialItemObj, "Kind", "", {0, 202, kTextWidth, 36}).Left().Tint(Theme::kTitle);
    Theme::Inset(MaterialItemObj, "PageBack", {0, -26, kInnerWidth, 412});
    plainPage = Theme::ScrollArea(MaterialItemObj, "Page", {0, -26, kInnerWidth, 396});
    MaterialItemValueTxt = Theme::Paragraph(plainPage, "Description", "", {0, 126, kTextWidth, 136}).Font(20);
    // PlaceSourcesUnderDescription reads the height that this lets the text take.
    MaterialItemValueTxt->SetOverflow(Overflow::GrowHeight);
    GetLocationTxt = Theme::Paragraph(plainPage, "GetLocation", "", {0, 34, kTextWidth, 32});
}

// Call it after the description's text is set, since the offset depends on the label's height.
// With the description's top at 190 and a height of 60, the source text starts at 190 - 60 - 24 =
// 106.
void UIItemPopup::PlaceSourcesUnderDescription() {
    constexpr float kGap = 24;
    // Both are placed by their top left corner.
    const Vec3 description = MaterialItemValueTxt->node->LocalPosition();
    const float top = description.y - MaterialItemValueTxt->Height() - kGap;
    GetLocationTxt->node->SetLocalPosition({GetLocationTxt->node->LocalPosition().x, top, 0});
    plainPage->ResetPosition();
}

void UIItemPopup::BuildButtons() {
    // As tall as the sell button with its price, which shares the row.
    constexpr Place kLeft{-82, 2, 156, 64};
    constexpr Place kRight{82, 2, 156, 64};
    const auto buttons = Theme::Group(this, "Buttons", {0, kButtonsY});
    // The order of these calls fixes each group's index in BtnObjList: PutOn 0, TakeOff 1,
    // Replacing 2, Using 3. The lambda returns a copy of the Ref, so `useSet` stays valid as the
    // list grows. The appearance and sell buttons belong to no set and have to be shown or hidden
    // by themselves.
    const auto addSet = [&](const char* name) { return BtnObjList.emplace_back(Theme::Group(buttons, name).Hidden()); };
    EquipBtn = Theme::FaceButton(addSet("PutOn"), "Equip", "com_btn_009", "UI_INVENTORY_EQUIPED"_key, kRight);
    UnEquipBtn = Theme::FaceButton(addSet("TakeOff"), "UnEquip", "com_btn_010", "UI_INVENTORY_UNEQUIPED"_key, kRight);
    ReplaceBtn = Theme::MainButton(addSet("Replacing"), "Replace", "UI_INVENTORY_REPLACE"_key, kRight);
    const Ref<Node> useSet = addSet("Using");
    AllUseBtn = Theme::SecondButton(useSet, "UseAll", "UI_INVENTORY_USE_ALL"_key, kLeft);
    UseBtn = Theme::MainButton(useSet, "Use", "UI_INVENTORY_USE"_key, kRight);

    // Nothing that has a look can be sold, so these two share a place.
    AppearanceBtnObj = Theme::SecondButton(buttons, "Appearance", "", kLeft, CLICK(OnClickAppearance)).Hidden();
    SellBtnObj =
        Theme::CostButton(buttons, "SellOne", "UI_INVENTORY_SELL"_key, "goods_gold", kLeft, CLICK(OnClickSellBtn))
            .Hidden();
}

}  // namespace vorlane
