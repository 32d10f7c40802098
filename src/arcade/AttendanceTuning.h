#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// `config/attendanceEvents`: the operator's scheduled attendance event and play-time event, as the game reads them.
/// Each runs on a range of the game's days in place of the shipped rows of its track, and may only choose among those
/// rows: which of them run (in the table's order, whatever the node's), and the reward row that each pays. The days
/// and the claims stay the track's own: the attendance event's day is the special attendance's count, a play-time
/// step's minutes are its row's, and its claim is its place among today's steps.
struct AttendanceEventTuning {
    /// The first and last of the game's days, as "yyyy-MM-dd".
    std::string startDay;
    std::string endDay;
    /// The shipped rows that run, by key; empty for all of the track's.
    std::vector<int> rows;
    /// A `Tables.Reward` row that a row pays in place of its own, by the row's key.
    std::map<int, std::string> rewards;

    /// Whether the event runs on the day "yyyy-MM-dd".
    bool Covers(const std::string& day) const { return startDay <= day && day <= endDay; }
};

struct AttendanceEventsTuning {
    /// The special attendance track's rows 11001 to 12000.
    static constexpr int kFirstAttendanceRow = 11001;
    static constexpr int kLastAttendanceRow = 12000;
    /// The play-time rows 30001 to 40000.
    static constexpr int kFirstPlayTimeRow = 30001;
    static constexpr int kLastPlayTimeRow = 40000;

    std::optional<AttendanceEventTuning> attendance;
    std::optional<AttendanceEventTuning> playTime;
};

/// What the game's tables hold, for the reader's checks; an empty function takes every key of the right form.
struct AttendanceRowsKnown {
    std::function<bool(int key)> row;                    ///< A `Tables.Attendance` row.
    std::function<bool(const std::string& key)> reward;  ///< A `Tables.Reward` row.
};

/// An event whose days cannot be read, or that names a row outside its track or unknown to the tables, is left out
/// whole; a reward that is no known row is left out, and the row pays its own. `problems`, where given, gets a
/// sentence for each of these, named by where it is, which the console refuses.
AttendanceEventsTuning ReadAttendanceEvents(const Json& value, const AttendanceRowsKnown& known = {},
                                            std::vector<std::string>* problems = nullptr);

}  // namespace vorlane
