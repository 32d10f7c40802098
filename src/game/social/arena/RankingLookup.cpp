// One ranker on a board, and the profile documents behind the rows.

#include <algorithm>
#include <stdexcept>

#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/social/arena/RankingManager.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

using HiddenPtr = std::shared_ptr<const RankingManager::HiddenRanks>;

// Stands for "nobody found": its uid is empty, which is what FetchRankerByPid tests. A new object
// is made per call, so a receiver may change it.
std::shared_ptr<RankerInfo> Empty() {
    return std::make_shared<RankerInfo>();
}

/// An integer field; throws when it holds anything else.
std::int64_t WholeField(const Json& fields, std::string_view field) {
    const Json& value = fields[field];
    // A missing field counts as 0. Unlike SnapLong, this takes no double.
    if (value.IsNull()) return 0;
    if (!value.IsInteger()) throw std::invalid_argument("not an integer: " + std::string(field));
    return value.AsInt64();
}

// The forgiving form of SnapLong, for comparing entries: a missing or unreadable number counts as
// 0, so one odd document does not stop the ranking of another.
std::int64_t LongOr0(const Json& fields, std::string_view field) {
    if (!fields.Has(field)) return 0;
    try {
        return RankingManager::SnapLong(fields, field);
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

// A time that is missing or cannot be converted becomes 0, which the arena's tie rule treats as
// the earliest.
std::int64_t UpdatedAtMs(const Json& fields) {
    return DocumentTime::ToUnixMs(fields["updatedAt"]).value_or(0);
}

// A profile without stats counts as none, so the callers answer with the row they already have.
bool HasSnapshot(const std::shared_ptr<RankerInfo>& ranker) {
    return ranker && ranker->xprofile && !ranker->xprofile->StatList.empty();
}

/// The arena's stand-in opponents, whose documents the server names in English: a screen names them in the player's
/// language, by the number that their document's id ends in.
std::string ShownNickname(const std::string& id, std::string stored) {
    constexpr std::string_view kStandIn = "npc_";
    if (!id.starts_with(kStandIn)) return stored;
    // The id npc_7 loses its four-character prefix and is shown in English as "Sentinel 7".
    return Format(UiText::Get("UI_Arena_StandIn", "파수꾼 {0}", "Sentinel {0}"), id.substr(kStandIn.size()));
}

}  // namespace

// Ids are joined into paths such as "user_profiles/" + uid, where a slash would add a level and
// point at something else. The limit counts bytes, not characters.
bool RankingManager::IsDocumentId(const std::string& id) {
    constexpr std::size_t kLongestId = 128;
    return !id.empty() && id.size() <= kLongestId && id.find('/') == std::string::npos && id != "." && id != ".." &&
           !id.starts_with('.') && !id.starts_with('$');
}

// Throws when a number field holds the wrong type, so callers that cannot vouch for a document
// must catch. Text fields and the profile do not raise that error here.
std::shared_ptr<RankerInfo> RankingManager::DocToRankerInfo(const std::string& id, const Json& fields, int rank) {
    auto ranker = std::make_shared<RankerInfo>();
    ranker->uid = id;
    ranker->pid = fields["pid"].AsText();
    ranker->score = fields.Has("score") ? SnapLong(fields, "score") : 0;
    ranker->rank = rank;
    ranker->updatedAtMs = UpdatedAtMs(fields);
    auto& base = *ranker->xbase;
    base.NickName = ShownNickname(id, fields["nickname"].AsText());
    base.Power = fields.Has("power") ? SnapLong(fields, "power") : 0;
    // Clamped before the cast to unsigned, where -1 would turn into 18446744073709551615 and give
    // an enormous level.
    base.Exp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, WholeField(fields, "exp")));
    base.ProfileImage = fields["profileImage"].AsText();
    base.ProfileSideImage = fields["profileSideImage"].AsText();
    if (fields["profileCostumeImage"].IsText()) base.ProfileCostumeImage = fields["profileCostumeImage"].AsText();
    base.EquipmentTitleKey = SaturatingCast<int>(WholeField(fields, "equipmentTitleKey"));
    base.Costume = SaturatingCast<int>(WholeField(fields, "costume"));
    base.Wing = SaturatingCast<int>(WholeField(fields, "wing"));
    base.Guild = fields["guild"].AsText();
    if (const Json& profile = fields["profile"]; profile.IsText() && !profile.AsText().empty()) {
        // The profile is JSON stored as text. If it cannot be parsed, xprofile keeps its default
        // and the rest of the row is still used.
        if (auto snapshot = FromJsonText<RankerInfo::extraDetailInfo>(profile.AsText())) {
            ranker->xprofile = std::make_shared<RankerInfo::extraDetailInfo>(std::move(*snapshot));
        }
    }
    return ranker;
}

