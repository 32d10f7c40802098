// Reading the cloud save: the decision at sign-in, the ways out of a conflict, and the peeks.

#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/AwaitedAnswer.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/cloudsave/WriteJournals.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

using namespace cloudsave;

namespace {

// Limits the wait for the database only. Once the read has answered, the timer reports nothing.
constexpr float DL_TIMEOUT_SEC = 10;
/// So many reads in a row may show a version below the base before that is believed.
constexpr int SVER_INVERSION_HOLD = 2;
constexpr const char* kDemoCharacter = "demo_review";

// The flag lives in the preferences, so a forced restore that fails is still due at the next
// sign-in, even after a restart.
bool IsRestoreForced() {
    return Preferences::GetInt(SyncMarks::kForceRestore) == 1;
}

void EndForcedRestore() {
    Preferences::DeleteKey(SyncMarks::kForceRestore);
    Preferences::Flush();
}

/// The cloud's version is one that this device took without writing its save: what lies under it is older.
bool IsOrphanedVersion(const CloudSave& save, std::int64_t baseVer) {
    // With base 7, an orphan stamp of version 8 at time 5000 matches a cloud save of version 8 and
    // time 4000. A save of time 6000 was written after the stamp and does not match, nor does one
    // without a time.
    const std::optional<SyncMarks::Stamp> orphan = SyncMarks::TryGetOrphan();
    return orphan && orphan->version == save.sver && save.sver == baseVer + 1 && save.ts >= 1 &&
           save.ts < orphan->timeMs;
}

/// This device has restored or uploaded a save of the character before. A device without one has nothing that an
/// unconfirmed hand-off could put at stake, so the cloud save comes down without a question.
bool HeldThisCharacterBefore() {
    return SyncMarks::GetLocalTs() > 0 || SyncMarks::GetBaseVer() > 0;
}

/// What a first commit in two steps leaves when its second step fails.
bool HoldsOnlyAVersion(const Json& node) {
    return node.Size() == 1 && node.Has("sver");
}

}  // namespace

// Shared by the timer and the read of one sign-in, so that whichever comes second can see what the
// first has done.
struct CloudSyncManager::DlToken {
    std::string uid;
    bool read = false;      ///< The database has answered.
    bool finished = false;  ///< The result has been reported.
};

// ---- Sign-in ----

void CloudSyncManager::DownloadAndRestore(const SyncCallback& onComplete) {
    const auto token = std::make_shared<DlToken>(DlToken{.uid = AuthHelper::CurrentUserId()});
    const SyncCallback report = [token, onComplete](CloudSyncResult result) {
        // The first result wins: the timer and the read may both report, but the caller is told
        // once.
        if (!std::exchange(token->finished, true)) Tell(onComplete, result);
    };
    RunAfter(DL_TIMEOUT_SEC, [token, report] {
        if (!token->read) report(CloudSyncResult::Failed);
    });
    DownloadAndRestoreCore(report, token);
}

void CloudSyncManager::DownloadAndRestoreCore(const SyncCallback& report, const std::shared_ptr<DlToken>& token) {
    if (SyncMarks::CharKey().empty()) return report(CloudSyncResult::Failed);

    // The watched version often settles it without fetching the save.
    const bool nothingAtStake = !IsRestoreForced() && !HasUnsyncedLocal() && !handoffUnconfirmed;
    // With base 12, a watched version of 12 ends the sign-in without a read. A watched 13 needs
    // the save itself, and a watched 11 is no longer trusted as fresh and is checked by the full
    // read.
    if (nothingAtStake && _rtdbConnected && _liveSverFresh && _liveSver >= 0) {
        const std::int64_t baseVer = SyncMarks::GetBaseVer();
        if (_liveSver == baseVer) return report(CloudSyncResult::LocalNewer);
        if (_liveSver < baseVer) _liveSverFresh = false;
    }
    DownloadAndRestoreFull(report, token);
}

