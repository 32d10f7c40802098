#pragma once

namespace vorlane {

/// Points the guide's arrow at the button without which a mission cannot go on.
class GuideHudHint {
public:
    static void Tick();
};

}  // namespace vorlane
