/*
 * Scales reward amounts by a growth boost, which is one event for everybody on S2 and a personal
 * one elsewhere. Refresh reads the matching tuning from the cloud at intervals, and ApplyEvent or
 * ApplyPersonal stores it in the shared state and marks the cached answer stale. Apply checks that
 * the boost is active and that the source and key qualify, then multiplies and keeps the lost
 * fraction as a carry in the preferences. Preview does the same sum without touching the carry,
 * and RestMul weighs the boost by how much of a rest it covered.
 */
#include "game/content/events/GrowthBoost.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "arcade/FeatureTuning.h"
#include "arcade/Tolerant.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/boosts/GrowthBoostState.h"
#include "game/foundation/account/AccountManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudAuth.h"

namespace vorlane {

namespace growth_detail {

State& S() {
    static State state;
    // Registered once; a new run then resets the whole state, including the carries in memory.
    // Those in the preferences remain and can be loaded again.
    static const bool kForgotten = RunState::OnNewRun([] { state = {}; });
    (void)kForgotten;
    return state;
}

double RealNow() {
    return Time::RealSinceStart();
}

const std::string& Uid() {
    // Gives the reference something lasting to point to when nobody is signed in.
    static const std::string kNobody;
    const CloudUser* user = AuthHelper::SafeCurrentUser();
    return user ? user->uid : kNobody;
}

}  // namespace growth_detail

using growth_detail::RealNow;
using growth_detail::S;

namespace {

constexpr float kActiveMul = 1.0001F;
constexpr double kReadInterval = 60;
constexpr float kCarryEpsilon = 0.0001F;
constexpr int kMaxDropAppends = 100;
constexpr int kMinServerYear = 2021;
constexpr int kDiaKey = 2;
constexpr int kDungeonCoinKey = 4;
constexpr int kLastGoodsKey = 99;

// ---- Fraction carry ----

std::string CarryPrefKey() {
    // One preference for each Cid, so that fractions are never mixed between them.
    return std::string(GrowthBoost::CARRY_KEY) + "_" + ServerContext::Cid();
}

void LoadCarry() {
    auto& state = S();
    state.carry.clear();
    state.carryLoaded = true;
    state.carryGeneration = ServerContext::Generation;
    state.carryCid = ServerContext::Cid();
    // The key is fixed at loading, so that WriteCarry saves under the same Cid that the carries in
    // memory came from.
    state.carryPrefKey = CarryPrefKey();
    for (const std::string& part : Split(Preferences::GetString(state.carryPrefKey), '|', EmptyParts::Skip)) {
        const std::size_t equals = part.find('=');
        // The stored form is "source:key=value" joined by bars, as in "3:12=0.5|1:7=0.25". A part
        // without a name or an equals sign is skipped, and so is one whose value has anything
        // after the number, without losing the other parts.
        if (equals == std::string::npos || equals == 0) continue;
        float value = 0;
        const char* first = part.data() + equals + 1;
        const char* last = part.data() + part.size();
        if (const auto [end, error] = std::from_chars(first, last, value); error == std::errc() && end == last) {
            state.carry[part.substr(0, equals)] = value;
        }
    }
}

/// Appends `value` with at most four decimals and no trailing zeros, as "0.####" writes it.
void AppendCarryValue(std::string& text, float value) {
    std::array<char, 64> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 4).ptr;
    while (end > digits.data() && end[-1] == '0') --end;
    // 0.99999 is rounded to 1.0000, and once its zeros are gone the bare point must go too.
    if (end > digits.data() && end[-1] == '.') --end;
    text.append(digits.data(), end);
}

/// "key=value|key=value", built in a buffer that the state keeps, so that only the preference's copy allocates.
void WriteCarry() {
    auto& state = S();
    state.carryText.clear();
    for (const auto& [key, value] : state.carry) {
        // Such small values would be written as 0 or nearly so, so they are left out and read back
        // as no carry.
        if (value <= kCarryEpsilon) continue;
        if (!state.carryText.empty()) state.carryText += '|';
        state.carryText += key;
        state.carryText += '=';
        AppendCarryValue(state.carryText, value);
    }
    Preferences::SetString(state.carryPrefKey, state.carryText);
}

std::map<std::string, float, std::less<>>& Carry() {
    auto& state = S();
    // The generation rises with every change of user or server, so a new character loads its own carry.
    if (!state.carryLoaded || state.carryGeneration != ServerContext::Generation) {
        // A new generation with the same Cid keeps the carries in memory and only notes the
        // generation.
        if (!state.carryLoaded || state.carryCid != ServerContext::Cid()) LoadCarry();
        state.carryGeneration = ServerContext::Generation;
    }
    return state.carry;
}

void StoreCarry(std::string_view key, float value) {
    auto& carry = Carry();
    const auto found = carry.find(key);
    if (value <= kCarryEpsilon) {
        // The entry stays, at nothing, so that the next fraction finds its node: the write leaves it out.
        if (found == carry.end() || found->second <= kCarryEpsilon) return;
        found->second = 0;
    } else if (found != carry.end()) {
        found->second = value;
    } else {
        carry.emplace(std::string(key), value);
    }
    WriteCarry();
}

/// "source:key", in a buffer of its own, so that looking a carry up makes no allocation.
struct CarryKey {
    // An int takes at most 11 characters with its sign, so source, colon and key need 23 at most.
    std::array<char, 24> text{};
    std::size_t size = 0;

