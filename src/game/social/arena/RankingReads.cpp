// Top lists, the player's own rank and the entries that the boards hide.

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/Debug.h"
#include "game/social/arena/RankingManager.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace ranking_cache {
// Answers who leads a score board, where the player stands on it and what share of the field he is
// in. A top list comes from the row cache if that is fresh, then on the first server's world
// boards from a view document, and last from a live query that KeepAndRank filters and sorts. Live
// lists and own ranks ask WithHidden for the board's hidden entries, since these must be left out
// of rows and subtracted from counts. Results arrive through callbacks, either at once or after a
// cloud read, so callers cannot rely on either timing.
std::optional<RankingManager::Rankers> Fresh(const std::string& key);
void Store(const std::string& key, const RankingManager::Rankers& rows);
}  // namespace ranking_cache

namespace {

using Hidden = RankingManager::HiddenRanks;
using HiddenPtr = std::shared_ptr<const Hidden>;

constexpr const char* kWorldPrefix = "world_";
// A view document may name its own lifetime; these two bounds keep it between one hour and three
// days.
constexpr std::int64_t kViewTtlMin = 3'600'000;
constexpr std::int64_t kViewTtlMax = 259'200'000;
// Caps how far a hidden-ranks document can enlarge a top-list query, since extraTop is added to
// the query's limit.
constexpr int kExtraTopMax = 20000;
// Used for hidden scores that are missing or unreadable, so that such an entry counts as above any
// lower score instead of being lost.
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

bool OnServer2() {
    return ServerContext::IsS2();
}

/// A score or tie, or none when the field holds something that is not a number.
std::optional<std::int64_t> ReadLong(const Json& fields, std::string_view field) {
    // A missing field counts as 0 and keeps the row usable, while a field that SnapLong rejects
    // gives none, which lets KeepAndRank drop the row.
    if (!fields.Has(field)) return 0;
    try {
        return RankingManager::SnapLong(fields, field);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// Turns an unreadable number into 0 as well, for the rank code that needs a value to compare with.
std::int64_t LongOr0(const Json& fields, std::string_view field) {
    return ReadLong(fields, field).value_or(0);
}

// Goes through HiddenLong, so a view row may carry its numbers in several forms: 1200, 1200.7 and
// "1200" each give 1200.
std::int64_t RowLong(const Json& row, std::string_view field) {
    const Json& value = row[field];
    return value.IsNull() ? 0 : RankingManager::HiddenLong(value);
}

std::string RowStr(const Json& row, std::string_view field) {
    return row[field].IsText() ? row[field].AsText() : std::string();
}

// Clamps in 64 bits before narrowing, so that a number too large for int lands on `high` instead
// of wrapping. With the bounds 0 and 20000, 50000 gives 20000 and -5 gives 0.
int ClampedInt(const Json& value, int low, int high, int fallback) {
    if (!value.IsNumber()) return fallback;
    return static_cast<int>(std::clamp<std::int64_t>(value.AsInt64(), low, high));
}

// Builds two forms of the hidden list: a set of uids for membership tests, and parallel arrays in
// falling score order for counting.
Hidden ParseHidden(const Json& document) {
    Hidden hidden;
    std::vector<std::pair<std::string, std::int64_t>> entries;
    const Json& uids = document["uids"];
    const Json& scores = document["scores"];
    for (std::size_t i = 0; i < uids.Size(); ++i) {
        const Json& uid = uids[i];
        // The index still follows the document, so skipping a bad uid does not shift the scores of
        // the entries after it.
        if (!uid.IsText() || uid.AsText().empty()) continue;
        const std::int64_t score = i < scores.Size() ? RankingManager::HiddenLong(scores[i]) : kLargest;
        hidden.uids.insert(uid.AsText());
        entries.emplace_back(uid.AsText(), score);
    }
    // Above stops at the first score that is not higher than the one asked about, so it would miss
    // entries in an unsorted list.
    std::ranges::stable_sort(entries, std::greater<>(), &std::pair<std::string, std::int64_t>::second);
    for (auto& [uid, score] : entries) {
        hidden.uidsDesc.push_back(uid);
        hidden.scoresDesc.push_back(score);
    }
    hidden.extraTop = ClampedInt(document["extraTop"], 0, kExtraTopMax, 0);
    const Json& bScore = document["bScore"];
    const Json& bCum = document["bCum"];
    // Buckets are taken only when the two arrays pair up one to one; otherwise both stay empty and
    // add nothing. They are not sorted here, so Above depends on the document giving bScore in
    // falling order.
    if (bScore.IsArray() && bCum.IsArray() && bScore.Size() == bCum.Size()) {
        for (std::size_t i = 0; i < bScore.Size(); ++i) {
            hidden.bScore.push_back(RankingManager::HiddenLong(bScore[i]));
            hidden.bCum.push_back(bCum[i].IsNumber() ? bCum[i].AsInt() : 0);
        }
    }
    hidden.total = std::max(0, ClampedInt(document["total"], 0, std::numeric_limits<int>::max(), 0));
    return hidden;
}

/// Epoch milliseconds of the store's time, or 0.
std::int64_t TimeMs(const Json& value) {
    return DocumentTime::ToUnixMs(value).value_or(0);
}

}  // namespace

// ---- Hidden ranks ----

const HiddenPtr& RankingManager::HIDDEN_NONE() {
    // One shared empty list, built on first use, so that "nothing hidden" needs no null pointer.
    static const HiddenPtr none = std::make_shared<const Hidden>();
    return none;
}

bool RankingManager::HiddenRanks::Has(const std::string& uid, const std::string& selfKey) const {
    // The player is not hidden from himself: his own key fails this test even when the list holds
    // it.
    return !uid.empty() && uid != selfKey && uids.contains(uid);
}

int RankingManager::HiddenRanks::CountExceptSelf(const std::string& selfKey) const {
    // The total may exceed the number of named uids, so the larger one is used. With 3 uids and a
    // total of 10 the answer is 10, or 9 when the player's own key is among the uids.
    return std::max(static_cast<int>(uids.size()), total) - (uids.contains(selfKey) ? 1 : 0);
}

// Counts hidden entries with a strictly higher score, the named ones one by one and the others
// from the buckets. The player's own entry and those that `skip` accepts are left out of the named
// part; buckets carry no uids, so nobody can be left out there.
int RankingManager::HiddenRanks::Above(std::int64_t score, const std::string& selfKey,
                                       const std::function<bool(const std::string&)>& skip) const {
    int above = 0;
    for (std::size_t i = 0; i < scoresDesc.size() && score < scoresDesc[i]; ++i) {
        const std::string& uid = i < uidsDesc.size() ? uidsDesc[i] : std::string();
        if (!uid.empty() && (uid == selfKey || (skip && skip(uid)))) continue;
        ++above;
    }
    int buckets = 0;
    // bCum is a running total, so the last bucket above the score is assigned, not added. With
    // bScore 900, 500, 100 and bCum 2, 5, 9, a score of 300 passes two buckets and gives 5.
    for (std::size_t i = 0; i < bScore.size() && i < bCum.size() && score < bScore[i]; ++i) buckets = bCum[i];
    return above + buckets;
}

// Null becomes 0, while a value with no numeric reading, such as an object or the text "abc",
// becomes the largest score.
std::int64_t RankingManager::HiddenLong(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) {
        const double real = value.AsDouble();
        if (std::isnan(real)) return kLargest;
        // The literal is 2 to the power of 63, one past the largest 64-bit integer, where a plain
        // conversion would overflow. Positive infinity ends here too. NaN needs its own test
        // above, because it fails this comparison.
        if (real >= 9.2233720368547758e18) return kLargest;
        if (real <= 0) return 0;
        return TruncToInt64(real);
    }
    if (value.IsNull()) return 0;
    if (value.IsBool()) return value.AsBool() ? 1 : 0;
    if (value.IsText()) {
        // Text is tried as an integer first, since a double cannot hold every large integer
        // exactly. "1.5e3" fails that test and returns as a number through one recursive call,
        // giving 1500.
        if (const auto whole = ParseInt64(value.AsText())) return *whole;
        if (const auto real = ParseDouble(value.AsText()); real && std::isfinite(*real)) return HiddenLong(Json(*real));
    }
    return kLargest;
}

// Hands over a non-null list in each case, and may call back before it returns. Requests for the
// same board that arrive during a read share that read.
void RankingManager::WithHidden(const std::string& seasonedBoardId, const HiddenCallback& onResult) {
    if (OnServer2() || seasonedBoardId.empty() || !seasonedBoardId.starts_with(kWorldPrefix)) {
        return onResult(HIDDEN_NONE());
    }
    if (const auto cached = _hiddenCache.find(seasonedBoardId);
        cached != _hiddenCache.end() && Time::RealSinceStart() - cached->second.first < HIDDEN_TTL_SEC) {
        return onResult(cached->second.second);
    }
    auto& waiting = _hiddenWait[seasonedBoardId];
    waiting.push_back(onResult);
    // Only the first waiter starts a read; the others are answered when it completes.
    if (waiting.size() > 1) return;

    Cloud::Documents().Get(
        "ranking_hidden/" + seasonedBoardId, Bind([this, seasonedBoardId](const CloudResult& read) {
            HiddenPtr hidden;
            // A failed read is answered as if nothing were hidden but is not cached, so the next
            // request tries again. A document that arrives but cannot be parsed is cached as empty
            // until HIDDEN_TTL_SEC has passed.
            if (!read.Ok()) {
                hidden = std::make_shared<const Hidden>();
            } else {
                try {
                    hidden = std::make_shared<const Hidden>(read.value.IsObject() ? ParseHidden(read.value) : Hidden());
                } catch (const std::exception&) {
                    hidden = std::make_shared<const Hidden>();
                }
                _hiddenCache[seasonedBoardId] = {Time::RealSinceStart(), hidden};
            }
            // The queue is taken out and erased before any callback runs. A callback may ask for
            // the same board again, which would otherwise change the list being walked. A queue
            // left behind would also stop later requests from being first and starting a read.
            const auto waiters = std::move(_hiddenWait[seasonedBoardId]);
            _hiddenWait.erase(seasonedBoardId);
            for (const auto& waiter : waiters) {
                // Each waiter is guarded on its own, so an exception in one does not leave the
                // rest unanswered.
                try {
                    waiter(hidden);
                } catch (const std::exception& error) {
                    Debug::LogWarning(std::string("[RankingManager] a hidden-rank reader failed: ") + error.what());
                }
            }
        }));
}

// ---- Top lists ----

RankingManager::Rankers RankingManager::KeepAndRank(const Json& documents, int count, bool allServers,
                                                    const HiddenRanks& hid) const {
    // Points into `documents` instead of copying; the pointers hold because the caller's JSON
    // outlives this call.
    struct Kept {
        const Json* document;
        std::int64_t score;
        std::int64_t tie;
    };
    std::vector<Kept> kept;
    const std::string self = ScoreKey();
    for (const Json& document : documents.Items()) {
        const std::string id = document["id"].ToText();
        const Json& fields = document["fields"];
        // Banned and hidden rows go before the cut to `count`, so that they use up no place in the
        // list.
        if (IsBannedUid(id) || hid.Has(id, self) || IsBannedPid(fields["pid"].AsText())) continue;
        // One document that cannot be read must not blank the board for everyone.
        const auto score = ReadLong(fields, "score");
        const auto tie = ReadLong(fields, "tie");
        if (!score || !tie) continue;
        kept.push_back({&document, *score, *tie});
    }
    // Sorted again because the query orders by score alone, while the higher tie decides between
    // equal scores. As score/tie, 500/7, 500/9 and 800/1 come out as 800/1, 500/9, 500/7.
    std::ranges::stable_sort(
        kept, [](const Kept& a, const Kept& b) { return a.score != b.score ? a.score > b.score : a.tie > b.tie; });

    Rankers rows;
    for (const Kept& entry : kept) {
        // The limit applies to rows that were built, not to those examined, so a row that fails is
        // replaced by the next candidate.
        if (static_cast<int>(rows.size()) >= count) break;
        try {
            // The rank is the number of rows already kept, so ranks start at 0 and have no gaps.
            auto row = DocToRankerInfo((*entry.document)["id"].ToText(), (*entry.document)["fields"],
                                       static_cast<int>(rows.size()));
            if (allServers) {
                const Json& server = (*entry.document)["fields"]["serverId"];
                // A row without a whole-number serverId is taken as one of the first server's.
                row->serverId = server.IsInteger() ? server.AsInt() : ServerContext::S1;
            }
            rows.push_back(std::move(row));
        } catch (const std::exception&) {
            // Skipped; the next one takes its rank.
        }
    }
    return rows;
}

// `limit` must exceed `count` by enough to cover the rows that KeepAndRank drops, or the list
// comes up short. A failed read gives an empty list that is not stored, so the next request
// queries again.
void RankingManager::TopFromQuery(const std::string& collection, const std::string& cacheKey, int count, int limit,
                                  bool allServers, HiddenPtr hid, const RankersCallback& onResult) {
    DocumentQuery query{.collection = collection, .orderBy = "score", .descending = true, .limit = limit};
    Cloud::Documents().Find(query, Bind([this, cacheKey, count, allServers, hid, onResult](const CloudResult& found) {
                                if (!found.Ok() || !found.value.IsArray()) return onResult({});
                                Rankers rows = KeepAndRank(found.value, count, allServers, *hid);
                                ranking_cache::Store(cacheKey, rows);
                                onResult(rows);
                            }));
}

void RankingManager::GetTopRankers(const std::string& boardId, int count, const RankersCallback& onResult,
                                   bool useView) {
    if (!isReady) return onResult({});
    const std::string seasoned = SeasonedBoardId(boardId);
    const int server = OnServer2() ? ServerContext::S2 : ServerContext::S1;
    // The key holds what shapes the answer: board, count, server and whether the view was allowed.
    // The suffix keeps a list from a forced live query apart from one that may come from the view.
    const std::string cacheKey = Format("{0}#{1}@{2}{3}", seasoned, count, server, useView ? "" : "!d");
    if (auto cached = ranking_cache::Fresh(cacheKey)) return onResult(*cached);

    const std::function<void()> direct = Bind([this, seasoned, cacheKey, count, onResult] {
        WithHidden(seasoned, Bind([this, seasoned, cacheKey, count, onResult](HiddenPtr hid) {
                       // The query is widened so that `count` rows can remain after filtering.
                       // With a count of 100, a margin of 20 and an extraTop of 30, say, it
                       // fetches 150.
                       TopFromQuery(Scores(seasoned), cacheKey, count, count + RANK_FETCH_MARGIN + hid->extraTop, false,
                                    hid, onResult);
                   }));
    });
    // TryView gives none when the view is missing, stale or malformed, and only then does the live
    // query run.
    if (useView && server == ServerContext::S1 && count <= VIEW_MAX && seasoned.starts_with(kWorldPrefix)) {
        return TryView(seasoned, count, Bind([cacheKey, onResult, direct](std::optional<Rankers> rows) {
                           if (!rows) return direct();
                           ranking_cache::Store(cacheKey, *rows);
                           onResult(*rows);
                       }));
    }
    direct();
}

void RankingManager::TryView(const std::string& seasonedBoardId, int count,
                             const std::function<void(std::optional<Rankers>)>& cb) {
    Cloud::Documents().Get(
        "ranking_view/" + seasonedBoardId, Bind([this, count, cb](const CloudResult& read) {
            if (!read.Ok() || !read.value.IsObject()) return cb(std::nullopt);
            const Json& view = read.value;
            const std::int64_t at = TimeMs(view["at"]);
            // The document's own lifetime is held within the bounds, so a ttlMs of 60000 becomes
            // 3600000. Without a number, VIEW_STALE_MS applies.
            const std::int64_t ttl = view["ttlMs"].IsNumber()
                                         ? std::clamp(view["ttlMs"].AsInt64(), kViewTtlMin, kViewTtlMax)
                                         : VIEW_STALE_MS;
            const std::int64_t now = ServerClock::UtcNowMs();
            // A time that cannot be read comes back as 0 and so counts as stale.
            if (at <= 0 || now - at >= ttl || !view["rows"].IsArray()) return cb(std::nullopt);

            std::vector<std::pair<std::shared_ptr<RankerInfo>, std::int64_t>> rows;
            for (const Json& row : view["rows"].Items()) {
                auto ranker = RowToRankerInfo(row);
                // Bans are tested against the current lists, so a player banned after the view was
                // written still drops out.
                if (!ranker || IsBannedUid(ranker->uid) || IsBannedPid(ranker->pid)) continue;
                rows.emplace_back(std::move(ranker), RowLong(row, "tie"));
            }
            // The same order as in KeepAndRank, so that both sources rank equal scores alike.
            std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
                return a.first->score != b.first->score ? a.first->score > b.first->score : a.second > b.second;
            });
            Rankers answer;
            for (auto& [ranker, tie] : rows) {
                if (static_cast<int>(answer.size()) >= count) break;
                // Ranks are given after filtering and sorting, so a dropped row leaves no gap.
                ranker->rank = static_cast<int>(answer.size());
                answer.push_back(std::move(ranker));
            }
            cb(std::move(answer));
        }));
}

