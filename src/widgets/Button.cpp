/*
 * Drives a button's look and handler calls from press, drag and click callbacks, and searches the
 * UI for the node whose click runs a given handler. ShowState derives grey, tint and sprite from
 * the greyed and pressed flags together, so it runs after either is set. A press starts a routine
 * that repeats the hold handlers and stamps heldUntilFrame, by which OnClick later tells a long
 * hold from a tap.
 */
#include "widgets/Button.h"

#include "engine/Time.h"
#include "widgets/Panel.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

constexpr float kPressSeconds = 0.08f;
/// A button fainter than this does not count as usable.
constexpr float kUsableAlpha = 0.01f;

}  // namespace

void Button::SetInteractable(bool interactable) {
    TouchArea::Of(node)->SetEnabled(interactable);
    SetGreyed(!interactable);
}

bool Button::IsInteractable() const {
    const Ref<TouchArea> area = node->Get<TouchArea>();
    return Enabled() && (!area || area->Enabled());
}

void Button::SetGreyed(bool value) {
    greyed = value;
    ShowState();
}

void Button::SetNormalSprite(std::string_view name) {
    // While a state sprite is on the face, the name is only stored; ShowState applies it once that
    // state ends.
    if (spriteToRestore) {
        spriteToRestore = name;
    } else if (face) {
        face->SetSprite(name);
    }
}

void Button::ShowState() {
    if (!face) return;
    const bool greysOut = greyed && disabledSprite.empty();
    face->SetGrayscale(greysOut);
    // The tints multiply: with the default colors, greyed without a disabled sprite and pressed,
    // red is 0.66 * 0.85 = 0.561.
    face->SetStateTint((greysOut ? disabledColor : Color::White) * (pressed ? pressedColor : Color::White));

    const std::string& stateSprite = greyed ? disabledSprite : pressedSprite;
    if ((greyed || pressed) && !stateSprite.empty()) {
        // Saved only on the first swap: a button greyed while pressed must not store its pressed
        // sprite as the one to return to.
        if (!spriteToRestore) spriteToRestore = face->SpriteName();
        face->SetSprite(stateSprite);
    } else if (spriteToRestore) {
        face->SetSprite(*std::exchange(spriteToRestore, std::nullopt));
    }
}

bool Button::ScaleMayMove() const {
    return pressed || Time::Unscaled() - pressChangedAt < kPressSeconds;
}

float Button::DrawScale() const {
    // With the default 0.94, 0.04 s after a press t is 0.5 and the scale 0.97.
    const float t = Math::Clamp01(static_cast<float>(Time::Unscaled() - pressChangedAt) / kPressSeconds);
    return Math::Lerp(1, pressedScale, pressed ? t : 1 - t);
}

void Button::SetPressed(bool down) {
    // A release after a drag has already ended the press must not restart the animation.
    if (pressed == down) return;
    pressed = down;
    pressChangedAt = Time::Unscaled();
    NoteDrawnChange();
    ShowState();
}

void Button::OnPress(bool down) {
    SetPressed(down);
    holding.Stop();
    if (down) {
        heldUntilFrame = -1;
        if (!onHold.IsEmpty()) holding = Start(RepeatWhileHeld());
    } else if (heldUntilFrame >= 0) {
        // Moves the stamp to the release frame: last repeat in frame 100, release in 105, and a
        // click in 105 is swallowed.
        heldUntilFrame = Time::FrameCount();
    }
    (down ? onPress : onRelease).Invoke(node);
}

void Button::OnDragStart() {
    if (!UiInput::Current().scrolling) return;
    SetPressed(false);
    holding.Stop();
}

void Button::OnClick() {
    const bool endsHold = std::exchange(heldUntilFrame, -1) == Time::FrameCount();
    if (!endsHold) onClick.Invoke(node);
}

Routine Button::RepeatWhileHeld() {
    co_await RealSeconds(holdDelay);
    while (IsInteractable()) {
        heldUntilFrame = Time::FrameCount();
        onHold.Invoke(node);
        co_await RealSeconds(holdInterval);
    }
}

void Button::OnCloned() {
    pressed = false;
    holding = nullptr;
    ShowState();
}

bool ClickTarget::IsUsable() const {
    if (!node || !node->ActiveInHierarchy() || FinalAlphaOf(node) <= kUsableAlpha) return false;
    const Ref<TouchArea> area = node->Get<TouchArea>();
    const Ref<Button> button = node->Get<Button>();
    const Ref<Widget> widget = node->Get<Widget>();
    return area && area->Enabled() && (!button || button->Enabled()) && (!widget || widget->Enabled());
}

std::vector<ClickTarget> ClicksOf(Ref<Node> target) {
    std::vector<ClickTarget> found;
    const auto add = [&](const ClickList& list) {
        for (const Click& click : list.Items()) found.push_back({target, click});
    };
    if (const Ref<Button> button = target->Get<Button>()) add(button->onClick);
    if (const Ref<TouchArea> area = target->Get<TouchArea>()) add(area->onClick);
    return found;
}

Ref<Node> FindClickable(Ref<Component> owner, std::string_view handler, const ClickArgument& argument) {
    const bool anyArgument = std::holds_alternative<std::monostate>(argument);
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        for (const Ref<TouchArea>& area : root->node->GetAllInChildren<TouchArea>(Search::ActiveOnly)) {
            for (const ClickTarget& target : ClicksOf(area->node)) {
                if (target.click.owner != owner || target.click.handler != handler || !target.IsUsable()) continue;
                // The argument is worked out for the node as it is now, so a sibling-index binding
                // is matched by the current index.
                if (anyArgument || target.click.Argument(target.node) == argument) return target.node;
            }
        }
    }
    return nullptr;
}

}  // namespace vorlane
