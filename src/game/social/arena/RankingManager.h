#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/Component.h"

namespace vorlane {

class AccountManager;
struct MailInfo;
struct RankerInfo;

/// Reads and writes the leaderboards.
///
/// It starts once the offline sign-in is done, for the signed-in cloud user. A guest who first played without the
/// network has no such user; the start-up makes one then, unless the device has had a Google or Apple login, in
/// which case it stays unready and no guest is made behind the player's back.
class RankingManager : public Component {
public:
    static inline Ref<RankingManager> Instance;
    /// A season that replaces the computed one until the game ends.
    static constexpr const char* kSeasonOverrideKey = "Ranking_SeasonOverride";

    /// Answers status 1 with the score, 0 without an entry, or -1 when the board cannot be read.
    void FetchMyArenaScoreOnBoard(std::function<void(int status, std::int64_t score)> onResult);

    using RankerCallback = std::function<void(std::shared_ptr<RankerInfo>)>;
    using RankersCallback = std::function<void(const std::vector<std::shared_ptr<RankerInfo>>&)>;

    /// Signed in, with the blocklists loaded. It stays so for the process.
    bool IsReady() const { return isReady; }
    /// The cloud user whose scores these are; empty until signed in.
    const std::string& CurrentUid() const { return currentUid; }
    std::string CurrentSeason() const;
    void UpdateScore(const std::string& boardId, std::int64_t score, std::int64_t tie,
                     const std::function<void()>& onDone);
    void RecordStageMilestone(int stageKey);
    void GetRanker(const std::string& boardId, const std::string& pid, const RankerCallback& onResult);
    void GetTopRankers(const std::string& boardId, int count, const RankersCallback& onResult, bool allowCached);
    void GetArenaRankingWithNpcs(const std::string& boardId, int count, const RankersCallback& onResult);
    bool TryGetCachedRankRewardIdx(const std::string& boardId, std::string& rewardIndex);
    void ResolveRankRewardIndex(const std::string& boardId, int rankType,
                                const std::function<void(const std::string& rewardIndex, int percent)>& onResult);
    void FindArenaOpponent(std::int64_t score, const RankerCallback& onResult);
    void SubmitArenaResult(bool isWin, const std::string& enemyId, const std::function<void(int gained)>& onResult);
    /// Pulls the player's server mail into the local mailbox, after any server-2 link reward that is due.
    void SyncServerMail(const std::function<void()>& onDone);
    /// Tells the server that the player took the mail. Until it has been told, the mail is kept out of later runs.
    void MarkServerMailClaimed(const std::string& mailId);
    /// Deletes those mails from the player's server mailbox; local and global ids are left alone.
    void DeleteServerMails(const std::vector<std::string>& mailIds);

    /// The mailbox's status of each mail id.
    using ServerStatus = std::map<std::string, int>;
    /// The local mail of one server mail document. Throws when a number in it cannot be read.
    static std::shared_ptr<MailInfo> BuildServerMail(const std::string& id, const Json& fields,
                                                     const AccountManager& account, int status);
    /// Adds the global mails that the player has not had yet, saves when anything changed and calls `onDone`.
    void SyncGlobalMails(const ServerStatus& serverStatus, bool changed, const std::function<void()>& onDone,
                         const std::string& mailKey);

    /// The player's combat snapshot; empty when it cannot be made.
    std::string BuildMyProfileJson();
    static void ClearForServerSwitch();
    /// Starts it for the signed-in user, waiting for one up to 10 seconds. `onReady` runs when the start-up ends,
    /// ready or not, and may be empty.
    void Initialize(const std::function<void()>& onReady);
    /// Signs a guest in; then `afterAuth` runs, or on failure `onReady`.
    void SignInAnonymousAndContinue(const std::function<void()>& afterAuth, const std::function<void()>& onReady);
    /// Reads both blocklists anew; `onComplete` runs when both reads have ended, well or not.
    void LoadBlocklists(const std::function<void()>& onComplete);
    /// Also true for the server-2 character of a blocked user.
    bool IsBannedUid(const std::string& uid) const;
    bool IsBannedPid(const std::string& pid) const;
    /// Answers the player's full profile with that rank and score, or `fallback` when it cannot be read.
    void FetchRankerDetail(const std::string& uid, int rank, std::int64_t score, std::shared_ptr<RankerInfo> fallback,
                           const RankerCallback& onResult);

private:
    void ContinueSignedIn(const std::function<void()>& afterAuth, const std::function<void()>& onReady);
    void FinishStartUp(const std::function<void()>& onReady);
    /// Merges the mailbox of `mailboxKey` and the global mails into the local mail list.
    void MergeServerMailbox(const std::string& mailboxKey, const std::function<void()>& onDone);
    bool MergeMailboxDocument(AccountManager& account, const std::string& mailboxKey, const std::string& id,
                              const Json& fields, ServerStatus& serverStatus, std::vector<std::string>& expired);
    bool AddGlobalMail(AccountManager& account, const std::string& mailKey, const std::string& id, const Json& fields,
                       const ServerStatus& serverStatus);
    void ResendUnsentClaims(const std::string& mailboxKey);
    void WriteClaim(const std::string& mailboxKey, const std::string& mailId);

    bool isReady = false;
    std::string currentUid;
    std::set<std::string> bannedUids;
    std::set<std::string> bannedPids;
};

}  // namespace vorlane
