// Server 2's commit: one update that names its version and the writer's session. The device is never told why one
// was refused, so every unclear outcome is settled by asking the server what it holds.

#include "base/Clock.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/cloudsave/WriteJournals.h"
#include "game/foundation/util/Debug.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

constexpr const char* S2_FN_PEEK = "peekCharacter";
constexpr float S2_WRITE_TIMEOUT = 20;
constexpr float S2_CALL_TIMEOUT = 15;
/// Allows for the error in this device's idea of the server's time.
constexpr std::int64_t kHandoffMarginMs = 500;

// The code is Unknown, which S2DefiniteReject does not count as a refusal, so a failure made up
// here ends as S2CommitUnknown in S2NoReplyReason.
CloudResult NoReply(std::string reason) {
    return {CloudErrorCode::Unknown, std::move(reason), {}};
}

/// A function's own reason word, or "network" when the call never reached it or its reply never came.
std::string CallFailureWord(const CloudResult& failure) {
    using enum CloudErrorCode;
    if (failure.code == Unavailable || failure.code == DeadlineExceeded || failure.code == Cancelled) return "network";
    return failure.message.empty() ? "error" : failure.message;
}

// Both the id and the version must match. An attempt at version 8 that landed but was since
// followed by version 9 gives false, as the reply describes only the newest save. A missing
// version reads as -1 and matches no attempt.
bool HasLanded(const S2Attempt& attempt, const Json& reply) {
    return reply["wid"].ToText() == attempt.wid && CloudLong(reply["sver"], -1) == attempt.expected;
}

}  // namespace

// Shared by the answer and the time-out of one write, so that it outlives whichever of them comes
// second.
struct CloudSyncManager::S2Write {
    UploadPtr upload;
    S2Attempt attempt;
    bool finished = false;  ///< Set by whichever comes first: the answer or the time-out.
};

// ---- Choosing the version ----

void CloudSyncManager::UploadS2(const UploadPtr& upload) {
    // Checked before the busy flag is taken, so a refusal here leaves the flag of a running upload
    // alone.
    const UploadFailReason refusal = S2CheckEntry();
    if (refusal != UploadFailReason::None) return Refuse(refusal, upload->done);

    const std::string cid = upload->context.Cid;
    SetBusy();
    // The number ties the busy flag to this upload. S2ReleaseBusy ignores other owners, so a late
    // answer cannot free the flag under a newer upload.
    upload->owner = _s2BusyOwner = ++_s2AttemptSeq;
    // S2ApplyCommit compares this with the revision at the commit, to tell whether the player has
    // made progress since.
    upload->revAtSnap = S2Journal::S2GetLocalRev(cid);

    const bool isTakeOver = _s2TakeOverPending && _s2Seen.valid && _s2Seen.cid == cid;
    // With no open attempt the local base is enough: base 7 writes version 8. An open attempt may
    // have landed without this device hearing of it, so the server is asked first.
    if (!isTakeOver && S2Journal::S2LoadAttempts(cid).empty()) return S2DoWrite(upload, SyncMarks::GetBaseVer(cid) + 1);

    S2Peek(upload->context, [this, upload, cid, isTakeOver](const CloudResult& peek) {
        if (!peek.Ok()) return S2Fail(*upload, S2NoReplyReason(peek));
        // Must come before the base is read and before the take-over compares with the last
        // commit, as it can move both. With base 7 and a lost attempt at 8 that did land, the base
        // becomes 8 and this upload writes 9.
        S2ResolveAttempts(upload->context, peek.value);
        if (isTakeOver) return S2TakeOver(upload, peek.value);
        S2DoWrite(upload, SyncMarks::GetBaseVer(cid) + 1);
    });
}

// The order of the checks sets which reason is reported: a lost session first, then the hand-off
// wait, then Busy. The final hand-off is let through although the session is already kicked, and
// does not wait for a deadline.
UploadFailReason CloudSyncManager::S2CheckEntry() const {
    if (_s2EntryBlocked || _s2Epoch < 1 || mySessionId.empty() || (SessionKicked && !_s2FinalHandoff)) {
        return UploadFailReason::S2SessionLost;
    }
    // The wait ends with the other side's flush, when there is no deadline, or once the deadline
    // and the margin have passed: a deadline at 100000 opens at 100500.
    const bool handoffIsOver =
        _s2FinalHandoff || _s2FlushSeen || _s2HandoffUntil < 1 || S2ServerNow() >= _s2HandoffUntil + kHandoffMarginMs;
    if (!handoffIsOver) return UploadFailReason::S2HandoffWait;
    return _busy ? UploadFailReason::Busy : UploadFailReason::None;
}

