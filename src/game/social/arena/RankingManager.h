#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/foundation/records/CombatEnums.h"
#include "platform/Device.h"

namespace vorlane {

class AccountManager;
class ObjectControl;
struct ArenaBattleRecord;
struct ArenaRewardTier;
struct MailInfo;
struct RankerInfo;

/// Reads and writes the leaderboards, settles arena battles with the server and brings the server's mail.
///
/// It starts once the offline sign-in is done, for the signed-in cloud user. A guest who first played without the
/// network has no such user; the start-up makes one then, unless the device has had a Google or Apple login, in
/// which case it stays unready and no guest is made behind the player's back.
class RankingManager : public Component {
public:
    static inline Ref<RankingManager> Instance;
    /// A season that replaces the computed one until the game ends.
    static constexpr const char* kSeasonOverrideKey = "Ranking_SeasonOverride";

    static constexpr const char* ARENA_BOARD_ID = "pvp_arena_2";
    static constexpr int ARENA_SUBMIT_MAX_RETRY = 2;
    static constexpr float ARENA_SUBMIT_RETRY_DELAY = 1.5F;
    static constexpr double TOP_CACHE_TTL_SEC = 300;
    static constexpr int TIE_SCAN_MAX = 100;
    static constexpr int RANK_FETCH_MARGIN = 50;
    static constexpr double HIDDEN_TTL_SEC = 21600;
    static constexpr int VIEW_MAX = 200;
    static constexpr std::int64_t VIEW_STALE_MS = 10'800'000;
    static constexpr int BANNED_SCAN_LIMIT = 200;

    using RankerCallback = std::function<void(std::shared_ptr<RankerInfo>)>;
    using RankersCallback = std::function<void(const std::vector<std::shared_ptr<RankerInfo>>&)>;
    using Rankers = std::vector<std::shared_ptr<RankerInfo>>;

    /// The entries of a board that stay in the store but are left out of its lists and ranks.
    struct HiddenRanks {
        std::set<std::string> uids;
        std::vector<std::string> uidsDesc;
        std::vector<std::int64_t> scoresDesc;
        std::vector<std::int64_t> bScore;
        std::vector<int> bCum;
        int total = 0;
        int extraTop = 0;

        /// Never the player himself.
        bool Has(const std::string& uid, const std::string& selfKey) const;
        int CountExceptSelf(const std::string& selfKey) const;
        /// How many hidden entries stand above `score`.
        int Above(std::int64_t score, const std::string& selfKey,
                  const std::function<bool(const std::string&)>& skip) const;
    };
    using HiddenCallback = std::function<void(std::shared_ptr<const HiddenRanks>)>;
    /// The answer meaning that nothing is hidden.
    static const std::shared_ptr<const HiddenRanks>& HIDDEN_NONE();
    /// The keys of the snapshot's rate maps.
    static constexpr BUFF_STAT RATE_KEYS[] = {BUFF_STAT::TOTAL_DMG, BUFF_STAT::DMG_RESIST, BUFF_STAT::SKILL_RESIST};

    /// A weekly best rank that the server rewarded with diamonds in the mailbox.
    struct BestRankRewardInfo {
        int PrevBest = 0;
        int NewBest = 0;
        int Dia = 0;
    };
    static inline std::optional<BestRankRewardInfo> PendingBestRankReward;
    /// The ranking popup shows the board of all servers.
    static inline bool AllMode = false;
    static inline const bool kKept = RunState::Keep(PendingBestRankReward, AllMode);

    /// Milestone stages of each world, whose first clear is recorded once.
    static const std::map<int, int>& StageMilestones();

    // ---- Start-up (RankingManager.cpp) ----

