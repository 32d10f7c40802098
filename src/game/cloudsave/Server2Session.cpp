// One device at a time on server 2, where the server grants the session and sets the hand-off's deadline.

#include "engine/Time.h"
#include "game/app/server/ServerSwitch.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/AwaitedAnswer.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/FinalNotice.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/cloudsave/WriteJournals.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "platform/Device.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

using namespace cloudsave;

namespace {

constexpr const char* S2_FN_CLAIM = "claimServerSession";
// The pause after a failed call is the call's number times the step below: 1.5 s after the first,
// 3 s after the second.
constexpr int kClaimCalls = 3;

// Seconds.
constexpr float kClaimPauseStep = 1.5F;
// Used twice: as the limit for reading the old epoch, and as the time during which the new device
// polls for the old one's flush.
constexpr double S2_HANDOFF_WAIT = 8;
constexpr double kPeekWait = 17;
constexpr double kFlushReadWait = 3;
constexpr float kFlushPoll = 0.5F;

/// The last upload must begin this long before the hand-off ends.
constexpr std::int64_t kFinalUploadLeadMs = 2'000;
// Without a hand-off deadline: how long it may wait to begin, and then for its answer.
constexpr std::int64_t kFinalStartMs = 25'000;
// Counted from the latest start and not from the takeover, so the two together allow 25,000 +
// 40,000 ms, 65 s in all.
constexpr std::int64_t kFinalAnswerMs = 40'000;

// A reason listed here decides by itself. Only for an unlisted one does isDefinite matter: a
// definite refusal becomes Unknown, and anything else counts as a network failure. Both show the
// same text, as RefusalText has no case for either.
S2EntryResult EntryResultOf(const std::string& reason, bool isDefinite) {
    if (reason == "session_stale") return S2EntryResult::Stale;
    if (reason == "server_closed") return S2EntryResult::Closed;
    if (reason == "old_version") return S2EntryResult::OldVersion;
    if (reason == "blocked") return S2EntryResult::Blocked;
    if (reason == "no_character") return S2EntryResult::NoCharacter;
    if (reason.starts_with("character_")) return S2EntryResult::CharacterUnavailable;
    return isDefinite ? S2EntryResult::Unknown : S2EntryResult::Network;
}

std::string RefusalText(S2EntryResult why) {
    switch (why) {
        case S2EntryResult::Stale:
            return UiText::Get("UiMsg_S2_EntryStale", "다른 기기에서 방금 접속했습니다.\n잠시 후 다시 접속해 주세요.",
                               "Another device just connected.\nPlease reconnect in a moment.");
        case S2EntryResult::Closed:
            return UiText::Get("UiMsg_S2_EntryClosed", "지금은 2서버에 입장할 수 없습니다.",
                               "Server 2 is not open right now.");
        case S2EntryResult::OldVersion:
            return UiText::Get("UiMsg_S2_EntryOldVer",
                               "2서버는 최신 버전에서 입장할 수 있습니다.\n업데이트 후 다시 접속해 주세요.",
                               "Please update the game to enter Server 2.");
        case S2EntryResult::Blocked:
            return UiText::Get("UiMsg_S2_EntryBlocked", "이용이 제한된 계정입니다.", "This account is restricted.");
        case S2EntryResult::CharacterUnavailable:
        case S2EntryResult::NoCharacter:
            return UiText::Get("UiMsg_S2_EntryChar", "2서버 캐릭터를 불러올 수 없습니다.\n고객센터로 문의해 주세요.",
                               "The Server 2 character is unavailable.\nPlease contact support.");
        default:
            return UiText::Get("UiMsg_S2_EntryNet",
                               "서버에 연결하지 못했습니다.\n네트워크를 확인하고 다시 접속해 주세요.",
                               "Could not connect to the server.\nPlease check your network and try again.");
    }
}

/// The refusals that concern server 2 alone.
bool LeavesServer1Open(S2EntryResult why) {
    using enum S2EntryResult;
    return why == Closed || why == OldVersion || why == CharacterUnavailable || why == NoCharacter;
}

// The first button restarts the game in both cases. The second leads to server 1 only where the
// refusal leaves it open: Closed offers it, while Blocked, Stale or Network offers to quit.
void ShowRefusalOnTitle(TitleManager& title, S2EntryResult why) {
    SetShown(title.ServerLoadingObj, false);

    const std::string retry = UiText::Get("UiMsg_S2_Retry", "다시 시도", "Retry");
    if (LeavesServer1Open(why)) {
        title.OpenSystemChoicePopup(NoticeTitle(), RefusalText(why), Utility::RestartApplication,
                                    ServerSwitch::ReturnToS1FromBlockedS2, retry,
                                    UiText::Get("UiMsg_S2_BackToS1", "1서버로", "Go to Server 1"));
    } else {
        title.OpenSystemChoicePopup(NoticeTitle(), RefusalText(why), Utility::RestartApplication,
                                    Utility::QuitApplication, retry, UiText::Get("UiMsg_S2_Quit", "종료", "Quit"));
    }
}

/// The commit that a flush record or a peek names.
CommitId CommitIn(const Json& record, std::int64_t missingVersion) {
    // The caller picks the version that stands for a missing one. S2AwaitHandoff passes -1 for the
    // peek and 0 for the flush, so two records that both lack a version do not pass for the same
    // commit.
    return {CloudLong(record["sver"], missingVersion), record["wid"].ToText(), record["hash"].ToText()};
}

}  // namespace

