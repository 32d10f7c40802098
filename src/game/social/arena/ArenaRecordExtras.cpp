// The order and the length of the local arena battle log, which the account keeps, and the look-up of the attackers
// that the server's defence records name only by their ids.

#include "game/social/arena/ArenaRecordExtras.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <set>

#include "base/DateTime.h"
#include "base/JsonMapping.h"
#include "base/Strings.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/social/arena/RankingManager.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

// One look-up in flight. Records with the same key share it, and each waiter is paired with its
// own record, because every record is filled separately in Done.
struct ArenaRecordExtras::Req {
    std::string key;
    // The account key at the start, compared with the present one in Done.
    std::string acct;
    std::vector<std::pair<std::shared_ptr<ArenaBattleRecord>, ProfileCallback>> waiters;
};

namespace {

constexpr const char* kLocalPidPrefix = "LOCAL_";
constexpr const char* kNpcUidPrefix = "npc_";
constexpr const char* kArenaBoardPrefix = "pvp_arena_2_";
/// A score document updated this long before the battle may still be the attacker's.
constexpr std::int64_t kPickSlackMs = 1000;

/// The caches of one account; a change of account or server empties them.
struct Caches {
    // Keys for which a look-up was begun. Prefetch does not repeat them; EnsureEnemy does not
    // consult this set.
    std::set<std::string> asked;
    // Keys whose search ran to its end without an attacker. A search that broke off leaves no mark
    // here.
    std::set<std::string> notFound;
    std::map<std::string, std::string> json;  ///< By attacker uid.
    // By the key of KeyOf; the values are Req objects, cast back in Fetch.
    std::map<std::string, std::shared_ptr<void>> waiting;
    // By attacker uid. Different keys can lead to one uid, so profile reads are shared here a
    // second time.
    std::map<std::string, std::shared_ptr<std::vector<ArenaRecordExtras::ProfileCallback>>> profWaiting;
    // The AccountKey that all of the above belongs to.
    std::string uid;
};

Caches& State() {
    static Caches caches;
    static const bool kept = RunState::OnNewRun([] { caches = {}; });
    (void)kept;
    return caches;
}

std::string AccountKey() {
    if (!RankingManager::Instance) return {};
    return S2Guard::ProfileKey(RankingManager::Instance->CurrentUid());
}

// An exception from one waiter is logged and does not keep the others from being called.
template <class Call>
void Guarded(Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Debug::LogError("[ArenaRecord] {0}", error.what());
    }
}

}  // namespace

std::vector<std::shared_ptr<ArenaBattleRecord>> ArenaRecordExtras::SortAndCap(Records records) {
    // Newest first. Records of equal time keep their order, and a null record counts as time 0, so
    // the cut below takes it before any record with a real time.
    std::ranges::stable_sort(records, std::greater{}, [](const auto& record) { return record ? record->atMs : 0; });
    if (records.size() > MAX_RECORDS) records.resize(MAX_RECORDS);
    return records;
}

std::int64_t ArenaRecordExtras::NowMs() {
    return ServerClock::DeviceUtcMs();
}

std::string ArenaRecordExtras::TimeText(std::int64_t atMs) {
    if (atMs <= 0) return {};
    return DateTime::FromUnixMs(atMs).ToLocalTime().ToString("MM.dd HH:mm");
}

void ArenaRecordExtras::ClearForServerSwitch() {
    // This forgets look-ups in flight too: when their answers come, they find no matching entry
    // and call no waiter.
    State() = {};
}

void ArenaRecordExtras::CheckAccount() {
    Caches& state = State();
    const std::string key = AccountKey();
    if (key == state.uid) return;
    // The wait lists go with the caches, so an answer meant for the former account cannot reach
    // the new one's records.
    state = {};
    state.uid = key;
}

