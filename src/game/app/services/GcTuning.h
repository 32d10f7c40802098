#pragma once

#include <string_view>

namespace vorlane {

class Json;

/// Follows the operators' settings for an incremental garbage collector. This program frees its memory itself, so
/// the slice is never applied and no manual step ever runs.
class GcTuning {
public:
    static constexpr const char* FB_PATH = "config/gc";
    static constexpr bool kIncrementalCollector = false;
    static constexpr int DEFAULT_SLICE_MS = 8;
    static constexpr int DEFAULT_MANUAL_MS = 0;

    static constinit inline int SliceMs = DEFAULT_SLICE_MS;    ///< The collector's time in each frame.
    static constinit inline int ManualMs = DEFAULT_MANUAL_MS;  ///< The length of a step at a frame's end; 0 for none.
    static constinit inline int ManualSteps = 0;
    static constinit inline int ManualBusy = 0;

    static void Boot();
    /// Sets the slice. @param why only for the log.
    static void Apply(int ms, std::string_view why);
    static void OnChanged(const Json& node);
};

}  // namespace vorlane
