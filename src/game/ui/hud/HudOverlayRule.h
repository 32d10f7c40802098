#pragma once

#include "base/Event.h"
#include "engine/Node.h"

namespace vorlane {

/// Tells the HUD's floating buttons when to stand down: outside the stage field, and under the menu or a popup.
class HudOverlayRule {
public:
    /// A prompt to ask Hidden again.
    static Event<>& Changed();
    static void Notify();
    static bool Hidden();
    /// Switches the drawing and the touches of everything under a button, which stays active and keeps its place.
    static void Apply(Ref<Node> button, bool visible);
};

}  // namespace vorlane
