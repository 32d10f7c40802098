#pragma once

#include "base/RunState.h"

namespace vorlane {

/// The ultra-low graphics setting, and the savings made while the sleep screen is on.
class LowSpecMode {
public:
    static constexpr const char* PREF = "UltraLowIndex";
    static constexpr float RENDER_SCALE_ULTRA = 0.65F;
    static constexpr int ULTRA_MAX_FX = 12;
    static constexpr int ULTRA_MAX_PARTICLES = 16;

    static bool UltraOn();
    /// The render scale while the sleep screen is off.
    static float NormalRenderScale();

    /// Sets the texture detail, the particle cap and the camera.
    static void Apply();
    static void ApplyCamera();
    static void SetSleeping(bool value);

private:
    static constinit inline bool _captured = false;
    static constinit inline int _baseMipLimit = 0;  ///< As it was before the first Apply.
    static constinit inline bool _sleeping = false;
    static inline const bool kKept = RunState::Keep(_captured, _baseMipLimit, _sleeping);
};

}  // namespace vorlane
