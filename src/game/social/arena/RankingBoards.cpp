// Seasons, board ids and the upload of the player's own score.

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/ArenaRecordExtras.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRanking.h"
#include "game/stats/power/PowerV2.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

// Rows of one cached list and the moment they were stored, from which Fresh works out their age.
struct CachedTop {
    double at = 0;
    RankingManager::Rankers rows;
};

/// Shared by every read: a list served from here is a new list of the same rows.
std::map<std::string, CachedTop>& _topCache() {
    static std::map<std::string, CachedTop> cache;
    // The static initialiser runs once, so the hook is registered on the first call however often
    // the cache is read. It keeps the rows of one run out of the next.
    static const bool kept = RunState::OnNewRun([] { cache.clear(); });
    (void)kept;
    return cache;
}

std::string& _lastProfileSig() {
    static std::string signature;
    static const bool kept = RunState::OnNewRun([] { signature.clear(); });
    (void)kept;
    return signature;
}

constexpr int kMonthsPerQuarter = 3;
constexpr int kDaysPerWeek = 7;

}  // namespace

// ---- The top-list cache, which the reads share ----

namespace ranking_cache {

// An entry whose age reaches TOP_CACHE_TTL_SEC is stale, and stays in the map until Store
// overwrites it or an invalidation removes it. Callers may reorder the returned list, but a change
// to a row shows in later answers.
std::optional<RankingManager::Rankers> Fresh(const std::string& key) {
    const auto found = _topCache().find(key);
    if (found == _topCache().end() || Time::RealSinceStart() - found->second.at >= RankingManager::TOP_CACHE_TTL_SEC) {
        return std::nullopt;
    }
    return found->second.rows;
}

// Restarts the age of the key. The key has to begin with the seasoned board id and a '#', or
// InvalidateTopCacheFor will not find it.
void Store(const std::string& key, const RankingManager::Rankers& rows) {
    _topCache()[key] = {Time::RealSinceStart(), rows};
}

std::string& ProfileSignature() {
    return _lastProfileSig();
}

}  // namespace ranking_cache

const std::map<int, int>& RankingManager::StageMilestones() {
    static const std::map<int, int> milestones = {{1, 1040101}, {2, 2030101}, {3, 3040101},
                                                  {4, 4040101}, {5, 5030101}, {6, 6030101}};
    return milestones;
}

std::string RankingManager::ScoreKey() const {
    return S2Guard::ProfileKey(currentUid);
}

std::string RankingManager::Scores(const std::string& seasonedBoardId) {
    return ServerContext::Fs("leaderboards/" + seasonedBoardId + "/scores");
}

std::string RankingManager::ScoresAll(const std::string& seasonedBoardId) {
    return "leaderboards_all/" + seasonedBoardId + "/scores";
}

std::string RankingManager::QuarterSeasonOf(std::int64_t utcMs) {
    const DateTime day = DateTime::FromUnixMs(utcMs);
    // Integer division groups the months in threes: May gives (5 - 1) / 3 + 1 = 2, so a day in May
    // 2025 falls in 2025Q2.
    return Format("{0}Q{1}", day.Year(), (day.Month() - 1) / kMonthsPerQuarter + 1);
}

std::string RankingManager::WeekSeasonOf(std::int64_t utcMs) {
    const DateTime day = DateTime::FromUnixMs(utcMs);
    // With Sunday as day 0, the shift makes Monday the start of the week: Monday gives (1 + 6) % 7
    // = 0 and Sunday (0 + 6) % 7 = 6.
    const int sinceMonday = (static_cast<int>(day.DayOfWeek()) + 6) % kDaysPerWeek;
    const DateTime monday = day.AddDays(-sinceMonday);
    // Year and week both come from the Monday, so the seven days share one id across New Year.
    // Wednesday 1 January 2025 goes back to 30 December 2024, day 365, and (365 - 1) / 7 + 1 = 53
    // gives 2024W53. ISO 8601 calls that week 2025-W01, so the two numberings must not be mixed.
    const int week = (monday.DayOfYear() - 1) / kDaysPerWeek + 1;
    return Format("{0}W{1}", monday.Year(), week < 10 ? "0" + std::to_string(week) : std::to_string(week));
}