// Gives null for a row without a uid, which the caller must test for. The other fields are
// optional.
std::shared_ptr<RankerInfo> RankingManager::RowToRankerInfo(const Json& row) {
    if (!row.IsObject() || !row["uid"].IsText() || row["uid"].AsText().empty()) return nullptr;
    auto ranker = std::make_shared<RankerInfo>();
    ranker->uid = row["uid"].AsText();
    ranker->pid = RowStr(row, "pid");
    ranker->score = RowLong(row, "score");
    ranker->updatedAtMs = RowLong(row, "updatedAt");
    auto& base = *ranker->xbase;
    base.NickName = RowStr(row, "nickname");
    base.ProfileImage = RowStr(row, "profileImage");
    base.ProfileSideImage = RowStr(row, "profileSideImage");
    // Assigned only when the row has it, so that the new object's default stays otherwise; the
    // texts around it are emptied instead.
    if (row["profileCostumeImage"].IsText()) base.ProfileCostumeImage = row["profileCostumeImage"].AsText();
    base.Guild = RowStr(row, "guild");
    base.Power = RowLong(row, "power");
    // The field is unsigned, so negative values are raised to 0 first; cast directly, -1 would
    // become the largest 64-bit number.
    base.Exp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, RowLong(row, "exp")));
    base.EquipmentTitleKey = SaturatingCast<int>(RowLong(row, "equipmentTitleKey"));
    base.Costume = SaturatingCast<int>(RowLong(row, "costume"));
    base.Wing = SaturatingCast<int>(RowLong(row, "wing"));
    return ranker;
}

