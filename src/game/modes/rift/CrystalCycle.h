#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "base/Json.h"
#include "base/RunState.h"
#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

/// The rift's calendar on the trusted clock: day and week numbers in UTC+9 from 04:00, the season ids, the weekly
/// phases, and the cycle keys of `config/crystal` (daily or weekly, weekly multipliers, switch and testers).
class CrystalCycle {
public:
    static constexpr int BOSS_COUNT = 5;
    static constexpr std::int64_t DAY_MS = 86'400'000;
    static constexpr std::int64_t HOUR_MS = 3'600'000;
    /// The rift day turns at 04:00 in UTC+9, which is 19:00 UTC; adding five hours makes that midnight.
    static constexpr std::int64_t DAY_SHIFT_MS = 5 * HOUR_MS;
    static constexpr std::int64_t KST_OFFSET_MS = 9 * HOUR_MS;

    static double NowMs();
    static std::int64_t DayN(std::int64_t ms);
    /// Week 0 begins with day 4, Monday 1970-01-05 at 04:00 UTC+9.
    static std::int64_t WeekN(std::int64_t ms);
    /// 0 = Monday.
    static int DowOfDayN(std::int64_t n);
    /// The hour of an instant in UTC+9.
    static int KstHour(std::int64_t ms);
    static int WeekBossTab();
    static std::string WeekSidNow();
    /// "D" and the day number: the ticket period of both cycles.
    static std::string TicketRoundId();
    static std::int64_t LastWeekOfTab(int t);

    /// The phase of the weekly cycle.
    static CrystalManager::Phase PhaseAt(std::int64_t ms);
    static CrystalManager::Phase PhaseNow();
    static int SecondsToNextPhase();

    static void Parse(const Json* v);
    static bool GateFrom(const Json* v, bool enabledDaily);
    static bool GateNow();

    static float RewardMulNow() { return Weekly ? RewardMul : 1.0f; }
    static float RankMulNow() { return Weekly ? RankMul : 1.0f; }

    /// A number of a dictionary in the invariant culture; `def` when absent or not a number.
    static float F(const Json& d, std::string_view k, float def);
    /// A boolean as it is; anything else true only for the text "true" or "1", trimmed and in any case.
    static bool ToBool(const Json& o);

    /// The weekly cycle is in force, in place of the daily one.
    static inline bool Weekly = false;
    static inline float RewardMul = 5;
    static inline float RankMul = 5;
    static inline float HpMul = 1;
    static inline bool Parsed = false;
    static inline const bool kKept = RunState::Keep(Weekly, RewardMul, RankMul, HpMul, Parsed);

private:
    static inline std::set<std::string> _qa;
    static inline bool _base = false;
    static inline const bool kKeptPrivate = RunState::Keep(_qa, _base);
};

}  // namespace vorlane
