/*
 * Handles uploads that keep being skipped because the cloud's version is ahead of this device's.
 * StallNoteCommit and StallNoteUploadOk keep stamps of this device's own writes in the
 * preferences, and StallOnStale times the skips and may start a probe. The probe reads the cloud
 * twice and, if the version ahead proves to be this device's own, adopts it and uploads again. If
 * the skips go on for long enough, StallTick saves locally, shows a final notice, pauses the game
 * and restarts it. The routines share `state` and carry the value of _stallGen from their start,
 * so a reset makes them give up when they resume.
 */
#include "game/cloudsave/SaveStallGuard.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "arcade/EventTuning.h"
#include "arcade/Tolerant.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/AwaitedAnswer.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/FinalNotice.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

constexpr int kDefaultStopMinutes = CloudGuardTuning::kDefaultStopMinutes;
constexpr int STALL_PROBE_MAX = 5;
constexpr int STALL_STOP_TRY_MAX = 20;
// A single skip may settle by itself, so the stop asks for at least this many, besides the elapsed
// minutes.
constexpr int kStaleSkipsForStop = 2;

// Seconds.
constexpr double STALL_PROBE_DELAY = 60;
constexpr double STALL_PROBE_GAP = 60;
constexpr float STALL_PROBE_RECHECK = 5;
// If the latest skip is older than this, the stall is not taken as current and the game is not
// stopped.
constexpr double STALL_FRESH_SEC = 420;
constexpr double kReadWait = 15;
constexpr double kTickInterval = 5;
constexpr double kStoppedTickInterval = 1;
constexpr float kPopupOpenWait = 0.6F;
constexpr double kSecondsPerMinute = 60;

/// Minutes of staleness before the stop; 0 for never.
constinit int _stallStopMin = kDefaultStopMinutes;
// Turning this off prevents new probes and also makes one already waiting give up, since
// StallProbeStillValid reads it again.
constinit bool _stallRealignOn = true;
const bool kKept = RunState::Keep(_stallStopMin, _stallRealignOn);

void ApplyStopMinutes(const Json& value) {
    _stallStopMin = ReadStallStopMinutes(value);
}

void ApplyRealign(const Json& value) {
    _stallRealignOn = ReadStallRealign(value);
}

/// Holds the version that this device has taken, and the client time of the save that it meant to write under it.
std::string TryKey(const std::string& uid) {
    return "CloudSync_TryCommit_s1_" + uid;
}

std::string LastOkClientTsKey(const std::string& uid) {
    return "CloudSync_LastOkClientTs_s1_" + uid;
}

std::optional<SyncMarks::Stamp> TryGetTry(const std::string& uid) {
    // A stamp is two parts split by '|'. Text with any other number of parts counts as no stamp.
    if (Split(Preferences::GetString(TryKey(uid)), '|').size() != 2) return std::nullopt;
    return SyncMarks::Stamp::Load(TryKey(uid));
}

/// An absent number counts as 0; nothing when the read failed or gave no number.
std::optional<std::int64_t> NumberOrZero(const AwaitedAnswer& read) {
    return read.Ok() && read.Value().IsNull() ? 0 : Tolerant::Int64(read.Value());
}

void SaveAllLocalData() {
    // Writes nothing before the game data is ready, so lists that are not loaded yet cannot
    // replace the files on the disk.
    if (NetworkManager::IsGameDataReady() && LocalDataManager::Existing()) LocalDataManager::Existing()->SaveAll();
}

bool StallPopupShown() {
    // Tells just that the shared system popup is open, not whose message it carries.
    return UiManager::Instance && UISystemPopup::Instance && UISystemPopup::Instance->IsOpen();
}

std::string StopMessage() {
    std::string message = UiText::Get(
        "UiMsg_SaveStall_Stop_01",
        "클라우드 저장이 반영되지 않아 게임을 멈췄습니다.\n확인을 누르면 게임을 다시 시작합니다.",
        "The game has been paused because your progress is not being saved to the cloud.\nTap OK to restart the game.");

    if (const std::string lastUpload = CloudSyncManager::LastUploadOkText(); !lastUpload.empty()) {
        const std::string line = UiText::Get("UiMsg_SaveStall_02", "마지막 클라우드 저장: {0}", "Last cloud save: {0}");
        message += "\n\n" + Format(line, lastUpload);
    }
    const std::string advice = UiText::Get(
        "UiMsg_SaveStall_Stop_02", "다시 시작한 뒤 선택 화면이 나오면\n'이 기기 데이터 유지'를 선택해 주세요.",
        "After restarting, if a choice screen appears,\nselect 'Keep this device's data'.");
    return Concat(message, "\n\n[FFCC44]", advice, "[-]");
}

}  // namespace

