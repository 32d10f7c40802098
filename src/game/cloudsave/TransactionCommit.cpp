// Server 1's commit in two steps: a transaction takes the next version, and then the save is written under it.

#include <algorithm>

#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/SaveStallGuard.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/foundation/util/Debug.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

// What one commit carries from the raising of the version to the writing of the save. The
// callbacks share it, and its base version and keys are read once at the start, so a change of
// character in between does not alter them.
struct CloudSyncManager::Transaction {
    UploadPtr upload;
    Json node;
    std::int64_t myBaseVer = 0;
    std::string orphanKey;
    std::string stallUid;

    bool txnAbort = false;
    std::int64_t seenCloudVer = -1;
    std::int64_t committedVer = 0;

    std::string Path() const { return CloudSave::Path(upload->context.Cid); }
    // Compared anew on each call, because the current character may have changed while a request
    // was out.
    bool IsForCurrentCharacter() const { return upload->context.Cid == SyncMarks::CharKey(); }

    /// The transaction's handler. It may run again with a fresher value, and the last run decides.
    std::optional<Json> NextVersion(const Json& stored) {
        // With nothing stored, the count goes on from this device's own base version. A negative
        // number counts as 0.
        const std::int64_t current = std::max<std::int64_t>(stored.IsNull() ? myBaseVer : CloudLong(stored, 0), 0);
        // With base 7, a stored 7 leads to 8, while a stored 9 aborts and is kept in seenCloudVer.
        // With bypassFreshness that 9 is accepted and leads to 10. Set on every run, so an earlier
        // run's abort does not outlive a later success.
        txnAbort = !stored.IsNull() && !upload->bypassFreshness && current != myBaseVer;
        if (txnAbort) {
            seenCloudVer = current;
            return std::nullopt;
        }
        committedVer = current + 1;
        return committedVer;
    }
};

void CloudSyncManager::UploadS1Transaction(const UploadPtr& upload) {
    const auto txn = std::make_shared<Transaction>(Transaction{.upload = upload,
                                                               .node = SaveNode(*upload),
                                                               .myBaseVer = SyncMarks::GetBaseVer(),
                                                               .orphanKey = SyncMarks::OrphanKey(),
                                                               .stallUid = SaveStallGuard::StallUid()});
    try {
        Cloud::Database().RunTransaction(
            txn->Path() + "/sver", [txn](const Json& stored) { return txn->NextVersion(stored); },
            Bind([this, txn](const CloudResult& result) { OnVersionRaised(txn, result); }));
    } catch (const std::exception& error) {
        // SnapshotAndCommit set the flag just before this call. Left set, it would make
        // CheckBeforeUpload answer Busy until OnFrame times it out.
        _busy = false;
        Debug::LogError("[CloudSync] 업로드 트랜잭션 예외 — 보류(클라우드 보존): {0}", error.what());
        Refuse(UploadFailReason::WriteFailed, upload->done);
    }
}

void CloudSyncManager::OnVersionRaised(const std::shared_ptr<Transaction>& txn, const CloudResult& result) {
    if (result.Ok()) {
        SaveStallGuard::StallNoteCommit(txn->stallUid, txn->committedVer, txn->upload->clientTs);
        // The same number that the transaction has just stored, so the update leaves the version
        // as it is and adds the save to it.
        txn->node.Set("sver", txn->committedVer);
        Cloud::Database().Update(txn->Path(), std::move(txn->node),
                                 Bind([this, txn](const CloudResult& written) { OnPayloadWritten(*txn, written); }));
        return;
    }

    // Cleared ahead of the character check, so that a late answer for another character frees the
    // flag too.
    _busy = false;
    if (!txn->IsForCurrentCharacter()) return;
    // The two reasons differ in what follows: WriteFailed is retried with a back-off, StaleSkipped
    // is not.
    if (txn->txnAbort) {
        stallGuard->StallOnStale(txn->seenCloudVer, txn->myBaseVer);
        Refuse(UploadFailReason::StaleSkipped, txn->upload->done);
    } else {
        Debug::LogError("[CloudSync] 업로드(sver 트랜잭션) 실패: {0}", result.message);
        Refuse(UploadFailReason::WriteFailed, txn->upload->done);
    }
}

void CloudSyncManager::OnPayloadWritten(const Transaction& txn, const CloudResult& result) {
    _busy = false;
    const Upload& upload = *txn.upload;
    if (!result.Ok()) {
        Debug::LogError("[CloudSync] payload 쓰기 실패(sver={0} 선반영) — sver 롤백 시도: {1}", txn.committedVer,
                        result.message);
        // Done even after a change of character, since it works on the transaction's own path and
        // key.
        RollBackVersion(txn);
        if (txn.IsForCurrentCharacter()) Refuse(UploadFailReason::WriteFailed, upload.done);
        return;
    }
    if (!txn.IsForCurrentCharacter()) return;

    SyncMarks::SetBaseVer(txn.committedVer);
    SyncMarks::ClearOrphanKey(txn.orphanKey);
    stallGuard->StallNoteUploadOk(txn.stallUid, upload.clientTs);
    // A save made during the upload is not in the cloud yet: with revAtSnap 12 and _localRev 13
    // the device stays marked as unsynced.
    if (upload.revAtSnap == _localRev) ClearLocalDirty();
    ClearUploadFailed();

    const std::string& cid = upload.context.Cid;
    OnUploadSucceeded(upload.snapshot, upload.payload, cid);
    FetchCommitTime(cid, upload.clientTs, [cid] { return cid == SyncMarks::CharKey(); });
    upload.done(true);
}

void CloudSyncManager::RollBackVersion(const Transaction& txn) {
    // Until the version is given back, the cloud passes an older save off as the newest.
    const std::string record = SyncMarks::SetOrphanSver(txn.orphanKey, txn.committedVer);

    // Lowers the version only while it is still the one raised here: after a raise to 8, a stored
    // 8 becomes 7, but a stored 9 comes from a later commit and stays.
    const auto giveBack = [raised = txn.committedVer](const Json& stored) -> std::optional<Json> {
        if (CloudLong(stored, -1) != raised) return std::nullopt;
        return raised - 1;
    };
    Cloud::Database().RunTransaction(txn.Path() + "/sver", giveBack,
                                     [key = txn.orphanKey, record](const CloudResult& result) {
                                         if (result.Ok()) SyncMarks::ClearOrphanIfMatches(key, record);
                                     });
}

}  // namespace vorlane
