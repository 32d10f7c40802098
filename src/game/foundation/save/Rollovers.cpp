// What the account renews each day, week and month, by the trusted clock in the device's time zone.

#include <algorithm>

#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveHooks.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/telemetry/CrashReporter.h"

namespace vorlane {

namespace {

using Store = LocalDataManager;

constexpr const char* kDayPattern = "yyyyMMdd";
constexpr const char* kPlayDayKey = "PLAY_DAY";
constexpr const char* kCycleStartKey = "Local_AttendanceCycleStart";
constexpr const char* kDiceLapResetKey = "Local_LastDiceLapResetDate";
// Suffixes of the Local_RankReward_ preference keys that StoreNewDay sets back to 0.
constexpr const char* kDailyRewardBoards[] = {"POWER", "STAGE", "DUNGEON_1", "DUNGEON_2", "DUNGEON_3", "DUNGEON_4"};

constexpr int kFreeDungeonTickets = 3;
constexpr int kFreeBossTickets = 5;
constexpr int kDaysPerWeek = 7;
/// A stored day that is at most this far ahead comes from another time zone or a small clock error, and is waited for.
constexpr int kToleratedDaysAhead = 2;

/// The `Tables::Attendance` rows that make up one cycle, and its length when there are none.
struct AttendanceCycle {
    // Both ends belong to the cycle, and keys in between may be absent: CycleDays counts the rows
    // that exist.
    int firstKey;
    int lastKey;
    int defaultDays;
};
constexpr AttendanceCycle kDailyAttendance = {10001, 11000, 28};
constexpr AttendanceCycle kSpecialAttendance = {11001, 12000, 10};

/// The story of the last daily reset. It is only reported when a ticket refill looked wrong.
struct MidnightDiag {
    std::vector<std::string> lines;
    bool anomaly = false;
};

// One instance is shared by the free functions here and the ticket methods below.
// BeginMidnightDiag empties it at the start of each due reset.
MidnightDiag& Diag() {
    static MidnightDiag diag;
    [[maybe_unused]] static const bool kept = RunState::Keep(diag);
    return diag;
}

template <class... Args>
void Note(std::string_view format, const Args&... args) {
    Diag().lines.push_back("[자정체크] " + Format(format, args...));
}

std::optional<DateTime> ParseDay(const std::string& text) {
    return DateTime::ParseExact(text, kDayPattern);
}

/// The tickets that were bought or won, which a refill must keep.
int KeptTickets(int count, int freeCount) {
    // With 7 tickets of which 3 are free, 4 are kept; with 2 left and 3 recorded as free, the
    // difference is negative and 0 are kept. A negative free count is taken as 0, so it cannot
    // raise the result.
    return std::max(0, count - std::max(freeCount, 0));
}

// ---- The day ----

bool IsDailyResetDue(DateTime now, const std::string& lastReset) {
    const std::string today = now.ToString(kDayPattern);
    // The pattern runs from year to day at fixed width, so comparing the texts compares the dates.
    // A later day is due, the same day is not.
    if (today >= lastReset) return today != lastReset;

    const std::optional<DateTime> lastDay = ParseDay(lastReset);
    // Here the stored day lies ahead of today. One or two days ahead is waited for, three or more
    // makes the reset due, and so does a text that is no valid day; otherwise a wrong stored day
    // could block resets for a long time.
    return !lastDay || *lastDay > now.Date().AddDays(kToleratedDaysAhead);
}

void BeginMidnightDiag(DateTime now, const std::string& lastReset) {
    Diag() = {};
    Note("리셋 진입 today={0} lastReset={1} now={2:yyyy-MM-dd HH:mm:ss} v{3}", now.ToString(kDayPattern), lastReset,
         now, Application::Version());

    const std::optional<DateTime> lastDay = ParseDay(lastReset);
    // An unreadable last day gives 0, so no gap is noted. A gap is only written down and does not
    // set the anomaly flag.
    const int daysSince = lastDay ? (now.Date() - *lastDay).Days() : 0;
    if (daysSince > 1) Note("리셋 공백 {0}일 — 미접속 구간(이상 아님)", daysSince);
}

// Changes only the account in memory; EverydayReset calls SaveDailyState straight after it.
void ResetDailyCounters(AccountManager& account) {
    account.IsAttendance = false;
    account.IsSpecialAttendance = false;
    account.IsCostumeAttendance = false;
    account.FastBattleCount = Store::kDailyFastBattles;
    account.accessTime = 0;
    account.accessTimeCount.assign(Store::kAccessTimeSlots, 0);
    account.AdvBuffCount.assign(Store::kAdBuffs, 0);
    account.AMTimeEventReward.assign(Store::kHotTimeSlots, 0);
    account.PMTimeEventReward.assign(Store::kHotTimeSlots, 0);
}

void RefillArenaTickets(AccountManager& account, DateTime now) {
    account.EnsureArenaTicketLoaded();
    // Must be worked out before ArenaTicketFree is overwritten, since the old free share is what
    // separates kept tickets from expired ones.
    const int kept = KeptTickets(account.ArenaTicket, account.ArenaTicketFree);
    account.ArenaTicketFree = AccountManager::ArenaTicketCap();
    account.ArenaTicket = SaturatingAdd(kept, account.ArenaTicketFree);
    account.ArenaTicketLastUseTime = now;
    account.SaveArenaTicketState();
}

void StoreNewDay(const AccountManager& account, DateTime now) {
    Preferences::SetInt(Store::KEY_ATTENDANCE, account.AttendanceCount);
    Preferences::SetInt(Store::KEY_IS_ATTENDANCE, 0);
    Preferences::SetInt(Store::KEY_IS_SPECIAL_ATTENDANCE, 0);
    // Counts resets, not calendar days: coming back after five days away adds 1.
    Preferences::SetInt(kPlayDayKey, Preferences::GetInt(kPlayDayKey) + 1);
    for (const char* board : kDailyRewardBoards) Preferences::SetInt(Concat("Local_RankReward_", board), 0);
    // IsDailyResetDue compares against this value, so writing it marks the day as done.
    Preferences::SetString(Store::KEY_LAST_DAILY_RESET, now.ToString(kDayPattern));
    Preferences::Flush();
}

// ---- Attendance cycles ----

int CycleDays(const AttendanceCycle& cycle) {
    const auto days = std::ranges::count_if(Tables::Attendance::data(), [&cycle](const Tables::Attendance& row) {
        return row.key >= cycle.firstKey && row.key <= cycle.lastKey;
    });
    return days > 0 ? static_cast<int>(days) : cycle.defaultDays;
}

// Sets the count in memory and its preference together so that they cannot drift apart. The flush
// is left to RenewAttendanceCycles.
void RestartCount(int& count, const char* key) {
    count = 0;
    Preferences::SetInt(key, 0);
}

/// The attendance pass counts attendance minus this base, and must go on from where it stands.
void CarryPassProgress(const AccountManager& account) {
    const int progress = ValueAt(account.SeasonPassData, ToInt(PassTicketTab::Attendance));
    // The attendance count has just restarted at 0, so a negative base keeps the difference
    // unchanged: progress 12 stores -12, 0 - (-12) is still 12, and the next attendance makes it
    // 13.
    Preferences::SetInt(Store::KEY_ATTENDANCE_PASS_BASE, -std::max(0, progress));
}

void RenewAttendanceCycles(AccountManager& account, DateTime today) {
    const bool dailyComplete = account.AttendanceCount >= CycleDays(kDailyAttendance);
    // A scheduled attendance event's days make the special cycle while it runs.
    const int specialDays = SaveHooks::SpecialAttendanceDays(CycleDays(kSpecialAttendance));
    const bool specialComplete = account.SpecialAttendanceCount >= specialDays;
    const std::optional<DateTime> start = ParseDay(Preferences::GetString(kCycleStartKey));
    // Without a readable start day nothing counts as under way. The code then goes on to store
    // today as the start, and restarts only those counts that are complete.
    const bool underWay = start && !dailyComplete && !specialComplete;
    // A cycle begun on the 5th runs until the 5th of the next month, and on that day it has
    // expired.
    if (underWay && today < start->AddMonths(1)) return;

    // A cycle still under way at this point has outlived its month, because the return above took
    // the others.
    const bool expired = underWay;
    if (dailyComplete || expired) RestartCount(account.AttendanceCount, Store::KEY_ATTENDANCE);
    // A complete special cycle restarts only its own count. The daily count stays, yet the shared
    // start day below still moves to today.
    if (specialComplete || expired) RestartCount(account.SpecialAttendanceCount, Store::KEY_SPECIAL_ATTENDANCE);
    if (expired) account.CostumeAttendanceCount = 0;
    if (start && (dailyComplete || expired)) CarryPassProgress(account);

    Preferences::SetString(kCycleStartKey, today.ToString(kDayPattern));
    Preferences::Flush();
}

// Runs after the goods were saved, and also when that save threw, so the tallies begin again from
// zero with each RenewalGoods call.
void ClearRenewalTallies(AccountManager& account) {
    account.RenewalGold = 0;
    account.RenewalDia = 0;
    account.RenewalPurifiedStone = 0;
    account.RenewalDungeonCoin = 0;
    account.RenewalMemoryPiece = 0;
    account.RenewalFlashbackOrb = 0;
    account.RenewalMileage = 0;
    account.SendGuideQuestCount = 0;
    account.renewalKillCount = 0;
    account.renewalEleteKillCount = 0;
    account.sendQuestKeyList.clear();
    account.sendQuestValueList.clear();
}

}  // namespace

void LocalDataManager::RenewalGoods(const Callback& success) {
    try {
        // Comes before the save, so goods that a reset changes are in the account by the time
        // SaveGoods runs.
        CheckDateRollover();
        SaveGoods();
        AccountViews::GoodsSaved();
    } catch (const std::exception& error) {
        Debug::LogError("[RenewalGoods] 예외 발생 — 상태 정리는 finally에서 보장: {0}", error.what());
    }

    AccountManager& account = *AccountManager::Instance();
    ClearRenewalTallies(account);
    // Takes the previous server time, so it must precede SetServerTime, which replaces that time
    // with the current one.
    account.QuitServerTime = account.ServerTime();
    account.SetServerTime(ServerClock::LocalNow());
    if (success) success();
}

void LocalDataManager::CheckDateRollover() {
    const Ref<AccountManager> account = AccountManager::Existing();
    // Leaves without touching the reset times, so a rollover that falls due in another scene or
    // while the gate is closed is picked up by a later call.
    if (isRolloverChecking || Utility::nowScene != SCENE::INGAME || !account || !SaveGate::IsOpen()) return;

    const DateTime now = ServerClock::LocalNow();
    const bool newDay = now >= account->EveryDayResetTime;
    const bool newWeek = now >= account->EveryWeekResetTime;
    const bool newMonth = now >= account->EveryMonthResetTime;
    if (!newDay && !newWeek && !newMonth) return;

    // Held through the refresh too: a view that saves goods comes back here, and a reset may stay due all day.
    isRolloverChecking = true;
    const ScopeGuard done([this] { isRolloverChecking = false; });
    try {
        if (newDay) EverydayReset();
        if (newWeek) EveryweekReset();
        // Also runs on each new day, since attendance cycles end by completion or a month after
        // their own start and not with the calendar month. RenewAttendanceCycles decides whether
        // there is anything to do.
        if (newDay || newMonth) EveryMonthReset();
        // On the 17th this goes back 16 days to the 1st and then one month on. Going to the 1st
        // first keeps the result on a first day whatever the length of the next month.
        if (newMonth) account->EveryMonthResetTime = now.Date().AddDays(1 - now.Day()).AddMonths(1);
    } catch (const std::exception& error) {
        Debug::LogError("[Rollover] 세션 중 일일/주간/월간 리셋 예외: {0}", error.what());
    }
    RefreshUIAfterRollover();
}

void LocalDataManager::RefreshUIAfterRollover() {
    Errors::Guard("refresh after a rollover", AccountViews::DateRolledOver);
}

void LocalDataManager::EverydayReset(const Callback& success) {
    // Stands outside the check below because dice laps follow the UTC day, which can change at
    // another hour than the local one.
    CheckDiceLapReset();

    const DateTime now = ServerClock::LocalNow();
    const std::string lastReset = Preferences::GetString(KEY_LAST_DAILY_RESET);
    if (IsDailyResetDue(now, lastReset)) {
        // Lives to the end of the block, so every step of the reset, the hooks included, falls
        // within one scope.
        const auto whole = SaveTransaction::Scope();
        AccountManager& account = *AccountManager::Instance();
        // Must precede ReplenishDailyTickets: it clears the notes and the anomaly flag that the
        // refill then fills in.
        BeginMidnightDiag(now, lastReset);
        account.EveryDayResetTime = now.Date().AddDays(1);
        ResetDailyCounters(account);
        SaveDailyState();
        ResetMissionByType(MISSION_TYPE::DAILY);
        ReplenishDailyTickets(account);
        SaveTickets();
        RefillArenaTickets(account, now);
        ResetPurchaseLimits(BM_BUY_COUNT_TYPE::DALIY);

        // The date goes last: after a kill anywhere above, the next start runs the whole reset again.
        StoreNewDay(account, now);
        GrantMonthlyPaymentIfDue();
        for (const SaveHooks::Step step : SaveHooks::NewDay()) step();
        ReportMidnightDiagIfAnomalous();
    }
    // Called whether or not a reset was due.
    if (success) success();
}

void LocalDataManager::EveryweekReset(const Callback& success) {
    AccountManager& account = *AccountManager::Instance();
    const DateTime now = ServerClock::LocalNow();
    const std::string today = now.ToString(kDayPattern);
    // Both must hold: no weekly reset stored for today or a later day, and the reset time in
    // memory reached.
    if (today > Preferences::GetString(KEY_LAST_WEEKLY_RESET) && now >= account.EveryWeekResetTime) {
        const auto whole = SaveTransaction::Scope();
        ResetMissionByType(MISSION_TYPE::WEEKLY);
        ResetPurchaseLimits(BM_BUY_COUNT_TYPE::WEEKLY);

        // The week is counted from the day of this reset, not from a fixed weekday: one done on a
        // Wednesday is next due at midnight on the Wednesday after.
        account.EveryWeekResetTime = now.Date().AddDays(kDaysPerWeek);
        Preferences::SetString(KEY_LAST_WEEKLY_RESET, today);
        Preferences::SetString(KEY_NEXT_WEEK_RESET, account.EveryWeekResetTime.ToString("o"));
        Preferences::Flush();
    }
    if (success) success();
}

void LocalDataManager::EveryMonthReset(const Callback& success) {
    RenewAttendanceCycles(*AccountManager::Instance(), ServerClock::LocalNow().Date());
    if (success) success();
}

// Puts a fresh record, holding only its key, in place of each mission of this type, and appends
// one where the account had none. Progress and claimed state from the old period are gone
// afterwards.
void LocalDataManager::ResetMissionByType(MISSION_TYPE questType) {
    AccountManager& account = *AccountManager::Instance();
    for (const Tables::Quest& row : Tables::Quest::data()) {
        if (row.QuestType != ToInt(questType)) continue;
        RecordList<QuestInfo>& missions = account.QuestDic[static_cast<QUEST_TYPE>(row.QuestGroupType)];
        *FindOrAppendRecord(missions, &QuestInfo::questKey, row.key) = {.questKey = row.key};
    }
    SaveQuests();
}

void LocalDataManager::ResetPurchaseLimits(BM_BUY_COUNT_TYPE period) {
    for (const auto& [key, bought] : AccountManager::Instance()->BoughtProductDic) {
        const Tables::BM* product = Tables::BM::Get(key);
        // Entries without a record or without a product row are passed over and keep their place
        // in the dictionary.
        if (bought && product && product->BM_PurchaseLimit == ToInt(period)) bought->BuyCount = 0;
    }
    SaveBoughtProducts();
}

void LocalDataManager::ReplenishDailyTickets(AccountManager& account) {
    SetTicketCountAtLeast(account, TICKET_TYPE::DUNGEON, kFreeDungeonTickets);
    SetTicketCountAtLeast(account, TICKET_TYPE::BOSS, kFreeBossTickets);
}

// Renews the free share and leaves the rest on top: 5 tickets with 3 free keep 2 and become 5
// again at a freeMax of 3, while 1 ticket with 3 free keeps none and becomes 3.
void LocalDataManager::SetTicketCountAtLeast(AccountManager& account, TICKET_TYPE type, int freeMax) {
    const RecordList<TicketData>* tickets = account.TicketDic.Find(ToInt(type));
    if (!tickets) {
        Diag().anomaly = true;
        Note("★{0} 충전 스킵 — TicketDic 그룹 없음", type);
        return;
    }

    for (const auto& ticket : *tickets) {
        // A copy, because both counts are overwritten below while the note and the anomaly check
        // need the old ones.
        const TicketData before = *ticket;
        if (before.TicketKey == 0) {
            Note("{0} 유령슬롯(key=0 재고{1}) 충전 제외", type, before.TicketCount);
            continue;
        }
        const int kept = KeptTickets(before.TicketCount, before.FreeCount);
        ticket->TicketCount = SaturatingAdd(kept, freeMax);
        ticket->FreeCount = freeMax;
        Note("{0} 충전 key={1} {2}장(무료기록{3}→유료판정{4}) → {5}장(무료{6})", type, before.TicketKey,
             before.TicketCount, before.FreeCount, kept, ticket->TicketCount, freeMax);
        // Fewer tickets than the recorded free share means that the two counts disagree. The
        // refill has still been done; this only has the notes reported.
        if (before.TicketCount < before.FreeCount) Diag().anomaly = true;
    }
}

void LocalDataManager::CheckDiceLapReset() {
    const std::string utcDay = ServerClock::UtcNow().ToString(kDayPattern);
    const std::string lastReset = Preferences::GetString(kDiceLapResetKey);
    if (lastReset == utcDay) return;

    const Ref<AccountManager> account = AccountManager::Existing();
    // With no day stored yet there is nothing to compare with, so the laps stay and only the day
    // is recorded.
    if (!lastReset.empty() && account && account->diceGameLapCount != 0) {
        account->diceGameLapCount = 0;
        SaveHellMarket();
    }
    Preferences::SetString(kDiceLapResetKey, utcDay);
}

void LocalDataManager::ReportMidnightDiagIfAnomalous() {
    // A normal reset sends nothing; its notes stay in memory until the next due reset clears them.
    if (!Diag().anomaly) return;

    for (const std::string& line : Diag().lines) CrashReporter::Log(line);
    CrashReporter::SetCustomKey("midnight_diag", ServerClock::LocalNow().ToString("yyyy-MM-dd HH:mm:ss"));
    CrashReporter::RecordNonFatal("[자정체크] 자정충전 이상 감지 — Logs 탭의 [자정체크] 라인 참조");
}

}  // namespace vorlane