void CloudSyncManager::DownloadAndRestoreFull(const SyncCallback& report, const std::shared_ptr<DlToken>& token) {
    const auto onRead = [this, report, token](const CloudResult& result) {
        // An answer that comes after the timeout must not restore anything: the caller has been
        // told Failed and may already be playing on the local save. The same holds when another
        // user has signed in meanwhile.
        if (token->finished || token->uid != AuthHelper::CurrentUserId()) return;
        token->read = true;

        // Stays Failed when the read fails or when DecideLogin throws, as it does when
        // TakeCloudSave cannot write its journal.
        CloudSyncResult decision = CloudSyncResult::Failed;
        try {
            if (result.Ok()) decision = DecideLogin(result.value);
        } catch (const std::exception& error) {
            Debug::LogError("[CloudSync] 복원 처리 실패 — 보류(클라우드 보존): {0}", error.what());
        }
        // Outside the try, so that an exception from the caller's callback is not logged as a
        // failed restore.
        report(decision);
    };
    Cloud::Database().Read(CloudSave::Path(SyncMarks::CharKey()), Bind(onRead));
}

// The order of the checks matters. The cloud version is first cleared of this device's own
// commits, then tested for running backwards, and only then do the forced restore, the conflict
// and the plain restore get their turn.
CloudSyncResult CloudSyncManager::DecideLogin(const Json& node) {
    CloudSave save = CloudSave::FromNode(node);
    if (save.state == CloudPeek::Empty) {
        // With no save in the cloud there is nothing to force, and a flag left standing would
        // force the restore of a later save.
        EndForcedRestore();
        return CloudSyncResult::NoData;
    }
    const std::shared_ptr<const CloudSnapshot> snapshot = CloudSnapshot::Decode(save.json);
    if (!snapshot) return CloudSyncResult::Failed;
    if (save.ts <= 0) save.ts = snapshot->saveTimestamp;

    const std::int64_t baseVer = SyncMarks::GetBaseVer();
    // Versions decide where the save has one: with base 5, version 6 is newer and 5 is not. A save
    // without a version (-1) is compared by time instead.
    bool cloudIsNewer = save.sver < 0 ? save.ts > SyncMarks::GetLocalTs() : save.sver > baseVer;
    if (cloudIsNewer && save.sver >= 0 && !ServerContext::IsS2()) {
        // The cloud holds what this device wrote itself, though its base version had not caught
        // up. Taking the version as the new base keeps the local save, which may have moved on
        // since, from being replaced or put up as a conflict.
        if (IsOwnCommit(node, save.sver)) {
            SyncMarks::SetBaseVer(save.sver);
            SyncMarks::ClearOrphanSver();
            cloudIsNewer = false;
        } else if (IsOrphanedVersion(save, baseVer)) {
            // Has to come before HasUnsyncedLocal is asked below, where unsynced progress turns a
            // silent restore into a question.
            MarkLocalDirty();
        }
    }
    // Stands before the forced branch, so that not even a forced restore takes a save that looks
    // older than the base.
    if (HoldsVersionInversion(save.sver, baseVer)) return CloudSyncResult::Failed;

    // A forced restore skips both the comparison and the conflict, and so replaces unsynced
    // progress without asking.
    if (!IsRestoreForced()) {
        if (!cloudIsNewer) return CloudSyncResult::LocalNewer;
        if (HasUnsyncedLocal() || (handoffUnconfirmed && HeldThisCharacterBefore())) {
            KeepPending(save, node, snapshot);
            return CloudSyncResult::Conflict;
        }
    }
    // May throw before the device is changed; the lines below are then skipped and the sign-in
    // reports Failed.
    TakeCloudSave(*snapshot, save.ts, save.sver, save.resetEpoch);
    SyncMarks::ClearOrphanSver();
    suppressReuploadAfterRestore = true;
    return CloudSyncResult::Restored;
}

// The hash is computed again from the payload and the head must match the commit, so a node whose
// parts come from different writes is not taken for this device's own. While a write is in flight
// the answer is no.
bool CloudSyncManager::IsOwnCommit(const Json& node, std::int64_t cloudVer) const {
    const CommitId commit = {cloudVer, node["wid"].AsText(), node["hash"].AsText()};
    return !S1HasInFlightWrite() && node["head"].AsText() == commit.Head() &&
           CloudPayload::Hash(node["payload"].AsText()) == commit.hash &&
           S1Journal::S1IsMyCommit(AuthHelper::CurrentUserId(), commit);
}

