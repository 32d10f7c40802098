// The road of every upload up to its commit, what follows a success, and the retries after a failure.

#include <array>
#include <optional>

#include "arcade/EventTuning.h"
#include "base/Clock.h"
#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/ResetManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/SaveStallGuard.h"
#include "game/cloudsave/SnapshotGuards.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/content/events/OpsOrder.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDamage.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/util/Debug.h"
#include "game/social/arena/RankingManager.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/FolderSyncs.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/telemetry/CrashReporter.h"

namespace vorlane {

using namespace cloudsave;

namespace {

// Seconds.
constexpr double BUSY_TIMEOUT = 30;
constexpr double CRITICAL_UPLOAD_COOLDOWN = 5;
constexpr float AUTO_UPLOAD_INTERVAL = 300;
constexpr std::array<float, 4> RETRY_BACKOFF = {5, 15, 45, 120};
constexpr double kRetryAnswerSeconds = 30;
constexpr double kSignInWaitSeconds = 10;

/// The rolling backups: one for each four hours of the last two days.
constexpr std::int64_t kBackupWindowMs = 14'400'000;
constexpr std::int64_t kBackupSlots = 12;

/// A fall in the ticket total that is worth a line in the next crash report.
constexpr int kNotableTicketDrop = 500;

bool IsSwitchOn(const Json& value) {
    return EqualsIgnoreCase(value.ToText(), "true");
}

bool IsSignedIn() {
    return !AuthHelper::CurrentUserId().empty();
}

/// The sign-in has decided between the cloud save and the device's. Until then a retry would race that decision: its
/// write can land while sign-in reads the cloud, which then seems to hold another device's save.
bool SignInDecided() {
    const Ref<NetworkManager> actions = NetworkManager::Existing();
    return actions && actions->offlineLoginCompleted;
}

/// Nothing, with a line in the log, when the snapshot cannot be written as text.
std::optional<std::string> PayloadOf(const CloudSnapshot& snapshot, bool compress) {
    std::optional<std::string> payload;
    try {
        payload = snapshot.Encode();
    } catch (const std::exception& error) {
        Debug::LogError("[CloudSync] 직렬화 실패: {0}", error.what());
        return std::nullopt;
    }
    if (compress) Errors::Guard("compressing the save", [&] { payload = CloudPayload::CompressPayload(*payload); });
    return payload;
}

void RecordTicketTotal(int tsum, const std::string& cid) {
    const int previous = Preferences::GetInt(SyncMarks::LastUploadedTsumKey(cid), -1);
    if (previous - tsum >= kNotableTicketDrop) {
        CrashReporter::SetCustomKey("tsum_drop_prev", std::to_string(previous));
        CrashReporter::SetCustomKey("tsum_drop_now", std::to_string(tsum));
        CrashReporter::Log(Format("[TsumDrop] {0}->{1} uid={2}", previous, tsum, cid));
    }
    CloudSyncManager::UpdateTicketBaseline(tsum);
    Preferences::SetInt(SyncMarks::LastUploadedTsumKey(cid), tsum);
}

void WriteRollingBackupIfDue(const std::string& payload, int tsum, const std::string& cid) {
    const std::int64_t window = Clock::UnixMs() / kBackupWindowMs;
    const std::string windowKey = SyncMarks::PrevSnapWinKey(cid);
    if (LocalDataManager::LoadLong(windowKey, -1) == window) return;

    const std::string folder = "saves_prev/" + cid;
    Json changes;
    changes.Set(Concat(folder, "/s", window % kBackupSlots),
                Json::Object({{"payload", payload},
                              {"ts", ServerTimestamp()},
                              {"ver", Application::Version()},
                              {"summary", CloudSyncManager::BuildAccountSummary().Encode()},
                              {"tsum", tsum}}));
    changes.Set("saves_prev_meta/" + cid, ServerTimestamp());
    // What is left of the layout with a single backup.
    for (const char* child : {"/payload", "/ts", "/ver"}) changes.Set(folder + child, nullptr);

    Cloud::Database().Update("", std::move(changes), [windowKey, window](const CloudResult& result) {
        if (!result.Ok()) return;
        LocalDataManager::SaveLong(windowKey, window);
        Preferences::DeleteKey("CloudSync_PrevSnapDate");
        Preferences::Flush();
    });
}

Routine CallAfterRealSeconds(float seconds, CloudSyncManager::Callback action) {
    co_await RealSeconds(seconds);
    action();
}

}  // namespace

CloudSyncManager::CloudSyncManager() : stallGuard(std::make_unique<SaveStallGuard>(*this)) {}

CloudSyncManager::~CloudSyncManager() = default;

void CloudSyncManager::OnFrame() {
    Errors::Guard("OpsOrder", OpsOrder::Tick);
    Errors::Guard("the save stall guard", [this] { stallGuard->StallTick(); });

    const double now = Time::Unscaled();
    if (_busy && now - _busySince > BUSY_TIMEOUT) _busy = false;
    if (!_criticalPendingReason.empty() && now - _lastCriticalUpload >= CRITICAL_UPLOAD_COOLDOWN) {
        UploadCritical(_criticalPendingReason);
    }

    _autoUploadTimer += Time::UnscaledDelta();
    if (_autoUploadTimer >= AUTO_UPLOAD_INTERVAL) {
        _autoUploadTimer = 0;
        if (const Ref<LocalDataManager> store = LocalDataManager::Existing()) store->CheckDateRollover();
        UploadCritical("periodic-autosave");
    }
}

void CloudSyncManager::RunAfter(float realSeconds, Callback action) {
    Start(CallAfterRealSeconds(realSeconds, std::move(action)));
}

// ---- Remote switches ----

void CloudSyncManager::FetchRemoteSwitches() {
    FetchGzUploadFlag();
    FetchS1AtomicFlag();
    SaveStallGuard::FetchStallConfig();
}

void CloudSyncManager::FetchGzUploadFlag() {
    RemoteDocument::Follow("save_gz/enabled", [](const Json& value) { GzUploadEnabled = IsSwitchOn(value); });
}

void CloudSyncManager::FetchS1AtomicFlag() {
    RemoteDocument::Follow("config/cloud/s1Atomic",
                           [](const Json& value) { S1AtomicEnabled = ReadCloudSwitchOn(value); });
}

// ---- Asking for an upload ----

void CloudSyncManager::UploadCritical(const std::string& reason, bool force) {
    const Ref<NetworkManager> actions = NetworkManager::Existing();
    const Ref<LocalDataManager> store = LocalDataManager::Existing();
    if (!actions || !actions->offlineLoginCompleted || !store || store->isDataDeleted || store->suspendAutoSave) return;
    if (!IsSignedIn()) return;

    // The saves of an action reach the disk at its end: the upload follows them in a later frame.
    if (SaveTransaction::IsOpen()) {
        _criticalPendingReason = reason.empty() ? "deferred" : reason;
        return;
    }
    if (!force && Time::Unscaled() - _lastCriticalUpload < CRITICAL_UPLOAD_COOLDOWN) {
        _criticalPendingReason = reason.empty() ? "deferred" : reason;
        return;
    }
    _criticalPendingReason.clear();
    _lastCriticalUpload = Time::Unscaled();
    MarkMeaningfulProgress();
    UploadToCloud();
}

void CloudSyncManager::UploadToCloudWhenReady(const Outcome& onComplete) {
    if (SuppressUpload) return Tell(onComplete, false);
    Start(CoUploadWhenReady(onComplete));
}

Routine CloudSyncManager::CoUploadWhenReady(Outcome onComplete) {
    const double deadline = Time::Unscaled() + kSignInWaitSeconds;
    while (!IsSignedIn() && Time::Unscaled() < deadline) co_await NextFrame();

    if (IsSignedIn()) {
        UploadToCloud(onComplete);
    } else {
        Tell(onComplete, false);
    }
}

// ---- One upload ----

void CloudSyncManager::UploadToCloud(const Outcome& onComplete, bool bypassFreshness) {
    const Outcome done = WithBookkeeping(onComplete);
    LastFailReason = UploadFailReason::None;

    const UploadFailReason refusal = CheckBeforeUpload(bypassFreshness);
    if (refusal != UploadFailReason::None) return Refuse(refusal, done);

    const std::string cid = SyncMarks::CharKey();
    if (NeedsOverwriteGate(cid)) {
        StartOverwriteGate(cid, onComplete, bypassFreshness);
    } else {
        SnapshotAndCommit(bypassFreshness, done);
    }
}

CloudSyncManager::Outcome CloudSyncManager::WithBookkeeping(Outcome onComplete) {
    return Bind([this, onComplete = std::move(onComplete)](bool ok) {
        NoteUploadResult(ok);
        if (!ok) {
            Errors::Guard("OpsOrder", [this] { OpsOrder::OnUploadFailed(LastFailReason); });
            ScheduleRetryIfNeeded();
        }
        Tell(onComplete, ok);
    });
}

void CloudSyncManager::Refuse(UploadFailReason reason, const Outcome& done) {
    LastFailReason = reason;
    done(false);
}

UploadFailReason CloudSyncManager::CheckBeforeUpload(bool bypassFreshness) {
    if (SuppressUpload) return UploadFailReason::Suppressed;
    // A save that lost files would put its empty lists over the cloud's whole copy.
    if (SaveDamage::Any()) return UploadFailReason::Suppressed;
    SaveFailGuard::RetryPending(false);
    if (SaveFailGuard::Sealed()) return UploadFailReason::Suppressed;
    if (suppressReuploadAfterRestore && !bypassFreshness) return UploadFailReason::RestoreGuard;

    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) return UploadFailReason::NotLoggedIn;

