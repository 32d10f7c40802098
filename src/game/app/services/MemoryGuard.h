#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

/// Frees unused assets when memory has grown or runs low, and leaves a line in a file from which the next run can
/// tell that this one was killed while in use.
///
/// In that line "mono" is the heap, in use and in all; "native" is the resident and the reserved memory.
class MemoryGuard : public Component {
public:
    static constexpr bool Enabled = true;
    /// The growth above the lowest level seen that starts an unload.
    static constexpr std::int64_t ThresholdMB = 150;
    static constexpr double MinIntervalSec = 60;
    static constexpr float CHECK_SEC = 5;
    static constexpr float SAMPLE_SEC = 60;
    static constexpr int PSS_EVERY = 5;
    static constexpr const char* SNAP_FILE = "memguard_last.txt";

    static constinit inline int UnloadCount = 0;
    static constinit inline int LowMemoryCount = 0;
    static inline const bool kKept = RunState::Keep(UnloadCount, LowMemoryCount);

    static void Bootstrap();
    static std::int64_t MB(std::int64_t bytes) { return bytes / (1 << 20); }

    /// @param state "run", "bg" or "quit". @param sampled also tells the crash reporter.
    void WriteSnap(std::string_view state, bool sampled = false);
    void ReportPrevSession();

private:
    void OnStart() override;
    void OnLowMemory() override;
    void OnAppPause(bool paused) override { WriteSnap(paused ? "bg" : "run"); }
    void OnAppQuit() override { WriteSnap("quit"); }

    Routine WatchGrowth();
    Routine Sample();
    Routine Unload(std::string reason);

    static constinit inline Ref<MemoryGuard> instance;

    std::string _prevSnap;
    std::optional<std::int64_t> _floorBytes;
    double _lastUnloadAt = -999;
    bool _unloading = false;
    std::int64_t _peakMono = 0;
    std::int64_t _peakNative = 0;
    std::optional<std::int64_t> _lastPssKb;
    int _sampleNo = 0;
};

}  // namespace vorlane
