#pragma once

#include "base/RunState.h"

namespace vorlane {

class GuildManager;
class UIGuild;

/// The badges of the guild's daily actions: check-in, the gold and stone donations and the boss's tries, on the
/// main menu, the guild's menu entry, the popup's tabs and its buttons. After midnight in UTC+9 it refreshes the
/// member's state quietly, backing off while no fresh state comes.
class GuildDailyNoti {
public:
    static constexpr int CHECK_IN = 1, DONATE_GOLD = 2, DONATE_STONE = 4, BOSS = 8;
    /// What is still to do today, as a set of the bits above. The automated mode reads it too.
    static int Detail();
    /// 1 when a check-in or donation is to do, plus 2 when a boss try is.
    static int State();
    static bool AnyPending();
    /// The member's state is from today.
    static bool Fresh(const GuildManager& manager);
    /// Once a second: the daily to-do badges, and a quiet member refresh when the day has changed.
    static void Tick(GuildManager& manager);
    /// The badges of the popup's tabs and of its daily buttons.
    static void ApplyTabs(UIGuild& popup);

    static constexpr double kMinRefreshGap = 30, kMaxRefreshGap = 600;

private:
    static inline double _next = 0;
    static inline double _nextRefresh = 0;
    static inline double _refreshGap = kMinRefreshGap;
    static inline int _shown = -1;
    static inline const bool kKept = RunState::Keep(_next, _nextRefresh, _refreshGap, _shown);
};

}  // namespace vorlane