    // Noted ahead of the refusals below, so that the player's choice still holds for the retry.
    if (bypassFreshness && ServerContext::IsS2()) S2MarkTakeOverIntent(cid);
    if (_busy) return UploadFailReason::Busy;
    if (!ServerContext::IsS2() && !OpsOrder::UploadAllowed(bypassFreshness)) return UploadFailReason::Busy;
    return CheckRunningGate();
}

namespace {

/// Holds the whole save's flush of the preferences and the sync of its folder, so that the attempt that server 1's
/// commit in one step writes next joins them: one write of the preferences and one sync where there were two of each.
/// Nothing of the save is told beyond the device before they land, and until then a kill keeps what it kept before
/// the whole save began, beside files that each stand whole on their own. Only the sync is held while the save is
/// marked as in the cloud: the mark that its first file changes must reach the disk before that file.
class HeldSave {
public:
    HeldSave() : syncs(std::in_place) {
        if (CloudSyncManager::HasUnsyncedLocal()) hold.emplace();
    }
    ~HeldSave() { Land(); }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    void Land() {
        if (hold) {
            hold->Release();
            hold.reset();
            if (Preferences::HasUnflushedChanges()) LocalDataManager::FlushPreferences();
        }
        syncs.reset();
    }

private:
    std::optional<FolderSyncs> syncs;
    std::optional<Preferences::FlushHold> hold;
};

}  // namespace

