#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "arcade/RiftCalendar.h"
#include "arcade/RiftTuning.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

/// The rift's calendar on the trusted clock: day and week numbers in UTC+9 from 04:00, the season ids, the weekly
/// phases, and the cycle keys of `config/crystal` (daily or weekly, weekly multipliers, switch and testers).
class CrystalCycle {
public:
    static constexpr int BOSS_COUNT = 5;
    static constexpr std::int64_t DAY_MS = RiftCalendar::kDayMs;
    static constexpr std::int64_t HOUR_MS = RiftCalendar::kHourMs;
    static constexpr std::int64_t DAY_SHIFT_MS = RiftCalendar::kDayShiftMs;
    static constexpr std::int64_t KST_OFFSET_MS = RiftCalendar::kKstOffsetMs;

    static double NowMs();
    static std::int64_t DayN(std::int64_t ms) { return RiftCalendar::DayN(ms); }
    static std::int64_t WeekN(std::int64_t ms) { return RiftCalendar::WeekN(ms); }
    static int DowOfDayN(std::int64_t n) { return RiftCalendar::DowOfDayN(n); }
    static int KstHour(std::int64_t ms) { return RiftCalendar::KstHour(ms); }
    static int WeekBossTab();
    static std::string WeekSidNow();
    /// "D" and the day number: the ticket period of both cycles.
    static std::string TicketRoundId();
    static std::int64_t LastWeekOfTab(int t);

    /// The phase of the weekly cycle.
    static CrystalManager::Phase PhaseAt(std::int64_t ms) { return RiftCalendar::PhaseAt(true, ms); }
    static CrystalManager::Phase PhaseNow();
    static int SecondsToNextPhase();

    /// Takes the cycle of the node as read; none for a node that is no map.
    static void Apply(const RiftTuning* read);
    /// The gate: open for everybody, or for the node's testers.
    static bool GateFrom(const RiftTuning* read, bool open);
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
