/*
 * Keeps a record in the preferences of the writes sent to the cloud and of the last known commit,
 * apart for each server and each account or character. The attempts are lists stored as JSON text
 * under one key: every change loads the list, edits it and stores it whole through the shared
 * helpers below. The last commit only moves forward in version. On server 1 it is one joined
 * string, and together with the attempts it tells whether a commit seen in the cloud came from
 * here; on server 2 it is spread over three keys.
 */
#include "game/cloudsave/WriteJournals.h"

#include <algorithm>

#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

// Text that is missing or cannot be parsed gives an empty list. Entries without a wid are dropped,
// since the wid is what attempts are found and removed by.
template <class Attempt>
std::vector<Attempt> LoadList(const std::string& key) {
    std::vector<Attempt> attempts =
        FromJsonText<std::vector<Attempt>>(Preferences::GetString(key)).value_or(std::vector<Attempt>());
    std::erase_if(attempts, [](const Attempt& attempt) { return attempt.wid.empty(); });
    return attempts;
}

template <class Attempt>
void StoreList(const std::string& key, const std::vector<Attempt>& attempts) {
    // An empty list is stored as no key at all, which LoadList reads back as empty.
    if (attempts.empty()) {
        Preferences::DeleteKey(key);
    } else {
        Preferences::SetString(key, ToJsonText(attempts));
    }
    Preferences::Flush();
}

template <class Attempt, class Predicate>
void RemoveFromList(const std::string& key, Predicate isOver) {
    std::vector<Attempt> attempts = LoadList<Attempt>(key);
    // Nothing is written or flushed when no entry matched.
    if (std::erase_if(attempts, isOver) > 0) StoreList(key, attempts);
}

// Keeps the newest attempts, in the order they were added. With a limit of 3, adding d to a, b, c
// leaves b, c, d; adding b again instead leaves a, c, b, as a repeated wid replaces its old entry
// and moves to the end.
template <class Attempt>
void AppendToList(const std::string& key, const Attempt& attempt, std::size_t limit) {
    std::vector<Attempt> attempts = LoadList<Attempt>(key);
    std::erase_if(attempts, [&](const Attempt& other) { return other.wid == attempt.wid; });
    attempts.push_back(attempt);
    while (attempts.size() > limit) attempts.erase(attempts.begin());
    StoreList(key, attempts);
}

}  // namespace

std::string CommitId::Head() const {
    return Concat(version, '|', wid, '|', hash);
}

// Reads what Head writes, such as "42|w1|h1". Fewer than three parts, a version that is not a
// number or an empty wid give nothing.
std::optional<CommitId> CommitId::FromHead(const std::string& head) {
    const std::vector<std::string> parts = Split(head, '|');
    const std::optional<std::int64_t> version = parts.size() >= 3 ? ParseInt64(parts[0]) : std::nullopt;
    // A missing version also covers too few parts, so this test must come before parts[1] is read.
    if (!version || parts[1].empty()) return std::nullopt;
    return CommitId{*version, parts[1], parts[2]};
}

// ---- Server 1 ----

std::string S1Journal::S1AttemptKey(const std::string& uid) {
    return "CloudSync_S1Attempts_" + SyncMarks::Suffix(uid);
}

std::string S1Journal::S1LastKey(const std::string& uid) {
    return "CloudSync_S1Last_" + SyncMarks::Suffix(uid);
}

std::vector<S1Attempt> S1Journal::S1LoadAttempts(const std::string& uid) {
    return LoadList<S1Attempt>(S1AttemptKey(uid));
}

void S1Journal::S1TryAddAttempt(const S1Attempt& attempt) {
    AppendToList(S1AttemptKey(attempt.uid), attempt, S1_ATTEMPT_MAX);
}

void S1Journal::S1RemoveAttempt(const std::string& uid, const std::string& wid) {
    RemoveFromList<S1Attempt>(S1AttemptKey(uid), [&](const S1Attempt& attempt) { return attempt.wid == wid; });
}