std::string RankingManager::CurrentSeason() const {
    return seasonOverride.empty() ? QuarterSeasonOf(ServerClock::UtcNowMs()) : seasonOverride;
}

std::string RankingManager::CurrentArenaSeason() {
    return WeekSeasonOf(ServerClock::UtcNowMs());
}

// An empty season lifts the override. CurrentArenaSeason ignores it, so arena boards keep to the
// clock.
void RankingManager::SetSeasonOverride(const std::string& season) {
    seasonOverride = season;
    Preferences::SetString(kSeasonOverrideKey, season);
    Preferences::Flush();
}

// Ids that contain "arena" take the weekly season, so arena_2 can become arena_2_2024W53; other
// ids take the quarter or its override. An empty id gives the bare season without an underscore.
std::string RankingManager::SeasonedBoardId(const std::string& boardId) const {
    if (boardId.empty()) return CurrentSeason();
    if (boardId.find("arena") != std::string::npos) return boardId + "_" + CurrentArenaSeason();
    return boardId + "_" + CurrentSeason();
}

bool RankingManager::IsBestRecordBoard(const std::string& boardId) {
    return !boardId.empty() &&
           (boardId.find("STAGE") != std::string::npos || boardId.find("DUNGEON_") != std::string::npos ||
            boardId.find("BOSS_") != std::string::npos);
}

// Takes an integer as it is and cuts the fraction off a double, with NaN read as 0. A missing
// field throws just as text does, so callers test for the field first or catch.
std::int64_t RankingManager::SnapLong(const Json& fields, std::string_view field) {
    const Json& value = fields[field];
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) {
        const double real = value.AsDouble();
        if (std::isnan(real)) return 0;
        return TruncToInt64(real);
    }
    throw std::invalid_argument("not a number: " + std::string(field));
}

bool RankingManager::MyGuildForBoard(std::string& name) {
    // The guild client is not in the game: no guild state has been received.
    (void)name;
    return false;
}

// onDone says that this call is over, not that the score was stored: it also runs when the score
// is held back, when the player is banned or has no account, and after a failed write.
void RankingManager::UpdateScore(const std::string& boardId, std::int64_t score, std::int64_t tie,
                                 const std::function<void()>& onDone) {
    const auto done = [onDone] {
        if (onDone) onDone();
    };
    // FlushPendingScores sends the held pair later without a callback, so the caller is answered
    // now. A second call for the same board replaces the pair.
    if (!isReady) {
        // Both are kept: a flush with another tie would sort the player below everyone with the same score.
        _pendingScoreUpdates.insert_or_assign(boardId, std::pair{score, tie});
        return done();
    }
    if (currentUid.empty() || IsBannedUid(currentUid)) return done();
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return done();

    const std::int64_t power = PlayerControl::Instance ? PowerV2::OfficialHero(PlayerControl::Instance->GetPower()) : 0;
    Json fields = Json::Object({
        {"pid", account->UserID},
        {"nickname", account->NickName},
        {"score", score},
        {"power", power},
        {"powerV2", PowerV2::TeamPower()},
        {"exp", SaturatingCast<std::int64_t>(account->Exp)},
        {"profileImage", account->CharacterProfileImage},
        {"profileSideImage", account->CharacterProfileSideImage},
        {"profileCostumeImage", Appearance::ProfileCostumeImage(account->CharacterProfileCostumeImage)},
        {"equipmentTitleKey", account->currentEquipedTitle},
        {"costume", Appearance::Costume()},
        {"wing", Appearance::Wing()},
        {"updatedAt", ServerTimestamp()},
        {"tie", tie},
    });
    if (std::string guild; MyGuildForBoard(guild)) fields.Set("guild", guild);
    if (const std::string profile = BuildMyProfileJson(); IsProfileJsonUsable(profile)) fields.Set("profile", profile);
    WriteCanonicalProfile(fields);

    const std::string path = Scores(SeasonedBoardId(boardId)) + "/" + ScoreKey();
    if (!IsBestRecordBoard(boardId)) return WriteScore(boardId, path, std::move(fields), onDone);

    // A score never goes down on these boards; the rest of the entry is still refreshed.
    Cloud::Documents().Get(path, Bind([this, boardId, path, fields, score, onDone](const CloudResult& read) mutable {
                               if (!read.Ok()) {
                                   // Without the stored score there is no telling whether the new
                                   // one is higher, so it is left out and the merge keeps what is
                                   // stored.
                                   fields.Erase("score");
                               } else if (read.value.IsObject() && read.value.Has("score")) {
                                   try {
                                       // An equal score is dropped too: with 500 stored, 500 is
                                       // left out and 501 is written. An entry with no score yet
                                       // skips this test.
                                       if (SnapLong(read.value, "score") >= score) fields.Erase("score");
                                   } catch (const std::invalid_argument&) {
                                       // An unreadable stored score is replaced.
                                   }
                               }
                               WriteScore(boardId, path, std::move(fields), onDone);
                           }));
}

