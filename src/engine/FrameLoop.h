#pragma once

#include <functional>

#include "base/Event.h"

namespace vorlane {

class Node;

/// The points of a frame at which other layers can do their work, in order.
enum class FramePhase {
    Poll,       ///< Before any game code: deliver what came from the network or other threads.
    Input,      ///< This frame's input is known and nothing has acted on it. Fixed steps and OnFrame follow.
    AfterLate,  ///< After every OnLateFrame: settle layouts, step effects.
    /// Then what only places things for the eye, as anchors do. Where no picture is made, it waits for a look instead.
    ForTheEye,
    Draw,        ///< Only in frames that are drawn.
    EndOfFrame,  ///< After the routines that waited for the frame's end.
};

/// Runs one frame of everything in the scene. App calls it in real or virtual time.
class FrameLoop {
public:
    /// Adds work to every frame from now on. What it throws is reported, and the frame goes on.
    static void Add(FramePhase phase, std::function<void()> work);

    /// Runs a frame that begins `realDelta` seconds after the last one.
    static void Step(double realDelta, bool draw);

    /// Draws the scene as it stands, between frames and without moving time on.
    static void DrawNow();

    /// Whether this run can draw its frames at all; a script player without a device says that it cannot. Where no
    /// picture is made, what only places things for the eye may wait until something looks at the widgets.
    static void SetPicturesMade(bool made);
    static bool PicturesMade();
    /// A window that draws only one frame in `frames` says so before each frame: in the frames between, as where no
    /// picture is made, what only places things for the eye waits for the next drawn frame or a look.
    static void SetDrawnEvery(int frames);
    /// Whether what only places things for the eye waits for a look in frames that are not drawn.
    static bool EyeWorkWaits();
    /// Whether this frame does the eye's work: where it waits, only a drawn frame does.
    static bool EyeWorkRuns();
    /// What waits for a look: raised before one, between frames, and before a frame is drawn on demand.
    static Event<>& Sight();
    /// Called by whatever looks at the widgets, before it looks, and by whatever reads where they are to decide on it,
    /// as a hit test does. Where no picture is made, it runs the eye's work that the frames passed over, the hooks of
    /// the classes that work for the eye alone (`Component::kWorksForTheEye`) and the `ForTheEye` phase, before and
    /// again after raising `Sight`.
    static void PrepareSight();
    /// The same for a look that reads where one tree's nodes lie and nothing else: of the eye's work, only the hooks
    /// on the tree's nodes and on the nodes it hangs from, which place it, and the `ForTheEye` phase, twice as for a
    /// whole look. `Sight` is not raised, so what its listeners place must lie outside the tree.
    static void PrepareSightOf(const Node& tree);
};

}  // namespace vorlane