    /// Signed in, with the blocklists loaded. It stays so for the process.
    bool IsReady() const { return isReady; }
    /// The cloud user whose scores these are; empty until signed in.
    const std::string& CurrentUid() const { return currentUid; }
    /// Set by no operation of the game; the arena popup reads it.
    bool ArenaRewardDaily = false;
    /// Starts it for the signed-in user, waiting for one up to 10 seconds. `onReady` runs when the start-up ends,
    /// ready or not, and may be empty.
    void Initialize(const std::function<void()>& onReady);
    /// Signs a guest in; then `afterAuth` runs, or on failure `onReady`.
    void SignInAnonymousAndContinue(const std::function<void()>& afterAuth, const std::function<void()>& onReady);

    // ---- Blocklists and moderation (RankingManager.cpp) ----

    /// Reads both blocklists anew; `onComplete` runs when both reads have ended, well or not.
    void LoadBlocklists(const std::function<void()>& onComplete);
    /// Also true for the server-2 character of a blocked user.
    bool IsBannedUid(const std::string& uid) const;
    bool IsBannedPid(const std::string& pid) const;
    /// For operators; the store refuses them to a player.
    void AdminBlockPid(const std::string& pid, const std::function<void(bool)>& onDone);
    void AdminUnblockPid(const std::string& pid, const std::function<void(bool)>& onDone);
    void AdminDeleteScore(const std::string& boardId, const std::string& uid, const std::function<void(bool)>& onDone);

    // ---- Seasons, boards and the score upload (RankingBoards.cpp) ----

    /// The id of the player's own score document.
    std::string ScoreKey() const;
    static std::string Scores(const std::string& seasonedBoardId);
    static std::string ScoresAll(const std::string& seasonedBoardId);
    /// The quarter season of every board but the arena, such as 2026Q1.
    std::string CurrentSeason() const;
    /// The week season of arena boards, Monday to Sunday in UTC, such as 2026W01.
    static std::string CurrentArenaSeason();
    static std::string QuarterSeasonOf(std::int64_t utcMs);
    static std::string WeekSeasonOf(std::int64_t utcMs);
    void SetSeasonOverride(const std::string& season);
    std::string SeasonedBoardId(const std::string& boardId) const;
    static bool IsBestRecordBoard(const std::string& boardId);
    /// A field as a 64-bit integer; throws std::invalid_argument when it holds no number.
    static std::int64_t SnapLong(const Json& fields, std::string_view field);
    /// Whether a guild is to be written with the score, and which.
    static bool MyGuildForBoard(std::string& name);
    void UpdateScore(const std::string& boardId, std::int64_t score, std::int64_t tie,
                     const std::function<void()>& onDone);
    /// Sends again the scores that the server turned down because the last save it accepted did not hold them yet:
    /// called once a save upload was accepted.
    void RetryScoresAfterSave();
    static void InvalidateTopCache();
    static void InvalidateTopCacheFor(const std::string& seasonedBoardId);
    static void ClearForServerSwitch();

    // ---- Reads (RankingReads.cpp) ----

    void GetTopRankers(const std::string& boardId, int count, const RankersCallback& onResult, bool allowCached);
    void GetTopRankersAll(const std::string& boardId, int count, const RankersCallback& onResult);
    void GetMyRankAll(const std::string& boardId, const RankerCallback& onResult);
    void GetMyRankPercent(const std::string& boardId, const std::function<void(bool, int)>& onResult);
    void WithHidden(const std::string& seasonedBoardId, const HiddenCallback& onResult);
    /// The blocked or hidden entries to take from the count of higher scores.
    void CountBannedAboveMe(const std::string& scores, std::int64_t myScore, std::int64_t higher,
                            const std::function<void(std::int64_t)>& onDone, std::shared_ptr<const HiddenRanks> hid);
    static std::int64_t HiddenLong(const Json& value);
    /// A row of a precomputed view; none without a `uid`.
    static std::shared_ptr<RankerInfo> RowToRankerInfo(const Json& row);

    // ---- Single rankers and profiles (RankingLookup.cpp) ----

