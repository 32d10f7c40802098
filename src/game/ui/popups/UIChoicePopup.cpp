/*
 * Asks a question in one reusable dialog and runs the action chosen as its answer. SetText starts
 * a question by clearing what the last one set up, so the one-button mode, the columns and the
 * input, check or quantity rows are applied after it. It leaves both actions in place, so each
 * question needs its own SetAction. Choose runs an action and then closes the dialog, unless the
 * action has called SetText again, which the _filled counter shows.
 */
#include "game/ui/popups/UIChoicePopup.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/TextInput.h"
#include "widgets/Toggle.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kSmallestColumnFont = 12;
/// Texts end above this line, clear of the buttons.
constexpr float kTextFloor = -98;
constexpr float kGapUnderHeader = 6;
constexpr float kGapAboveFooter = 8;
constexpr float kMaxButtonWidthShare = 1.3f;

void SetY(const Ref<Label>& label, float y) {
    label->node->SetLocalPosition({label->node->LocalPosition().x, y, 0});
}

/// Hangs a text from a point, and hides the label when it has none.
void ShowColumn(const Ref<Label>& label, std::string_view text, int size, int width, Vec2 top) {
    label->SetPivot(Pivot::Top);
    label->SetFontSize(size);
    label->SetWidth(static_cast<float>(width));
    label->SetText(text);
    label->node->SetLocalPosition(top);
    SetShown(label, !text.empty());
}

/// Paragraphs that each open with a square are a list, whose lines a centred text would start at every width.
bool ReadsAsList(std::string_view text) {
    constexpr std::string_view kBullet = "■";
    return text.starts_with(kBullet) || text.find(std::string("\n").append(kBullet)) != std::string_view::npos;
}

/// A caption that still reads well on one line at the caption font is shrunk onto it; only a longer one wraps,
/// since a word alone on a button's second line reads as another button.
void FitCaption(const Ref<Label>& caption, int designedFont) {
    // The designed size must be back before measuring, as an earlier fit may have left a smaller
    // font.
    caption->SetFontSize(designedFont);
    caption->SetMaxLines(0);
    // Scales the measured width to the caption font: 240 at a designed 32 would be 180 at a
    // caption font of 24.
    const float widthAtCaptionFont =
        caption->Measure(caption->PlainText()).x * Theme::kCaptionFont / static_cast<float>(designedFont);
    if (widthAtCaptionFont <= caption->Width()) caption->SetMaxLines(1);
}

void ShowQuantityButton(const Ref<Button>& button, Vec3 position, int width, int height, int font) {
    button->node->SetLocalPosition(position);
    button->face->SetSize(static_cast<float>(width), static_cast<float>(height));
    // The label is inset by 16 across and 10 down, but never below 16 by 12: a 60 by 40 button
    // leaves 44 by 30.
    button->label->SetSize(static_cast<float>(std::max(width - 16, 16)), static_cast<float>(std::max(height - 10, 12)));
    if (font > 0) button->label->SetFontSize(font);
    SetShown(button, true);
}

}  // namespace

void UIChoicePopup::SetText(std::string_view category, std::string_view desc, std::string_view left,
                            std::string_view right) {
    // Tells a Choose that is still running that a new question has taken over the dialog.
    ++_filled;
    HideExtraRows();
    SetOneButton(false);
    OwnerTag.reset();
    BlockBackKey = false;
    RestoreDescLayout();

    CategoryTxt->SetText(category);
    DescTxt->SetText(desc);
    if (ReadsAsList(desc)) DescTxt->align = TextAlign::Left;
    LeftBtnTxt->SetText(left.empty() ? UiManager::GetText("Yes") : left);
    RightBtnTxt->SetText(right.empty() ? UiManager::GetText("No") : right);
    FitCaptions();
}

void UIChoicePopup::HideExtraRows() {
    for (const Ref<Label>& label : {_descRight, _descHead, _descFoot, _qtyLabel}) SetShown(label, false);
    for (const Ref<Button>& button : {_qtyMinus, _qtyPlus, _qtyMax}) SetShown(button, false);
    CurrentQty = _qtyMaxValue = 1;
    _onQtyChanged = nullptr;
    SetShown(_inputRow, false);
    SetShown(_checkRow, false);
    _checkRow->SetValueQuietly(false);
}

void UIChoicePopup::SetAction(Action left, Action right) {
    leftAction = std::move(left);
    rightAction = std::move(right);
}

