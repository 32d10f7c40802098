/*
 * Turns an instant in Unix milliseconds into the rift's day, week, hour and phase by plain
 * arithmetic, with floored division so that instants before 1970 still count downward. DayN is the
 * base of the week number, the weekday and the numbered ids, while phases compare hours of the
 * ordinary UTC+9 clock.
 */
#include "arcade/RiftCalendar.h"

#include "base/DateTime.h"
#include "base/Numbers.h"

namespace vorlane::RiftCalendar {
namespace {

constexpr std::int64_t kFirstMonday = 4;

}  // namespace

std::int64_t DayN(std::int64_t ms) {
    return FloorDiv(ms + kDayShiftMs, kDayMs);
}

std::int64_t WeekN(std::int64_t ms) {
    return FloorDiv(DayN(ms) - kFirstMonday, std::int64_t{7});
}

int DowOfDayN(std::int64_t n) {
    return static_cast<int>(FloorMod(n + 3, std::int64_t{7}));
}

int KstHour(std::int64_t ms) {
    return static_cast<int>(FloorDiv(FloorMod(ms + kKstOffsetMs, kDayMs), kHourMs));
}

Phase PhaseAt(bool weekly, std::int64_t ms) {
    const int h = KstHour(ms);
    if (!weekly) {
        if (h == kSettleHour) return Phase::Settle;
        return h >= kGrowHour && h < kRaidHour ? Phase::Grow : Phase::Boss;
    }
    switch (DowOfDayN(DayN(ms))) {
        case 0: return h == kSettleHour ? Phase::Settle : Phase::Grow;
        case 1:
        case 2:
        case 3: return Phase::Grow;
        // Friday's rift day runs to Saturday 04:00, so hours 0 to 3 here are Saturday's and
        // already raid.
        case 4: return h >= kSettleHour && h < kRaidHour ? Phase::Grow : Phase::Boss;
        default: return Phase::Boss;
    }
}

std::string SeasonId(bool weekly, std::int64_t ms) {
    return weekly ? "W" + std::to_string(WeekN(ms)) : "D" + std::to_string(DayN(ms));
}

std::string DonationDay(bool weekly, std::int64_t ms) {
    if (weekly) return "D" + std::to_string(DayN(ms));
    return DateTime::FromUnixMs(ms + kKstOffsetMs).ToString("yyyyMMdd");
}

}  // namespace vorlane::RiftCalendar