std::string ArenaRecordExtras::UidOf(const ArenaBattleRecord* record) {
    if (!record) return {};
    if (!record->enemyUid.empty()) return record->enemyUid;
    // A pid without the local prefix serves as the uid itself: "abc" gives "abc", while "LOCAL_7"
    // gives nothing and has to be searched for on a board.
    if (!record->enemyPid.empty() && !record->enemyPid.starts_with(kLocalPidPrefix)) return record->enemyPid;
    return {};
}

std::string ArenaRecordExtras::KeyOf(const ArenaBattleRecord* record) {
    if (!record) return {};
    // The prefixes keep the kinds of id apart. A record with recId "a1" and pid "LOCAL_7" gets
    // "r:a1"; without the recId it gets "p:LOCAL_7". All records of one known attacker share a
    // "u:" key and thus one look-up.
    if (const std::string uid = UidOf(record); !uid.empty()) return "u:" + uid;
    if (!record->recId.empty()) return "r:" + record->recId;
    if (!record->enemyPid.empty()) return "p:" + record->enemyPid;
    return {};
}

bool ArenaRecordExtras::CanRevenge(const ArenaBattleRecord* record) {
    if (!record || record->isWin) return false;
    // A stored profile is enough for any lost fight. Without one, it must be a defence with a key
    // to look the attacker up by.
    if (!record->enemyJson.empty()) return true;
    return record->isDefense && !KeyOf(record).empty();
}

bool ArenaRecordExtras::NotFound(const ArenaBattleRecord* record) {
    const std::string key = KeyOf(record);
    return !key.empty() && State().notFound.contains(key);
}

std::string ArenaRecordExtras::DisplayNick(const ArenaBattleRecord* record) {
    if (!record) return "?";
    std::string name = UiText::Nickname(record->enemyNick);
    if (!record->isDefense) return name;
    // A name stored with the tag in it loses it here, so that the translated tag is not shown
    // twice.
    if (name.starts_with(LEGACY_DEFENSE_TAG)) name = name.substr(std::string_view(LEGACY_DEFENSE_TAG).size());
    return UiText::Get("UiMsg_Arena_DefenseTag", "[방어]", "[Defense]") + " " + (name.empty() ? "?" : name);
}

std::shared_ptr<RankerInfo> ArenaRecordExtras::Parse(const std::string& json) {
    if (json.empty()) return nullptr;
    std::optional<RankerInfo> info = FromJsonText<RankerInfo>(json);
    if (!info) return nullptr;
    return std::make_shared<RankerInfo>(std::move(*info));
}

bool ArenaRecordExtras::Valid(const std::shared_ptr<RankerInfo>& info) {
    // A profile without stats is treated as not usable, and Done then hands null to the waiters.
    return info && info->xprofile && !info->xprofile->StatList.empty();
}

bool ArenaRecordExtras::Fill(ArenaBattleRecord* record, const std::string& uid, const std::string& json) {
    // A null record has nothing to fill but counts as success, so its waiter still gets the
    // profile.
    if (!record) return true;
    // A record that already names another attacker is left untouched, and the caller learns of it
    // by false.
    if (!record->enemyUid.empty() && record->enemyUid != uid) return false;
    record->enemyJson = json;
    // With the uid set, UidOf answers directly next time and no board has to be searched.
    if (record->enemyUid.empty()) record->enemyUid = uid;
    AccountManager::SaveArenaRecordAttacker(record->recId, uid, json);
    return true;
}

void ArenaRecordExtras::Prefetch(const std::shared_ptr<ArenaBattleRecord>& record, std::function<void()> onChanged) {
    if (!record || !record->isDefense || !record->enemyJson.empty()) return;
    CheckAccount();
    Caches& state = State();
    if (const std::string uid = UidOf(record.get()); !uid.empty()) {
        if (const auto cached = state.json.find(uid); cached != state.json.end()) {
            const std::string json = cached->second;
            if (Fill(record.get(), uid, json) && onChanged) onChanged();
            return;
        }
    }
    const std::string key = KeyOf(record.get());
    // A key is prefetched once, even if that try failed, so repeated calls for the same record do
    // not read again.
    if (key.empty() || state.asked.contains(key)) return;
    Fetch(record, key, [onChanged](const std::shared_ptr<RankerInfo>& found) {
        if (found && onChanged) onChanged();
    });
}