    CarryKey(GrowthBoost::Src source, int key) {
        char* end = std::to_chars(text.data(), text.data() + 11, static_cast<int>(source)).ptr;
        *end++ = ':';
        end = std::to_chars(end, text.data() + text.size(), key).ptr;
        size = static_cast<std::size_t>(end - text.data());
    }
    std::string_view View() const { return {text.data(), size}; }
};

/// The whole part of the boosted amount, with the fraction carried over from the earlier ones.
template <class Whole>
Whole Scale(GrowthBoost::Src source, Whole base, int key, double x) {
    // At 1.5, a base of 5 gives 7.5: the first call returns 7 and carries 0.5, the next adds its
    // own 0.5 to that and returns 8 with nothing carried. Over many small rewards the total
    // therefore stays true to the multiplier.
    const double whole = std::floor(x);
    const CarryKey carryKey(source, key);
    const auto& carry = Carry();
    const auto found = carry.find(carryKey.View());
    float c = (found == carry.end() ? 0.0F : found->second) + static_cast<float>(x - whole);
    Whole result = static_cast<Whole>(whole);
    // The old carry and the new fraction are each below 1, so a single step brings the sum back
    // under 1.
    if (c >= 1) {
        ++result;
        c -= 1;
    }
    StoreCarry(carryKey.View(), c);
    return result;
}

// ---- Reading tuning ----

/// A finite number from a tuning value, or none.
std::optional<double> Number(const Json& value) {
    if (value.IsNumber()) {
        const double number = value.AsDouble();
        return std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    if (value.IsText()) {
        double number = 0;
        const std::string text = Trim(value.AsText());
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be a number: " 1.5 " is accepted after trimming, "1.5x" is not.
        // Infinity and NaN are refused too, because callers convert the result to integers.
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return number;
    }
    return std::nullopt;
}

}  // namespace

void GrowthBoost::MarkStale() {
    // Earlier than any time RealNow gives, so the cached answer counts as old.
    S().pCacheAt = -999;
}

// ---- Queries ----

bool GrowthBoost::InWindow(std::int64_t ms) {
    const auto& state = S();
    // A start or end of 0 leaves that side open. With 1000 and 2000 set, 1000 is inside and 2000
    // is already outside.
    if (state.startAt > 0 && ms < state.startAt) return false;
    return !(state.endAt >= 1 && ms >= state.endAt);
}

bool GrowthBoost::Active() {
    // Has to come before cachedS2 is read, so that the branch below does not go by an old server.
    PersonalRefresh();
    if (S().cachedS2) return S().enabled && S().mul > kActiveMul && InWindow(NowMs());
    return PersonalRemainMs() > 0;
}

// Gives the stored multiplier whether or not the boost is running; Mul is the one that checks.
float GrowthBoost::CurMul() {
    return ServerContext::IsS2() ? S().mul : S().pMul;
}

float GrowthBoost::Mul(Src source) {
    return Active() && SrcOk(source) ? CurMul() : 1;
}

float GrowthBoost::PersonalMul() {
    return S().pMul;
}

int GrowthBoost::Rev() {
    return S().rev;
}

bool GrowthBoost::SrcOk(Src source) {
    PersonalRefresh();
    if (S().cachedS2) return true;
    // Off S2 the personal boost reaches hunt drops only if the tuning's drops switch is on; other
    // sources pass.
    return source != Src::HuntDrop || S().pDrops;
}

bool GrowthBoost::DiaOk() {
    PersonalRefresh();
    return !S().cachedS2 && S().pDia;
}

bool GrowthBoost::Excluded(int key) {
    // Key 2 is left out unless DiaOk allows it, key 4 whatever the settings.
    return (key == kDiaKey && !DiaOk()) || key == kDungeonCoinKey;
}

bool GrowthBoost::GoodsOnly(Src source) {
    return source == Src::DailyQuest || source == Src::Attendance;
}

bool GrowthBoost::Eligible(Src source, int key) {
    // A key of 0 stands for an amount not tied to one item, as when MultiplyDrops scales a number
    // of drops.
    if (key <= 0) return true;
    if (Excluded(key)) return false;
    // Daily quests and attendance boost keys up to 99 only, so 99 qualifies and 100 does not.
    return !(GoodsOnly(source) && key > kLastGoodsKey);
}

// ---- Scaling ----

int GrowthBoost::Apply(Src source, int amount, int key) {
    if (amount <= 0 || !Active() || !SrcOk(source) || !Eligible(source, key)) return amount;
    const float m = S().cachedS2 ? S().mul : S().pMul;
    // Computed in 64 bits and clamped afterwards, so that a large product does not overflow the
    // int before the limit applies.
    const std::int64_t scaled = Scale<std::int64_t>(source, amount, key, static_cast<double>(amount) * m);
    return GameManager::ClampRewardCount(scaled);
}

std::int64_t GrowthBoost::Apply(Src source, std::int64_t amount, int key) {
    if (amount <= 0 || !Active() || !SrcOk(source) || !Eligible(source, key)) return amount;
    const float m = S().cachedS2 ? S().mul : S().pMul;
    const double x = static_cast<double>(amount) * m;
    // The bound is 2 to the power of 63. A double at or above it cannot be converted to a 64-bit
    // integer, so the largest value is returned and the carry is left alone.
    if (x >= 9.223372036854775807e18) return std::numeric_limits<std::int64_t>::max();
    return Scale<std::int64_t>(source, amount, key, x);
}

std::int64_t GrowthBoost::Preview(Src source, std::int64_t amount, int key) {
    if (amount <= 0 || !Active() || !SrcOk(source) || !Eligible(source, key)) return amount;
    const float m = S().cachedS2 ? S().mul : S().pMul;
    // Rounds down and ignores the carry, so 5 at 1.5 previews as 7 even when Apply is about to
    // return 8.
    return FloorToInt64(static_cast<double>(amount) * m);
}

void GrowthBoost::ApplyDict(Src source, OrderedMap<int, int>& rewards) {
    if (!Active()) return;
    for (const int key : rewards.Keys()) {
        if (int* amount = rewards.Find(key)) *amount = Apply(source, *amount, key);
    }
}

void GrowthBoost::MultiplyDrops(std::vector<const Tables::Drops*>& drops) {
    if (drops.empty() || !Active()) return;
    const std::size_t count = drops.size();
    // Three drops at 2.5 make 7.5, so the target is 7 and rows 0, 1, 2 and 0 are appended again.
    // The half goes into a carry under key 0, which all hunt drops share.
    const int target = Apply(Src::HuntDrop, static_cast<int>(count), 0);
    // The modulus stays within the original rows while the list grows, and the cap limits what one
    // call can add, whatever the multiplier.
    for (std::size_t i = 0; static_cast<int>(drops.size()) < target && i < kMaxDropAppends; ++i) {
        drops.push_back(drops[i % count]);
    }
}

float GrowthBoost::RestMul(int totalMin) {
    if (totalMin <= 0) return 1;
    const std::int64_t now = NowMs();
    const std::int64_t span = std::int64_t{totalMin} * 60'000;
    const std::int64_t from = now - span;
    const auto& state = S();
    double covered = 0;
    float mul = 1;
    if (ServerContext::IsS2()) {
        if (!state.enabled || state.mul <= kActiveMul) return 1;
        // A start or end of 0 is open, so the rest's own limits stand in for it.
        const std::int64_t start = state.startAt > 0 ? std::max(from, state.startAt) : from;
        const std::int64_t end = state.endAt > 0 ? std::min(now, state.endAt) : now;
        if (end <= start) return 1;
        covered = static_cast<double>(end - start);
        mul = state.mul;
    } else {
        if (!state.pEnabled || state.pMul <= kActiveMul) return 1;
        PersonalRefresh();
        std::vector<Interval> parts;
        // Cuts a window down to the part inside the rest and drops it if nothing is left.
        const auto overlap = [&](const Interval& window) {
            if (window.end <= window.start) return;
            const std::int64_t start = std::max(window.start, from);
            const std::int64_t end = std::min(window.end, now);
            if (end > start) parts.push_back({start, end});
        };
        overlap(state.pNew);
        overlap(state.pRet);
        overlap(state.pRetro);
        for (const Interval& extension : state.pExtIv) overlap(extension);
        std::ranges::sort(parts, {}, &Interval::start);
        // Windows may overlap, and shared time must count once. Sorted by start, 0 to 60 and 30 to
        // 90 minutes add 60 and then only 30, so 90 are covered, not 120.
        std::int64_t reach = std::numeric_limits<std::int64_t>::min();
        for (const Interval& part : parts) {
            const std::int64_t start = std::max(part.start, reach);
            if (part.end > start) covered += static_cast<double>(part.end - start);
            reach = std::max(reach, part.end);
        }
        mul = state.pMul;
    }
    const double f = std::clamp(covered / static_cast<double>(span), 0.0, 1.0);
    // With a multiplier of 3 and 30 of 120 minutes covered, f is 0.25 and the result 1.5.
    return static_cast<float>(1 + (mul - 1) * f);
}

// ---- Events and upkeep ----

void GrowthBoost::NoteLogin(double awaySec) {
    // A negative or non-finite absence is ignored, and what an earlier login recorded stays.
    if (awaySec < 0 || !std::isfinite(awaySec)) return;
    auto& state = S();
    state.awaySec = state.loginAwaySec = awaySec;
    state.awayLoginMs = state.loginMs = NowMs();
    state.loginUid.clear();
    state.devReturnUid.clear();
    state.devReturnMs = 0;
    MarkStale();
}

void GrowthBoost::Refresh() {
    auto& state = S();
    if (!ServerContext::IsS2()) {
        state.enabled = false;
        // Forgets the last event read, so that a return to S2 does not have to wait out the
        // interval.
        state.readAt = -999;
        RefreshPersonal();
        RefreshServerRec();
        return;
    }
    if (state.reading || RealNow() - state.readAt < kReadInterval) return;
    state.reading = true;
    try {
        Cloud::Database().Read(FB_PATH, [](const CloudResult& result) {
            S().reading = false;
            // A failed read leaves the time of the last good one, so that the next refresh tries again.
            if (!result.Ok()) return;
            S().readAt = RealNow();
            ApplyEvent(result.value);
        });
    } catch (const std::exception&) {
        // After a throw the flag must be cleared here, or it would block every later read.
        state.reading = false;
    }
}

void GrowthBoost::Tick() {
    Refresh();
}

void GrowthBoost::ApplyEvent(const Json& value) {
    auto& state = S();
    // Anything but an object, a null included, switches the event off and puts its values back to
    // neutral.
    if (!value.IsObject()) {
        state.enabled = false;
        state.mul = 1;
        state.startAt = state.endAt = 0;
        state.rev = 0;
        MarkStale();
        return;
    }
    // A missing switch means off. One that is present but unreadable leaves all the earlier values
    // untouched.
    const std::optional<bool> enabled =
        value["enabled"].IsNull() ? std::optional(false) : Tolerant::Switch(value["enabled"]);
    if (!enabled) return;
    const std::optional<double> mul = Number(value["mul"]);
    state.enabled = *enabled;
    // Kept between 1 and MUL_MAX: a missing, unreadable or smaller value, such as 0.5, becomes 1,
    // so the event never lowers a reward.
    state.mul = !mul || *mul < 1 ? 1.0F : std::min(static_cast<float>(*mul), MUL_MAX);
    // A missing time becomes 0, which InWindow takes as an open side.
    state.startAt = TruncToInt64(Number(value["startAt"]).value_or(0));
    state.endAt = TruncToInt64(Number(value["endAt"]).value_or(0));
    state.rev = static_cast<int>(Number(value["rev"]).value_or(0));
    MarkStale();
}

void GrowthBoost::RefreshPersonal() {
    auto& state = S();
    if (state.pReading || RealNow() - state.pReadAt < kReadInterval) return;
    state.pReading = true;
    try {
        Cloud::Database().Read(FB_PATH_P, [](const CloudResult& result) {
            S().pReading = false;
            // Set on failure as well, so a failed personal read waits the full interval before the
            // next try, unlike the event's read.
            S().pReadAt = RealNow();
            if (result.Ok()) return ApplyPersonal(result.value);
            // The boost goes on with the values it has, and the windows that need the tuning may be settled.
            S().pLoaded = true;
            MarkStale();
        });
    } catch (const std::exception&) {
        state.pReading = false;
        state.pLoaded = true;
    }
}

void GrowthBoost::ApplyPersonal(const Json& value) {
    auto& state = S();
    const std::optional<NewbieBoostTuning> read =
        ReadNewbieBoost(value, {.enabled = state.pEnabled, .drops = state.pDrops, .dia = state.pDia});
    // Set even if the tuning cannot be read; the values already held then stay in use.
    state.pLoaded = true;
    if (!read) return;
    state.pEnabled = read->enabled;
    state.pDrops = read->drops;
    state.pDia = read->dia;
    state.pMul = static_cast<float>(read->mul);
    state.pNewDays = read->newDays;
    state.pAwayDays = read->awayDays;
    state.pReturnDays = read->returnDays;
    state.pRetroSince = read->retroSince;
    state.pRetroDays = read->retroDays;
    // The starts and the days are replaced together, because RetroDaysFor uses one index for both
    // lists.
    if (read->tierSignature != state.pTierSig) {
        state.pTierSince = read->tierSince;
        state.pTierDays = read->tierDays;
        state.pTierSig = read->tierSignature;
    }
    state.pExtMaxDays = read->extMaxDays;
    MarkStale();
}

// ---- Time ----

std::int64_t GrowthBoost::NowMs() {
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        const DateTime time = account->ServerTime();
        // An earlier year is taken to mean that the account has no usable server time yet, and the
        // device's clock is used.
        if (time.Year() >= kMinServerYear) {
            return (time.Kind() == DateTimeKind::Utc ? time : time.ToUniversalTime()).ToUnixMs();
        }
    }
    return Clock::UnixMs();
}

std::int64_t GrowthBoost::CreatedMs() {
    const CloudUser* user = AuthHelper::SafeCurrentUser();
    // The 0 for a signed-out user makes RetroDaysFor grant no days.
    return user ? user->createdAtMs : 0;
}

double GrowthBoost::RetroDaysFor(std::int64_t created) {
    const auto& state = S();
    if (created <= 0 || state.pRetroSince <= 0 || created < state.pRetroSince) return 0;
    if (state.pTierSince.empty()) return state.pRetroDays;
    std::optional<std::size_t> best;
    // The latest tier that starts no later than the creation wins, whatever the order of the list.
    // With starts 100 and 200 and days 7 and 3, an account from 150 gets 7, one from 250 gets 3,
    // and one older than every tier gets 0.
    for (std::size_t i = 0; i < state.pTierSince.size(); ++i) {
        if (state.pTierSince[i] > created) continue;
        if (!best || state.pTierSince[i] > state.pTierSince[*best]) best = i;
    }
    return best ? std::max(0.0, state.pTierDays[*best]) : 0;
}

}  // namespace vorlane
