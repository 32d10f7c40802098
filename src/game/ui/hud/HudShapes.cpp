/*
 * Reshapes pieces of the HUD as the orientation or their captions change. The orientation
 * components poll on enabling and at each frame, and a flag lets them act only on a turn, adding a
 * fixed change and later taking the same one back, so changes made by others in between survive.
 * The caption components instead work out their target late in each frame from the built size and
 * write it only when it differs.
 */
#include "game/ui/hud/HudShapes.h"

#include <utility>

#include "game/battle/actors/BattleState.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScreenFit.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// The move that brings the span from `low` to `high` within `reach` of 0.
float PushInside(float low, float high, float reach) {
    return std::max(-reach - low, 0.0f) - std::max(high - reach, 0.0f);
}

}  // namespace

void LandscapeRow::Apply() {
    const Ref<Grid> grid = node->Get<Grid>();
    // Without a grid the flag stays as it is, so the change is tried again at the next frame.
    if (!grid || isRow == !UiScreen::IsPortrait()) return;
    isRow = !isRow;
    if (isRow) {
        // The built values are saved in the same step that overwrites them, since the turn back to
        // portrait restores them from here.
        builtPerLine = std::exchange(grid->perLine, 0);
        builtColumnFirst = std::exchange(grid->columnFirst, false);
    } else {
        grid->perLine = builtPerLine;
        grid->columnFirst = builtColumnFirst;
    }
    const float sign = isRow ? 1.0f : -1.0f;
    node->SetLocalPosition(node->LocalPosition() + Vec3(sign * shift.x, sign * shift.y, 0));
    grid->Reposition();
}

// Each pass starts from the built step, so the spacing shrinks back once a long caption is gone.
void CaptionSpacing::OnLateFrame() {
    // The sleep screen covers the HUD whole; waking lays the captions out again in its own frame, before it is drawn.
    if (BattleState::IsAsleep()) return;
    const Ref<Grid> grid = node->Get<Grid>();
    if (!grid) return;
    Vec2 step = built;
    for (const Ref<Label>& label : node->GetAllInChildren<Label>(Search::ActiveOnly)) {
        step.x = std::max(step.x, label->PrintedSize().x + kGap);
        // Only the height beyond one line is added: with a cell 80 high and lines of 20, a caption
        // 60 high gives a step of 120.
        if (UiScreen::IsPortrait()) step.y = std::max(step.y, built.y + UiElement::Of(label->node)->Size().y - line);
    }
    if (step == grid->cellSize) return;
    grid->cellSize = step;
    grid->Reposition();
}

// The box has just two widths. Built at 80 with a reach of 120, it becomes 120 for a word of 100,
// but stays 80 for a word of 70, which fits already, and for one of 130, which would not fit even
// then.
void CaptionReach::OnLateFrame() {
    if (BattleState::IsAsleep()) return;
    const Ref<Label> label = node->Get<Label>();
    if (!label) return;
    const std::string& text = label->PlainText();
    const Setting setting{label->FontSize(), label->LineSpacing(), label->LetterSpacing(), label->UsesMarkup(),
                          Fonts::CurrentHanStyle()};
    // The text and every setting held in Setting must match for the stored width to be used again.
    // A new property that affects the width has to join Setting.
    if (measuredText != text || measuredSetting != setting) {
        measuredWidth = label->Measure(text).x;
        measuredText = text;
        measuredSetting = setting;
    }
    const float need = measuredWidth;
    const float width = need > built && need <= reach ? reach : built;
    const Ref<UiElement> box = UiElement::Of(node);
    if (box->Size().x != width) box->SetWidth(width);
}

void PortraitWiden::Apply() {
    if (isWide == UiScreen::IsPortrait()) return;
    isWide = !isWide;
    const float sign = isWide ? 1.0f : -1.0f;
    const Ref<UiElement> pill = UiElement::Of(node);
    pill->SetWidth(pill->Size().x + sign * grow);
    node->SetLocalPosition(node->LocalPosition() + Vec3(sign * move, 0, 0));
    if (const Ref<Node> icon = node->Find("Icon")) {
        // The pill's ends each move by half the growth, so the icon follows its end by that half.
        icon->SetLocalPosition(icon->LocalPosition() - Vec3(sign * grow / 2, 0, 0));
    }
    if (const Ref<Node> amount = node->Find("Amount")) {
        // It grows from its middle, whatever side its pivot is on.
        const Ref<UiElement> box = UiElement::Of(amount);
        // Taken before the width changes, so that the move below can bring the label's middle back
        // to it.
        const float middle = box->WorldBox().Center().x;
        box->SetWidth(box->Size().x + sign * grow);
        amount->Move({middle - box->WorldBox().Center().x, 0, 0});
    }
    // Raised last, when the pill and its label already have their new widths.
    widthChanged.Raise();
}

void PortraitShift::Apply() {
    if (isShifted == UiScreen::IsPortrait()) return;
    isShifted = !isShifted;
    const float sign = isShifted ? 1.0f : -1.0f;
    // Changes the node's local position by a difference, so a position set elsewhere is kept and
    // shifted.
    node->SetLocalPosition(node->LocalPosition() + Vec3(sign * shift.x, sign * shift.y, 0));
}

void KeepOnScreen::OnLateFrame() {
    constexpr float kMargin = 8;
    const Rect box = UiElement::Of(node)->WorldBox();
    const Vec2 half = UiScreen::Size() / 2;
    // Runs late in the frame, to correct what earlier steps of the same frame did to the position.
    // The box is measured from the screen's middle.
    node->Move({PushInside(box.Min().x, box.Max().x, half.x - kMargin),
                PushInside(box.Min().y, box.Max().y, half.y - kMargin), 0});
}

}  // namespace vorlane