void ArenaRecordExtras::EnsureEnemy(const std::shared_ptr<ArenaBattleRecord>& record, ProfileCallback onDone) {
    // The answer comes before this method returns. It is null if the stored text cannot be parsed.
    if (record && !record->enemyJson.empty()) return onDone(Parse(record->enemyJson));
    if (!record || !record->isDefense) return onDone(nullptr);
    CheckAccount();
    Caches& state = State();
    if (const std::string uid = UidOf(record.get()); !uid.empty()) {
        if (const auto cached = state.json.find(uid); cached != state.json.end()) {
            const std::string json = cached->second;
            Fill(record.get(), uid, json);
            return onDone(Parse(json));
        }
    }
    const std::string key = KeyOf(record.get());
    if (key.empty()) return onDone(nullptr);
    Fetch(record, key, std::move(onDone));
}

void ArenaRecordExtras::Fetch(const std::shared_ptr<ArenaBattleRecord>& record, const std::string& key,
                              ProfileCallback onDone) {
    Caches& state = State();
    // A second request for the same key waits for the running one instead of searching again.
    if (const auto running = state.waiting.find(key); running != state.waiting.end()) {
        std::static_pointer_cast<Req>(running->second)->waiters.emplace_back(record, std::move(onDone));
        return;
    }
    const auto req = std::make_shared<Req>(Req{key, state.uid, {}});
    req->waiters.emplace_back(record, std::move(onDone));
    // Registered before any path below can end, because Done ignores a request that is not in this
    // map.
    state.waiting[key] = req;
    state.asked.insert(key);
    // A new try withdraws the earlier verdict; NotFoundDone sets it again if need be.
    state.notFound.erase(key);
    // Ends as a failure without the not-found mark, since nothing was searched.
    if (!RankingManager::Instance) return Done(req, {}, nullptr, {});

    if (const std::string uid = UidOf(record.get()); !uid.empty()) return LoadProfile(req, uid);
    const std::string pid = record ? record->enemyPid : std::string();
    if (pid.empty()) return NotFoundDone(req);

    const std::string current = RankingManager::CurrentArenaSeason();
    // A record without a season is searched for on the current board alone.
    const std::string first = record->seasonId.empty() ? current : record->seasonId;
    const std::int64_t atMs = record->atMs;
    FindUidOnBoard(kArenaBoardPrefix + first, pid, atMs,
                   [req, pid, atMs, first, current](std::string uid, bool complete) {
                       if (!uid.empty()) return LoadProfile(req, uid);
                       // A search that broke off proves nothing, so the key is not marked as not
                       // found.
                       if (!complete) return Done(req, {}, nullptr, {});
                       // Only another season's board is worth a second search. With `first` "7"
                       // and `current` "8", pvp_arena_2_7 is searched and then pvp_arena_2_8.
                       if (first == current) return NotFoundDone(req);
                       // A defence of an earlier season whose attacker has a score only in this one.
                       FindUidOnBoard(kArenaBoardPrefix + current, pid, atMs, [req](std::string uid, bool complete) {
                           if (!uid.empty()) return LoadProfile(req, uid);
                           if (complete) return NotFoundDone(req);
                           Done(req, {}, nullptr, {});
                       });
                   });
}