void SaveStallGuard::FetchStallConfig() {
    static bool _stallCfgSubscribed = false;
    [[maybe_unused]] static const bool kept = RunState::Keep(_stallCfgSubscribed);
    // Later calls return here, so each setting is followed once and its handler is not registered
    // twice.
    if (_stallCfgSubscribed) return;
    RemoteDocument::Follow("config/cloud/stallStopMin", ApplyStopMinutes);
    RemoteDocument::Follow("config/cloud/stallRealign", ApplyRealign);
    _stallCfgSubscribed = true;
}

std::string SaveStallGuard::StallUid() {
    return SyncMarks::Suffix(AuthHelper::CurrentUserId());
}

void SaveStallGuard::StallClearKeys() {
    Preferences::DeleteKey(TryKey(StallUid()));
    Preferences::DeleteKey(LastOkClientTsKey(StallUid()));
}

bool SaveStallGuard::StallEligibleNow() const {
    // The order matters at the end: NetworkManager::Existing() is dereferenced after the game data
    // has been found ready.
    return !ServerContext::IsS2() && !CloudSyncManager::S1AtomicEnabled && !sync.SessionKicked &&
           !sync.SuppressUpload && !SaveFailGuard::Sealed() && !sync.mySessionId.empty() &&
           !AuthHelper::CurrentUserId().empty() && NetworkManager::IsGameDataReady() &&
           NetworkManager::Existing()->offlineLoginCompleted;
}

void SaveStallGuard::StallResetState() {
    state = {};
    // Routines still waiting compare their number with this one and stop. Without the step, an old
    // probe would write into the fresh state.
    ++_stallGen;
}

// ---- What the commit reports ----

void SaveStallGuard::StallNoteCommit(const std::string& uidAtStart, std::int64_t committedVer, std::int64_t clientTs) {
    if (ServerContext::IsS2() || uidAtStart.empty() || committedVer < 1) return;
    // Flushed at once, so the proof that this version was taken here survives if the game dies
    // before the save under it is confirmed.
    Preferences::SetString(TryKey(uidAtStart), SyncMarks::Stamp{committedVer, clientTs}.Text());
    Preferences::Flush();
}

void SaveStallGuard::StallNoteUploadOk(const std::string& uidAtStart, std::int64_t clientTs) {
    if (ServerContext::IsS2() || uidAtStart.empty()) return;
    LocalDataManager::SaveLong(LastOkClientTsKey(uidAtStart), clientTs);
    const std::optional<SyncMarks::Stamp> tried = TryGetTry(uidAtStart);
    // Removes the stamp just when it belongs to the confirmed save; one with another time was left
    // by a different write and is kept.
    if (tried && tried->timeMs == clientTs) Preferences::DeleteKey(TryKey(uidAtStart));
    // An upload may finish after the account has changed, and must not then end the new account's
    // stall.
    if (uidAtStart == StallUid()) state._stallFirstStaleAt.reset();
}

void SaveStallGuard::StallOnStale(std::int64_t seenCloudVer, std::int64_t myBaseVer) {
    if (ServerContext::IsS2() || !sync._rtdbConnected) return;

    const double now = Time::RealSinceStart();
    // The first time stays fixed while the stall lasts and measures its length; the last time
    // moves with each skip and shows that it is still going on.
    if (!state._stallFirstStaleAt) state._stallFirstStaleAt = now;
    state._stallLastStaleAt = now;

    if (!_stallRealignOn || state._stallProbeRunning || state._stallStopping || state._stallStopped) return;
    // A gap of exactly one fits a write of this device whose confirmation was lost: base 7 and
    // cloud 8 qualify, cloud 9 does not.
    if (seenCloudVer != myBaseVer + 1 || state._stallProbeCount >= STALL_PROBE_MAX || !StallEligibleNow()) return;

    // With the first skip at second 100, the probe is due at 160. If an earlier probe ran at 170,
    // the next is due at 230.
    double probeAt = *state._stallFirstStaleAt + STALL_PROBE_DELAY;
    if (state._stallLastProbeAt) probeAt = std::max(probeAt, *state._stallLastProbeAt + STALL_PROBE_GAP);
    state._stallProbeRunning = true;
    sync.Start(CoStallProbe(probeAt - now, StallUid(), _stallGen));
}

// ---- Adopting a version of this device's own ----

