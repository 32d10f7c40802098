// Server 1's commit in one step: the save and its next version go in one update, which the access rules refuse
// unless that version follows the stored one.

#include <algorithm>
#include <optional>

#include "base/Clock.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/cloudsave/WriteJournals.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

constexpr float S1_WRITE_TIMEOUT = 20;

bool IsLastCommit(const S1Attempt& attempt) {
    const std::optional<CommitId> last = S1Journal::S1GetLast(attempt.uid);
    return !last || last->version == attempt.expected;
}

}  // namespace

struct CloudSyncManager::S1Write {
    UploadPtr upload;
    S1Attempt attempt;
    bool finished = false;  ///< Set by whichever comes first: the answer or the time-out.
};

// ---- Ownership ----

bool CloudSyncManager::S1Owns(const Upload& upload) const {
    return upload.context.StillCurrent() && upload.owner == _s1AttemptSeq;
}

void CloudSyncManager::S1ReleaseBusy(int owner) {
    if (owner != _s1BusyOwner) return;
    _busy = false;
    _s1BusyOwner = 0;
}

void CloudSyncManager::S1End(const Upload& upload, UploadFailReason reason) {
    upload.LandSave();
    S1ReleaseBusy(upload.owner);
    if (!S1Owns(upload)) return;
    LastFailReason = reason;
    upload.done(reason == UploadFailReason::None);
}

void CloudSyncManager::S1Finish(S1Write& write, UploadFailReason reason) {
    if (!std::exchange(write.finished, true)) S1End(*write.upload, reason);
}

// ---- Choosing the version ----

void CloudSyncManager::UploadS1Atomic(const UploadPtr& upload) {
    upload->owner = _s1BusyOwner = ++_s1AttemptSeq;

    if (!upload->bypassFreshness && S1Journal::S1LoadAttempts(upload->context.Uid).empty()) {
        return S1DoWrite(upload, SyncMarks::GetBaseVer() + 1);
    }
    // The save waits for no attempt that an answer must come before.
    upload->LandSave();
    S1Peek(upload->context.Cid, [this, upload, confirmedVer = pendingCloudVer](const CloudHead& head) {
        S1WriteOverHead(upload, head, confirmedVer);
    });
}

void CloudSyncManager::S1WriteOverHead(const UploadPtr& upload, const CloudHead& head, std::int64_t confirmedVer) {
    if (!S1Owns(*upload) || !head.ok) return S1End(*upload, UploadFailReason::WriteFailed);

    const std::string& uid = upload->context.Uid;
    S1Journal::S1ResolveAttempts(uid, head.version, head.wid);

    if (upload->bypassFreshness) {
        const bool movedSinceShown = confirmedVer < 1 ? head.version > 0 : head.version != confirmedVer;
        if (movedSinceShown) return S1End(*upload, UploadFailReason::StaleSkipped);
        return S1DoWrite(upload, std::max<std::int64_t>(head.version, 0) + 1);
    }

    // The cloud may be ahead by a write of this device whose answer never came.
    if (head.version > SyncMarks::GetBaseVer() && S1Journal::S1IsMyCommit(uid, {head.version, head.wid, head.hash})) {
        if (S1HasInFlightWrite()) return S1End(*upload, UploadFailReason::Busy);
        SyncMarks::SetBaseVer(head.version);
    }
    S1DoWrite(upload, SyncMarks::GetBaseVer() + 1);
}

void CloudSyncManager::S1Peek(const std::string& cid, std::function<void(const CloudHead&)> answer) {
    const std::string path = CloudSave::Path(cid);
    // A read that cannot even start is a failed one.
    const auto read = [answer](const std::string& child, CloudCallback onRead) {
        try {
            Cloud::Database().Read(child, std::move(onRead));
        } catch (const std::exception& error) {
            Debug::LogError("[CloudSync-S1A] 읽기 시작 예외: {0}", error.what());
            answer({});
        }
    };
    const auto onHead = [this, path, answer, read](const CloudResult& head) {
        if (!head.Ok()) return answer({});

        const auto onVersion = [answer, commit = CommitId::FromHead(head.value.AsText())](const CloudResult& sver) {
            if (!sver.Ok()) return answer({});
            // A commit in two steps moves the version and leaves the head behind.
            const std::int64_t version = CloudLong(sver.value, -1);
            if (!commit || commit->version != version) return answer({.ok = true, .version = version});
            answer({true, version, commit->wid, commit->hash});
        };
        read(path + "/sver", Bind(onVersion));
    };
    read(path + "/head", Bind(onHead));
}

// ---- Writing ----