void ArenaRecordExtras::LoadProfile(const std::shared_ptr<Req>& req, const std::string& uid) {
    Caches& state = State();
    if (const auto cached = state.json.find(uid); cached != state.json.end()) {
        const std::string json = cached->second;
        return Done(req, uid, Parse(json), json);
    }
    // The empty text tells Done to make the JSON from the profile itself.
    const auto callback = [req, uid](std::shared_ptr<RankerInfo> profile) { Done(req, uid, std::move(profile), {}); };
    if (const auto reading = state.profWaiting.find(uid); reading != state.profWaiting.end()) {
        reading->second->push_back(callback);
        return;
    }
    const auto list = std::make_shared<std::vector<ProfileCallback>>(1, callback);
    state.profWaiting[uid] = list;
    if (!RankingManager::Instance) {
        state.profWaiting.erase(uid);
        return callback(nullptr);
    }
    RankingManager::Instance->FetchCanonicalProfile(uid, [uid, list](std::shared_ptr<RankerInfo> profile) {
        Caches& state = State();
        const auto reading = state.profWaiting.find(uid);
        // The list is compared as well as the uid, since the caches may have been emptied and a
        // new read begun for the same uid. A late or repeated answer ends here.
        if (reading == state.profWaiting.end() || reading->second != list) return;
        // Erased first, so that a waiter asking for this uid again starts a new read and does not
        // append to the list being walked.
        state.profWaiting.erase(reading);
        for (const ProfileCallback& waiter : *list) Guarded([&] { waiter(profile); });
    });
}

void ArenaRecordExtras::Done(const std::shared_ptr<Req>& req, const std::string& uid, std::shared_ptr<RankerInfo> info,
                             std::string json) {
    Caches& state = State();
    const auto running = state.waiting.find(req->key);
    // The entry must be this very request, as the same key may have been asked anew after the
    // caches were emptied.
    if (running == state.waiting.end() || running->second != req) return;
    // Removed before the waiters run; one that asks again from its callback begins a fresh
    // look-up.
    state.waiting.erase(running);
    // A look-up begun for another account calls none of its waiters.
    if (req->acct != AccountKey()) return;
    const bool found = Valid(info) && !uid.empty();
    if (found) {
        // Text that came from the cache is used as it is; a profile just read is serialised here
        // once for all waiters.
        if (json.empty()) json = ToJsonText(*info);
        state.json[uid] = json;
    }
    for (auto& [record, waiter] : req->waiters) {
        // Success is judged for each record. If one of two waiting records already names another
        // uid, its waiter gets null while the other gets the profile.
        const bool ok = found && Fill(record.get(), uid, json);
        Guarded([&] { waiter(ok ? info : nullptr); });
    }
}

void ArenaRecordExtras::NotFoundDone(const std::shared_ptr<Req>& req) {
    Caches& state = State();
    const auto running = state.waiting.find(req->key);
    // Done removes the entry, so the mark has to be set before it, and the waiters can already see
    // it. A request that is no longer current must not mark a key in another account's caches.
    if (running != state.waiting.end() && running->second == req) state.notFound.insert(req->key);
    Done(req, {}, nullptr, {});
}

namespace {

// Reads one page and calls itself for the next, gathering into the shared `candidates`. `done`
// gets true only when a page shorter than PID_PAGE shows that the end was reached.
void ScanPidPage(DocumentQuery query, int page, std::shared_ptr<std::vector<ArenaRecordExtras::Candidate>> candidates,
                 std::function<void(bool complete)> done) {
    query.limit = ArenaRecordExtras::PID_PAGE;
    Cloud::Documents().Find(query, [query, page, candidates, done](const CloudResult& found) mutable {
        if (!found.Ok() || !found.value.IsArray()) return done(false);
        const RankingManager* ranking = RankingManager::Instance.Get();
        const std::string own = ranking ? ranking->ScoreKey() : std::string();
        int count = 0;
        Json last;
        for (const Json& document : found.value.Items()) {
            // Skipped documents count too, because whether the page was full depends on what the
            // query returned, not on how many became candidates.
            ++count;
            last = document;
            const std::string id = document["id"].ToText();
            // Neither the player himself nor a banned player is taken for the attacker.
            if (!ranking || id == own || ranking->IsBannedUid(id)) continue;
            // A document without a readable time gets 0. It then fails the time test in
            // PickAttacker but can still be chosen when it is the sole candidate.
            const std::int64_t time = DocumentTime::ToUnixMs(document["fields"]["updatedAt"]).value_or(0);
            candidates->push_back({id, time});
        }
        if (count < ArenaRecordExtras::PID_PAGE) return done(true);
        // A player id on a hundred documents or more is not scanned to its end.
        if (page + 1 > ArenaRecordExtras::PID_MAX_PAGES - 1) return done(false);
        // The next page starts after the last document of this one, even if that document was
        // skipped.
        query.startAfter = last;
        ScanPidPage(query, page + 1, candidates, done);
    });
}

}  // namespace

