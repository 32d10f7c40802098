// The paid window in which boss runs repeat by themselves and pay more. It is kept in preferences.

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/battle/session/BossFarmConfig.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Define.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

// The end is held in ticks of ServerClock's local time. The count has a meaning only together with
// the date: when the stored date is not today, the count reads as 0.
constexpr const char* kEndKey = "Local_BossWindowEnd";
constexpr const char* kDateKey = "Local_BossWindowDate";
constexpr const char* kCountKey = "Local_BossWindowCount";

constexpr int kDefaultLegacySeconds = 600;
constexpr int kDefaultDailyCap = 3;
constexpr int kCostSteps = 3;
constexpr int kEndToleranceSeconds = 5;
constexpr float kMaxRewardMul = 5;

std::int64_t TicksFromNow(double seconds) {
    return ServerClock::LocalNow().AddSeconds(seconds).Ticks();
}

}  // namespace

// The length assumed for a stored window whose meta cannot be used. A missing, zero or negative
// table value gives 600 seconds.
int AccountManager::BossFarmLegacyDurationSec() {
    const float seconds = Tables::Define::Float("Boss_FarmWindow_Duration", 0);
    return seconds > 0 ? TruncToInt(seconds) : kDefaultLegacySeconds;
}

// The meta is "end|seconds|mul" and is accepted only for the window whose end it names, so one
// left by another window is refused. A refusal leaves seconds at 0 and mul at 1. An accepted
// multiplier is held between 1 and 5: a stored 8 gives 5.
bool AccountManager::TryBossWindowMeta(std::int64_t endTicks, int& seconds, float& mul) {
    seconds = 0;
    mul = 1;
    const std::vector<std::string> parts = Split(Preferences::GetString(BOSS_WINDOW_META), '|');
    if (parts.size() < 3 || ParseInt64(parts[0]) != endTicks) return false;

    const int storedSeconds = ParseInt(parts[1]).value_or(0);
    const std::optional<float> storedMul = ParseFloat(parts[2]);
    if (storedSeconds <= 0 || !storedMul) return false;
    seconds = storedSeconds;
    mul = Clamp(*storedMul, 1, kMaxRewardMul);
    return true;
}

void AccountManager::SetBossWindowMeta(std::int64_t endTicks, int seconds, float mul) {
    Preferences::SetString(BOSS_WINDOW_META, Format("{0}|{1}|{2}", endTicks, seconds, mul));
}

std::int64_t AccountManager::BossFarmWindowEndTicks() {
    const std::int64_t storedEnd = LocalDataManager::LoadLong(kEndKey);
    if (storedEnd == 0) return 0;

    int seconds = 0;
    float mul = 1;
    const bool hasMeta = TryBossWindowMeta(storedEnd, seconds, mul);
    if (!hasMeta) seconds = BossFarmLegacyDurationSec();
    // With a length of 600 seconds, an end 603 seconds ahead is kept, while one 700 seconds ahead
    // is pulled back to 600 from now.
    if (storedEnd <= TicksFromNow(static_cast<double>(seconds) + kEndToleranceSeconds)) return storedEnd;

    // No window can have more time left than its length: the clock was moved.
    const std::int64_t end = TicksFromNow(seconds);
    LocalDataManager::SaveLong(kEndKey, end);
    // The meta names the end it belongs to, so it must follow the corrected end, or the next read
    // would refuse it and lose the multiplier.
    if (hasMeta) SetBossWindowMeta(end, seconds, mul);
    Preferences::Flush();
    return end;
}

bool AccountManager::IsBossFarmWindowActive() {
    return BossFarmWindowRemainSeconds() > 0;
}

double AccountManager::BossFarmWindowRemainSeconds() {
    // Without a window the end is 0 ticks, far in the past, and the negative difference becomes 0
    // below.
    const DateTime end = DateTime::FromTicks(BossFarmWindowEndTicks());
    return std::max(0.0, (end - ServerClock::LocalNow()).TotalSeconds());
}

float AccountManager::BossFarmWindowRewardMul() {
    int seconds = 0;
    float mul = 1;
    // The end is read first because that call may correct it and rewrite the meta to match. The
    // time left is not looked at, so an ended window still gives its stored multiplier.
    if (const std::int64_t end = BossFarmWindowEndTicks(); end > 0) TryBossWindowMeta(end, seconds, mul);
    return mul;
}

int AccountManager::BossFarmWindowUsedToday() {
    return Preferences::GetString(kDateKey) == ServerClock::Today() ? Preferences::GetInt(kCountKey) : 0;
}

int AccountManager::BossFarmWindowDailyCap() {
    return Tables::Define::Int("Boss_FarmWindow_DailyCount", kDefaultDailyCap);
}

int AccountManager::BossFarmWindowNextCost() {
    // The price follows the opening about to be made: none used today asks for step 1, one used
    // for step 2, and two or more for step 3.
    const int step = std::min(BossFarmWindowUsedToday() + 1, kCostSteps);
    return Tables::Define::Int(Format("Boss_FarmWindow_Cost_{0}", step), 0);
}

// A length below 1 or a multiplier of 0 or less takes the value from BossFarmConfig. The new end
// counts from now and replaces the stored one, so time left in a running window is not added. The
// daily cap and the price are not applied here.
void AccountManager::OpenBossFarmWindow(int seconds, float mul) {
    if (seconds < 1) seconds = BossFarmConfig::DurationSec();
    if (mul <= 0) mul = BossFarmConfig::RewardMul();

    const std::int64_t end = TicksFromNow(seconds);
    LocalDataManager::SaveLong(kEndKey, end);
    SetBossWindowMeta(end, seconds, mul);
    // The count first: it goes by the date that is still stored.
    Preferences::SetInt(kCountKey, BossFarmWindowUsedToday() + 1);
    Preferences::SetString(kDateKey, ServerClock::Today());
    Preferences::Flush();
    bossWindowAutoRunning = true;
}

}  // namespace vorlane