void CloudSyncManager::SnapshotAndCommit(bool bypassFreshness, const Outcome& done) {
    HeldSave held;
    // What ends the upload here is told once the save has landed.
    const auto refuse = [&](UploadFailReason reason) {
        held.Land();
        Refuse(reason, done);
    };
    const auto fail = [&] {
        held.Land();
        done(false);
    };
    std::shared_ptr<Upload> upload;
    {
        // The snapshot checks the files that the whole save has just checked, in the same step.
        const Files::SameStep step;
        if (NetworkManager::IsGameDataReady()) LocalDataManager::Instance()->SaveAll();
        if (SaveFailGuard::Sealed()) return refuse(UploadFailReason::Suppressed);

        upload = std::make_shared<Upload>(Upload{.context = ServerContext::Capture(),
                                                 .clientTs = Clock::UnixMs(),
                                                 .bypassFreshness = bypassFreshness,
                                                 .revAtSnap = _localRev,
                                                 .done = done});
        try {
            upload->snapshot = BuildSnapshot(upload->clientTs);
        } catch (const std::exception& error) {
            Debug::LogError("[CloudSync] 스냅샷 생성 실패: {0}", error.what());
            return fail();
        }
    }
    const UploadFailReason flaw = CheckSnapshot(upload->snapshot);
    if (flaw != UploadFailReason::None) return refuse(flaw);

    FetchRemoteSwitches();
    std::optional<std::string> payload = PayloadOf(upload->snapshot, GzUploadEnabled);
    if (!payload) return fail();
    upload->payload = std::move(*payload);

    if (!ServerContext::IsS2() && S1AtomicEnabled) {
        SetBusy();
        upload->landSave = [&held] { held.Land(); };
        const ScopeGuard forget([&upload] { upload->landSave = nullptr; });
        return UploadS1Atomic(upload);
    }
    held.Land();
    if (ServerContext::IsS2()) return UploadS2(upload);
    SetBusy();
    UploadS1Transaction(upload);
}

UploadFailReason CloudSyncManager::CheckSnapshot(const CloudSnapshot& snapshot) {
    if (_snapReadFailures > 0) return UploadFailReason::WriteFailed;
    if (SnapshotGuards::IsSnapshotMeaningless(snapshot)) return UploadFailReason::EmptySnapshot;
    if (SnapshotGuards::IsSnapshotHybridSuspicious(snapshot)) {
        Debug::LogError("[CloudSync] 하이브리드(빈 장비인벤+고진행) 스냅샷 감지 — 업로드 거부(클라우드 장비 보존)");
        return UploadFailReason::HybridSuspicious;
    }
    if (SnapshotGuards::IsTicketCollapseSuspicious(snapshot)) {
        Debug::LogError("[CloudSync] 티켓 전량 소실 의심 스냅샷 감지 — 업로드 거부(클라우드 티켓 보존)");
        RaiseTicketAlert(kTicketsDamagedAtUpload);
        return UploadFailReason::TicketCollapse;
    }
    return UploadFailReason::None;
}

