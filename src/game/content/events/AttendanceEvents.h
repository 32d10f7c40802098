#pragma once

#include <vector>

#include "arcade/AttendanceTuning.h"
#include "base/RunState.h"
#include "game/foundation/tables/Tables.h"

namespace vorlane {

class Json;

/// The operator's scheduled attendance and play-time events, from config/attendanceEvents: on the days an event
/// runs, the special attendance and the play-time panel show its rows, each with the reward it pays, in place of all
/// the shipped rows of their track. The days and the claims are the tracks' own.
class AttendanceEvents {
public:
    static constexpr const char* FB_PATH = "config/attendanceEvents";

    /// A row that runs, and the reward row that it pays (null where the tables have none).
    struct Row {
        const Tables::Attendance* row = nullptr;
        const Tables::Reward* reward = nullptr;
        bool operator==(const Row&) const = default;
    };

    static void Boot();
    /// The node's value; null when it is absent.
    static void Apply(const Json& value);

    /// The special attendance's rows on the game's day "yyyy-MM-dd" (today's when empty).
    static std::vector<Row> AttendanceRows(const std::string& day = {});
    /// The play-time steps' rows on that day.
    static std::vector<Row> PlayTimeRows(const std::string& day = {});
    /// Whether the scheduled attendance or play-time event runs today.
    static bool AttendanceScheduled();
    static bool PlayTimeScheduled();

private:
    static inline AttendanceEventsTuning _tuning;
    static inline const bool kKept = RunState::Keep(_tuning);
};

}  // namespace vorlane
