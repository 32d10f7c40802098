#pragma once

// A write whose answer is lost may still have landed. So each is noted on the device before it is sent, by which the
// device can later tell its own commit from another's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/JsonFields.h"

namespace vorlane {

/// A commit, as the cloud names it.
struct CommitId {
    std::int64_t version = 0;
    std::string wid;
    std::string hash;

    /// "version|wid|hash": the save's `head`.
    std::string Head() const;
    static std::optional<CommitId> FromHead(const std::string& head);

    bool operator==(const CommitId&) const = default;
};

/// One atomic write to server 1.
struct S1Attempt {
    std::string uid;
    std::string cid;
    std::string wid;
    std::string hash;
    std::int64_t expected = 0;  ///< The version that it sets.
    std::int64_t at = 0;
    int rev = 0;  ///< The local saves that it covers.
    int gen = 0;  ///< The generation of the server context.
    bool applied = false;

    VORLANE_JSON_FIELDS(uid, cid, wid, hash, expected, at, rev, gen, applied);

    CommitId Commit() const { return {expected, wid, hash}; }
};

/// A user's unsettled server-1 writes and last commit.
class S1Journal {
public:
    static constexpr std::size_t S1_ATTEMPT_MAX = 6;

    static std::string S1AttemptKey(const std::string& uid);
    static std::string S1LastKey(const std::string& uid);

    static std::vector<S1Attempt> S1LoadAttempts(const std::string& uid);
    /// The oldest attempt makes room when the list is full.
    static void S1TryAddAttempt(const S1Attempt& attempt);
    static void S1RemoveAttempt(const std::string& uid, const std::string& wid);
    /// Forgets the attempts that the cloud shows to be overtaken. `cloudWid` is empty when unknown.
    static void S1ResolveAttempts(const std::string& uid, std::int64_t cloudVer, const std::string& cloudWid);

    static std::optional<CommitId> S1GetLast(const std::string& uid);
    /// Never moves to a lower version.
    static void S1SetLast(const std::string& uid, const CommitId& commit);
    static bool S1IsMyCommit(const std::string& uid, const CommitId& cloud);
};

/// One write to server 2.
struct S2Attempt {
    std::string uid;
    std::string cid;
    std::string wid;
    std::string hash;
    int gen = 0;
    std::int64_t sepoch = 0;
    std::int64_t expected = 0;
    std::int64_t at = 0;
    int rev = 0;
    bool applied = false;  ///< Not stored.

    VORLANE_JSON_FIELDS(uid, cid, wid, hash, gen, sepoch, expected, at, rev);
};

/// A character's unsettled server-2 writes, last commit and count of local saves.
class S2Journal {
public:
    static constexpr std::size_t S2_MAX_ATTEMPTS = 5;
    static constexpr std::int64_t S2_ATTEMPT_TTL_MS = 600'000;

    static std::string S2Key(const std::string& name, const std::string& cid);

    static int S2GetLocalRev(const std::string& cid);
    static void S2BumpLocalRev(const std::string& cid);

    static std::vector<S2Attempt> S2LoadAttempts(const std::string& cid);
    static void S2SaveAttempts(const std::string& cid, const std::vector<S2Attempt>& attempts);
    static void S2AddAttempt(const S2Attempt& attempt);
    static void S2RemoveAttempt(const std::string& cid, const std::string& wid);

    /// Version 0 when there has been none.
    static CommitId S2GetLast(const std::string& cid);
    /// Never moves to a lower version. Does not flush.
    static void S2SetLast(const std::string& cid, const CommitId& commit);
};

}  // namespace vorlane