// ---- Taking the session ----

Routine CloudSyncManager::ClaimSessionRoutineS2(Callback onReady) {
    // State of an earlier claim is cleared before the first wait, since the callbacks that run
    // during the waits read it.
    LastS2Entry = S2EntryResult::Ok;
    _s2Epoch = _s2HandoffUntil = 0;
    _s2FlushSeen = _s2FinalHandoff = _s2EntryBlocked = false;
    // A watcher of an earlier claim would take the epoch of this one for another device's.
    StopSessionWatch();
    S2StartServerOffset();

    const Context context = ServerContext::Capture();
    // Without a character id there is no session path to claim, so the caller goes on at once. The
    // epoch stays 0, which also makes CheckSessionOnResumeS2 skip its read.
    if (context.Cid.empty()) {
        Tell(onReady);
        co_return;
    }
    // Made once and then kept, so later claims carry the same id. S2HoldsSession and the resume
    // check compare the session's currentSid with it.
    if (mySessionId.empty()) mySessionId = CloudPayload::NewId();

    const AwaitedAnswer epoch;
    Cloud::Database().Read(CloudSave::SessionPath(context.Cid) + "/epoch", epoch.Callback());
    co_await epoch.Within(S2_HANDOFF_WAIT);
    // The context can change during any wait. The routine then ends silently, with neither onReady
    // nor a refusal, because its outcome would belong to a character no longer in play.
    if (!context.StillCurrent()) co_return;
    // A session never claimed and a read that failed must not look alike. A successful read of
    // nothing gives 0, a stored 7 gives 7, and a value without a number gives -1, which ends the
    // entry as a network failure.
    const std::int64_t baseEpoch = epoch.Ok() && epoch.Value().IsNull() ? 0 : CloudLong(epoch.Value(), -1);
    if (baseEpoch < 0) co_return S2BlockEntry(S2EntryResult::Network);

    const Json request = Json::Object({{"sid", mySessionId}, {"baseEpoch", baseEpoch}, {"device", Device::Model()}});
    CloudResult answer;
    // Each call sends the same request, with the epoch read above. Success or a definite refusal
    // ends the loop; only other failures are tried again.
    for (int call = 1; call <= kClaimCalls; ++call) {
        const AwaitedAnswer claim;
        S2Call(S2_FN_CLAIM, request, context, claim.Callback());
        co_await claim.Arrival();
        answer = claim.Result();
        if (answer.Ok() || S2DefiniteReject(answer.code)) break;
        co_await RealSeconds(static_cast<float>(call) * kClaimPauseStep);
    }

    if (!context.StillCurrent()) co_return;
    // The grant counts only if the answer's own "ok" is true; a call that merely went through is
    // not enough.
    if (!answer.value["ok"].AsBool())
        co_return S2BlockEntry(EntryResultOf(answer.message, S2DefiniteReject(answer.code)));
    co_await S2EnterSession(answer.value, onReady);
}

