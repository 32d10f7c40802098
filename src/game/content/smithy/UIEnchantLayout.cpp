/*
 * Builds the enchanting page's widgets once and stores them in the page's fields, leaving texts
 * empty for other methods to fill. The per-line vectors are filled by push_back in one loop, so
 * index i in them means the same option line, and the stone and list vectors work alike. The
 * option list and three overlays are built last and switched off, to be shown when needed. The
 * success panel's parts get their final places in FitSuccessPanel, which can also be run again for
 * another number of lines.
 */
#include "engine/Node.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/smithy/EnchantListSlot.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

// Positions are measured from the centre of the parent, with y growing upwards. Option rows
// therefore stand at 196, 126, 56 and -14, and the last one's lower edge is at -46. The 68 high
// stone cells reach up to -50, so a change to the row step or first row has to leave them room.
constexpr float kItemX = -232;
constexpr float kRightX = 116;
constexpr float kRowWidth = 424;
constexpr float kFirstRowY = 196;
constexpr float kRowStep = 70;
constexpr float kStonesY = -84;
constexpr float kStoneStep = 84;
constexpr Vec2 kListSize{440, 600};
constexpr Vec2 kWindowSize{704, 616};
// The success panel: a line of what was rolled for each slot, then the button.
constexpr float kSuccessWidth = 560;
constexpr float kSuccessLineStep = 48;
constexpr float kSuccessMargin = 24;
constexpr float kSuccessButtonHeight = 60;

}  // namespace

