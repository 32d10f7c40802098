#include "game/content/events/AttendanceEvents.h"

#include <algorithm>

#include "base/Json.h"
#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

std::string DayOrToday(const std::string& day) {
    return day.empty() ? ServerClock::LocalNow().ToString("yyyy-MM-dd") : day;
}

/// The rows of a track: the scheduled event's where it runs on `day`, all the shipped ones otherwise.
std::vector<AttendanceEvents::Row> RowsOf(const std::optional<AttendanceEventTuning>& event, int first, int last,
                                          const std::string& day) {
    const bool runs = event && event->Covers(DayOrToday(day));
    std::vector<AttendanceEvents::Row> rows;
    for (const Tables::Attendance& row : Tables::Attendance::data()) {
        if (row.key < first || row.key > last) continue;
        if (runs && !event->rows.empty() && std::ranges::find(event->rows, row.key) == event->rows.end()) continue;
        const Tables::Reward* reward = Tables::Reward::Get(row.RewardIndex);
        if (runs) {
            // A reward row that the tables lack leaves the row paying its own.
            const auto chosen = event->rewards.find(row.key);
            if (chosen != event->rewards.end() && Tables::Reward::Get(chosen->second))
                reward = Tables::Reward::Get(chosen->second);
        }
        rows.push_back({&row, reward});
    }
    // An event none of whose rows the tables hold leaves the track as shipped.
    if (runs && rows.empty()) return RowsOf(std::nullopt, first, last, day);
    return rows;
}

}  // namespace

void AttendanceEvents::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void AttendanceEvents::Apply(const Json& value) {
    // The console refuses what this reads otherwise: both go by the one reader. The tables are asked as the rows are
    // shown, so that a value that comes before they are loaded is taken whole.
    _tuning = ReadAttendanceEvents(value);
    // Panels already built show what the node says now.
    if (const Ref<UIEvent> hub = UIEvent::Instance) {
        if (hub->SpaecialAttendance && !hub->SpaecialAttendance->SlotList.empty())
            hub->SpaecialAttendance->CreateSlot();
        if (hub->accessTimeEvent) hub->accessTimeEvent->RebuildIfChanged();
    }
}

std::vector<AttendanceEvents::Row> AttendanceEvents::AttendanceRows(const std::string& day) {
    return RowsOf(_tuning.attendance, AttendanceEventsTuning::kFirstAttendanceRow,
                  AttendanceEventsTuning::kLastAttendanceRow, day);
}

std::vector<AttendanceEvents::Row> AttendanceEvents::PlayTimeRows(const std::string& day) {
    return RowsOf(_tuning.playTime, AttendanceEventsTuning::kFirstPlayTimeRow, AttendanceEventsTuning::kLastPlayTimeRow,
                  day);
}

bool AttendanceEvents::AttendanceScheduled() {
    return _tuning.attendance && _tuning.attendance->Covers(DayOrToday({}));
}

bool AttendanceEvents::PlayTimeScheduled() {
    return _tuning.playTime && _tuning.playTime->Covers(DayOrToday({}));
}

}  // namespace vorlane
