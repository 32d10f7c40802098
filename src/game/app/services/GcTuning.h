#pragma once

#include <string_view>
#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace vorlane {

class Json;

/// Follows the operators' settings for an incremental garbage collector. This program frees its memory itself, so
/// the slice is never applied and no manual step ever runs; the frames are still timed as they would be.
class GcTuning : public Component {
public:
    static constexpr const char* FB_PATH = "config/gc";
    static constexpr bool kIncrementalCollector = false;
    static constexpr int DEFAULT_SLICE_MS = 8;
    static constexpr int DEFAULT_MANUAL_MS = 0;
    /// Added to a frame's time when it is measured against the frame's budget.
    static constexpr double BUSY_MARGIN_SEC = 0.003;

    static constinit inline int SliceMs = DEFAULT_SLICE_MS;    ///< The collector's time in each frame.
    static constinit inline int ManualMs = DEFAULT_MANUAL_MS;  ///< The length of a step at a frame's end; 0 for none.
    static constinit inline int ManualSteps = 0;
    static constinit inline int ManualBusy = 0;
    static inline const bool kKept = RunState::Keep(SliceMs, ManualMs, ManualSteps, ManualBusy);

    /// Applies the first slice, and makes the object that follows the settings and times the frames.
    static void Boot();
    /// Sets the slice. @param why only for the log.
    static void Apply(int ms, std::string_view why);
    static void OnChanged(const Json& node);
    /// Whether a frame that took `elapsed` seconds left too little of its budget to skip a manual step.
    /// @param targetFrameRate 0 or below for none, which budgets 1/60 s.
    static bool FrameIsBusy(double elapsed, int targetFrameRate);

private:
    void OnStart() override { Start(EndOfFrames()); }
    /// Notes when this frame's update began.
    void OnFrame() override;
    Routine EndOfFrames();

    static inline Ref<GcTuning> _inst;
    double _frameStart = 0;  ///< Real seconds at this frame's update.
    int _frameNo = -1;       ///< The frame that `_frameStart` belongs to.
};

}  // namespace vorlane
