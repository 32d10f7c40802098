#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "game/foundation/records/RankerInfo.h"

namespace vorlane {

/// The boards that the server publishes after each rift day or week, and their kill records: each read once for the
/// day or week it belongs to, kept in memory and in a file, and filed only once the server has published that one.
class CrystalRankBoards {
public:
    static constexpr int WEEK_SLOT = 100;
    static constexpr double RETRY_AFTER_FAIL_SEC = 60;

    struct Row {
        std::string u, n;
        std::int64_t s = 0;
        double d = 0;
    };
    struct Board {
        std::int64_t checkedN = 0;
        std::string sid;
        std::vector<Row> rows;
    };
    struct KillInfo {
        std::int64_t checkedN = 0;
        bool exists = false, killed = false;
        std::int64_t killedAt = 0;
        int stage = 0;
        std::string uid, nick;
        double raw = 0;
    };
    using View = std::vector<std::shared_ptr<RankerInfo>>;

    static const View* GetForTab(int tab, bool& noRecord);
    static const KillInfo* KillForTab(int tab);
    static std::shared_ptr<RankerInfo> FindMe(const View* list);
    static void ClearForServerSwitch();
    static void CheckServer();
    static const View* Get(int slot, bool& noRecord);
    static const KillInfo* KillFor(int slot);
    static void Fetch(int slot, std::int64_t want);
    static void FetchKill(int slot, std::int64_t want);
    static View ToView(const Board& board);
    static std::int64_t TodayN();
    static std::int64_t ExpectedN(int d);
    static std::int64_t ExpectedOf(int slot);
    static bool IsWeekSlot(int slot) { return slot >= WEEK_SLOT; }
    /// The season id that a slot's board must carry to be the expected one: "D" or "W" and its number.
    static std::string ExpectedSid(int slot);
    static std::string RootOf(int slot);
    static std::string ChildOf(int slot);
    static std::string FilePath(int slot);
    static std::string KillFilePath(int slot);
    static std::optional<Board> LoadFile(int slot);
    static void SaveFile(int slot, const Board& board);
    /// Reads one answer of a board node.
    static Board ReadBoard(const Json& value, std::int64_t want);
    static KillInfo ReadKill(const Json& value, std::int64_t want);

private:
    static inline std::map<int, Board> _mem;
    /// Boards read but not filed: the server had not published the expected one yet.
    static inline std::map<int, Board> _unfiled;
    static inline std::map<int, View> _view;
    static inline std::set<int> _inFlight;
    static inline std::map<int, double> _failAt;
    static inline std::map<int, KillInfo> _kill;
    static inline std::set<int> _killInFlight;
    static inline std::map<int, double> _killFailAt;
    static inline int _memServer = 0;
    static inline const bool kKept =
        RunState::Keep(_mem, _unfiled, _view, _inFlight, _failAt, _kill, _killInFlight, _killFailAt, _memServer);
};

/// The player's last known total and rank of the running season, shown before the live rank arrives.
class CrystalMyRankCache {
public:
    static constexpr const char* PREF = "CrystalMyRank_";

    static std::string Key();
    static bool TryGet(const std::string& sid, double& total, int& rank, int& rankTotal);
    static void Save(const std::string& sid, double total, int rank, int rankTotal);

private:
    static inline std::string _key, _sid;
    static inline double _total = 0;
    static inline int _rank = 0, _rankTotal = 0;
    static inline const bool kKept = RunState::Keep(_key, _sid, _total, _rank, _rankTotal);
};

}  // namespace vorlane
