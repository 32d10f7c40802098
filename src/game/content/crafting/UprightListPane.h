#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class RecyclingGrid;

/// The pane of a list that stands beside a pane of details: lying, at its full height; upright, where the two stand
/// one over the other, it gives up height at its bottom, and its list with it, so that the details' pane under it is
/// on the screen whole rather than beyond its bottom edge.
class UprightListPane : public Component {
public:
    /// `list` lies on `back` in the pane; `besideHeight` is the height of the pane that stands under it upright.
    /// With a `stripHeight`, the pane shrinks to that height, a strip of its tabs over a row or so of its list, where
    /// its least height and the pane under it would reach past the screen's foot (`ReachesPastFoot`).
    static void Make(Ref<Node> pane, Ref<Node> back, Ref<RecyclingGrid> list, float besideHeight,
                     float stripHeight = 0);

    /// The height that it gives up on a screen of that size, upright or not.
    static float GivenUp(Vec2 screen, bool upright, float fullHeight, float besideHeight, float stripHeight = 0);
    /// Whether, upright on a screen of that size, the pane at its least height and the one under it reach past the
    /// screen's foot, before the window's stack has fitted them.
    static bool ReachesPastFoot(Vec2 screen, bool upright, float besideHeight);

private:
    /// As the window opens and shows the pane, before its stack is arranged, and at each frame while it is shown, for
    /// a turn of the screen; never while the window's layout is still being built, when not every part is there.
    void OnEnable() override {
        if (armed) Fit();
    }
    void OnFrame() override { Fit(); }
    /// Fits the pane to the screen's shape, when that has changed since.
    void Fit();

    Ref<Node> back;
    Ref<RecyclingGrid> list;
    float besideHeight = 0;
    float fullHeight = 0;
    float stripHeight = 0;
    Vec2 fullBackSize;
    Place fullList{Vec2::Zero, Vec2::Zero};
    /// Where the pane's parts stand in the design, taken at the first fitting.
    std::vector<std::pair<Ref<Node>, Vec3>> design;
    Vec2 fittedFor;
    float given = 0;
    bool armed = false;
};

}  // namespace vorlane