    /// `serverId` 0 is the active server; `key`, when given, is the document's id.
    void GetRanker(const std::string& boardId, const std::string& pid, const RankerCallback& onResult, int serverId = 0,
                   const std::string& key = {});
    /// Throws std::invalid_argument when a number field cannot be read.
    static std::shared_ptr<RankerInfo> DocToRankerInfo(const std::string& id, const Json& fields, int rank);
    /// The player's canonical profile, or none.
    void FetchCanonicalProfile(const std::string& uid, const RankerCallback& onResult);
    /// Answers the player's full profile with that rank and score, or `fallback` when it cannot be read.
    void FetchRankerDetail(const std::string& uid, int rank, std::int64_t score, std::shared_ptr<RankerInfo> fallback,
                           const RankerCallback& onResult);
    void FetchRankerByPid(const std::string& boardId, const std::string& pid, const RankerCallback& onResult);
    /// A document id that names one document and nothing else.
    static bool IsDocumentId(const std::string& id);

    // ---- The combat snapshot (RankingProfile.cpp) ----

    std::string MyProfileJson() { return BuildMyProfileJson(); }
    /// The player's combat snapshot; empty when it cannot be made.
    std::string BuildMyProfileJson();
    static bool IsProfileJsonUsable(const std::string& json);
    void WriteCanonicalProfile(const Json& boardData);

    // ---- The arena (RankingArena.cpp) ----

    void RequestArenaMatchToken(const std::string& enemyId);
    void RequestArenaChallengeToken(const std::string& enemyId,
                                    const std::function<void(bool ok, int count, int limit)>& onResult);
    bool ChallengeTokenBusy() const;
    bool MatchTokenBusy() const;
    void MatchTokenDone();
    void SubmitArenaResult(bool isWin, const std::string& enemyId, const std::function<void(int gained)>& onResult);
    /// Settles the points on the device and gives the change.
    int LocalEloFallback(bool isWin);
    /// Answers status 1 with the score, 0 without an entry, or -1 when the board cannot be read.
    void FetchMyArenaScoreOnBoard(std::function<void(int status, std::int64_t score)> onResult);
    void GetArenaRankingWithNpcs(const std::string& boardId, int count, const RankersCallback& onResult);
    void FindArenaOpponent(std::int64_t score, const RankerCallback& onResult);
    /// The rows of a board nearest a score: at or above it nearest first, then below it nearest first.
    void GetRankersAroundScore(const std::string& boardId, std::int64_t score, int countEach,
                               const RankersCallback& onResult);
    /// One of the five fightable rows nearest a score, not the last opponent when another fits; none when none fits.
    std::shared_ptr<RankerInfo> PickArenaOpponent(const Rankers& list, std::int64_t myScore);
    /// The player's own copy, to practise against.
    std::shared_ptr<RankerInfo> BuildMyselfClone();
    /// The server's NPC opponents; an empty list when they cannot be read.
    void LoadArenaNpcs(const RankersCallback& onResult);
    /// The attacks on the player; none when they cannot be read.
    using DefenseRecords = std::vector<std::shared_ptr<ArenaBattleRecord>>;
    void FetchArenaDefenseRecords(const std::function<void(std::optional<DefenseRecords>)>& onResult);
    void GetArenaRewards(const std::function<void(const std::vector<ArenaRewardTier>&)>& onResult);
    bool TryGetCachedRankRewardIdx(const std::string& boardId, std::string& rewardIndex);
    void ResolveRankRewardIndex(const std::string& boardId, int rankType,
                                const std::function<void(const std::string& rewardIndex, int percent)>& onResult);

    // ---- Stage milestones (RankingMail.cpp) ----

    void RecordStageMilestone(int stageKey);

    // ---- Server mail (RankingMail.cpp) ----

