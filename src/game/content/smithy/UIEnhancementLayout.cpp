/*
 * Builds the enhancement page's widgets once and stores them in the page's members for its other
 * methods to fill. The item column is on the left; the stat rows, cost card and main button are on
 * the right. The detail overlay is made last and starts hidden. Nothing here reads an item, so the
 * texts that depend on one start empty.
 */
#include "engine/Node.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/util/UiString.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr Vec2 kWindowSize{704, 616};
constexpr float kItemX = -232;
constexpr float kRightX = 116;
constexpr float kRowWidth = 424;
constexpr int kStatRows = 3;

/// A line of a name, a value before and after, and the arrow between them, which the preview hides.
struct ValueRow {
    Ref<Node> row;
    Ref<Label> name, before, after;
};

ValueRow MakeRow(Under parent, std::string name, float y) {
    const auto row = Theme::Plate(parent, name, {kRightX, y, kRowWidth, 40});
    // The members are set in the order of ValueRow's fields, so the labels stay null until the
    // lines below make them.
    ValueRow made{row, nullptr, nullptr, nullptr};
    made.name = Theme::Body(row, "Name", "", {-110, 0, 188, 32}).Left().Font(18).Lines(1);
    made.before = Theme::Body(row, "Before", "", {56, 0, 120, 32}).Font(18).Lines(1);
    // The arrow and the new value share this group, so switching it off hides both and leaves the
    // name and the old value in place.
    const auto arrowBox = Theme::Group(row, "After", {0, 0});
    Theme::Icon(arrowBox, "Sprite", "ui_guide_arrow", {122, 0}, 22).Turned(90);
    made.after = Theme::Body(arrowBox, "Value", "", {174, 0, 96, 32}).Font(18).Lines(1).Tint(Theme::kGood);
    return made;
}

}  // namespace