bool CloudSyncManager::WaitsForHandOff() const {
    return ServerContext::IsS2() && S2CheckEntry() == UploadFailReason::S2HandoffWait;
}

void CloudSyncManager::S2ReleaseBusy(int owner) {
    if (owner != _s2BusyOwner) return;
    _busy = false;
    _s2BusyOwner = 0;
}

void CloudSyncManager::S2Fail(const Upload& upload, UploadFailReason reason) {
    // Released before the refusal is reported. After a time-out the flag is already free or
    // belongs to another upload, and then this changes nothing.
    S2ReleaseBusy(upload.owner);
    Refuse(reason, upload.done);
}

std::int64_t CloudSyncManager::S2ServerNow() const {
    return Clock::UnixMs() + _s2ServerOffsetMs;
}

// ---- Replacing a save that the player has seen ----

void CloudSyncManager::S2CaptureSeen(const Json& node) {
    // A null node only invalidates the old record, which is enough to keep UploadS2 from treating
    // an upload as a take-over.
    _s2Seen.valid = false;
    if (node.IsNull()) return;

    _s2Seen = {.cid = SyncMarks::CharKey(),
               .sver = CloudLong(node["sver"], -1),
               .wid = node["wid"].AsText(),
               .hash = node["hash"].AsText(),
               .payload = node["payload"].AsText()};
    // A record without a version, an id or a payload could be neither compared nor archived. A
    // missing hash is accepted.
    _s2Seen.valid = _s2Seen.sver >= 1 && !_s2Seen.wid.empty() && !_s2Seen.payload.empty();
    // The player's consent held for the save seen before, so it must be marked again for this one.
    _s2TakeOverPending = false;
}

void CloudSyncManager::S2MarkTakeOverIntent(const std::string& cid) {
    if (_s2Seen.valid && _s2Seen.cid == cid) _s2TakeOverPending = true;
}

void CloudSyncManager::S2ForgetTakeOver() {
    _s2TakeOverPending = false;
    _s2Seen = {};
}

// Replaces the cloud save only while it is still the one the player saw, and stores that one under
// saves_prev before the new version is written.
void CloudSyncManager::S2TakeOver(const UploadPtr& upload, const Json& reply) {
    const std::string& cid = upload->context.Cid;
    const CommitId cloud = {CloudLong(reply["sver"], -1), reply["wid"].ToText(), reply["hash"].ToText()};
    if (cloud.version != _s2Seen.sver || cloud.wid != _s2Seen.wid) {
        // Seen version 5, cloud now at 6: if 6 is this device's own last commit, the upload goes
        // on as version 7. If it is anyone else's, the player has not seen it and the upload is
        // refused as stale.
        S2ForgetTakeOver();
        // What moved the cloud may be an earlier try of this take-over, whose answer was lost.
        if (cloud == S2Journal::S2GetLast(cid)) return S2DoWrite(upload, cloud.version + 1);
        return S2Fail(*upload, UploadFailReason::StaleSkipped);
    }
    const std::int64_t expected = _s2Seen.sver + 1;
    // A retry after a failed write finds the archive already stored and goes straight to the
    // write.
    if (_s2Seen.archived) return S2DoWrite(upload, expected);

    const Json archive = Json::Object({{"payload", _s2Seen.payload},
                                       {"sver", _s2Seen.sver},
                                       {"wid", _s2Seen.wid},
                                       {"hash", _s2Seen.hash},
                                       {"ts", ServerTimestamp()},
                                       {"ver", Application::Version()},
                                       {"reason", "takeover"}});
    const auto onArchived = [this, upload, expected](const CloudResult& result) {
        // The character or user may have changed while the archive was being written; the upload
        // then ends here, but still through S2Fail, so that the busy flag is freed.
        if (!upload->context.StillCurrent()) return S2Fail(*upload, UploadFailReason::Suppressed);
        if (!result.Ok()) return S2Fail(*upload, UploadFailReason::WriteFailed);
        _s2Seen.archived = true;
        S2DoWrite(upload, expected);
    };
    Cloud::Database().Update(
        "", Json::Object({{"saves_prev/" + cid + "/takeover", archive}, {"saves_prev_meta/" + cid, ServerTimestamp()}}),
        Bind(onArchived));
}

