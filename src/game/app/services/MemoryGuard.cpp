/*
 * Watches resident memory, unloads unused assets when it has grown, and keeps one status line in a
 * file up to date. Bootstrap saves the line of the previous run, and OnStart then starts two
 * endless routines: one compares memory with a floor, the other writes samples and hands them to
 * the crash reporter. Growth and the system's low-memory call both end in Unload, which shares the
 * `_unloading` flag and the floor with the watcher.
 */
#include "game/app/services/MemoryGuard.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/field/FxPool.h"
#include "game/foundation/util/Debug.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/MemoryUsage.h"
#include "platform/telemetry/CrashReporter.h"

namespace vorlane {

namespace {

/// The loading of a run's first scenes is not growth.
constexpr float kFirstCheckSeconds = 30;
constexpr float kReadyPollSeconds = 2;
// Past this limit sampling begins without Firebase, and the line of the previous run goes
// unreported.
constexpr double kReadyLimitSeconds = 120;

}  // namespace

void MemoryGuard::Bootstrap() {
    // A repeated call must not read the file again, which by then can hold this run's own line.
    if (instance) return;
    instance = Scene::AddPersistent<MemoryGuard>("[MemoryGuard]");
    // Has to happen before the first WriteSnap, which overwrites the file.
    instance->_prevSnap = Files::Read(SNAP_FILE).value_or("");

    // A restart calls no hook, and would be taken for a kill.
    App::OnShutdown([] {
        if (instance) instance->WriteSnap("quit");
    });
}

void MemoryGuard::OnStart() {
    Start(WatchGrowth());
    Start(Sample());
}

Routine MemoryGuard::WatchGrowth() {
    co_await RealSeconds(kFirstCheckSeconds);
    while (Enabled) {
        co_await RealSeconds(CHECK_SEC);
        const std::int64_t allocated = MemoryUsage::Resident();
        // During an unload the floor is left to Unload, which sets it anew. A reading of zero or
        // less counts as no reading, as it would pull the floor down and make the next real one
        // look like growth.
        if (_unloading || allocated <= 0) continue;

        // The first reading becomes the floor, and later ones can only lower it here.
        _floorBytes = std::min(allocated, _floorBytes.value_or(allocated));
        // The shift binds before the comparison, so the limit is 150 << 20 = 157,286,400 bytes.
        // With a floor of 400 MB, an unload needs more than 550 MB.
        const bool hasGrown = allocated - *_floorBytes > ThresholdMB << 20;
        if (hasGrown && Time::Unscaled() - _lastUnloadAt >= MinIntervalSec) Start(Unload("growth"));
    }
}

Routine MemoryGuard::Unload(std::string reason) {
    // Raised before the wait, so that neither caller starts a second unload in the frame between.
    _unloading = true;
    _lastUnloadAt = Time::Unscaled();
    // What has been destroyed in this frame holds its assets until the frame's end.
    co_await NextFrame();

    Resources::ReleaseUnused();
    MemoryUsage::Trim();
    // The new floor may be higher than the old one. If memory settles at 600 MB after a floor of
    // 400, the next unload comes above 750; with the old floor it would come again after each
    // interval.
    _floorBytes = MemoryUsage::Resident();
    _unloading = false;
    ++UnloadCount;
    VORLANE_LOG("[MemGuard] unloaded after {0}: {1} MB", reason, MB(*_floorBytes));
}

// Neither the growth limit nor the minimum interval applies here. The pool is emptied first, so
// that the unload a frame later can also free what only the pool was holding.
void MemoryGuard::OnLowMemory() {
    ++LowMemoryCount;
    FxPool::ClearPool();
    if (BattleState::IsAsleep() && AdMobManager::Instance) AdMobManager::Instance->HideBottomBanner();
    if (!_unloading) Start(Unload("low memory"));
}

Routine MemoryGuard::Sample() {
    // Written without waiting for Firebase, so that a run killed during its start leaves a line
    // too.
    WriteSnap("run");
    const double deadline = Time::Unscaled() + kReadyLimitSeconds;
    while (!FirebaseManager::IsFirebaseReady() && Time::Unscaled() < deadline) co_await RealSeconds(kReadyPollSeconds);

    ReportPrevSession();
    while (true) {
        WriteSnap("run", true);
        co_await RealSeconds(SAMPLE_SEC);
    }
}

void MemoryGuard::WriteSnap(std::string_view state, bool sampled) {
    const MemoryUsage memory = MemoryUsage::Read();
    _peakMono = std::max(_peakMono, memory.heapInUse);
    _peakNative = std::max(_peakNative, memory.resident);
    // The counter moves only on sampled calls, so samples 0, 5, 10 and so on read this value,
    // about every five minutes. A failed read keeps the last known one.
    if (sampled && _sampleNo++ % PSS_EVERY == 0) {
        if (const auto pssKb = MemoryUsage::ProportionalKb()) _lastPssKb = pssKb;
    }

    const std::string pss = _lastPssKb ? ToText(*_lastPssKb / 1024) : "-";
    // Whole minutes, cut and not rounded: 170 seconds give 2.
    const int minutes = TruncToInt(Time::RealSinceStart() / 60);
    const int sleeping = BattleState::IsAsleep() ? 1 : 0;
    const std::string line = Format(
        "state={0} ver={1} at={2:yyyy-MM-dd HH:mm:ss}Z up={3}m sleep={4} mono={5}/{6}MB peakMono={7}MB "
        "native={8}/{9}MB peakNative={10}MB gfx={11}MB pss={12}MB unload={13} lowmem={14}",
        state, Application::Version(), Clock::UtcNow(), minutes, sleeping, MB(memory.heapInUse), MB(memory.heapSize),
        MB(_peakMono), MB(memory.resident), MB(memory.reserved), MB(_peakNative), MB(memory.graphics), pss, UnloadCount,
        LowMemoryCount);
    // Read at the next start only to tell whether this run ended while it ran, after a kill, which leaves what the
    // system holds of the file: a power cut that takes the line with it takes the run too. No wait for the device.
    Files::WriteLazily(SNAP_FILE, line);
    // Lines written on pause, resume and quit go to the file alone.
    if (!sampled || !FirebaseManager::IsFirebaseReady()) return;

    CrashReporter::SetCustomKey("mem_mono_mb", ToText(MB(memory.heapInUse)));
    CrashReporter::SetCustomKey("mem_monoheap_mb", ToText(MB(memory.heapSize)));
    CrashReporter::SetCustomKey("mem_native_mb", ToText(MB(memory.resident)));
    CrashReporter::SetCustomKey("mem_pss_mb", pss);
    CrashReporter::SetCustomKey("mem_uptime_min", ToText(minutes));
    CrashReporter::SetCustomKey("mem_sleep", ToText(sleeping));
    CrashReporter::Log("[MemGuard] " + line);
}

void MemoryGuard::ReportPrevSession() {
    // Emptied as it is taken, so a second call finds nothing to report.
    const std::string line = std::exchange(_prevSnap, {});
    // Depends on the format in WriteSnap beginning with the state. A line left by "bg" or "quit",
    // or no line, means that the run did not break off in use.
    if (!line.starts_with("state=run") || !FirebaseManager::IsFirebaseReady()) return;
    CrashReporter::Log("[MemGuard] 직전 세션 마지막 기록: " + line);
    CrashReporter::RecordNonFatal("[MemGuard] 직전 세션이 포그라운드 중 끊김(LMK·크래시 의심) — " + line);
}

}  // namespace vorlane