void ArenaRecordExtras::FindUidOnBoard(const std::string& boardId, const std::string& pid, std::int64_t atMs,
                                       std::function<void(std::string uid, bool complete)> onUid) {
    const Ref<RankingManager> ranking = RankingManager::Instance;
    // Reported as incomplete, so that the caller ends without marking the key as not found.
    if (!ranking || !ranking->IsReady() || ranking->IsBannedPid(pid)) return onUid({}, false);
    DocumentQuery query{.collection = ServerContext::Fs("leaderboards/" + boardId + "/scores")};
    query.filters = {{"pid", "==", Json(pid)}};
    const auto candidates = std::make_shared<std::vector<Candidate>>();
    ScanPidPage(query, 0, candidates, [candidates, atMs, onUid](bool complete) {
        // Nothing is picked from a partial scan, as the better match might be on a page that was
        // not read.
        onUid(complete ? PickAttacker(*candidates, atMs) : std::string(), complete);
    });
}

std::string ArenaRecordExtras::PickAttacker(const std::vector<Candidate>& candidates, std::int64_t atMs) {
    if (candidates.empty()) return {};
    // A single candidate is taken whatever its time.
    if (candidates.size() == 1) return candidates.front().id;
    if (atMs > 0) {
        const Candidate* best = nullptr;
        for (const Candidate& candidate : candidates) {
            // Of those not too old, the nearest in time wins. For a battle at 10000, a time of
            // 8500 is dropped because it is below 9000, and 9500 at a distance of 500 beats 12000
            // at 2000. At equal distance the one listed first stays.
            if (candidate.time < atMs - kPickSlackMs) continue;
            if (!best || std::llabs(candidate.time - atMs) < std::llabs(best->time - atMs)) best = &candidate;
        }
        if (best) return best->id;
    }
    // Reached when the battle has no time or all candidates are too old for it; the latest update
    // then decides.
    const auto newest = std::ranges::max_element(candidates, std::less{}, &Candidate::time);
    // max_element keeps the last of equals; the first listed wins a tie.
    const auto first = std::ranges::find(candidates, newest->time, &Candidate::time);
    return first->id;
}

void ArenaRecordExtras::Latest(std::shared_ptr<RankerInfo> stored, ProfileCallback onDone) {
    // These cases have nothing to fetch and hand the stored profile straight back, which may be
    // null.
    if (!stored || stored->uid.empty() || stored->uid.starts_with(kNpcUidPrefix) || !RankingManager::Instance) {
        return onDone(stored);
    }
    const auto answered = std::make_shared<bool>(false);
    RankingManager::Instance->FetchRankerDetail(stored->uid, stored->rank, stored->score, stored,
                                                [stored, onDone, answered](std::shared_ptr<RankerInfo> profile) {
                                                    // The flag is shared by all copies of the callback,
                                                    // so `onDone` runs once even if the fetch answers
                                                    // twice.
                                                    if (std::exchange(*answered, true)) return;
                                                    // A failed read falls back to the stored profile, so
                                                    // the caller gets null only if it passed null.
                                                    if (!profile) return onDone(stored);
                                                    // A separately read profile takes over the stored
                                                    // rank and score, so the caller sees the same
                                                    // standing as before with fresh details.
                                                    if (profile != stored) {
                                                        profile->rank = stored->rank;
                                                        profile->score = stored->score;
                                                    }
                                                    onDone(profile);
                                                });
}

}  // namespace vorlane