// ---- Writing ----

void CloudSyncManager::S2DoWrite(const UploadPtr& upload, std::int64_t expected) {
    const Context& context = upload->context;
    const auto write = std::make_shared<S2Write>(S2Write{upload, {}});
    write->attempt = {.uid = context.Uid,
                      .cid = context.Cid,
                      .wid = CloudPayload::NewId(),
                      .hash = CloudPayload::Hash(upload->payload),
                      .gen = context.Generation,
                      .sepoch = _s2Epoch,
                      .expected = expected,
                      .at = Clock::UnixMs(),
                      .rev = upload->revAtSnap};
    // Journaled before anything is sent. If the answer is lost, the next upload finds the attempt
    // and asks the server whether it landed.
    S2Journal::S2AddAttempt(write->attempt);

    try {
        Json node = SaveNode(*upload);
        node.Set("sver", expected).Set("wid", write->attempt.wid).Set("hash", write->attempt.hash);
        node.Set("sid", mySessionId).Set("sepoch", _s2Epoch);
        Cloud::Database().Update(CloudSave::Path(context.Cid), std::move(node),
                                 Bind([this, write](const CloudResult& result) { S2OnWritten(write, result.Ok()); }));
    } catch (const std::exception& error) {
        Debug::LogError("[CloudSync-S2] 저장 시작 예외 — 보류: {0}", error.what());
        // The attempt stays in the journal, so the next upload peeks before it picks a version. No
        // time-out has been set yet, so nothing reports a second time.
        return S2Fail(*upload, UploadFailReason::WriteFailed);
    }
    RunAfter(S2_WRITE_TIMEOUT, [this, write] { S2OnWriteTimedOut(write); });
}

// A success is recorded even when it comes after the time-out, but `done` is then left to the
// time-out's own peek. A late failure is ignored. A failure in time keeps the busy flag until the
// peek has explained it.
void CloudSyncManager::S2OnWritten(const std::shared_ptr<S2Write>& write, bool ok) {
    const bool isLate = std::exchange(write->finished, true);
    if (ok) {
        S2Confirm(*write);
        if (!isLate) write->upload->done(true);
    } else if (!isLate) {
        S2Peek(write->upload->context, [this, write](const CloudResult& peek) { S2ClassifyReject(*write, peek); });
    }
}

void CloudSyncManager::S2OnWriteTimedOut(const std::shared_ptr<S2Write>& write) {
    if (std::exchange(write->finished, true)) return;

    // Freed before the peek, unlike after a refusal, so another upload may start while this
    // outcome is still open.
    S2ReleaseBusy(write->upload->owner);
    S2Peek(write->upload->context, [this, write](const CloudResult& peek) {
        const Upload& upload = *write->upload;
        if (!peek.Ok()) return S2Fail(upload, S2NoReplyReason(peek));

        S2ResolveAttempts(upload.context, peek.value);
        // Not landed yet does not mean refused: the write may still arrive. Its attempt therefore
        // is not removed here, and the outcome is reported as unknown.
        if (!HasLanded(write->attempt, peek.value)) return S2Fail(upload, UploadFailReason::S2CommitUnknown);
        S2Confirm(*write);
        upload.done(true);
    });
}