Routine SaveStallGuard::CoStallProbe(double delay, std::string uid, int gen) {
    // Waits at least a frame, by which the skip that started it has been counted.
    co_await RealSeconds(static_cast<float>(std::max(delay, 0.0)));
    // After a reset the running flag belongs to the new state, so this routine leaves without
    // clearing it.
    if (gen != _stallGen) co_return;
    state._stallLastProbeAt = Time::RealSinceStart();
    // Counted before the reads, so a probe that fails to read uses up one of the tries as well.
    ++state._stallProbeCount;

    StallRead first;
    StallRead second;
    if (StallProbeStillValid(gen)) co_await CoStallRead(uid, &first);
    // The second read is made just when the first one passes, and after a pause, to catch a cloud
    // that is still changing.
    if (gen == _stallGen && StallIsMine(first, uid)) {
        co_await RealSeconds(STALL_PROBE_RECHECK);
        co_await CoStallRead(uid, &second);
    }
    if (gen != _stallGen) co_return;

    state._stallProbeRunning = false;
    // Any difference between the reads means that someone is writing, and nothing is adopted. The
    // conditions are tested again, as they may have changed during the waits.
    if (first != second || !StallIsMine(second, uid) || !StallProbeStillValid(gen)) co_return;

    // With base 7 and cloud 8, the base becomes 8, so the upload below no longer finds the cloud
    // ahead. The used stamps go, and the marks are flushed before the upload starts.
    SyncMarks::SetBaseVer(second.sver);
    Preferences::DeleteKey(TryKey(uid));
    SyncMarks::ClearOrphanSver();
    CloudSyncManager::MarkLocalDirty();
    Preferences::Flush();
    sync.UploadToCloud();
}

Routine SaveStallGuard::CoStallRead(std::string uid, StallRead* read) {
    const AwaitedAnswer sver, clientTs, ts, sid;
    Cloud::Database().Read(CloudSave::Path(uid) + "/sver", sver.Callback());
    Cloud::Database().Read(CloudSave::Path(uid) + "/clientTs", clientTs.Callback());
    Cloud::Database().Read(CloudSave::Path(uid) + "/ts", ts.Callback());
    Cloud::Database().Read(CloudSave::SessionPath(uid) + "/sessionId", sid.Callback());

    // One deadline for all four answers: if the first takes 10 seconds, the others share the
    // remaining 5.
    const double deadline = Time::Unscaled() + kReadWait;
    for (const AwaitedAnswer* answer : {&sver, &clientTs, &ts, &sid}) {
        co_await answer->Within(deadline - Time::Unscaled());
    }

    const std::optional<std::int64_t> version = Tolerant::Int64(sver.Value());
    const std::optional<std::int64_t> clientTime = NumberOrZero(clientTs);
    const std::optional<std::int64_t> serverTime = NumberOrZero(ts);
    // If any part is missing, *read keeps its default and StallIsMine rejects it. The version has
    // to be a real number; absent times count as 0.
    if (version && clientTime && serverTime && !sid.Value().IsNull()) {
        *read = {true, *version, *clientTime, *serverTime, sid.Value().AsText()};
    }
}

bool SaveStallGuard::StallProbeStillValid(int gen) const {
    return gen == _stallGen && _stallRealignOn && !state._stallStopping && !state._stallStopped &&
           sync._staleCount >= 1 && !sync._busy && StallEligibleNow();
}

bool SaveStallGuard::StallIsMine(const StallRead& read, const std::string& uid) const {
    const std::int64_t baseVer = SyncMarks::GetBaseVer();
    if (!read.ok || uid != StallUid() || baseVer < 0 || read.sver != baseVer + 1) return false;
    // The cloud's session must still be this one; another id means that another device has taken
    // over.
    if (read.sid.empty() || read.sid != sync.mySessionId) return false;
    if (!sync._rtdbConnected || !sync._liveSverFresh || sync._liveSver != read.sver) return false;

    // A device without a history that faces a real save has to restore it.
    const bool hasBody = read.clientTs >= 1 || read.ts > 0;
    if (baseVer == 0 && hasBody) return false;

    const std::optional<SyncMarks::Stamp> tried = TryGetTry(uid);
    const std::optional<SyncMarks::Stamp> orphan = SyncMarks::TryGetOrphan();
    const bool triedThisVersion = tried && tried->version == read.sver;
    // Without a stamp or an orphan mark for this very version, it may be another device's, so it
    // is not adopted.
    if (!triedThisVersion && !(orphan && orphan->version == read.sver)) return false;
    if (!hasBody) return true;

    // The save under that version must be this device's too: its last good one, or the one it was writing.
    if (triedThisVersion && read.clientTs == tried->timeMs) return true;
    const std::int64_t lastGood = LocalDataManager::LoadLong(LastOkClientTsKey(uid));
    // A known last good time decides alone. The server time is compared just when no good upload
    // has been recorded.
    if (lastGood > 0) return read.clientTs == lastGood;
    return read.ts > 0 && read.ts == SyncMarks::GetLocalTs();
}