void RankingManager::GetRanker(const std::string& boardId, const std::string& pid, const RankerCallback& onResult,
                               int serverId, const std::string& key) {
    if (!isReady || IsBannedPid(pid)) return onResult(Empty());
    if (!key.empty() && !IsDocumentId(key)) return onResult(Empty());
    const std::string seasoned = SeasonedBoardId(boardId);
    // A serverId below 1 means the server in use; from 1 up it names the server whose board is
    // read.
    const std::string collection =
        serverId < 1 ? Scores(seasoned) : ServerContext::Fs(serverId, "leaderboards/" + seasoned + "/scores");
    // Kept as a function because the hidden ranks may have to be loaded first; both branches at
    // the end of this method start it.
    const std::function<void(HiddenPtr)> query = Bind([this, boardId, pid, key, collection, onResult](HiddenPtr hid) {
        DocumentQuery find{.collection = collection};
        if (!key.empty()) {
            find.filters = {{DocumentQuery::kIdField, "==", key}};
            find.limit = 1;
        } else {
            find.filters = {{"pid", "==", pid}};
            find.limit = 5;
        }
        Cloud::Documents().Find(
            find, Bind([this, boardId, key, collection, hid, onResult](const CloudResult& found) {
                if (!found.Ok() || found.value.Size() == 0) return onResult(Empty());
                // A player id on several documents resolves to the player's own first.
                const std::string preferred = !key.empty() ? key : currentUid.empty() ? std::string() : ScoreKey();
                const Json* chosen = &found.value[0];
                for (const Json& document : found.value.Items()) {
                    if (document["id"].ToText() == preferred) chosen = &document;
                }
                // The earlier check knew the player id alone. The document id is known from here
                // on, so a ban on it is tested now.
                if (IsBannedUid((*chosen)["id"].ToText())) return onResult(Empty());
                RankOfChosen(boardId, collection, *chosen, hid, onResult);
            }));
    });
    // Hidden ranks are loaded for the server in use and for server 1. Higher server ids get an
    // empty set, so nothing is hidden there.
    if (serverId < 2) {
        WithHidden(seasoned, query);
    } else {
        query(std::make_shared<const HiddenRanks>());
    }
}

// The rank is the number of entries that stand ahead, so the top entry gets 0. It is built from
// counts instead of a walk down the board: entries with a higher score, then, on boards that break
// ties, those with the same score that go first.
void RankingManager::RankOfChosen(const std::string& boardId, const std::string& collection, const Json& chosen,
                                  HiddenPtr hid, const RankerCallback& onResult) {
    const std::string id = chosen["id"].ToText();
    const Json fields = chosen["fields"];
    const std::int64_t score = LongOr0(fields, "score");
    const std::int64_t updatedAt = UpdatedAtMs(fields);
    // Shared by the branches below. DocToRankerInfo throws on a field of the wrong type, and the
    // caller then gets an empty result.
    const auto answer = [id, fields, onResult](std::int64_t rank) {
        try {
            onResult(DocToRankerInfo(id, fields, SaturatingCast<int>(rank)));
        } catch (const std::exception&) {
            onResult(Empty());
        }
    };
    const DocumentQuery higherQuery{.collection = collection, .filters = {{"score", ">", score}}};
    Cloud::Documents().Count(
        higherQuery, Bind([this, boardId, collection, id, fields, score, updatedAt, hid, answer,
                           onResult](const CloudResult& counted) {
            if (!counted.Ok()) return onResult(Empty());
            const std::int64_t higher = counted.value.AsInt64();
            const bool arena = boardId.find("arena") != std::string::npos;
            const bool ties =
                boardId.find("DUNGEON") != std::string::npos || boardId.find("STAGE") != std::string::npos;
            // Other boards do not break ties, so players with equal scores share a rank. With 12
            // scores above and 2 of them banned, the rank is 10.
            if (!arena && !ties) {
                return CountBannedAboveMe(
                    collection, score, higher,
                    [higher, answer](std::int64_t banned) { answer(std::max<std::int64_t>(0, higher - banned)); }, hid);
            }
            const DocumentQuery equal{
                .collection = collection, .filters = {{"score", "==", score}}, .limit = TIE_SCAN_MAX};
            const std::int64_t tie = LongOr0(fields, "tie");
            Cloud::Documents().Find(
                equal, Bind([this, collection, id, score, updatedAt, tie, higher, arena, hid,
                             answer](const CloudResult& found) {
                    int ahead = 0;
                    const std::string self = ScoreKey();
                    // A full page may have been cut short, so it is not counted: ahead stays 0 and
                    // the entry is placed at the head of its tie. A failed read ends the same way.
                    if (found.Ok() && found.value.Size() < static_cast<std::size_t>(TIE_SCAN_MAX)) {
                        for (const Json& document : found.value.Items()) {
                            const std::string other = document["id"].ToText();
                            // The entry must not count itself. Banned entries are passed over here
                            // because CountBannedAboveMe is given the higher scores, not the tied
                            // ones.
                            if (other == id || IsBannedUid(other)) continue;
                            if (arena) {
                                // The earlier one to reach a score stands above.
                                if (UpdatedAtMs(document["fields"]) < updatedAt) ++ahead;
                            } else if (!hid->Has(other, self) && LongOr0(document["fields"], "tie") > tie) {
                                ++ahead;
                            }
                        }
                    }
                    if (arena) {
                        return LoadArenaNpcs([score, ahead, higher, answer](const Rankers& npcs) {
                            const auto npcsAhead = std::ranges::count_if(
                                npcs, [score](const auto& npc) { return npc && npc->score >= score; });
                            answer(npcsAhead + ahead + higher);
                        });
                    }
                    CountBannedAboveMe(
                        collection, score, higher,
                        [higher, ahead, answer](std::int64_t banned) {
                            // The floor of 0 covers the subtraction alone, as the two counts come
                            // from separate reads and may disagree. With 10 higher, 3 banned and 2
                            // ahead in the tie, the rank is 2 + 7 = 9.
                            answer(ahead + std::max<std::int64_t>(0, higher - banned));
                        },
                        hid);
                }));
        }));
}