void CloudSyncManager::SetBusy() {
    _busy = true;
    _busySince = Time::Unscaled();
}

Json CloudSyncManager::SaveNode(const Upload& upload) {
    Json node = Json::Object({{"payload", upload.payload},
                              {"ts", ServerTimestamp()},
                              {"clientTs", upload.clientTs},
                              {"ver", Application::Version()},
                              {"summary", BuildAccountSummary().Encode()},
                              {"resetEpoch", Preferences::GetInt(ResetManager::EpochKey(upload.context.Cid))}});
    if (upload.context.Server == ServerContext::S1) OpsOrder::AddRcheck(node, upload.snapshot, upload.clientTs);
    return node;
}

// ---- After a commit ----

void CloudSyncManager::OnUploadSucceeded(const CloudSnapshot& snapshot, const std::string& payload,
                                         const std::string& cid) {
    // Each step on its own: the commit has happened, and its caller still has to free the busy flag and answer.
    // Each written at once where it changed; the commit's marks, which wait for its time, are not hurried by them.
    Errors::Guard("the last upload's character", [&] {
        const std::uint64_t before = Preferences::Revision();
        Preferences::SetString(SyncMarks::kLastUploadCid, cid);
        if (Preferences::Revision() != before) Preferences::Flush();
        if (OverwriteConfirmedUid == cid) OverwriteConfirmedUid.clear();
    });

    int tsum = -1;
    Errors::Guard("the ticket total", [&] { tsum = SnapshotGuards::TicketSumOf(snapshot); });
    if (tsum >= 0) {
        Errors::Guard("the ticket baseline", [&] {
            const std::uint64_t before = Preferences::Revision();
            RecordTicketTotal(tsum, cid);
            if (Preferences::Revision() != before) Preferences::Flush();
        });
    }
    Errors::Guard("the rolling backup", [&] { WriteRollingBackupIfDue(payload, tsum, cid); });
    Errors::Guard("the scores held back for this save", [] {
        if (RankingManager::Instance) RankingManager::Instance->RetryScoresAfterSave();
    });
}

void CloudSyncManager::FetchCommitTime(const std::string& cid, std::int64_t fallbackMs,
                                       std::function<bool()> stillWanted) {
    // The commit's marks may wait in memory for this answer, to be written with its time: they are written either way.
    Cloud::Database().Read(CloudSave::Path(cid) + "/ts", Bind([=](const CloudResult& result) {
                               if (stillWanted()) {
                                   SyncMarks::SetLocalTs(CloudLong(result.value, fallbackMs), cid);
                               } else {
                                   Preferences::Flush();
                               }
                           }));
}

// ---- Retries ----

bool CloudSyncManager::IsRetryable(UploadFailReason reason) {
    using enum UploadFailReason;
    return reason == Busy || reason == WriteFailed || reason == S2CommitUnknown || reason == S2HandoffWait;
}

void CloudSyncManager::ScheduleRetryIfNeeded() {
    if (!IsRetryable(LastFailReason)) return;
    MarkUploadFailed();
    if (!_retryRoutine) _retryRoutine = Start(CoRetryUpload(false));
}

void CloudSyncManager::RetryUploadNow() {
    if (!HasFailedUpload() || !HasUnsyncedLocal() || SuppressUpload || SessionKicked || _retryRoutine) return;
    if (!SignInDecided()) return;
    _retryRoutine = Start(CoRetryUpload(true));
}

Routine CloudSyncManager::CoRetryUpload(bool immediateFirst) {
    for (std::size_t step = 0; step < RETRY_BACKOFF.size(); ++step) {
        if (immediateFirst && step == 0) {
            co_await NextFrame();
        } else {
            // The back-off may have minutes to go when the outage it waits out is already over.
            const double end = Time::Unscaled() + RETRY_BACKOFF[step];
            co_await Until(
                [this, end, reconnects = _reconnects] { return Time::Unscaled() >= end || _reconnects != reconnects; });
        }

        if (SuppressUpload || SessionKicked) co_return;
        if (!HasUnsyncedLocal()) {
            ClearUploadFailed();
            co_return;
        }
        if (!IsSignedIn() || !Device::IsOnline() || !SignInDecided()) continue;

        const auto outcome = std::make_shared<std::optional<bool>>();
        UploadToCloud([outcome](bool ok) { *outcome = ok; });
        const double deadline = Time::Unscaled() + kRetryAnswerSeconds;
        while (!outcome->has_value() && Time::Unscaled() < deadline) co_await NextFrame();

        if (outcome->value_or(false) || !IsRetryable(LastFailReason)) co_return;
    }
}

}  // namespace vorlane