// With base 10 and cloud version 9, the first two reads are held back and the third is believed. A
// read at or above the base, or one without a version, starts the count again.
bool CloudSyncManager::HoldsVersionInversion(std::int64_t cloudVer, std::int64_t baseVer) {
    if (cloudVer < 0 || cloudVer >= baseVer) {
        _sverInversionCount = 0;
        return false;
    }
    // Makes the next sign-in read the save again instead of settling it by the watched version.
    _liveSverFresh = false;
    if (++_sverInversionCount <= SVER_INVERSION_HOLD) return true;

    Debug::LogError(
        "[CloudSync] 스냅샷 역전 {0}회 연속(cloudVer={1} < baseVer={2}) — "
        "캐시 지연이 아니라 서버가 실제로 뒤처진 것으로 보고 정상 판정 진행",
        _sverInversionCount, cloudVer, baseVer);
    return false;
}

// The pending fields are set together from one read, so that the player's choice applies to the
// save that was shown. The snapshot may be null when it comes from the overwrite gate.
void CloudSyncManager::KeepPending(const CloudSave& save, const Json& node,
                                   std::shared_ptr<const CloudSnapshot> snapshot) {
    if (ServerContext::IsS2()) S2CaptureSeen(node);
    pendingCloudSnap = std::move(snapshot);
    PendingCloudSummary = save.Summary();
    pendingCloudTs = save.ts;
    pendingCloudVer = save.sver;
    pendingCloudEpoch = save.resetEpoch;
}

void CloudSyncManager::MarkForceRestoreNextLogin() {
    Preferences::SetInt(SyncMarks::kForceRestore, 1);
    Preferences::Flush();
}

// ---- The player's choice ----

void CloudSyncManager::ResolveConflictUseCloud(const Callback& onComplete) {
    // Without a pending snapshot nothing is restored, yet the callback still comes. It carries no
    // result, so it does not prove that a restore took place.
    if (pendingCloudSnap) {
        try {
            TakeCloudSave(*pendingCloudSnap, pendingCloudTs, pendingCloudVer, pendingCloudEpoch);
            // Dropped only after the restore has gone through; a throw above leaves the choice
            // pending.
            pendingCloudSnap = nullptr;
            PendingCloudSummary = nullptr;
        } catch (const std::exception& error) {
            // The device keeps its own save, and the next sign-in puts the choice again.
            Debug::LogError("[CloudSync] 복원 처리 실패 — 보류(클라우드 보존): {0}", error.what());
        }
    }
    Tell(onComplete);
}

void CloudSyncManager::ResolveConflictKeepLocal(const Callback& onComplete) {
    // pendingCloudVer stays, since the forced save may go only over the version that the player
    // was shown.
    pendingCloudSnap = nullptr;
    PendingCloudSummary = nullptr;
    ForceSaveThisDevice([onComplete](bool) { Tell(onComplete); });
}

void CloudSyncManager::ForceSaveThisDevice(const Outcome& onComplete) {
    // Set before the upload, because NeedsOverwriteGate lets a confirmed character pass and
    // PassOverwriteGate reads the same id.
    OverwriteConfirmedUid = SyncMarks::CharKey();
    UploadToCloud(onComplete, /*bypassFreshness=*/true);
}

void CloudSyncManager::ApplyReviewDemoSnapshot(const Outcome& onComplete) {
    const auto onRead = [this, onComplete](const CloudResult& result) {
        const auto snapshot = CloudSnapshot::Decode(CloudSave::FromNode(result.value).json);
        if (!snapshot) return Tell(onComplete, false);

        // Uploads and auto-saves are switched off before the demo data lands, so that it does not
        // go out as the player's own progress. Nothing here switches them on again.
        SuppressUpload = true;
        LocalDataManager::Instance()->suspendAutoSave = true;
        ApplySnapshot(*snapshot);
        SyncMarks::SetLocalTs(snapshot->saveTimestamp);
        Tell(onComplete, true);
    };
    Cloud::Database().Read(CloudSave::Path(kDemoCharacter), Bind(onRead));
}

