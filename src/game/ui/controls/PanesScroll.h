#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "widgets/ScrollView.h"

namespace vorlane {

/// Upright, on a screen too short for the panes that a screen stacks under its frame's bar, moves them up and down
/// together by a drag or the wheel, through as much as reaches past the screen's foot. A nearer list that can move
/// along the drag keeps it.
class PanesScroll : public Component, public Scroller {
public:
    /// The panes have just been placed at the top; `overflow` is how far they reach past the foot.
    void Reset(std::vector<Ref<Node>> moved, float overflow);
    float Overflow() const { return _overflow; }
    /// Moves the panes up by that much, within the overflow.
    void ScrollTo(float offset);
    /// Stacks two panes upright under a bar of that height, `gap` apart and from the screen's edges: `upper` at its
    /// height, and `lower` below it taking the rest of the height, never less than `least`; where that reaches past
    /// the foot, the two are dragged together. `fitLower` lays the lower pane out at the height that it is given.
    void StackTwo(Ref<Node> upper, float upperHeight, Ref<Node> lower, float least, float bar, float gap,
                  const std::function<void(float height)>& fitLower);

    bool CanScrollHorizontally() const override { return false; }
    bool CanScrollVertically() const override { return _overflow > kLeastOverflow; }
    void Drag(Vec2 delta) override;
    void Wheel(float notches) override { ScrollTo(_offset - notches * kUnitsPerNotch); }

private:
    static constexpr float kUnitsPerNotch = 60;
    /// Less than this is a rounding of a fit, not a reach past the foot.
    static constexpr float kLeastOverflow = 0.5f;

    std::vector<Ref<Node>> _moved;
    float _overflow = 0;
    float _offset = 0;
};

}  // namespace vorlane
