// The start-up of the rankings, and the players whom the operators keep off the boards.

#include "game/social/arena/RankingManager.h"

#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

using Gate = AuthHelper::AnonGate;
using Callback = std::function<void()>;

constexpr float kSignInWaitSeconds = 10;
constexpr const char* kBlockedUids = "blocked_uids";
constexpr const char* kBlockedPids = "blocked_pids";

void Run(const Callback& callback) {
    if (callback) callback();
}

/// Answers the ids of one blocklist; none when the read fails.
void ReadIds(const char* collection, const std::function<void(std::set<std::string>)>& done) {
    // The answer is sent on failure too: LoadBlocklists counts two answers down, and a read that
    // stayed silent would hold up the start-up for good.
    Cloud::Documents().Find({.collection = collection}, [done](const CloudResult& found) {
        std::set<std::string> ids;
        if (found.Ok()) {
            for (const Json& document : found.value.Items()) ids.insert(document["id"].AsText());
        }
        done(std::move(ids));
    });
}

}  // namespace

// Runs in steps: sign-in, then the blocklists, then FinishStartUp. onReady says only that the
// start-up has ended. It also runs on the early exits, where this start-up does not set isReady,
// so a caller cannot take it as proof that the rankings work.
void RankingManager::Initialize(const Callback& onReady) {
    // An override is for one run only.
    if (!Preferences::GetString(kSeasonOverrideKey).empty()) {
        // Removed ahead of the exits below, so the override goes even when the cloud has not
        // started or nobody signs in.
        Preferences::DeleteKey(kSeasonOverrideKey);
        Preferences::Flush();
    }
    if (!Cloud::Client().IsStarted()) return Run(onReady);

    // Each path that runs this sets currentUid first, because the mail sync at the end of the
    // chain does nothing while the uid is empty.
    const Callback afterAuth =
        Bind([this, onReady] { LoadBlocklists(Bind([this, onReady] { FinishStartUp(onReady); })); });
    if (AuthHelper::IsLoggedIn()) {
        AuthHelper::MarkAuthReady();
        return ContinueSignedIn(afterAuth, onReady);
    }

    // The callback brings no result, so the login is asked for again inside it.
    AuthHelper::WaitAuthReady(this, Bind([this, afterAuth, onReady] {
                                  if (AuthHelper::IsLoggedIn()) return ContinueSignedIn(afterAuth, onReady);
                                  // A guest whose first start had no network gets a cloud user now.
                                  if (AuthHelper::CheckAnonGate(false) != Gate::Allow) return Run(onReady);
                                  SignInAnonymousAndContinue(afterAuth, onReady);
                              }),
                              kSignInWaitSeconds);
}

/// A user who has lost a Google or Apple login keeps the rankings unready, so that nothing is published for a
/// guest that the player did not choose.
void RankingManager::ContinueSignedIn(const Callback& afterAuth, const Callback& onReady) {
    // Only Block stops a signed-in user here, while the guest path in Initialize goes on with
    // Allow alone.
    if (AuthHelper::CheckAnonGate(false) == Gate::Block) return Run(onReady);
    currentUid = AuthHelper::CurrentUserId();
    afterAuth();
}

void RankingManager::SignInAnonymousAndContinue(const Callback& afterAuth, const Callback& onReady) {
    // Through the sign-in's own door, which applies the same gate and never makes two guests at once.
    NetworkManager::Instance()->authHelper->GuestLogin(Bind([this, afterAuth, onReady](bool signedIn) {
                                                           if (!signedIn || !AuthHelper::IsLoggedIn())
                                                               return Run(onReady);
                                                           currentUid = AuthHelper::CurrentUserId();
                                                           afterAuth();
                                                       }),
                                                       false);
}

// isReady comes first, since SyncServerMail turns back without it. The mail is fetched in the
// background with an empty callback, so onReady does not wait for it.
void RankingManager::FinishStartUp(const Callback& onReady) {
    isReady = true;
    FlushPendingScores();
    SyncServerMail({});
    Run(onReady);
}

// ---- Blocklists ----

void RankingManager::LoadBlocklists(const Callback& onComplete) {
    if (!Cloud::Client().IsStarted()) return Run(onComplete);

    // The two reads may end in either order, after this function has returned, so they share one
    // counter on the heap. It goes from 2 to 1 with the first answer and to 0 with the second,
    // which runs onComplete once.
    const auto outstanding = std::make_shared<int>(2);
    const auto into = [this, outstanding, onComplete](std::set<std::string> RankingManager::* list) {
        return Bind([this, outstanding, onComplete, list](std::set<std::string> ids) {
            // The answer replaces the whole list, so an id that the store no longer holds is
            // dropped here as well.
            this->*list = std::move(ids);
            if (--*outstanding == 0) Run(onComplete);
        });
    };
    ReadIds(kBlockedUids, into(&RankingManager::bannedUids));
    ReadIds(kBlockedPids, into(&RankingManager::bannedPids));
}

// A block on a plain uid also covers its server-2 key: for "abc" plus the suffix, the full key is
// looked up first, then "abc". A block on the suffixed key does not reach the plain uid.
bool RankingManager::IsBannedUid(const std::string& uid) const {
    if (uid.empty()) return false;
    if (bannedUids.contains(uid)) return true;
    return uid.ends_with(ServerContext::S2_SUFFIX) &&
           bannedUids.contains(uid.substr(0, uid.size() - std::string_view(ServerContext::S2_SUFFIX).size()));
}

// Matches the exact pid, with no suffix handling as there is for uids.
bool RankingManager::IsBannedPid(const std::string& pid) const {
    return !pid.empty() && bannedPids.contains(pid);
}

// ---- Moderation, which the store allows an operator alone ----

void RankingManager::AdminBlockPid(const std::string& pid, const std::function<void(bool)>& onDone) {
    // The pid becomes the last part of a document path, hence the check before any write. onDone
    // is called directly, not through Run, so it must hold a function.
    if (!isReady || !IsDocumentId(pid)) return onDone(false);
    // The document's id is what blocks: ReadIds reads ids alone and ignores the time stored here.
    Cloud::Documents().Set(std::string(kBlockedPids) + "/" + pid, Json::Object({{"blockedAt", ServerTimestamp()}}),
                           Bind([this, pid, onDone](const CloudResult& written) {
                               // The local set follows only a successful write, so after a refusal
                               // IsBannedPid answers as before.
                               if (written.Ok()) bannedPids.insert(pid);
                               onDone(written.Ok());
                           }));
}

void RankingManager::AdminUnblockPid(const std::string& pid, const std::function<void(bool)>& onDone) {
    if (!isReady || !IsDocumentId(pid)) return onDone(false);
    Cloud::Documents().Delete(std::string(kBlockedPids) + "/" + pid, Bind([this, pid, onDone](const CloudResult& done) {
                                  if (done.Ok()) bannedPids.erase(pid);
                                  onDone(done.Ok());
                              }));
}

// Deletes one player's entry on one board and leaves the blocklists alone. The board id is passed
// as it is before SeasonedBoardId, which is applied here.
void RankingManager::AdminDeleteScore(const std::string& boardId, const std::string& uid,
                                      const std::function<void(bool)>& onDone) {
    if (!isReady || !IsDocumentId(uid)) return onDone(false);
    Cloud::Documents().Delete(Scores(SeasonedBoardId(boardId)) + "/" + uid,
                              [onDone](const CloudResult& done) { onDone(done.Ok()); });
}

}  // namespace vorlane
