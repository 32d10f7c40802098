#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

struct RankerInfo;

/// Reads and writes the leaderboards.
class RankingManager : public Component {
public:
    static inline Ref<RankingManager> Instance;

    /// Answers status 1 with the score, 0 without an entry, or -1 when the board cannot be read.
    void FetchMyArenaScoreOnBoard(std::function<void(int status, std::int64_t score)> onResult);

    using RankerCallback = std::function<void(std::shared_ptr<RankerInfo>)>;
    using RankersCallback = std::function<void(const std::vector<std::shared_ptr<RankerInfo>>&)>;

    bool IsReady() const;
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
    void SyncServerMail(const std::function<void()>& onDone);
    void MarkServerMailClaimed(const std::string& mailId);

    /// The player's combat snapshot; empty when it cannot be made.
    std::string BuildMyProfileJson();
    static void ClearForServerSwitch();
    /// Starts it for the signed-in user. `onReady` may be empty.
    void Initialize(const std::function<void()>& onReady);
    /// Answers the player's full profile with that rank and score, or `fallback` when it cannot be read.
    void FetchRankerDetail(const std::string& uid, int rank, std::int64_t score, std::shared_ptr<RankerInfo> fallback,
                           const RankerCallback& onResult);
};

}  // namespace vorlane
