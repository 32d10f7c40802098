#pragma once

#include <functional>
#include <vector>

#include "base/RunState.h"

namespace vorlane {

class UIRanking;
struct RankerInfo;

/// Whether the rankings may offer the view of both servers: the operator's switch, read at most once a minute.
class RankingAllGate {
public:
    static constexpr const char* FB_PATH = "config/rankingAll/visible";
    static constexpr double kReadGapSec = 60;

    static inline bool Visible = false;
    static inline double _readAt = -999;
    static inline bool _reading = false;
    static inline const bool kKept = RunState::Keep(Visible, _readAt, _reading);

    /// `onDone` runs once, at once when the switch was read lately or is being read.
    static void Refresh(std::function<void()> onDone);
};

/// The rankings' third tab, which shows the arena's board and leads to the arena.
class RankingArenaTab {
public:
    static constexpr int TAB = 2;
    static constexpr const char* ARENA_ID = "arena_2";

    static inline int _req = 0;
    static inline const bool kKept = RunState::Keep(_req);

    static void Setup(UIRanking& ui);
    static void OnSetRank(UIRanking& ui, int tab);
    static void Fill(UIRanking& ui);
    static bool Live(const UIRanking& ui, int req);
    static void Apply(UIRanking& ui, const std::vector<std::shared_ptr<RankerInfo>>& list);
    static void RefreshRewardUi(UIRanking& ui);
    static void GoArena();
    static std::string ArenaNote();
};

}  // namespace vorlane
