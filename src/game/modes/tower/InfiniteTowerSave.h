#pragma once

namespace vorlane {

/// The player's tower progress in the preferences: the best floor, today's climbs and how far the best floor has
/// risen today. Days are counted in UTC+9 on the trusted clock.
class InfiniteTowerSave {
public:
    static constexpr const char* KEY_BEST = "Local_TowerBest";
    static constexpr const char* KEY_BEST_AT = "Local_TowerBestAt";
    static constexpr const char* KEY_DAY = "Local_TowerDay";
    static constexpr const char* KEY_ENTER = "Local_TowerEnter";
    static constexpr const char* KEY_RISE_DAY = "Local_TowerRiseDay";
    static constexpr const char* KEY_RISE_BASE = "Local_TowerRiseBase";
    static constexpr const char* KEY_REWARDED = "Local_TowerRewarded";

    static int BestFloor();
    /// yyyymmdd of today in UTC+9.
    static int KstToday();
    static int Today() { return KstToday(); }
    /// yyyymmdd in UTC+9 of a Unix time in milliseconds.
    static int KstDayOf(long long unixMs);

    static int EntriesUsedToday();
    /// The largest int while entries are unlimited.
    static int EntriesLeft();
    static void ConsumeEntry();

    static int RiseDayNow();
    static int RiseToday();
    /// The largest int while the daily rise is unlimited.
    static int RiseLeft();
    /// Opens a new rise day when needed; does not save.
    static void TouchRiseDay();
    /// True when the floor is a new best, which it then stores.
    static bool RecordClear(int floor);
};

}  // namespace vorlane