void CloudSyncManager::S2ClassifyReject(S2Write& write, const CloudResult& peek) {
    const Upload& upload = *write.upload;
    const S2Attempt& attempt = write.attempt;
    if (!peek.Ok()) return S2Fail(upload, S2NoReplyReason(peek));

    // Read before the attempts are resolved, since that may raise the base. The comparison below
    // shows whether an older attempt turned out to have landed.
    const std::int64_t baseBefore = SyncMarks::GetBaseVer(attempt.cid);
    S2ResolveAttempts(upload.context, peek.value);
    if (HasLanded(attempt, peek.value)) {
        S2Confirm(write);
        return upload.done(true);
    }

    // The server has refused this write and does not hold it, so the attempt can go. When the peek
    // failed above, it stays for the next upload to settle.
    S2Journal::S2RemoveAttempt(attempt.cid, attempt.wid);
    const UploadFailReason reason =
        S2RejectReason(attempt, peek.value, SyncMarks::GetBaseVer(attempt.cid) > baseBefore);
    // A retryable reason keeps the take-over, so that the next try still replaces the save the
    // player chose to replace.
    if (!IsRetryable(reason)) _s2TakeOverPending = false;
    S2Fail(upload, reason);
}

// Goes from the widest cause to the narrowest: the character's state, the session, the hand-off,
// then the version. A version mismatch is blamed only when none of the others explains the
// refusal.
UploadFailReason CloudSyncManager::S2RejectReason(const S2Attempt& attempt, const Json& reply, bool baseGrew) const {
    if (reply["state"].ToText() != "active" || !reply["mirrorOk"].AsBool()) return UploadFailReason::S2Unavailable;
    if (reply["frozen"].AsBool()) return UploadFailReason::S2Frozen;

    const Json& session = reply["session"];
    const std::string previousSid = session["previousSid"].ToText();
    // During the final hand-off the next device has already claimed the session, so this one
    // appears as the previous holder.
    const bool isHandingOver = _s2FinalHandoff && previousSid == mySessionId;
    if (!S2HoldsSession(session) && !isHandingOver) return UploadFailReason::S2SessionLost;

    const bool beforeDeadline = CloudLong(reply["serverNow"], S2ServerNow()) < CloudLong(session["handoffUntil"], 0);
    if (!_s2FinalHandoff && session["flush"].IsNull() && !previousSid.empty() && beforeDeadline) {
        return UploadFailReason::S2HandoffWait;
    }
    // The version was picked from a base that has just proved outdated by this device's own
    // earlier commit, so this is not reported as stale.
    if (baseGrew) return UploadFailReason::S2CommitUnknown;

    // An attempt at 8 fits a cloud at 7, so something else refused it. With the cloud at 8 the
    // number was already taken.
    const bool versionFitted = attempt.expected == CloudLong(reply["sver"], -1) + 1;
    return versionFitted ? UploadFailReason::S2Rejected : UploadFailReason::StaleSkipped;
}

// ---- A confirmed commit ----

void CloudSyncManager::S2Confirm(S2Write& write) {
    // The marks are stored before the attempt leaves the journal. In the other order, an
    // interruption between the two would lose the only trace of the commit.
    S2ApplyCommit(write.attempt, write.upload->context);
    S2Journal::S2RemoveAttempt(write.attempt.cid, write.attempt.wid);
    S2ReleaseBusy(write.upload->owner);
    S2AfterCommit(write.attempt, *write.upload);
}

void CloudSyncManager::S2ApplyCommit(S2Attempt& attempt, const Context& context) {
    if (std::exchange(attempt.applied, true)) return;

    const std::string& cid = attempt.cid;
    // The base only rises, so a late confirmation of version 8 cannot pull it back from 9.
    if (SyncMarks::GetBaseVer(cid) < attempt.expected) SyncMarks::SetBaseVer(attempt.expected, cid);
    S2Journal::S2SetLast(cid, {attempt.expected, attempt.wid, attempt.hash});
    // With revision 12 at the snapshot and 13 now, there is progress that this commit does not
    // hold, and the device stays dirty.
    if (context.StillCurrent() && S2Journal::S2GetLocalRev(cid) == attempt.rev) ClearLocalDirty();
    Preferences::Flush();
}