// ---- The board of all servers ----

void RankingManager::GetTopRankersAll(const std::string& boardId, int count, const RankersCallback& onResult) {
    if (!isReady) return onResult({});
    const std::string seasoned = SeasonedBoardId(boardId);
    // The suffix keeps these rows apart from the single-server list of the same board and count.
    const std::string cacheKey = Format("{0}#{1}@all", seasoned, count);
    if (auto cached = ranking_cache::Fresh(cacheKey)) return onResult(*cached);
    WithHidden(seasoned, Bind([this, seasoned, cacheKey, count, onResult](HiddenPtr hid) {
                   TopFromQuery(ScoresAll(seasoned), cacheKey, count, count + hid->extraTop + RANK_FETCH_MARGIN, true,
                                hid, onResult);
               }));
}

// Finds the player's place by reading his row, counting the higher scores, scanning the equal ones
// for a higher tie and taking off the hidden entries. If his row or the count cannot be read, the
// answer is an empty RankerInfo.
void RankingManager::GetMyRankAll(const std::string& boardId, const RankerCallback& onResult) {
    if (!isReady || currentUid.empty()) return onResult(std::make_shared<RankerInfo>());
    const std::string seasoned = SeasonedBoardId(boardId);
    const std::string collection = ScoresAll(seasoned);
    const std::string self = ScoreKey();
    WithHidden(
        seasoned, Bind([this, collection, self, onResult](HiddenPtr hid) {
            Cloud::Documents().Get(
                collection + "/" + self, Bind([this, collection, self, hid, onResult](const CloudResult& read) {
                    if (!read.Ok() || !read.value.IsObject()) return onResult(std::make_shared<RankerInfo>());
                    // Copied out of the result, because the nested callbacks still need the row
                    // after this one has returned.
                    const Json mine = read.value;
                    const std::int64_t score = LongOr0(mine, "score");
                    const std::int64_t tie = LongOr0(mine, "tie");
                    const DocumentQuery higherQuery{.collection = collection, .filters = {{"score", ">", score}}};
                    Cloud::Documents().Count(
                        higherQuery,
                        Bind([this, collection, self, hid, mine, score, tie, onResult](const CloudResult& counted) {
                            if (!counted.Ok()) return onResult(std::make_shared<RankerInfo>());
                            const std::int64_t higher = counted.value.AsInt64();
                            const DocumentQuery equal{
                                .collection = collection, .filters = {{"score", "==", score}}, .limit = TIE_SCAN_MAX};
                            Cloud::Documents().Find(
                                equal,
                                Bind([this, self, hid, mine, score, tie, higher, onResult](const CloudResult& ties) {
                                    int ahead = 0;
                                    // A result that reaches TIE_SCAN_MAX may be cut off, so it is
                                    // not counted and the player is placed first among his equals.
                                    // A failed scan has the same effect.
                                    if (ties.Ok() && ties.value.Size() < static_cast<std::size_t>(TIE_SCAN_MAX)) {
                                        for (const Json& document : ties.value.Items()) {
                                            const std::string id = document["id"].ToText();
                                            // Hidden equals are skipped here, while Above counts
                                            // strictly higher scores only, so no hidden entry is
                                            // taken off twice.
                                            if (id == self || IsBannedUid(id) || hid->Has(id, self)) continue;
                                            if (LongOr0(document["fields"], "tie") > tie) ++ahead;
                                        }
                                    }
                                    // The count and the hidden list can be of different ages, so
                                    // their difference is kept from going below 0. With 12 higher
                                    // scores, 3 of them hidden, and 2 equals with a higher tie,
                                    // the rank is 12 - 3 + 2 = 11, counted from 0.
                                    const std::int64_t rank =
                                        std::max<std::int64_t>(0, higher - hid->Above(score, self, {})) + ahead;
                                    try {
                                        auto ranker = DocToRankerInfo(self, mine, SaturatingCast<int>(rank));
                                        ranker->serverId =
                                            mine["serverId"].IsInteger() ? mine["serverId"].AsInt() : ServerContext::S1;
                                        onResult(ranker);
                                    } catch (const std::exception&) {
                                        onResult(std::make_shared<RankerInfo>());
                                    }
                                }));
                        }));
                }));
        }));
}