void UIEnhancement::BuildLayout() {
    // The window has to exist first: nearly everything below is parented to it, and the tab
    // lookups further down search it.
    const Ref<Node> window = BuildPage(kEnhanceTab);

    Theme::Inset(window, "ItemBack", {kItemX, -36, 224, 520});
    EnhanceTargetItem = ItemSlot::Create(window, "EnhanceTargetItem", {kItemX, 160}, 112);
    ImmortalResultItem = ItemSlot::Create(window, "ImmortalResultItem", {kItemX, -60}, 112);
    EnhanceTargetTypeTxt = Theme::Caption(window, "EnhanceTargetTypeTxt", "", {kItemX, 92, 208, 24}).Font(16);
    EnhanceTargetNameTxt = Theme::Heading(window, "EnhanceTargetNameTxt", "", {kItemX, 60, 208, 40}).Lines(2);
    EnhanceTargetStatTxt = Theme::Paragraph(window, "EnhanceTargetStatTxt", "", {kItemX, -110, 200, 280}).Font(16);

    for (int i = 0; i < kStatRows; ++i) {
        // Rows are 40 high and 48 apart, at 200, 152 and 104; the two retention rows carry on the
        // same step at 56 and 8. Another stat row would land on the first of those.
        const ValueRow row = MakeRow(window, "Stat" + std::to_string(i), 200 - i * 48);
        // The four lists grow together, so one index names the same row in each of them.
        EnhanceStatObjList.push_back(row.row);
        EnhanceStatTitleTxtList.push_back(row.name);
        EnhanceBeforeStatValueTxtList.push_back(row.before);
        EnhanceAfterStatValueTxtList.push_back(row.after);
    }
    const ValueRow holding = MakeRow(window, "RetentionOptionObj", 56);
    // The tie matches by position alone: row, name, before, after. The three labels share a type,
    // so swapping two of them would still compile.
    std::tie(RetentionOptionObj, RetentionOptionName, RetentionOptionValue, RetentionOptionNextValue) =
        std::tuple(holding.row, holding.name, holding.before, holding.after);
    const ValueRow bonus = MakeRow(window, "RetentionOption2Obj", 8);
    std::tie(RetentionOption2Obj, RetentionOption2Name, RetentionOption2Value, RetentionOption2NextValue) =
        std::tuple(bonus.row, bonus.name, bonus.before, bonus.after);

    // The material and the price.
    const auto costs = Theme::Card(window, "Costs", {kRightX, -112, kRowWidth, 168});
    EnhanceMaterialItem = ItemSlot::Create(costs, "EnhanceMaterialItem", {-156, 28}, 80);
    EnhanceMaterialNameTxt = Theme::Body(costs, "EnhanceMaterialNameTxt", "", {40, 44, 272, 30}).Left().Font(18);
    EnhanceMaterialCountTxt = Theme::Body(costs, "CountTxt", "", {40, 12, 272, 30}).Left().Font(18);
    // The title and the rate below use the same box, one aligned left and the other right, so they
    // read as a single line.
    EnhanceRateTitleTxt = Theme::Body(costs, "EnhanceRateTitleTxt", "UI_ENHANCEMENT_RATE"_key, {-96, -48, 200, 30})
                              .Left()
                              .Font(18)
                              .Tint(Theme::kMuted);
    EnhanceRateTxt = Theme::Body(costs, "EnhanceRateTxt", "", {-96, -48, 200, 30}).Right().Font(18);
    EnhanceCostImg = Theme::Icon(costs, "EnhanceCostImg", "goods_gold", {40, -40}, 28);
    EnhanceCostTxt = Theme::Body(costs, "EnhanceCostTxt", "", {124, -40, 136, 28}).Left().Font(18);
    // The second price has its own group so that it can be shown or hidden as a whole. Its icon
    // and count repeat the x positions of the gold price, 40 and 124, and sit 30 lower.
    purifiedCostObj = Theme::Group(costs, "EnhancementCostBG2", {0, -70});
    Theme::Icon(purifiedCostObj, "CostImg", "goods_stone", {40, 0}, 28);
    purifiedCostCountTxt = Theme::Body(purifiedCostObj, "EnhancementCostTxt", "", {124, 0, 136, 28}).Left().Font(18);

    Theme::Caption(window, "GuideTxt", "UI_ENHANCEMENT_GUIDE"_key, {kRightX, -212, kRowWidth, 24})
        .Font(16)
        .Lines(1)
        .Tint(Theme::kMuted);
    const auto button = Theme::MainButton(window, "EnhancementBtn", "UI_ENHANCEMENT_BTN"_key, {kRightX, -256, 280, 64},
                                          CLICK(OnClickEnhance));
    EnhanceBtnTxt = button->label;
    // The label's key is copied here while it is still the one given above. A label without a
    // UiString leaves the pointer null and the copy unset, so later users must check.
    enhanceBtnTxtKey = EnhanceBtnTxt->node->Get<UiString>();
    if (enhanceBtnTxtKey) enhanceBtnOrigKey = enhanceBtnTxtKey->KEY;
    // The tabs are found by node name, and a name that is not in the window gives null.
    enhanceTabObj = FindDeepTrimSmithy(window, "EnhancementTab");
    awakenTabObj = FindDeepTrimSmithy(window, "EnhancementMaxTab");
    craftTabObj = FindDeepTrimSmithy(window, "ImmortalCraftTab");
    Theme::IconButton(window, "DetailBtn", "ui_help", {kItemX + 80, 220}, 40, CLICK(OnClickDetailInfo));
    Theme::IconButton(costs, "MaterialDetailBtn", "ui_help", {-124, 62}, 32, CLICK(OnClickDetailInfoMaterial));
    Theme::IconButton(costs, "CostDetailBtn", "ui_help", {196, -40}, 28, CLICK(OnClickDetailInfoCost));

    // The wearer's portrait, kept hidden, and the effects over the target and the material.
    const auto portrait = Theme::Group(window, "Portrait", {kItemX, 160}).Hidden();
    CharImg = Theme::Image(portrait, "CharImg", "cha_skin_a_rank001", {0, 0, 112, 112});
    CharLevelTxt = Theme::Caption(portrait, "CharLevelTxt", "", {0, -68, 112, 24}).Font(16);
    for (const auto& [name, at] :
         {std::pair{"TargetEff", Vec2{kItemX, 160}}, std::pair{"MaterialEff", Vec2{-40, -84}}}) {
        // The target's effect is index 0 in EffAniList and the material's is index 1. The second
        // position is the material slot's place in window coordinates: the card at (116, -112)
        // plus the slot at (-156, 28) gives (-40, -84). Moving the card or the slot means changing
        // it too.
        const Ref<UiEffect> effect = Theme::Effect(window, name, "burst", {at.x, at.y, 200, 200}).Hidden();
        effect->AddClip("explosion", "burst");
        EffAniList.push_back(effect);
    }

    // The detail overlay, over the whole page.
    DetailPanel = Theme::Group(page, "DetailPanel", {0, 0});
    Theme::Dim(DetailPanel, CLICK(OnClickDetailInfoClose));
    DetailPopup = UIItemPopup::Create(DetailPanel, "DetailPopup", {0, 0});
    // Scales the popup so that its height equals the window's 616: one 770 high would get 0.8, and
    // a shorter one than the window would be enlarged.
    DetailPopup->node->SetLocalScale(kWindowSize.y / UIItemPopup::kSize.y);
    UiParts::CornerClose(DetailPopup, CLICK(OnClickDetailInfoClose));
    DetailPanel->SetActive(false);
    CollectSwapLabels();
}

}  // namespace vorlane
