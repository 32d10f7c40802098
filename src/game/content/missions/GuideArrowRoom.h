#pragma once

#include <span>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// Keeps a shown guide arrow and its ring and finger off the words around them, the target's own included: the arrow
/// moves along its target's top edge, or up off it, and the tap to the nearest place that presses on what the target's
/// tap presses and hides no word. Where no place is free, each keeps the place it was given.
class GuideArrowRoom : public Component {
public:
    static constexpr bool kWorksForTheEye = true;
    static constexpr double kSecondsBetweenLooks = 0.5;
    /// The arrow's body, from its tip, in its own units: the icon with its bob.
    static constexpr Rect kBody{-24, -10, 48, 58};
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

    /// The arrow's place nearest the given one, in its parent's space, where its body hides none of `words`.
    Vec3 ArrowPlace(std::span<const Rect> words) const;
    /// The tap's tip nearest the given one, in the arrow's space, where it hides none of `words` and presses on its
    /// target.
    Vec3 TapPlace(std::span<const Rect> words) const;

    Vec3 given;   ///< The arrow's place as given, in its parent's space.
    Vec3 placed;  ///< Where this put it last.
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