// Passes false when the player has no uid, is banned or has no readable row, or when the board's
// size is unknown or 0. Otherwise it passes his position as a whole percent of the board, where
// lower is better.
void RankingManager::GetMyRankPercent(const std::string& boardId, const std::function<void(bool, int)>& onResult) {
    if (!isReady || currentUid.empty() || IsBannedUid(currentUid)) return onResult(false, 0);
    const std::string seasoned = SeasonedBoardId(boardId);
    const std::string collection = Scores(seasoned);
    const std::string self = ScoreKey();
    Cloud::Documents().Get(
        collection + "/" + self, Bind([this, seasoned, collection, self, onResult](const CloudResult& read) {
            if (!read.Ok() || !read.value.IsObject()) return onResult(false, 0);
            const std::int64_t score = LongOr0(read.value, "score");
            Cloud::Documents().Count(
                {.collection = collection},
                Bind([this, seasoned, collection, self, score, onResult](const CloudResult& all) {
                    const std::int64_t total = all.Ok() ? all.value.AsInt64() : 0;
                    if (total <= 0) return onResult(false, 0);
                    const DocumentQuery higherQuery{.collection = collection, .filters = {{"score", ">", score}}};
                    Cloud::Documents().Count(
                        higherQuery, Bind([this, seasoned, self, score, total, onResult](const CloudResult& counted) {
                            const std::int64_t higher = counted.Ok() ? counted.value.AsInt64() : 0;
                            WithHidden(seasoned, [self, score, total, higher, onResult](HiddenPtr hid) {
                                const std::int64_t ahead =
                                    std::max<std::int64_t>(0, higher - hid->Above(score, self, {}));
                                // The divisor is at least ahead + 1, which rules out division by
                                // zero and results above 100. With 4 ahead, a total of 210 and 10
                                // hidden, this is 500 / 200 = 2.5, which the default rounding to
                                // even turns into 2. The leader of 1000 gets 0.
                                const double shown =
                                    static_cast<double>(ahead + 1) * 100 /
                                    static_cast<double>(std::max(ahead + 1, total - hid->CountExceptSelf(self)));
                                onResult(true, static_cast<int>(std::nearbyint(shown)));
                            });
                        }));
                }));
        }));
}

