#pragma once

#include <optional>
#include <string>
#include <vector>

#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"

namespace vorlane {

/// Turns the touches of its node's TouchArea into handler calls, and shows its state.
class Button : public Component, public PointerListener {
public:
    /// Off, it looks grey and takes no touches.
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    /// Only the look: a greyed button still takes taps, so that it can say why it is refusing.
    void SetGreyed(bool value);
    bool IsGreyed() const { return greyed; }
    bool IsPressed() const { return pressed; }

    /// Sets the face's sprite, and makes it the one to return to after a press.
    void SetNormalSprite(std::string_view name);
    /// Sets the caption's text.
    void SetText(std::string_view text) { label->SetText(text); }

    /// How large the button and its children are drawn; the node's own scale is never touched.
    float DrawScale() const;
    /// Whether the scale may change with time alone: while pressed, or shrinking or growing back.
    bool ScaleMayMove() const;

    void OnPress(bool down) override;
    void OnClick() override;
    void OnDragStart() override;

    ClickList onClick{this};
    ClickList onPress;
    ClickList onRelease;
    /// Repeats while the button is held. A press that got this far is no click.
    ClickList onHold;
    float holdDelay = 0.5f;
    float holdInterval = 0.1f;

    Ref<Sprite> face;           ///< Shows the state; may be empty.
    Ref<Label> label;           ///< The caption, if any.
    Ref<Sprite> icon;           ///< The picture on the face, if any.
    std::string pressedSprite;  ///< Optional, like the next.
    std::string disabledSprite;
    Color pressedColor{0.85f, 0.85f, 0.85f};
    Color disabledColor{0.66f, 0.68f, 0.74f};
    float pressedScale = 0.94f;

private:
    void OnCreate() override { TouchArea::Of(node); }
    void OnCloned() override;
    void SetPressed(bool down);
    void ShowState();
    Routine RepeatWhileHeld();

    bool greyed = false;
    bool pressed = false;
    int heldUntilFrame = -1;  ///< The last frame of a press that has reached `onHold`, or -1.
    double pressChangedAt = -1;
    std::optional<std::string> spriteToRestore;
    RoutineHandle holding;
};

/// One way to click a node: a handler of its button or of its touch area.
struct ClickTarget {
    Ref<Node> node;
    Click click;

    /// Whether a player could use it, covers aside: active, enabled and not faded out.
    bool IsUsable() const;
};

/// The click handlers on one node.
std::vector<ClickTarget> ClicksOf(Ref<Node> target);

/// The first usable node whose click calls that handler of `owner`, with that argument if one is given.
Ref<Node> FindClickable(Ref<Component> owner, std::string_view handler, const ClickArgument& argument = {});

}  // namespace vorlane