void CloudSyncManager::S1DoWrite(const UploadPtr& upload, std::int64_t expected) {
    const Context& context = upload->context;
    const auto write = std::make_shared<S1Write>(S1Write{upload, {}});
    write->attempt = {.uid = context.Uid,
                      .cid = context.Cid,
                      .wid = CloudPayload::NewId(),
                      .hash = CloudPayload::Hash(upload->payload),
                      .expected = expected,
                      .at = Clock::UnixMs(),
                      .rev = upload->revAtSnap,
                      .gen = context.Generation};
    const S1Attempt& attempt = write->attempt;

    Json node;
    try {
        node = SaveNode(*upload);
        node.Set("sver", expected).Set("wid", attempt.wid).Set("hash", attempt.hash);
        node.Set("head", attempt.Commit().Head());
    } catch (const std::exception& error) {
        Debug::LogError("[CloudSync-S1A] 저장 준비 예외 — 보류: {0}", error.what());
        return S1Finish(*write, UploadFailReason::WriteFailed);
    }

    S1Journal::S1TryAddAttempt(attempt);
    // The whole save before it lands with the attempt, in one write of the preferences, before the write goes out.
    upload->LandSave();
    RunAfter(S1_WRITE_TIMEOUT, [this, write] { S1Finish(*write, UploadFailReason::WriteFailed); });
    try {
        Cloud::Database().Update(CloudSave::Path(context.Cid), std::move(node),
                                 Bind([this, write](const CloudResult& result) { S1OnWritten(write, result); }));
        ++_s1InFlight;
    } catch (const std::exception& error) {
        Debug::LogError("[CloudSync-S1A] 저장 시작 예외 — 보류: {0}", error.what());
        S1Finish(*write, UploadFailReason::WriteFailed);
    }
}

void CloudSyncManager::S1OnWritten(const std::shared_ptr<S1Write>& write, const CloudResult& result) {
    _s1InFlight = std::max(0, _s1InFlight - 1);
    // Also after the time-out has reported a failure.
    if (result.Ok()) return S1ApplyCommit(*write);

    const bool denied = result.Refused();
    if (denied) S1Journal::S1RemoveAttempt(write->attempt.uid, write->attempt.wid);
    if (write->finished) return;

    S1Peek(write->attempt.cid, [this, write, denied](const CloudHead& head) {
        if (!write->finished) S1ClassifyFailure(*write, head, denied);
    });
}

void CloudSyncManager::S1ClassifyFailure(S1Write& write, const CloudHead& head, bool denied) {
    if (!S1Owns(*write.upload) || !head.ok) return S1Finish(write, UploadFailReason::WriteFailed);

    const S1Attempt& attempt = write.attempt;
    const bool onlyTheAnswerWasLost = attempt.Commit() == CommitId{head.version, head.wid, head.hash};
    if (onlyTheAnswerWasLost) return S1ApplyCommit(write);

    if (!denied) S1Journal::S1ResolveAttempts(attempt.uid, head.version, head.wid);
    S1Finish(write, head.version < attempt.expected ? UploadFailReason::WriteFailed : UploadFailReason::StaleSkipped);
}

// ---- A confirmed commit ----

void CloudSyncManager::S1ApplyCommit(S1Write& write) {
    const Upload& upload = *write.upload;
    S1Attempt& attempt = write.attempt;
    const bool applyState = S1Owns(upload) && attempt.expected >= SyncMarks::GetBaseVer();
    if (!S1ApplyCommitCore(attempt, upload.context, applyState)) return S1Finish(write, UploadFailReason::WriteFailed);

    if (applyState && IsLastCommit(attempt)) {
        ClearUploadFailed();
        LastFailReason = UploadFailReason::None;
        OnUploadSucceeded(upload.snapshot, upload.payload, attempt.cid);
        FetchCommitTime(attempt.cid, attempt.at,
                        [this, write] { return S1Owns(*write.upload) && IsLastCommit(write.attempt); });
    }
    S1Finish(write, UploadFailReason::None);
}

bool CloudSyncManager::S1ApplyCommitCore(S1Attempt& attempt, const Context& context, bool applyState) {
    if (attempt.applied || !context.StillCurrent() || attempt.uid != AuthHelper::CurrentUserId()) return false;
    attempt.applied = true;

    // The marks land together, in one write of the preferences: a run cut short before it finds the attempt in its
    // journal and the cloud at its commit, and settles it as its own.
    std::optional<Preferences::FlushHold> together(std::in_place);
    if (SyncMarks::GetBaseVer() < attempt.expected) SyncMarks::SetBaseVer(attempt.expected);
    S1Journal::S1SetLast(attempt.uid, attempt.Commit());
    S1Journal::S1RemoveAttempt(attempt.uid, attempt.wid);

    if (applyState && IsLastCommit(attempt)) {
        SyncMarks::ClearOrphanSver();
        if (attempt.rev == _localRev) ClearLocalDirty();
        // For the same reason they need not land before the commit's time, which is read next and written with them
        // (FetchCommitTime): one write where there were two. Any flush before it takes them too.
        together->Release();
    }
    return true;
}

}  // namespace vorlane
