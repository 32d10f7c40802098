#pragma once

#include "base/Event.h"
#include "engine/Component.h"

namespace vorlane {

/// Sits on a scene's UI root: keeps the root at the design size for the window's shape, and announces each turn.
class UIOrientationAdapter : public Component {
public:
    /// A square window is landscape.
    static bool IsPortrait();
    /// Raised after a root's first frame, and then at each change between portrait and landscape.
    static Event<>& OnOrientationChanged();

private:
    void OnCreate() override;
    void OnFrame() override;
    Routine ArrangeAfterFirstFrame();
    void Apply(bool first);

    int _prevW = 0;
    int _prevH = 0;
};

}  // namespace vorlane