void RankingManager::CountBannedAboveMe(const std::string& scores, std::int64_t myScore, std::int64_t higher,
                                        const std::function<void(std::int64_t)>& onDone, HiddenPtr hid) {
    if (higher < 1) return onDone(0);
    // Rows are fetched and tested one by one only when they fit into one limited query and there
    // are bans to test for.
    if (higher <= BANNED_SCAN_LIMIT && (!bannedUids.empty() || !bannedPids.empty())) {
        const DocumentQuery above{
            .collection = scores, .filters = {{"score", ">", myScore}}, .limit = BANNED_SCAN_LIMIT};
        Cloud::Documents().Find(above, Bind([this, hid, onDone](const CloudResult& found) {
                                    if (!found.Ok()) return onDone(0);
                                    const std::string self = ScoreKey();
                                    std::int64_t banned = 0;
                                    for (const Json& document : found.value.Items()) {
                                        const std::string id = document["id"].ToText();
                                        // One combined test, so an entry that is both banned and
                                        // hidden counts once.
                                        if (IsBannedUid(id) || IsBannedPid(document["fields"]["pid"].AsText()) ||
                                            (hid && hid->Has(id, self))) {
                                            ++banned;
                                        }
                                    }
                                    onDone(banned);
                                }));
        return;
    }
    // Without a scan only the hidden list is used, held to `higher` so that it cannot remove more
    // entries than are above the player. A null `hid` gives 0.
    onDone(hid ? std::min<std::int64_t>(higher, hid->Above(myScore, ScoreKey(), {})) : 0);
}

}  // namespace vorlane