// Turns a grant into a running session. onReady comes last, after old upload attempts are
// resolved, the previous device has had its time and the server has confirmed the session once
// more. Each earlier exit leaves it uncalled.
Routine CloudSyncManager::S2EnterSession(Json grant, Callback onReady) {
    _s2Epoch = CloudLong(grant["epoch"], 0);
    _s2HandoffUntil = CloudLong(grant["handoffUntil"], 0);
    ServerContext::SetSession(mySessionId);
    const Context context = ServerContext::Capture();
    // The epoch must be set before the watch starts. With it still 0, a leftover session of
    // another device at epoch 6 would look like a takeover; with 7 granted, 6 is ignored.
    StartSessionWatchS2(CloudSave::SessionPath(context.Cid));

    // Only attempts left in the journal make this peek necessary. If it fails they stay unresolved
    // here and the entry goes on, unlike the peek further down, whose failure refuses the entry.
    if (!S2Journal::S2LoadAttempts(context.Cid).empty()) {
        const AwaitedAnswer peek;
        S2Peek(context, peek.Callback());
        co_await peek.Within(kPeekWait);
        if (peek.Ok()) S2ResolveAttempts(context, peek.Value());
    }

    if (IsForeignSession(grant["previousSid"]) && _s2HandoffUntil >= 1) {
        co_await S2AwaitHandoff(grant["previousSid"].AsText(), context);
    }
    // If the watcher has set SessionKicked during the waits, S2FinalHandoffRoutine is already
    // running and shows its own popup, so this routine just stops.
    if (SessionKicked || !context.StillCurrent()) co_return;

    // A third device may have come meanwhile.
    const AwaitedAnswer peek;
    S2Peek(context, peek.Callback());
    co_await peek.Within(kPeekWait);
    if (SessionKicked || !context.StillCurrent()) co_return;
    if (!peek.Ok()) co_return S2BlockEntry(S2EntryResult::Network);
    if (!S2HoldsSession(peek.Value()["session"])) co_return S2BlockEntry(S2EntryResult::Stale);

    WatchCharacter(context.Cid);
    Tell(onReady);
}

// Polls for the flush record of the previous device. The hand-off counts as unconfirmed from the
// start, and only a matching commit clears that; a timeout, a takeover or a "failed" status leaves
// it set. The deadline is tested only between rounds, so a read begun at 7.9 s may still take its
// 3 s.
Routine CloudSyncManager::S2AwaitHandoff(std::string previousSid, Context context) {
    handoffUnconfirmed = true;

    const double deadline = Time::Unscaled() + S2_HANDOFF_WAIT;
    while (Time::Unscaled() < deadline && !SessionKicked) {
        const AwaitedAnswer read;
        Cloud::Database().Read(CloudSave::SessionPath(context.Cid) + "/flush", read.Callback());
        co_await read.Within(kFlushReadWait);

        const Json flush = read.Value();
        // A record of an earlier hand-off may still be there. It must name both this epoch and the
        // expected sender: at epoch 7, one written for epoch 6 is passed over and the polling goes
        // on.
        if (CloudLong(flush["toEpoch"], -1) != _s2Epoch || flush["fromSid"].ToText() != previousSid) {
            co_await RealSeconds(kFlushPoll);
            continue;
        }

        _s2FlushSeen = true;
        const std::string status = flush["status"].ToText();
        if (status != "saved" && status != "unchanged") co_return;

        const AwaitedAnswer peek;
        S2Peek(context, peek.Callback());
        co_await peek.Within(kPeekWait);
        // The flush tells what the old device saved, the peek what the cloud holds now. Version,
        // wid and hash from the two are compared, so a status of "saved" alone does not confirm
        // anything.
        handoffUnconfirmed = CommitIn(peek.Value(), -1) != CommitIn(flush, 0);
        co_return;
    }
}