// Hides the whole right button, the parent of its caption. Its action stays, and the back key
// still runs it.
void UIChoicePopup::SetOneButton(bool on) {
    RightBtnTxt->node->Parent()->SetActive(!on);
    PlaceButtons(on);
    FitCaptions();
}

/// Two buttons side by side print their captions at one size.
void UIChoicePopup::FitCaptions() {
    FitCaption(LeftBtnTxt, _captionFont);
    FitCaption(RightBtnTxt, _captionFont);
    // A hidden right button must not pull the visible caption down to its size.
    if (!RightBtnTxt->node->Parent()->ActiveSelf()) return;
    const int size = std::min(LeftBtnTxt->FinalFontSize(), RightBtnTxt->FinalFontSize());
    LeftBtnTxt->SetFontSize(size);
    RightBtnTxt->SetFontSize(size);
}

void UIChoicePopup::SetDescOnly(std::string_view desc) {
    DescTxt->SetText(desc);
}

void UIChoicePopup::SetDescFixedFont(int size, std::optional<float> posY, bool showCategory) {
    DescTxt->SetOverflow(Overflow::GrowHeight);
    if (size > 0) DescTxt->SetFontSize(size);
    if (posY) SetY(DescTxt, *posY);
    ShowTitle(showCategory);
}

// With the pivot at the top, descY is the text's upper edge. The centring replaces the left
// alignment that SetText gives a list.
void UIChoicePopup::MoveDescAboveRow(float descY) {
    DescTxt->SetPivot(Pivot::Top);
    DescTxt->align = TextAlign::Center;
    SetDescFixedFont(0, descY, true);
}

// ---- Two columns ----

void UIChoicePopup::SetDescTwoColumn(std::string_view header, std::string_view leftCol, std::string_view rightCol,
                                     std::string_view footer, int size, int colWidth, int wideWidth, Vec2 headPos,
                                     Vec2 leftPos, Vec2 rightPos, Vec2 footPos) {
    SetDescFixedFont(size, {}, false);
    DescTxt->align = TextAlign::Left;
    ShowColumn(DescTxt, leftCol, size, colWidth, leftPos);
    ShowColumn(_descRight, rightCol, size, colWidth, rightPos);
    ShowColumn(_descHead, header, size, wideWidth, headPos);
    ShowColumn(_descFoot, footer, size, wideWidth, footPos);
    FitColumns(size, headPos.y, leftPos.y, footPos.y);
}

/// Lowers the font until the header, the columns and the footer fit under each other.
void UIChoicePopup::FitColumns(int size, float headY, float columnsY, float footY) {
    // Each pass lays everything out again at one font size, with y growing upward. If nothing fits
    // even at 12, the layout of that last pass stays; a starting size below 12 skips the loop and
    // keeps the positions asked for.
    for (; size >= kSmallestColumnFont; --size) {
        for (const Ref<Label>& label : {DescTxt, _descRight, _descHead, _descFoot}) label->SetFontSize(size);

        // With headY 100 and a header 40 high, underHeader is 54, so columns asked for at 60 drop
        // to 54. Columns 90 high end at -36; a footer asked for at -40 drops to -44 and, 30 high,
        // ends at -74, above the floor of -98, so this size fits.
        const float underHeader = headY - _descHead->PrintedSize().y - kGapUnderHeader;
        const float top = _descHead->Text().empty() ? columnsY : std::min(columnsY, underHeader);
        const float bottom = top - std::max(DescTxt->PrintedSize().y, _descRight->PrintedSize().y);
        const float footerTop = std::min(footY, bottom - kGapAboveFooter);
        SetY(DescTxt, top);
        SetY(_descRight, top);
        SetY(_descFoot, footerTop);

        const float end = _descFoot->Text().empty() ? bottom : footerTop - _descFoot->PrintedSize().y;
        if (end >= kTextFloor) return;
    }
}

// ---- The input and check rows ----

void UIChoicePopup::SetInputRow(std::string_view placeholder, float descY) {
    MoveDescAboveRow(descY);
    _inputRow->placeholder->SetText(placeholder);
    _inputRow->SetValue("");
    SetShown(_inputRow, true);
}

std::string UIChoicePopup::CurrentInputText() const {
    // HideExtraRows hides the row without emptying it, so text typed for an earlier question must
    // not be read while it is hidden.
    return _inputRow->node->ActiveSelf() ? Trim(_inputRow->Value()) : std::string();
}