// Appends to the widget vectors without clearing them, so a second run on the same object would
// leave two sets and break the index pairing. The page's own controls hang on `window`, while the
// dialog, success and detail overlays hang on `page`, so that their dims aren't tied to the
// window.
void UIEnchant::BuildLayout() {
    const Ref<Node> window = BuildPage(kEnchantTab);

    Theme::Inset(window, "ItemBack", {kItemX, -36, 224, 520});
    TargetItem = ItemSlot::Create(window, "TargetItem", {kItemX, 160}, 112);
    Theme::IconButton(window, "DetailBtn", "ui_help", {kItemX + 80, 220}, 40, CLICK(OnClickDetailInfo));
    TargetNameTxt = Theme::Heading(window, "TargetNameTxt", "", {kItemX, 80, 208, 40}).Lines(2);
    TargetInfoTxt = Theme::Paragraph(window, "TargetInfoTxt", "", {kItemX, -96, 200, 300}).Font(16);

    for (int i = 0; i < kRows; ++i) {
        const auto row =
            Theme::Card(window, "Option" + std::to_string(i), {kRightX, kFirstRowY - i * kRowStep, kRowWidth, 64});
        // The handlers take no index, so their order here is what ties a row to its line. The
        // array holds exactly four: with a larger kRows the extra entries would be default Clicks,
        // and with a smaller one the list would not compile.
        const std::array<Click, kRows> checks = {CLICK(OnClickOption1), CLICK(OnClickOption2), CLICK(OnClickOption3),
                                                 CLICK(OnClickOption4)};
        Theme::Clickable(row, checks.at(i));
        OptionRows.push_back(row);
        CheckMarks.push_back(Theme::TickBox(row, "CheckBox", {-184, 0}));
        OptionTxts.push_back(Theme::Body(row, "OptionTxt", "", {-24, 12, 264, 28}).Left().Font(17).Lines(1));
        // Has the same rectangle and font as OptionTxt, so that the rising copy starts exactly
        // over the line it leaves. CostEffTxt below copies the price label in the same way. Both
        // stay hidden until a change is played.
        OptionEffTxts.push_back(Theme::Body(row, "OptionEffTxt", "", {-24, 12, 264, 28})
                                    .Left()
                                    .Font(17)
                                    .Lines(1)
                                    .Tint(Theme::kGood)
                                    .Hidden());
        // The group sits at the row's origin, so its caption uses row coordinates while the range
        // can be switched on or off as one node.
        const auto range = Theme::Group(row, "RangeRow", {0, 0});
        RangeRows.push_back(range);
        RangeTxts.push_back(Theme::Caption(range, "RangeTxt", "", {-24, -14, 264, 22}).Left().Font(16).Lines(1));
        const std::array<Click, kRows> changes = {CLICK(OnClickChangeOptionButton1), CLICK(OnClickChangeOptionButton2),
                                                  CLICK(OnClickChangeOptionButton3), CLICK(OnClickChangeOptionButton4)};
        const auto change = Theme::FaceButton(row, "ChangeBtn", "ui_btn_blue", "", {166, 0, 84, 48}, changes.at(i));
        Theme::Icon(change, "Dia", "goods_diamond", {-26, 0}, 24);
        ChangeBtns.push_back(change);
        ChangeCostTxts.push_back(Theme::Body(change, "Cost", "", {12, 0, 52, 28}).Font(16).Lines(1));
        CostEffTxts.push_back(Theme::Body(change, "CostEffTxt", "", {12, 0, 52, 28}).Font(16).Lines(1).Hidden());
        const Ref<UiEffect> effect = Theme::Effect(row, "Eff", "sparkle", {0, 0, kRowWidth, 64}).Hidden();
        effect->AddClip("animation", "sparkle");
        OptionEffs.push_back(effect);
    }

    for (int i = 0; i < kStoneSlots; ++i) {
        // Centres the stones on kRightX. With five slots the offsets are -2 to 2 steps, giving x =
        // -52, 32, 116, 200 and 284. Dividing by 2.0f keeps the half step that an even number of
        // slots would need.
        const float x = kRightX + (i - (kStoneSlots - 1) / 2.0f) * kStoneStep;
        const auto cell = ItemSlot::Create(window, "Stone" + std::to_string(i), {x, kStonesY}, 68);
        // No index is bound here, unlike the info button below: the handler receives the tapped
        // node and has to find the slot from it.
        Theme::Clickable(cell, CLICK(OnClickMaterialSlot));
        StoneCells.push_back(cell);
        Theme::IconButton(window, "StoneInfo" + std::to_string(i), "ui_help", {x + 28, kStonesY + 28}, 24,
                          CLICK(SetMaterialInfo, i));
        StoneMarks.push_back(Theme::Image(cell, "Select", "item_select", {0, 0, 76, 76}).Hidden());
        StoneCountTxts.push_back(
            Theme::Body(window, "StoneCount" + std::to_string(i), "", {x, kStonesY - 50, 80, 24}).Font(16).Lines(1));
    }
    EnchantingTxt = Theme::Body(window, "EnchantingTxt", "", {kRightX, -172, kRowWidth, 28}).Font(18);
    GoldTxt = Theme::Amount(window, "Gold", "goods_gold", "", {kRightX - 150, -256, 140, 36})->label;
    Theme::PlainButton(window, "OptionListBtn", "UI_ENCHANT_LIST_BTN"_key, {kRightX - 8, -256, 128, 56},
                       CLICK(OnClickEnchantList));
    Theme::MainButton(window, "EnchantBtn", "UI_ENCHANT_BTN"_key, {kRightX + 146, -256, 168, 64},
                      CLICK(OnClickEnchant));

    // What a stone rolls, over the right column.
    ListPanel = Theme::Group(window, "ListPanel", {kRightX, -8});
    // At 440 wide the frame reaches 8 units past the 424 wide option rows on both sides, so they
    // are covered while the list is open.
    const auto list = Theme::Frame(ListPanel, "Frame", {Vec2::Zero, kListSize});
    UiParts::CornerClose(list, CLICK(CloseEnchantList));
    const std::array<Wording, 3> wearers = {"UI_INVENTORY_TAB_HERO"_key, "UI_INVENTORY_TAB_MERCENARY"_key,
                                            "UI_INVENTORY_TAB_PET"_key};
    for (int i = 0; i < 3; ++i) {
        const auto tab = Theme::PlainButton(list, "TopTab" + std::to_string(i), wearers.at(i),
                                            {-136 + i * 128, 256, 120, 48}, CLICK(OnClickTopTab, i));
        ListTopTabs.push_back(Theme::Image(tab, "On", "item_select", {0, 0, 124, 52}).Hidden());
    }
    for (int i = 0; i < kStoneSlots; ++i) {
        // The bound argument is the tab's index from 0 to 4, not an item grade. The caption starts
        // empty and its label is kept, because RefreshGradeTabLabels names it later.
        const auto tab = Theme::PlainButton(list, "GradeTab" + std::to_string(i), "", {-168 + i * 84, 200, 80, 44},
                                            CLICK(SetEnchantDetailList, i));
        ListGradeTxts.push_back(tab->label);
        ListGradeTabs.push_back(Theme::Image(tab, "On", "item_select", {0, 0, 84, 48}).Hidden());
    }
    const auto rows = Theme::List(list, "Rows", {0, -60, 408, 448}, {400, 44});
    // A fixed pool of rows: sixteen at a step of 44 take 704 units, more than the 448 high list
    // shows at once.
    for (int i = 0; i < kListRows; ++i) {
        const auto row = Theme::Plate(rows, "Row", {0, 0, 396, 40});
        const Ref<EnchantListSlot> slot = row->node->Add<EnchantListSlot>();
        slot->enchantInfoTxt = Theme::Body(row, "Txt", "", {0, 0, 376, 32}).Left().Font(16).Lines(1);
        slot->bg = row;
        // Counted from 1, so the slots carry 1 to 16 while their places in ListRows run from 0 to
        // 15.
        slot->index = i + 1;
        Theme::Clickable(row, CLICK_ON(slot, OnClick));
        ListRows.push_back(slot);
    }
    ListPanel->SetActive(false);

    // The question before changing an option whose values cannot be told at their top.
    MaxValueDialog = Theme::Group(page, "MaxValueDialog", {0, 0});
    // Gets no click handler, unlike the dims of the other two overlays. A value change is waiting
    // for an answer, so a tap beside the dialog must not dismiss it.
    Theme::Dim(MaxValueDialog);
    const auto dialog = Theme::Frame(MaxValueDialog, "Frame", {0, 0, 440, 280});
    UiParts::CornerClose(dialog, CLICK(CloaseMaxValueOptionAlarm));
    Theme::Heading(dialog, "Title", "UI_ENCHANT_MAX_TITLE"_key, {0, 96, 360, 40});
    MaxSlotTxt = Theme::Body(dialog, "Slot", "", {0, 44, 380, 32});
    MaxOptionTxt = Theme::Body(dialog, "Option", "", {0, -4, 380, 48});
    Theme::SecondButton(dialog, "No", "No"_key, {-96, -90, 168, 56}, CLICK(OnClickMaxValueChangeNoButton));
    Theme::MainButton(dialog, "Yes", "Yes"_key, {96, -90, 168, 56}, CLICK(OnClickMaxValueChangeYesButton));
    MaxValueDialog->SetActive(false);

    // What the last enchant rolled, line by line.
    SuccessPanel = Theme::Group(page, "SuccessPanel", {0, 0});
    Theme::Dim(SuccessPanel, CLICK(OnClickCloseSuccessPanel));
    const auto success = Theme::Window(SuccessPanel, "Window", "UI_ENCHANT_SUCCESS_TITLE"_key, {kSuccessWidth, 360},
                                       CLICK(OnClickCloseSuccessPanel));
    SuccessWindow = success;
    // Created at the window's centre for now, like the line labels and the button. FitSuccessPanel
    // moves them once they exist.
    SuccessEffect = Theme::Effect(success, "Effect", "burst", {0, 0, 400, 400});
    SuccessEffect->AddClip("animation", "burst");
    for (int i = 0; i < kRows; ++i) {
        SuccessRowTxts.push_back(Theme::Body(success, "Line" + std::to_string(i), "", {0, 0, kSuccessWidth - 60, 36})
                                     .Left()
                                     .Font(18)
                                     .Lines(1));
    }
    SuccessConfirm = Theme::MainButton(success, "Confirm", "UI_System_Confirm"_key, {0, 0, 200, kSuccessButtonHeight},
                                       CLICK(OnClickCloseSuccessPanel));
    // Has to come after the window, effect, labels and button are stored, since the call
    // dereferences them. It replaces the provisional height of 360 by the one for four lines.
    FitSuccessPanel(kRows);
    SuccessPanel->SetActive(false);

    // The detail of the target or of a stone, over the whole page.
    DetailPanel = Theme::Group(page, "DetailPanel", {0, 0});
    Theme::Dim(DetailPanel, CLICK(OnClickDetailInfoClose));
    DetailPopup = UIItemPopup::Create(DetailPanel, "DetailPopup", {0, 0});
    // A single factor taken from the heights makes the popup as tall as the page's window and
    // keeps its proportions. A popup 770 high would get 616 / 770 = 0.8. The close control is
    // attached to the popup and so follows its scale.
    DetailPopup->node->SetLocalScale(kWindowSize.y / UIItemPopup::kSize.y);
    UiParts::CornerClose(DetailPopup, CLICK(OnClickDetailInfoClose));
    DetailPanel->SetActive(false);
}