bool CloudSyncManager::S2HoldsSession(const Json& session) const {
    return CloudLong(session["epoch"], -1) == _s2Epoch && session["currentSid"].ToText() == mySessionId;
}

// Ends an entry for good: callers return right after it without onReady. A new claim clears
// _s2EntryBlocked but not SuppressUpload, which SignInAuthServer sets anew.
void CloudSyncManager::S2BlockEntry(S2EntryResult why) {
    LastS2Entry = why;
    _s2EntryBlocked = SuppressUpload = true;
    StopSessionWatch();

    const Ref<TitleManager> title = TitleManager::Instance;
    if (title && title->node->ActiveInHierarchy()) {
        ShowRefusalOnTitle(*title, why);
    } else {
        ShowFinalNotice(RefusalText(why), Utility::RestartApplication);
    }
}

void CloudSyncManager::S2StartServerOffset() {
    // One listener serves all claims. A change without a readable number keeps the offset known so
    // far.
    if (_s2OffsetWatcher) return;
    _s2OffsetWatcher = Cloud::Database().Listen(
        CloudDatabase::kServerTimeOffsetPath,
        [this](const CloudResult& offset) { _s2ServerOffsetMs = CloudLong(offset.value, _s2ServerOffsetMs); });
}

// ---- Losing it ----

void CloudSyncManager::StartSessionWatchS2(const std::string& path) {
    // Holding epoch 7, a change to 8 under a foreign id is a takeover, while 8 under this device's
    // own id is ignored. A flush addressed to 7 only notes that the previous device has finished.
    sessionWatcher = Cloud::Database().Listen(path, [this](const CloudResult& change) {
        if (SessionKicked || !change.Exists()) return;

        const Json& session = change.value;
        const std::int64_t epoch = CloudLong(session["epoch"], -1);
        if (epoch > _s2Epoch && IsForeignSession(session["currentSid"])) {
            OnSessionTakenOverS2(epoch, CloudLong(session["handoffUntil"], 0));
        } else if (epoch == _s2Epoch && CloudLong(session["flush"]["toEpoch"], -1) == _s2Epoch) {
            _s2FlushSeen = true;
        }
    });
}

void CloudSyncManager::OnSessionTakenOverS2(std::int64_t newEpoch, std::int64_t handoffUntil) {
    // Set first, so that any further change reaching the watcher returns at its first test and the
    // final hand-off is not started twice.
    SessionKicked = true;
    StopSessionWatch();
    // Whatever the battle earned during the last upload would stay behind on this device.
    Time::SetScale(0);
    Start(S2FinalHandoffRoutine(newEpoch, handoffUntil, ServerContext::Capture()));
}

