// Attendance, the rewards of play time and hot times, and the ad buffs.

#include "game/actions/ActionSupport.h"
#include "game/content/events/GrowthBoost.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/ProgressTables.h"
#include "platform/Preferences.h"

namespace vorlane {

using namespace actions;

namespace {

constexpr int kFirstDailyRow = 10001;
constexpr int kLastDailyRow = 11000;
constexpr int kMorning = 0;
constexpr int kEvening = 1;
constexpr int kAdBuffMinutes = 30;

/// The reward of a day of the cycle, counted from 0; null past its end.
const Tables::Reward* DailyReward(int day) {
    for (const Tables::Attendance& row : Tables::Attendance::data()) {
        const bool isDaily = row.key >= kFirstDailyRow && row.key <= kLastDailyRow;
        if (isDaily && day-- == 0) return Tables::Reward::Get(row.RewardIndex);
    }
    return nullptr;
}

NetworkManager::RewardMap BoostedAttendanceReward(const Tables::Reward* reward) {
    NetworkManager::RewardMap rewards;
    for (std::size_t i = 0; reward && i < reward->ItemKey.size(); ++i) {
        const int key = reward->ItemKey[i];
        const int quantity = i < reward->ItemQty.size() ? reward->ItemQty[i] : 1;
        if (key != 0) AddReward(rewards, key, GrowthBoost::Apply(GrowthBoost::Src::Attendance, quantity, key));
    }
    return rewards;
}

/// The pass has gone as many days as the attendance count is past its stored base.
void AdvanceAttendancePass(int attended, int& progress) {
    const int storedBase = Preferences::GetInt(LocalDataManager::KEY_ATTENDANCE_PASS_BASE);
    int base = attended < storedBase ? 0 : storedBase;
    // A negative base carries progress over from an earlier cycle, which may gain only one step a day.
    if (base < 0) base = std::max(base, attended - progress - 1);
    if (base != storedBase) Preferences::SetInt(LocalDataManager::KEY_ATTENDANCE_PASS_BASE, base);

    progress = std::max(progress, attended - base);
}

}  // namespace

void NetworkManager::GetAttendanceReward(const RewardCallback& success) {
    // The claimed mark and the reward that the reply grants land together.
    const auto whole = SaveTransaction::Scope();
    AccountManager& account = Account();
    const RewardMap rewards = BoostedAttendanceReward(DailyReward(account.AttendanceCount));

    ++account.AttendanceCount;
    account.IsAttendance = true;
    Preferences::SetInt(LocalDataManager::KEY_ATTENDANCE, account.AttendanceCount);
    Preferences::SetInt(LocalDataManager::KEY_IS_ATTENDANCE, 1);

    CheckAttendancePassDeferredCycleReset();
    if (!account.SeasonPassData.empty()) AdvanceAttendancePass(account.AttendanceCount, account.SeasonPassData.front());
    Preferences::Flush();
    Store().SaveSeasonPass();
    Reply(success, rewards);
}

void NetworkManager::GetSpecialAttendanceReward(const RewardCallback& success) {
    // The claimed mark and the reward that the reply grants land together.
    const auto whole = SaveTransaction::Scope();
    AccountManager& account = Account();
    account.IsSpecialAttendance = true;
    ++account.SpecialAttendanceCount;
    Preferences::SetInt(LocalDataManager::KEY_IS_SPECIAL_ATTENDANCE, 1);
    Preferences::SetInt(LocalDataManager::KEY_SPECIAL_ATTENDANCE, account.SpecialAttendanceCount);
    Preferences::Flush();
    Reply(success, RewardMap());
}

void NetworkManager::GetCostumeAttendanceReward(const Callback& success) {
    Reply(success);
}

void NetworkManager::GetAccessTimeEventReward(int /*accessTime*/, int getItemIndex, const Callback& success) {
    // The claimed mark and the reward that the reply grants land together.
    const auto whole = SaveTransaction::Scope();
    GrowTo(Account().accessTimeCount, getItemIndex) = kClaimed;
    Store().SaveDailyState();
    Reply(success);
}

void NetworkManager::GetHotTimeEventReward(int timeType, int slotIndex, const Callback& success) {
    // The claimed mark and the reward that the reply grants land together.
    const auto whole = SaveTransaction::Scope();
    if (timeType == kMorning) GrowTo(Account().AMTimeEventReward, slotIndex) = kClaimed;
    if (timeType == kEvening) GrowTo(Account().PMTimeEventReward, slotIndex) = kClaimed;
    Store().SaveDailyState();
    Reply(success);
}

void NetworkManager::GetAdvBuff(int index, const Callback& success) {
    AccountManager& account = Account();
    if (account.AdvBuffCount.empty()) account.AdvBuffCount.resize(LocalDataManager::kAdBuffs);

    if (index >= 0 && index < std::ssize(account.AdvBuffCount)) {
        ++account.AdvBuffCount[index];
        GrowTo(account.advBuffEndTimeList, index) = ServerClock::LocalNow().AddMinutes(kAdBuffMinutes);
    }
    Reply(success);
}

}  // namespace vorlane
