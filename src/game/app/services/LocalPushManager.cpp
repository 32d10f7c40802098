/*
 * Plans the local notifications that call a player back, as a fresh set each time the app is
 * paused or quits. ScheduleAll clears the old set and has a ReminderSchedule add reminders step by
 * step, from the raid opening down to daily attendance. The steps share one reading of the clock
 * and a set of taken dates, so their order decides which calendar reminder wins a day. Init has to
 * come first, because ScheduleAll does nothing without it.
 */
#include "game/app/services/LocalPushManager.h"

#include <set>
#include "base/Clock.h"
#include "base/Numbers.h"
#include "game/app/services/PushTexts.h"
#include "game/content/events/FirstDays.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "platform/Device.h"
#include "platform/notifications/LocalNotifications.h"

namespace vorlane {

using namespace PushTexts;

namespace {

constexpr std::int64_t kHourMs = 3'600'000;
constexpr std::int64_t kRaidLookaheadMs = 8 * 24 * kHourMs;
/// The earliest hour to which a new player's reminders are moved.
constexpr int kMorningHour = 10;

// A system language of plain Chinese, with no form given, is taken as traditional; the others go
// through the notice code.
TextLanguage PushLanguage() {
    if (Utility::Language() == SystemLanguage::Chinese) return TextLanguage::zht;
    return TextLanguageOf(Utility::GetLangForNotice());
}

std::string Pick(const BuiltInText& text) {
    return text.Pick(PushLanguage());
}

// The quiet hours run past midnight, hence the "or": 22 and 23 are quiet, and so are 0 to 8.
bool IsQuietHour(DateTime time) {
    return time.Hour() >= LocalPushManager::RAID_NIGHT_FROM || time.Hour() < LocalPushManager::RAID_NIGHT_TO;
}

bool IsRaidRunningAt(std::int64_t ms) {
    return RiftCalendar::PhaseAt(CrystalCycle::Weekly, ms) == RiftCalendar::Phase::Boss;
}

// Tries the full hours after `ms`, up to eight days ahead, and returns the first at which the raid
// runs but did not an hour before. From 10:20 the first hour tried is 11:00. A raid already under
// way is passed over in favour of the next opening.
std::optional<std::int64_t> NextRaidOpening(std::int64_t ms) {
    for (std::int64_t hour = (ms / kHourMs + 1) * kHourMs; hour <= ms + kRaidLookaheadMs; hour += kHourMs) {
        if (IsRaidRunningAt(hour) && !IsRaidRunningAt(hour - kHourMs)) return hour;
    }
    return std::nullopt;
}

// One open reward of the two is enough. Without an account there is none to claim.
bool HasUnclaimedDailyReward() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account && (!account->IsAttendance || !account->IsSpecialAttendance);
}

/// Builds one set of reminders. A date gets one calendar reminder at most, and the earlier steps have first pick.
class ReminderSchedule {
public:
    void ScheduleRaidOpen() {
        if (!CrystalManager::OpenPushEnabled || !CrystalManager::CrystalEnabled) return;
        if (!ContentUnlocks::IsOpen("OpenCrystal")) return;

        const std::int64_t ms = ServerClock::UtcNowMs();
        const std::optional<std::int64_t> opening = NextRaidOpening(ms);
        if (!opening) return;

        // The wait is measured on the server's clock and added to the device's, so a device clock
        // that is off does not shift the reminder against the real opening.
        const DateTime fireTime = now.AddMilliseconds(static_cast<double>(*opening - ms));
        if (IsQuietHour(fireTime) || fireTime <= now.AddSeconds(5)) return;
        Schedule(RAIDOPEN_TITLE, Pick(RAIDOPEN_BODY), fireTime);
        // Takes the date, so the season and attendance reminders leave it free.
        used.insert(fireTime.Date());
    }

    void ScheduleArenaSeason() {
        const DateTime todayUtc = Clock::UtcNow().Date();
        // With Sunday as 0, this makes Monday 0 and Sunday 6. The next season is then 7 days off
        // on a Monday and 1 day off on a Sunday.
        const int daysSinceMonday = (static_cast<int>(todayUtc.DayOfWeek()) + 6) % 7;
        // The season turns at midnight UTC, and this is the local date of that moment: still
        // Sunday at UTC-5, already Monday at UTC+9.
        const DateTime seasonStart = todayUtc.AddDays(7 - daysSinceMonday).ToLocalTime().Date();
        TrySchedule(seasonStart.AddDays(-2), SEASON2_TITLE, SEASON2_BODY);
        TrySchedule(seasonStart.AddDays(-1), SEASON1_TITLE, SEASON1_BODY);
        TrySchedule(seasonStart, SEASONNEW_TITLE, SEASONNEW_BODY);
    }

    void ScheduleRestFull() const {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!account) return;
        // The time left until the rest cap: a cap of 480 with a pauseTime of 100 gives 380
        // minutes. This reminder goes by elapsed time, so it neither checks nor takes a date.
        const int minutes = TruncToInt(GrowthPointEffects::RestCapMinutes()) - account->pauseTime;
        if (minutes >= 2) Schedule(REST_TITLE, Pick(REST_BODY), now.AddMinutes(minutes));
    }

