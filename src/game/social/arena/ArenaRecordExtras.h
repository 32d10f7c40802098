#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/RunState.h"

namespace vorlane {

struct ArenaBattleRecord;
struct RankerInfo;

/// Rules of the local arena battle log, and the look-up of an attacker that a defence record names only by his ids.
class ArenaRecordExtras {
public:
    using Records = std::vector<std::shared_ptr<ArenaBattleRecord>>;
    using ProfileCallback = std::function<void(std::shared_ptr<RankerInfo>)>;

    static constexpr std::size_t MAX_RECORDS = 20;
    static constexpr int PID_PAGE = 10;
    static constexpr int PID_MAX_PAGES = 10;
    static constexpr const char* LEGACY_DEFENSE_TAG = "[방어] ";

    /// Counts the closings of the arena popup, whose answers of an earlier visit are then dropped.
    static inline int Session = 0;
    static inline const bool kKept = RunState::Keep(Session);

    /// The newest `MAX_RECORDS` records, newest first.
    static std::vector<std::shared_ptr<ArenaBattleRecord>> SortAndCap(Records records);

    static std::int64_t NowMs();
    /// "MM.dd HH:mm" in local time; empty for no time.
    static std::string TimeText(std::int64_t atMs);
    /// Forgets the opponents and records that belong to the server left behind.
    static void ClearForServerSwitch();
    static void OnArenaClosed() { ++Session; }

    /// The attacker's user id, as far as the record knows it; empty for none.
    static std::string UidOf(const ArenaBattleRecord* record);
    /// The key by which a record's attacker is looked up; empty for none.
    static std::string KeyOf(const ArenaBattleRecord* record);
    static bool CanRevenge(const ArenaBattleRecord* record);
    /// The attacker of this record was looked for and is on no board.
    static bool NotFound(const ArenaBattleRecord* record);
    /// The opponent's name for the list, defences with their tag.
    static std::string DisplayNick(const ArenaBattleRecord* record);
    /// Null for an empty or unreadable snapshot.
    static std::shared_ptr<RankerInfo> Parse(const std::string& json);
    static bool Valid(const std::shared_ptr<RankerInfo>& info);

    /// Looks the attacker of a shown defence record up in the background, once for each key; `onChanged` hears when
    /// the record has been given his profile.
    static void Prefetch(const std::shared_ptr<ArenaBattleRecord>& record, std::function<void()> onChanged);
    /// The opponent of a record, looked up when the record lacks him; null when he cannot be had.
    static void EnsureEnemy(const std::shared_ptr<ArenaBattleRecord>& record, ProfileCallback onDone);
    /// The opponent's profile as it is now, keeping the stored rank and score; the stored one when none is had.
    static void Latest(std::shared_ptr<RankerInfo> stored, ProfileCallback onDone);

private:
    struct Req;
    static void CheckAccount();
    static bool Fill(ArenaBattleRecord* record, const std::string& uid, const std::string& json);
    static void Fetch(const std::shared_ptr<ArenaBattleRecord>& record, const std::string& key, ProfileCallback onDone);
    static void LoadProfile(const std::shared_ptr<Req>& req, const std::string& uid);
    static void Done(const std::shared_ptr<Req>& req, const std::string& uid, std::shared_ptr<RankerInfo> info,
                     std::string json);
    static void NotFoundDone(const std::shared_ptr<Req>& req);
    static void FindUidOnBoard(const std::string& boardId, const std::string& pid, std::int64_t atMs,
                               std::function<void(std::string uid, bool complete)> onUid);

public:
    struct Candidate {
        std::string id;
        std::int64_t time = 0;
    };
    /// The score document updated closest to, and not well before, the battle; else the newest.
    static std::string PickAttacker(const std::vector<Candidate>& candidates, std::int64_t atMs);
};

}  // namespace vorlane
