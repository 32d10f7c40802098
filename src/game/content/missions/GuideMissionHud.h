#pragma once

namespace vorlane {

/// The guide's mission on the HUD.
class GuideMissionHud {
public:
    static void HideAtLoad();
};

}  // namespace vorlane