void RankingManager::FetchCanonicalProfile(const std::string& uid, const RankerCallback& onResult) {
    // Ids come from other players' rows and records: one that could name another document is never read.
    if (!isReady || !IsDocumentId(uid)) return onResult(nullptr);
    Cloud::Documents().Get("user_profiles/" + uid, [uid, onResult](const CloudResult& read) {
        // Failure is answered with null and not with an empty ranker; HasSnapshot accepts null, so
        // the callers below need no test of their own.
        if (!read.Ok() || !read.value.IsObject()) return onResult(nullptr);
        std::shared_ptr<RankerInfo> ranker;
        try {
            // The 0 is a placeholder, since a profile document belongs to no board.
            // FetchRankerDetail and FetchRankerByPid put the real rank in.
            ranker = DocToRankerInfo(uid, read.value, 0);
        } catch (const std::exception&) {
        }
        // Called outside the try, so an exception from the receiver is not mistaken for an
        // unreadable document. In that case ranker is still null.
        onResult(ranker);
    });
}

void RankingManager::FetchRankerDetail(const std::string& uid, int rank, std::int64_t score,
                                       std::shared_ptr<RankerInfo> fallback, const RankerCallback& onResult) {
    if (uid.empty()) return onResult(fallback);
    FetchCanonicalProfile(uid, [rank, score, fallback, onResult](std::shared_ptr<RankerInfo> profile) {
        if (!HasSnapshot(profile)) return onResult(fallback);
        profile->rank = rank;
        // A score below 1 is replaced by the profile's power: score 0 with power 5200 shows 5200.
        profile->score = score >= 1 ? score : profile->xbase->Power;
        // Gaps in the profile are filled from the row that was already on screen, which may itself
        // be null.
        if (profile->pid.empty() && fallback) profile->pid = fallback->pid;
        if (profile->xbase->NickName.empty() && fallback && fallback->xbase && !fallback->xbase->NickName.empty()) {
            profile->xbase->NickName = fallback->xbase->NickName;
        }
        onResult(profile);
    });
}

void RankingManager::FetchRankerByPid(const std::string& boardId, const std::string& pid,
                                      const RankerCallback& onResult) {
    if (pid.empty()) return onResult(Empty());
    GetRanker(boardId, pid, Bind([this, onResult](std::shared_ptr<RankerInfo> entry) {
                  // Nobody was found, so there is no document to look up. The receiver gets an
                  // empty ranker in place of null.
                  if (!entry || entry->uid.empty()) return onResult(entry ? entry : Empty());
                  FetchCanonicalProfile(entry->uid, [entry, onResult](std::shared_ptr<RankerInfo> profile) {
                      if (!HasSnapshot(profile)) return onResult(entry);
                      // The board decides identity, rank and score, while the profile supplies
                      // looks and stats. Without these lines the rank would stay at the
                      // placeholder 0.
                      profile->pid = entry->pid;
                      profile->rank = entry->rank;
                      profile->score = entry->score;
                      onResult(profile);
                  });
              }));
}

}  // namespace vorlane