void CloudSyncManager::S2AfterCommit(const S2Attempt& attempt, const Upload& upload) {
    const std::string& cid = attempt.cid;
    // One commit can be confirmed by its answer and again by a peek, and an old one after a newer
    // one. Its follow-up runs once, and not at all when a higher version has been handled or
    // recorded.
    const bool isNewest = attempt.expected >= std::max(_s2LastPostSver[cid], S2Journal::S2GetLast(cid).version);
    if (!upload.context.StillCurrent() || !isNewest || !_s2PostWids.insert(attempt.wid).second) return;
    _s2LastPostSver[cid] = attempt.expected;

    if (_s2TakeOverPending && attempt.expected == _s2Seen.sver + 1) S2ForgetTakeOver();
    ClearUploadFailed();
    LastFailReason = UploadFailReason::None;
    OnUploadSucceeded(upload.snapshot, upload.payload, cid);
    // The time arrives later, so the condition is passed along: it holds only while this version
    // is still the last commit of the current context.
    FetchCommitTime(cid, attempt.at, [context = upload.context, version = attempt.expected] {
        return context.StillCurrent() && S2Journal::S2GetLast(context.Cid).version == version;
    });
}

void CloudSyncManager::S2ResolveAttempts(const Context& context, const Json& reply) {
    const std::int64_t cloudVer = CloudLong(reply["sver"], -1);
    std::vector<S2Attempt> attempts = S2Journal::S2LoadAttempts(context.Cid);
    // Landed attempts are applied before any are erased, because the erasing below also removes
    // them.
    for (S2Attempt& attempt : attempts) {
        if (HasLanded(attempt, reply)) S2ApplyCommit(attempt, context);
    }

    // With the cloud at 8, an attempt at 8 or lower has landed or lost its number for good. One at
    // 9 may still arrive and stays until its lifetime runs out.
    const auto isSettled = [&](const S2Attempt& attempt) {
        return attempt.expected <= cloudVer || Clock::UnixMs() - attempt.at > S2Journal::S2_ATTEMPT_TTL_MS;
    };
    if (std::erase_if(attempts, isSettled) > 0) S2Journal::S2SaveAttempts(context.Cid, attempts);
}

// ---- Calls ----

void CloudSyncManager::S2Call(const std::string& fn, Json data, const Context& context, const CloudCallback& done) {
    // Without a signed-in user the caller is answered at once, before this function returns.
    if (AuthHelper::CurrentUserId().empty()) return done(NoReply("login"));

    // The reply and the time-out share this flag, so `done` hears only the first of them.
    const auto finished = std::make_shared<bool>(false);
    const CloudCallback finish = Bind([finished, done](const CloudResult& result) {
        if (std::exchange(*finished, true)) return;
        if (result.Ok()) return done(result.value.IsObject() ? result : NoReply("empty"));
        done({result.code, CallFailureWord(result), {}});
    });
    RunAfter(S2_CALL_TIMEOUT, [finish] { finish(NoReply("timeout")); });

    Json request = ServerContext::Tag(std::move(data), context);
    request.Set("ver", Application::Version());
    Cloud::Auth().GetIdToken([fn, request, finished, finish](const CloudResult& token) mutable {
        // When the token comes after the time-out, the function is not called at all, as the
        // caller has already had its answer.
        if (*finished) return;
        if (!token.value.AsText().empty()) request.Set("idToken", token.value);
        Cloud::Functions().Call(fn, std::move(request), finish);
    });
}

void CloudSyncManager::S2Peek(const Context& context, const CloudCallback& done) {
    S2Call(S2_FN_PEEK, Json::Object(), context, [context, done](const CloudResult& result) {
        // A reply for a context that is no longer current is turned into a failure, so its version
        // is never applied to another character.
        if (!context.StillCurrent()) return done(NoReply("stale_ctx"));
        // The call can succeed while its body says no. Both become a failure here, so callers need
        // only test Ok before they read the save's fields.
        done(result.Ok() && !result.value["ok"].AsBool() ? NoReply("") : result);
    });
}

bool CloudSyncManager::S2DefiniteReject(CloudErrorCode code) {
    using enum CloudErrorCode;
    return code == InvalidArgument || code == NotFound || code == PermissionDenied || code == Unauthenticated ||
           code == FailedPrecondition || code == OutOfRange || code == Unimplemented;
}

// Only a clear refusal or a missing character is final. A time-out or a lost connection leaves
// open what the server holds, and is reported as an unknown commit.
UploadFailReason CloudSyncManager::S2NoReplyReason(const CloudResult& failure) {
    const bool isFinal = failure.message == "no_character" || S2DefiniteReject(failure.code);
    return isFinal ? UploadFailReason::S2Unavailable : UploadFailReason::S2CommitUnknown;
}

}  // namespace vorlane