// ---- Peeks ----

void CloudSyncManager::PeekCloud(const PeekCallback& onResult) {
    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) return Tell(onResult, CloudPeek::Failed, nullptr);

    Cloud::Database().Read(CloudSave::Path(cid), [onResult](const CloudResult& result) {
        const CloudSave save = result.Ok() ? CloudSave::FromNode(result.value) : CloudSave();
        Tell(onResult, save.state, save.Summary());
    });
}

// Unlike PeekCloud, this keeps what it read as the pending save, so that a player whom the gate
// asks can choose the cloud without a second read.
void CloudSyncManager::PeekCloudWithSnapshot(const PeekCallback& onResult) {
    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) return Tell(onResult, CloudPeek::Failed, nullptr);

    const auto onRead = [this, cid, onResult, gen = _overwriteGateGen](const CloudResult& result) {
        // CheckRunningGate raises the generation when it gives up a gate. A late answer is dropped
        // here without a call to onResult, and cannot replace the pending save of a newer gate.
        if (gen != _overwriteGateGen) return;
        if (!result.Ok() || cid != SyncMarks::CharKey()) return onResult(CloudPeek::Failed, nullptr);
        // A lone version holds no progress to protect, so the gate lets the upload through.
        if (HoldsOnlyAVersion(result.value)) return onResult(CloudPeek::Empty, nullptr);

        const CloudSave save = CloudSave::FromNode(result.value);
        if (save.state != CloudPeek::HasData) return onResult(save.state, nullptr);
        KeepPending(save, result.value, CloudSnapshot::Decode(save.json));
        onResult(CloudPeek::HasData, PendingCloudSummary);
    };
    Cloud::Database().Read(CloudSave::Path(cid), Bind(onRead));
}

void CloudSyncManager::PeekCloudSummary(const SummaryCallback& onResult) {
    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) return Tell(onResult, nullptr, 0, -1);

    if (ServerContext::IsS2()) {
        S2PeekCloudSummary(onResult);
    } else {
        Start(CoPeekCloudSummary(cid, onResult));
    }
}

// The id and the callback are taken by value because the coroutine outlives the call that started
// it; references would dangle after the first wait.
Routine CloudSyncManager::CoPeekCloudSummary(std::string cid, SummaryCallback onResult) {
    Json children;
    bool versionRead = false;
    // Three small reads, one after another, spare fetching the payload. "sver" must stay last,
    // since versionRead keeps the outcome of the last read only.
    for (const char* child : {"summary", "ts", "sver"}) {
        const AwaitedAnswer read;
        Cloud::Database().Read(CloudSave::Path(cid) + '/' + child, read.Callback());
        co_await read.Arrival();
        children.Set(child, read.Value());
        versionRead = read.Ok();
    }

    // A forced save goes only over the version that the player was shown, which may be none at all.
    const std::int64_t sver = CloudLong(children["sver"], -1);
    // A failed read must not pass for "no version", and a version read for another character must
    // not become the one that a forced save may replace.
    if (versionRead && cid == SyncMarks::CharKey()) pendingCloudVer = sver;
    Tell(onResult, AccountSummary::Decode(children["summary"].AsText()), CloudLong(children["ts"], 0), sver);
}

void CloudSyncManager::PeekCloudSver(const std::function<void(std::int64_t)>& onResult) {
    const std::string cid = SyncMarks::CharKey();
    // -1 stands for no character as well as for a missing version, so the caller cannot tell them
    // apart.
    if (cid.empty()) return Tell(onResult, -1);

    Cloud::Database().Read(CloudSave::Path(cid) + "/sver",
                           [onResult](const CloudResult& result) { Tell(onResult, CloudLong(result.value, -1)); });
}

}  // namespace vorlane