// Drops the attempts that the cloud's state has settled. With the cloud at version 8 under wid b,
// an attempt expecting 7 goes, and so does one expecting 8 under wid a; one expecting 8 under b
// stays, as does one expecting 9. Without a cloud wid, those expecting 8 all stay.
void S1Journal::S1ResolveAttempts(const std::string& uid, std::int64_t cloudVer, const std::string& cloudWid) {
    RemoveFromList<S1Attempt>(S1AttemptKey(uid), [&](const S1Attempt& attempt) {
        const bool lostToAnother = attempt.expected == cloudVer && !cloudWid.empty() && cloudWid != attempt.wid;
        return attempt.expected < cloudVer || lostToAnother;
    });
}

std::optional<CommitId> S1Journal::S1GetLast(const std::string& uid) {
    return CommitId::FromHead(Preferences::GetString(S1LastKey(uid)));
}

void S1Journal::S1SetLast(const std::string& uid, const CommitId& commit) {
    const std::optional<CommitId> last = S1GetLast(uid);
    // An equal version still overwrites, and an unreadable record never blocks a new one.
    if (last && last->version > commit.version) return;
    Preferences::SetString(S1LastKey(uid), commit.Head());
    Preferences::Flush();
}

// A commit lacking its wid, hash or a positive version is never claimed. The attempts are searched
// as well as the last commit, so a write that was noted but never recorded as last is still
// recognised.
bool S1Journal::S1IsMyCommit(const std::string& uid, const CommitId& cloud) {
    if (cloud.wid.empty() || cloud.hash.empty() || cloud.version <= 0) return false;
    const auto isThatWrite = [&](const S1Attempt& attempt) { return attempt.Commit() == cloud; };
    return S1GetLast(uid) == cloud || std::ranges::any_of(S1LoadAttempts(uid), isThatWrite);
}

// ---- Server 2 ----

std::string S2Journal::S2Key(const std::string& name, const std::string& cid) {
    return Concat("CloudSync_S2_", name, '_', SyncMarks::Suffix(cid));
}

int S2Journal::S2GetLocalRev(const std::string& cid) {
    return Preferences::GetInt(S2Key("LocalRev", cid));
}

void S2Journal::S2BumpLocalRev(const std::string& cid) {
    // Unlike the lists, the counter is not flushed here.
    if (!cid.empty()) Preferences::SetInt(S2Key("LocalRev", cid), S2GetLocalRev(cid) + 1);
}

std::vector<S2Attempt> S2Journal::S2LoadAttempts(const std::string& cid) {
    return LoadList<S2Attempt>(S2Key("Attempts", cid));
}

void S2Journal::S2SaveAttempts(const std::string& cid, const std::vector<S2Attempt>& attempts) {
    StoreList(S2Key("Attempts", cid), attempts);
}

void S2Journal::S2AddAttempt(const S2Attempt& attempt) {
    AppendToList(S2Key("Attempts", attempt.cid), attempt, S2_MAX_ATTEMPTS);
}

void S2Journal::S2RemoveAttempt(const std::string& cid, const std::string& wid) {
    RemoveFromList<S2Attempt>(S2Key("Attempts", cid), [&](const S2Attempt& attempt) { return attempt.wid == wid; });
}

CommitId S2Journal::S2GetLast(const std::string& cid) {
    return {LocalDataManager::LoadLong(S2Key("LastSver", cid)), Preferences::GetString(S2Key("LastWid", cid)),
            Preferences::GetString(S2Key("LastHash", cid))};
}

void S2Journal::S2SetLast(const std::string& cid, const CommitId& commit) {
    // Only the version is compared: after 5, a commit with 4 is ignored, while another with 5
    // replaces the wid and hash.
    if (commit.version < S2GetLast(cid).version) return;
    Preferences::SetString(S2Key("LastWid", cid), commit.wid);
    Preferences::SetString(S2Key("LastHash", cid), commit.hash);
    LocalDataManager::SaveLong(S2Key("LastSver", cid), commit.version);
}

}  // namespace vorlane