void RankingManager::WriteScore(const std::string& boardId, const std::string& path, Json fields,
                                const std::function<void()>& onDone) {
    // Taken before the move below, after which the fields can no longer be relied on.
    const std::pair<std::int64_t, std::int64_t> entry{fields["score"].AsInt64(0), fields["tie"].AsInt64(0)};
    // False when UpdateScore dropped the score. Such a write is not queued when refused, since the
    // retry would send the default of 0 as a score.
    const bool scored = fields.Has("score");
    Cloud::Documents().Merge(path, std::move(fields),
                             Bind([this, boardId, entry, scored, onDone](const CloudResult& result) {
                                 // The server takes no score that the last save it accepted does not hold: one
                                 // reached since the last upload lands after the next.
                                 if (result.Refused() && scored) _scoresAwaitingSave.insert_or_assign(boardId, entry);
                                 if (onDone) onDone();
                             }));
}

void RankingManager::RetryScoresAfterSave() {
    // The member is emptied first, because a write refused during the loop may add to it again.
    // That score then waits for the next save, and the map being walked stays unchanged.
    auto waiting = std::exchange(_scoresAwaitingSave, {});
    // Shared, since callbacks can run after this method has returned. It starts at the full count,
    // so callbacks that answer at once cannot end it early: three boards go 3, 2, 1, 0 and the
    // window is told once.
    auto left = std::make_shared<std::size_t>(waiting.size());
    for (const auto& [boardId, entry] : waiting) {
        // The rankings' window read the boards before these landed: once the last has, it reads them again.
        UpdateScore(boardId, entry.first, entry.second, [left] {
            if (--*left == 0 && UIRanking::Instance) UIRanking::Instance->OnOwnScoresLanded();
        });
    }
}

void RankingManager::FlushPendingScores() {
    // Emptied before the loop: if the manager is still not ready, UpdateScore puts the scores back
    // into the fresh map.
    auto pending = std::exchange(_pendingScoreUpdates, {});
    for (const auto& [boardId, entry] : pending) UpdateScore(boardId, entry.first, entry.second, {});
}

void RankingManager::InvalidateTopCache() {
    _topCache().clear();
}

void RankingManager::InvalidateTopCacheFor(const std::string& seasonedBoardId) {
    if (seasonedBoardId.empty()) return InvalidateTopCache();
    // The '#' ends the board id, so a longer id that begins with the same text keeps its entries.
    const std::string prefix = seasonedBoardId + "#";
    std::erase_if(_topCache(), [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
}

void RankingManager::ClearForServerSwitch() {
    InvalidateTopCache();
    PendingBestRankReward.reset();
    _lastProfileSig().clear();
    AllMode = false;
    if (Instance) {
        Instance->_lastRankRewardIdx.clear();
        Instance->_arenaMatchToken.clear();
    }
    ArenaRecordExtras::ClearForServerSwitch();
}

}  // namespace vorlane