    /// Pulls the player's server mail into the local mailbox, after any server-2 link reward that is due.
    void SyncServerMail(const std::function<void()>& onDone);
    /// Tells the server that the player took the mail, once the open action has landed. Until it has been told, the
    /// mail is kept out of later runs.
    void MarkServerMailClaimed(const std::string& mailId);
    /// The preference, carried in the save, of the server mails whose rewards the save holds, per mailbox.
    static constexpr const char* kAppliedGrantsKey = "ServerMail_AppliedGrants";
    /// Every mail id of that preference's text, in every mailbox.
    static std::vector<std::string> AppliedGrantIds(const std::string& stored);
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

private:
    void ContinueSignedIn(const std::function<void()>& afterAuth, const std::function<void()>& onReady);
    void FinishStartUp(const std::function<void()>& onReady);
    void FlushPendingScores();

    void WriteScore(const std::string& boardId, const std::string& path, Json fields,
                    const std::function<void()>& onDone);
    void TopFromQuery(const std::string& collection, const std::string& cacheKey, int count, int limit, bool allServers,
                      std::shared_ptr<const HiddenRanks> hid, const RankersCallback& onResult);
    Rankers KeepAndRank(const Json& documents, int count, bool allServers, const HiddenRanks& hid) const;
    void TryView(const std::string& seasonedBoardId, int count, const std::function<void(std::optional<Rankers>)>& cb);
    void RankOfChosen(const std::string& boardId, const std::string& collection, const Json& chosen,
                      std::shared_ptr<const HiddenRanks> hid, const RankerCallback& onResult);

    /// One arena request or submission: what its answer needs, with the server snapshot it was made under.
    struct Attempt;
    Routine SendMatchTokenWhenIdle(std::shared_ptr<Attempt> attempt);
    void SendMatchToken(std::shared_ptr<Attempt> attempt);
    void SubmitArenaResultWithToken(std::shared_ptr<Attempt> attempt);
    Routine RetrySubmitArenaResult(std::shared_ptr<Attempt> attempt);
    Routine RetrySubmitArenaResultWhenReady(std::shared_ptr<Attempt> attempt);
    Routine ChallengeTokenTimeout(float seconds, std::function<void()> onTimeout);

    void MergeServerMailbox(const std::string& mailboxKey, const std::function<void()>& onDone);
    bool MergeMailboxDocument(AccountManager& account, const std::string& mailboxKey, const std::string& id,
                              const Json& fields, ServerStatus& serverStatus, std::vector<std::string>& expired);
    bool AddGlobalMail(AccountManager& account, const std::string& mailKey, const std::string& id, const Json& fields,
                       const ServerStatus& serverStatus);
    void ResendUnsentClaims(const std::string& mailboxKey);
    void WriteClaim(const std::string& mailboxKey, const std::string& mailId);

    bool isReady = false;
    std::string currentUid;
    std::set<std::string> bannedPids;
    std::set<std::string> bannedUids;
    /// Score and tie of each board, submitted before the service was ready.
    OrderedMap<std::string, std::pair<std::int64_t, std::int64_t>> _pendingScoreUpdates;
    /// Scores that the server refused before a save that holds them: sent again after the next accepted upload.
    OrderedMap<std::string, std::pair<std::int64_t, std::int64_t>> _scoresAwaitingSave;
    std::string seasonOverride;

    std::string _arenaMatchToken;
    int _arenaMatchTokenReq = 0;
    int _matchTokenPending = 0;
    double _matchTokenLastAt = -1000;
    bool _arenaTokenChallenge = false;
    double _challengeTokenInflightAt = 0;
    bool _challengeTokenInflight = false;

    std::map<std::string, std::pair<double, std::shared_ptr<const HiddenRanks>>> _hiddenCache;
    std::map<std::string, std::vector<HiddenCallback>> _hiddenWait;
    /// Null until read; an empty list is a board without NPCs. Their names are in the language they were read in.
    std::shared_ptr<Rankers> _npcCache;
    SystemLanguage _npcCacheLanguage = SystemLanguage::English;
    bool _npcSeedTried = false;
    std::map<std::string, std::string> _lastRankRewardIdx;
    std::string _lastArenaEnemyPid;
    std::shared_ptr<std::vector<ArenaRewardTier>> _arenaRewardCache;
};

}  // namespace vorlane
