#pragma once

#include <span>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// Keeps a shown guide arrow and its ring and finger off the words around them, the target's own included: the arrow
/// moves along its target's top edge, or up off it; where the words leave it no room above, as over a button under a
/// strip of text, it turns to point at the target from its right, its left or below it, off every word and other
/// button. The tap goes to the nearest place that presses on what the target's tap presses and hides no word. Where no
/// place is free, the arrow keeps the place it was given, and the tap the place it had beside it there.
class GuideArrowRoom : public Component {
public:
    static constexpr bool kWorksForTheEye = true;
    static constexpr double kSecondsBetweenLooks = 0.5;
    /// The arrow's body, from its tip, in its own units: the icon with its bob, pointing down at the target.
    static constexpr Rect kBody{-24, -10, 48, 58};
    /// Where the arrow lies from its target, pointing at it.
    enum class Side { Above, Right, Left, Below };
    /// The arrow's body, from its tip, pointing at the target from that side.
    static Rect BodyFrom(Side side);
    /// The turn of the arrow's icon, in degrees, that points it at the target from that side.
    static float TurnFrom(Side side);
    /// The ring and the pressing finger, from the tap's tip, in the arrow's units.
    static constexpr Rect kTap{-36, -46, 78, 82};
    /// How far up off its target the arrow may go, in its parent's units.
    static constexpr float kArrowLift = 48;

    /// Takes the arrow's place now as the one it was given, unless that is where this put it, with the tap's tip in the
    /// arrow's units, what the tap lands on, and the least and largest scales that the arrow pulses between; then
    /// looks for room.
    void Aim(Vec3 tip, Ref<Node> tapOn, Vec3 leastScale, Vec3 largestScale);
    /// Looks for room again, as the words around may have moved.
    void Settle();

    /// The words shown in the window that holds `node`, or on the screen outside any, in the world's units.
    static std::vector<Rect> WordsAround(Ref<Node> node);
    /// The buttons shown in the window that holds `node`, in the world's units, but `target` and what holds it.
    static std::vector<Rect> ButtonsAround(Ref<Node> node, Ref<Node> target);

private:
    void OnLateFrame() override;

    struct Placing {
        Vec3 at;
        Side side = Side::Above;
    };
    /// The arrow's place nearest the given one, in its parent's space, where its body hides none of `words`: above
    /// the target, or else beside or below it, where it hides no other button either.
    Placing ArrowPlace(std::span<const Rect> words) const;
    /// Turns the arrow's icon, and the bob that it swings with, to point from `to`.
    void Turn(Side to);
    /// The tap's tip nearest the given one, in the arrow's space, where it hides none of `words` and presses on its
    /// target.
    Vec3 TapPlace(std::span<const Rect> words) const;

    Vec3 given;   ///< The arrow's place as given, in its parent's space.
    Vec3 placed;  ///< Where this put it last.
    Side side = Side::Above;
    Ref<Node> givenUnder;
    bool hasGiven = false;
    Vec3 tip;
    Ref<Node> tapOn;
    Vec3 least = Vec3::One;
    Vec3 largest = Vec3::One;
    double next = 0;
    Vec2 screen;
};

}  // namespace vorlane
