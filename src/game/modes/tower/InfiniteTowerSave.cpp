/*
 * Stores tower progress as integers in the preferences and works out the daily limits when they
 * are read. No counter is reset at midnight: each is kept beside the day it belongs to, and a day
 * that no longer matches makes it count as zero. RecordClear goes through TouchRiseDay before it
 * overwrites the best floor, because the rise base must be the best from before the new clear.
 */
#include "game/modes/tower/InfiniteTowerSave.h"

#include <algorithm>
#include <limits>

#include "base/DateTime.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/modes/tower/TowerRemote.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr int kUnlimited = std::numeric_limits<int>::max();
constexpr long long kKstOffsetMs = 9LL * 3600 * 1000;

int Stored(const char* key) {
    return std::max(0, Preferences::GetInt(key, 0));
}

/// The rise base as stored, or the best floor where none is.
int RiseBase() {
    return std::max(0, Preferences::GetInt(InfiniteTowerSave::KEY_RISE_BASE, InfiniteTowerSave::BestFloor()));
}

}  // namespace

int InfiniteTowerSave::BestFloor() {
    return Stored(KEY_BEST);
}

// The offset is added before the split into fields, so 15:00 UTC already falls on the next day.
int InfiniteTowerSave::KstDayOf(long long unixMs) {
    const DateTime kst = DateTime::FromUnixMs(unixMs + kKstOffsetMs);
    return kst.Year() * 10000 + kst.Month() * 100 + kst.Day();
}

int InfiniteTowerSave::KstToday() {
    return KstDayOf(ServerClock::UtcNowMs());
}

int InfiniteTowerSave::EntriesUsedToday() {
    if (Preferences::GetInt(KEY_DAY, 0) != Today()) return 0;
    return Stored(KEY_ENTER);
}

int InfiniteTowerSave::EntriesLeft() {
    const int daily = TowerRemote::DailyCount();
    if (daily < 1) return kUnlimited;
    return std::max(0, daily - EntriesUsedToday());
}

void InfiniteTowerSave::ConsumeEntry() {
    // Read before KEY_DAY is rewritten; afterwards a count left from an earlier day would pass for
    // today's.
    const int used = EntriesUsedToday();
    Preferences::SetInt(KEY_DAY, Today());
    Preferences::SetInt(KEY_ENTER, used + 1);
    Preferences::Flush();
}

int InfiniteTowerSave::RiseDayNow() {
    // A stored day later than today wins, so a clock that steps back does not open another rise
    // day.
    return std::max(Today(), Preferences::GetInt(KEY_RISE_DAY, 0));
}

int InfiniteTowerSave::RiseLeft() {
    const int limit = TowerRemote::DailyRise();
    if (limit < 1) return kUnlimited;
    const int best = BestFloor();
    const int base = Preferences::GetInt(KEY_RISE_DAY, 0) == RiseDayNow() ? RiseBase() : best;
    // With a limit of 5, a base of 20 and a best of 23, 5 + 20 - 23 leaves 2 floors.
    return std::max(0, limit + base - best);
}

int InfiniteTowerSave::RiseToday() {
    if (Preferences::GetInt(KEY_RISE_DAY, 0) != RiseDayNow()) return 0;
    return std::max(0, BestFloor() - RiseBase());
}

void InfiniteTowerSave::TouchRiseDay() {
    const int day = RiseDayNow();
    if (day == Preferences::GetInt(KEY_RISE_DAY, 0)) return;
    Preferences::SetInt(KEY_RISE_DAY, day);
    Preferences::SetInt(KEY_RISE_BASE, BestFloor());
}

bool InfiniteTowerSave::RecordClear(int floor) {
    if (floor <= BestFloor()) return false;
    TouchRiseDay();
    Preferences::SetInt(KEY_BEST, floor);
    Preferences::SetInt(KEY_BEST_AT, static_cast<int>(ServerClock::UtcNowMs() / 1000));
    Preferences::Flush();
    return true;
}

}  // namespace vorlane