void UIChoicePopup::SetCheckRow(std::string_view label, float descY) {
    MoveDescAboveRow(descY);
    _checkRow->SetValueQuietly(false);
    _checkRow->label->SetText(label);
    SetShown(_checkRow, true);
}

bool UIChoicePopup::CheckRowChecked() const {
    return _checkRow->node->ActiveSelf() && _checkRow->Value();
}

void UIChoicePopup::OnClickCheckRow() {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
}

// ---- The quantity row ----

void UIChoicePopup::SetQuantityRow(int max, Vec3 minusPos, Vec3 labelPos, Vec3 plusPos, Vec3 maxPos, int btnW, int btnH,
                                   int btnFont, int labelFont, float descY, std::function<void(int)> onQtyChanged) {
    CurrentQty = 1;
    // At least 1, so that SetQuantity's clamp has a valid range even for a max of 0. Below 2 there
    // is nothing to choose: the method returns with the quantity at 1, and the callback is not
    // called.
    _qtyMaxValue = std::max(max, 1);
    _onQtyChanged = std::move(onQtyChanged);
    if (max < 2) return;

    MoveDescAboveRow(descY);
    ShowQuantityButton(_qtyMinus, minusPos, btnW, btnH, btnFont);
    ShowQuantityButton(_qtyPlus, plusPos, btnW, btnH, btnFont);
    ShowQuantityButton(_qtyMax, maxPos, RoundToInt(static_cast<float>(btnW) * kMaxButtonWidthShare), btnH, btnFont);
    _qtyLabel->node->SetLocalPosition(labelPos);
    _qtyLabel->SetFontSize(labelFont);
    SetShown(_qtyLabel, true);
    // Also reports the starting quantity to onQtyChanged, so the limit and the callback must be
    // stored by now.
    SetQuantity(1);
}

void UIChoicePopup::OnClickQtyStep(int step) {
    // A plain addition could overflow near the int limit. SetQuantity then clamps the sum: a step
    // of 10 from 3 with a maximum of 8 gives 8.
    SetQuantity(SaturatingAdd(CurrentQty, step));
}

void UIChoicePopup::OnClickQtyMax() {
    SetQuantity(_qtyMaxValue);
}

void UIChoicePopup::SetQuantity(int quantity) {
    CurrentQty = std::clamp(quantity, 1, _qtyMaxValue);
    _qtyLabel->SetText(Format("{0} / {1}", CurrentQty, _qtyMaxValue));
    _qtyMinus->SetInteractable(CurrentQty > 1);
    _qtyPlus->SetInteractable(CurrentQty < _qtyMaxValue);
    _qtyMax->SetInteractable(CurrentQty < _qtyMaxValue);
    // Calls a copy, since the callback may call SetText, which clears _onQtyChanged while it runs.
    if (const auto notify = _onQtyChanged) notify(CurrentQty);
}

// ---- Answering ----

void UIChoicePopup::OnTouchBack() {
    // SetText clears BlockBackKey, so a question that the back key must not answer sets it
    // afterwards.
    if (!BlockBackKey) Choose(rightAction);
}

// The action is taken by value because one that asks another question replaces leftAction and
// rightAction through SetAction while it still runs. Its SetText raises _filled, say from 4 to 5,
// and the dialog stays up; an action that calls SetAction alone still closes it.
void UIChoicePopup::Choose(Action action) {
    const int filled = _filled;
    if (action) action();
    // The action asked the next question in this same dialog, which must stay up for its answer.
    if (_filled != filled) return;

    if (UiManager::Instance) {
        UiManager::Instance->ClosePopup(this);
    } else {
        FadeOut();
        node->SetActive(false);
    }
}

// Logs the enabled touch areas on active nodes under the dialog that belong to none of its answer
// or quantity buttons. The quantity buttons are known by the Qty prefix of their node names alone,
// so renaming those nodes would get them logged.
void UIChoicePopup::LogTouchGuardState(std::string_view tag) const {
    for (const Ref<TouchArea>& area : node->GetAllInChildren<TouchArea>(Search::ActiveOnly)) {
        const Ref<Node> owner = area->node;
        const bool isOwnButton = owner->IsWithin(LeftBtnTxt->node->Parent()) ||
                                 owner->IsWithin(RightBtnTxt->node->Parent()) || owner->Name().starts_with("Qty");
        if (area->Enabled() && !isOwnButton) VORLANE_LOG("[UIChoicePopup] {0}: {1} takes touches", tag, owner->Name());
    }
}

}  // namespace vorlane
