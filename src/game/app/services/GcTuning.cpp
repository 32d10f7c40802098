/*
 * Takes the operators' garbage collector settings from a followed document and times frames
 * against their budget. Boot creates one persistent object; OnChanged then updates the shared
 * values, while OnFrame stamps the frame's start for EndOfFrames to measure from.
 */
#include "game/app/services/GcTuning.h"

#include "arcade/EventTuning.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {

namespace {

constexpr float kFirstDelaySeconds = 10;
constexpr int kLongestSliceMs = 30;
constexpr int kUntargetedFrameRate = 60;

}  // namespace

void GcTuning::Boot() {
    Apply(DEFAULT_SLICE_MS, "boot");
    if (_inst) return;
    _inst = Scene::AddPersistent<GcTuning>("[GcTuning]");
    RemoteDocument::Follow(FB_PATH, OnChanged,
                           {.retrySeconds = RemoteDocument::RETRY_SEC, .firstDelaySeconds = kFirstDelaySeconds});
}

// A slice of 0 or less is ignored, and a longer one is cut to 30 ms.
void GcTuning::Apply(int ms, std::string_view why) {
    if (!kIncrementalCollector || ms <= 0) return;
    SliceMs = std::min(ms, kLongestSliceMs);
    VORLANE_LOG("[GcTuning] {0}: slice of {1} ms", why, SliceMs);
}

// An unreadable document changes nothing, and a setting it lacks keeps its present value.
void GcTuning::OnChanged(const Json& node) {
    const std::optional<GcTuningRead> read = ReadGcTuning(node);
    if (!read) return;
    if (read->sliceMs) Apply(*read->sliceMs, "remote");
    if (read->manualMs) ManualMs = *read->manualMs;
}

// At 60 frames a second the budget is about 16.7 ms, so with the 3 ms margin a frame is busy from
// about 13.7 ms.
bool GcTuning::FrameIsBusy(double elapsed, int targetFrameRate) {
    const double budget = 1.0 / (targetFrameRate > 0 ? targetFrameRate : kUntargetedFrameRate);
    return elapsed + BUSY_MARGIN_SEC >= budget;
}

void GcTuning::OnFrame() {
    _frameStart = Time::RealSinceStart();
    _frameNo = Time::FrameCount();
}

Routine GcTuning::EndOfFrames() {
    while (true) {
        co_await EndOfFrame();
        // If OnFrame has not run in this frame, `_frameStart` belongs to an older one and would
        // make the frame look too long.
        if (ManualMs <= 0 || Time::FrameCount() != _frameNo) continue;
        if (!FrameIsBusy(Time::RealSinceStart() - _frameStart, App::FrameCap()) || !kIncrementalCollector) continue;
        // A collector that steps on its own would take ManualMs here, and say whether work is left.
        ++ManualSteps;
    }
}

}  // namespace vorlane