// Sizes the window for `lines` rolled lines and stacks its parts from the top. Without the title
// bar the height is 132 + 48 per line: 180 for one line, 324 for four. Texts and visibility are
// left alone, so the caller has to deal with labels past `lines`.
void UIEnchant::FitSuccessPanel(int lines) {
    // Title bar, a margin, the lines, a margin, the button and a margin: no empty room under one line.
    const float height = Theme::kTitleBarHeight + kSuccessMargin + static_cast<float>(lines) * kSuccessLineStep +
                         kSuccessMargin + kSuccessButtonHeight + kSuccessMargin;
    Theme::ResizeWindow(SuccessWindow, {kSuccessWidth, height});
    const float firstLine = height / 2 - Theme::kTitleBarHeight - kSuccessMargin - kSuccessLineStep / 2;
    // Moves the labels beyond `lines` as well, so a later call with more lines finds them placed
    // by its own height.
    for (int i = 0; i < std::ssize(SuccessRowTxts); ++i) {
        // Left-aligned lines keep their x, which stands at their left edge.
        const Ref<Node> line = SuccessRowTxts.at(i)->node;
        Vec3 at = line->LocalPosition();
        at.y = firstLine - static_cast<float>(i) * kSuccessLineStep;
        line->SetLocalPosition(at);
    }
    SuccessConfirm->SetLocalPosition(Vec2(0, -height / 2 + kSuccessMargin + kSuccessButtonHeight / 2));
    // Centres the burst on the block of lines: with four lines it sits 72 below the first, with
    // one it sits on it. The max keeps zero lines from pushing it above the first line's place.
    SuccessEffect->node->SetLocalPosition(
        Vec2(0, firstLine - static_cast<float>(std::max(lines - 1, 0)) * kSuccessLineStep / 2));
}

}  // namespace vorlane
