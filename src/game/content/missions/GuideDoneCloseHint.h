#pragma once

namespace vorlane {

/// Points at a popup's close button once its mission is done.
class GuideDoneCloseHint {
public:
    static void Tick();
};

}  // namespace vorlane