    void ScheduleFirstDay() {
        // Tomorrow's reminder keeps today's hour of play within 10 to 21: leaving at 23 gives 21,
        // and leaving at 8 gives 10.
        const int hour = std::clamp(now.Hour(), kMorningHour, LocalPushManager::RAID_NIGHT_FROM - 1);
        const DateTime rewardTime = now.Date().AddDays(1).AddHours(hour);
        const std::string reward = FirstDays::RewardText(FirstDays::TomorrowAttendanceReward());
        if (!reward.empty()) {
            Schedule(DAY2_TITLE, Format(Pick(DAY2_BODY), reward), rewardTime);
            used.insert(rewardTime.Date());
        }

        const std::optional<DateTime> chestTime = FirstDays::ChestReadyLocal();
        if (!chestTime || IsQuietHour(*chestTime) || *chestTime <= now) return;
        // The gap counts in both directions, so a chest ready up to three hours before or after
        // the reward time gets no reminder of its own.
        const bool crowdsTheReward = std::abs((*chestTime - rewardTime).TotalHours()) < 3;
        if (!crowdsTheReward) Schedule(CHEST_TITLE, Pick(CHEST_BODY), *chestTime);
    }

    void ScheduleReturn() const {
        if (!FirstDaysRemote::Push2h) return;
        DateTime fireTime = now.AddHours(2);
        // Leaving at 20:30 gives 22:30, which moves to 10:00 the next day. Leaving at 23:00 gives
        // 01:00, whose date is already tomorrow, so the branch below adds no day.
        if (fireTime.Hour() >= LocalPushManager::RAID_NIGHT_FROM) {
            fireTime = fireTime.Date().AddDays(1).AddHours(kMorningHour);
        } else if (fireTime.Hour() < kMorningHour) {
            fireTime = fireTime.Date().AddHours(kMorningHour);
        }

        const std::string chest = FirstDays::ChestRemain() >= 0 ? FirstDays::ChestRewardText() : "";
        Schedule(RETURN2H_TITLE, chest.empty() ? Pick(RETURN2H_BODY) : Format(Pick(RETURN2H_BODY_CHEST), chest),
                 fireTime);
    }

    void ScheduleSecondDay() const {
        // An hour below 1 switches this reminder off.
        if (FirstDaysRemote::PushDay2Hour < 1) return;
        const DateTime fireTime = now.Date().AddHours(FirstDaysRemote::PushDay2Hour);
        if (fireTime > now.AddMinutes(10)) Schedule(DAY2PM_TITLE, Pick(DAY2PM_BODY), fireTime);
    }

    void ScheduleAttendance() {
        // Today is included while a reward is still unclaimed; otherwise the reminders start
        // tomorrow. The last date is six days ahead.
        for (int day = HasUnclaimedDailyReward() ? 0 : 1; day < LocalPushManager::DAILY_LOOKAHEAD; ++day) {
            TrySchedule(now.Date().AddDays(day), DAILY_TITLE, DAILY_BODY);
        }
    }

private:
    static void Schedule(const BuiltInText& title, std::string body, DateTime fireTime) {
        LocalNotifications::Schedule({LocalPushManager::CH_ID, Pick(title), std::move(body), fireTime, "icon_1"});
    }

    void TrySchedule(DateTime date, const BuiltInText& title, const BuiltInText& body) {
        const DateTime fireTime = date.AddHours(LocalPushManager::FIRE_HOUR);
        // The time is tested before the insert, so a reminder that is already too late does not
        // use up its date.
        if (fireTime > now && used.insert(date).second) Schedule(title, Pick(body), fireTime);
    }

    // Read once, so that the steps reckon from the same instant.
    const DateTime now = Clock::Now();
    std::set<DateTime> used;
};

}  // namespace

void LocalPushManager::Init() {
    if (std::exchange(_inited, true)) return;
    LocalNotifications::RegisterChannel({.id = CH_ID, .name = Pick(CH_NAME), .description = Pick(CH_DESC)});
}

void LocalPushManager::ScheduleAll() {
    if (!_inited) return;
    // A pause followed by a quit schedules twice, and without this the reminders would double.
    CancelAll();

    ReminderSchedule schedule;
    schedule.ScheduleRaidOpen();
    schedule.ScheduleArenaSeason();
    schedule.ScheduleRestFull();

    const int day = FirstDays::DayIndex();
    if (day == 1) {
        schedule.ScheduleFirstDay();
        schedule.ScheduleReturn();
    } else if (day == 2) {
        schedule.ScheduleSecondDay();
    }
    // Comes last because it fills whichever dates the steps above have left free.
    schedule.ScheduleAttendance();
}

void LocalPushManager::CancelAll() {
    LocalNotifications::CancelAll();
}

}  // namespace vorlane