// Uploads what is left, tells the new device the result and shows the popup. With a deadline of
// 100,000 an upload must start before 98,000 and be answered before 100,000. Without one, at
// server time 50,000, the limits are 75,000 and 115,000.
Routine CloudSyncManager::S2FinalHandoffRoutine(std::int64_t newEpoch, std::int64_t handoffUntil, Context context) {
    const bool hasDeadline = handoffUntil >= 1;
    const std::int64_t startBy = hasDeadline ? handoffUntil - kFinalUploadLeadMs : S2ServerNow() + kFinalStartMs;
    const std::int64_t answerBy = hasDeadline ? handoffUntil : startBy + kFinalAnswerMs;

    // The server takes this device's writes until the flush or the deadline, so the rounds go on as long as time
    // allows. Each round's upload is marked as the hand-off's own, which the server lets through.
    const auto owner = std::make_shared<int>(0);
    FinalUploadRules rules{
        .mayStart = [this, startBy] { return S2ServerNow() < startBy; },
        .answerLate = [this, answerBy] { return S2ServerNow() >= answerBy; },
        .stillCurrent = [context] { return context.StillCurrent(); },
        .stopWhileBusy = true,
        .beforeUpload =
            [this, owner] {
                *owner = _s2FinalOwner = ++_s2AttemptSeq;
                _s2FinalHandoff = true;
            },
        .afterAnswer =
            [this, owner] {
                // If another run has put its own number in _s2FinalOwner meanwhile, the mark
                // belongs to that run, and a late answer here must not clear it.
                if (_s2FinalOwner != *owner) return;
                _s2FinalHandoff = false;
                _s2FinalOwner = 0;
            },
    };
    // Confirmed writes a "saved" flush, answered but unconfirmed a "failed" one, and no answer
    // writes none, so the new device polls until its own limit. The popup follows in each case.
    return UploadUntilConfirmed(std::move(rules), [this, newEpoch, context](const FinalUploadOutcome& outcome) {
        // All of this device's account is in the cloud, and goes on on the other device: saving it here would only
        // mark progress that the cloud lacks.
        if (outcome.confirmed) SaveGate::Close();
        // Without an answer the write may still land, and a flush would close the hand-off before it.
        if (outcome.answered) S2WriteFlush(context.Cid, newEpoch, outcome.confirmed);
        ShowSessionKickPopup();
    });
}

void CloudSyncManager::S2WriteFlush(const std::string& cid, std::int64_t newEpoch, bool saved) const {
    Json flush =
        Json::Object({{"fromSid", mySessionId}, {"toEpoch", newEpoch}, {"status", saved ? "saved" : "failed"}});
    // Only a saved flush names a commit, for S2AwaitHandoff to compare with its peek. For a failed
    // one the status is enough.
    if (saved) {
        const CommitId last = S2Journal::S2GetLast(cid);
        flush.Set("sver", last.version).Set("wid", last.wid).Set("hash", last.hash);
    }
    Cloud::Database().Set(CloudSave::SessionPath(cid) + "/flush", std::move(flush));
}

void CloudSyncManager::CheckSessionOnResumeS2() {
    // An epoch below 1 means that no session has been granted, so there is none to lose.
    if (!MayCheckSession() || _s2Epoch < 1) return;

    resumeCheckBusy = true;
    const Context context = ServerContext::Capture();
    const auto onRead = [this, context](const CloudResult& read) {
        // Cleared before anything is tested, or a failed read or a changed context would leave the
        // check marked busy.
        resumeCheckBusy = false;
        // A read without an epoch gives -1, which is never above the held one, so a failed read
        // does not kick the player.
        const bool takenOver =
            CloudLong(read.value["epoch"], -1) > _s2Epoch && read.value["currentSid"].AsText() != mySessionId;
        if (takenOver && context.StillCurrent()) KickOnResume();
    };
    Cloud::Database().Read(CloudSave::SessionPath(context.Cid), Bind(onRead));
}

// ---- The summary ----

void CloudSyncManager::S2PeekCloudSummary(const SummaryCallback& onResult) {
    const Context context = ServerContext::Capture();
    const auto onRead = [this, context, onResult](const CloudResult& read) {
        // A changed context and a missing save give the same answer: no summary, time 0 and
        // version -1. The callback is told either way, so its caller is not left waiting.
        if (!context.StillCurrent() || !read.Exists()) return Tell(onResult, nullptr, 0, -1);

        const Json& node = read.value;
        S2CaptureSeen(node);
        Tell(onResult, AccountSummary::Decode(node["summary"].AsText()), CloudLong(node["ts"], 0),
             CloudLong(node["sver"], -1));
    };
    Cloud::Database().Read(CloudSave::Path(context.Cid), Bind(onRead));
}

}  // namespace vorlane