// ---- Stopping the game ----

void SaveStallGuard::StallTick() {
    const double now = Time::RealSinceStart();
    if (now - _stallTickAt < (state._stallStopped ? kStoppedTickInterval : kTickInterval)) return;
    _stallTickAt = now;

    if (state._stallStopped) {
        // The notice is the way out of the pause, so its closing by whatever route leads to the
        // restart.
        if (!StallPopupShown()) StallRestart();
    } else if (std::exchange(_stallUidSeen, StallUid()) != StallUid()) {
        StallResetState();
    } else if (sync._staleCount < 1) {
        state._stallFirstStaleAt.reset();
    } else if (!sync._rtdbConnected) {
        // Time spent disconnected does not count: the stall is measured anew from the next skip.
        state._stallFirstStaleAt.reset();
        state._stallLastStaleAt.reset();
    } else if (IsStopDue(now) && MayStopNow()) {
        state._stallStopping = true;
        ++state._stallStopTries;
        sync.Start(CoStallStop(_stallGen));
    }
}

bool SaveStallGuard::IsStopDue(double now) const {
    if (_stallStopMin < 1 || !state._stallFirstStaleAt || !state._stallLastStaleAt) return false;
    // With _stallStopMin at 10, the first skip must be at least 600 seconds old and the last at
    // most 420.
    return sync._staleCount >= kStaleSkipsForStop &&
           sync.LastFailReason == CloudSyncManager::UploadFailReason::StaleSkipped &&
           now - *state._stallFirstStaleAt >= _stallStopMin * kSecondsPerMinute &&
           now - *state._stallLastStaleAt <= STALL_FRESH_SEC && CloudSyncManager::HasUnsyncedLocal();
}

bool SaveStallGuard::MayStopNow() const {
    // Each start of CoStallStop counts as a try, even if its popup does not open, so the attempts
    // end at the limit.
    if (state._stallStopping || state._stallProbeRunning || sync._busy || state._stallStopTries >= STALL_STOP_TRY_MAX)
        return false;
    if (InfiniteTower::Active() || CrystalManager::IsCrystalBattle()) return false;
    return StallEligibleNow() && Device::IsOnline() && UISystemPopup::Instance && !StallPopupShown();
}

Routine SaveStallGuard::CoStallStop(int gen) {
    // Runs at each exit of the routine. It checks that the manager still exists before it touches
    // the state, and leaves a newer generation's flag alone.
    const ScopeGuard endStopping([this, gen, alive = Ref<CloudSyncManager>(&sync)] {
        if (alive && gen == _stallGen) state._stallStopping = false;
    });

    SaveAllLocalData();
    // If the disk cannot be written, a restart would lose progress, so the game is not stopped.
    if (SaveFailGuard::Sealed()) co_return;
    CloudSyncManager::MarkLocalDirty();
    Preferences::Flush();
    cloudsave::ShowFinalNotice(StopMessage(), sync.Bind([this] { StallRestart(); }));

    co_await RealSeconds(kPopupOpenWait);
    // The game is paused just when the notice is really open; otherwise the player would face a
    // frozen screen. A later tick may try again.
    if (gen != _stallGen || !StallPopupShown()) co_return;
    // Play went on while the popup opened, so that progress is saved too before time stops.
    SaveAllLocalData();
    if (SaveFailGuard::Sealed()) co_return;

    // Has to be read before the scale is set to 0, because StallRestart puts it back.
    _stallPrevScale = Time::Scale();
    state._stallStopped = true;
    Time::SetScale(0);
}

void SaveStallGuard::StallRestart() {
    SaveAllLocalData();
    // One more attempt at the pending writes before the decision below whether a restart is
    // possible.
    if (SaveFailGuard::Sealed()) SaveFailGuard::RetryPending(false);
    // A stored scale of 0 or less becomes 1, so the game cannot stay frozen if it has to go on.
    Time::SetScale(_stallPrevScale > 0 ? _stallPrevScale : 1);

    // A restart would lose what the device cannot write, so then the game goes on.
    if (SaveFailGuard::Sealed()) {
        state._stallStopping = state._stallStopped = false;
        return;
    }
    StallResetState();
    Utility::RestartApplication();
}

}  // namespace vorlane
