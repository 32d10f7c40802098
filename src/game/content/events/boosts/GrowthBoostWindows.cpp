// The personal boost of server 1: the new player's days, a return after a long absence, the retro window of accounts
// made after a set date, and the growth packs' extensions queued behind them.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Numbers.h"
#include "game/app/server/ServerContext.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/events/boosts/GrowthBoostState.h"
#include "platform/Preferences.h"

namespace vorlane {

using growth_detail::RealNow;
using growth_detail::S;

namespace {

constexpr double kCacheSeconds = 1;
constexpr float kActiveMul = 1.0001F;
constexpr std::int64_t kReturnGraceMs = 600'000;
constexpr std::int64_t kDeviceReturnMs = 1'800'000;
constexpr double kReturnFastPoll = 300;

std::int64_t DaysMs(double days) {
    return TruncToInt64(days * GrowthBoost::DAY_MS);
}

// Text that isn't one whole number in range reads as 0, so "12x" and empty text both mean no
// stored time. Callers test for at least 1.
std::int64_t PrefMs(const std::string& key) {
    const std::string text = Preferences::GetString(key);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void SetPrefMs(const std::string& key, std::int64_t value) {
    Preferences::SetString(key, std::to_string(value));
    Preferences::Flush();
}

bool Contains(const GrowthBoost::Interval& window, std::int64_t t) {
    return window.end > window.start && window.start <= t && t < window.end;
}

bool Exists(const GrowthBoost::Interval& window) {
    return window.end > window.start;
}

}  // namespace

// Rebuilds the windows in S() at most once a second for the same account, and at once when the
// account changes. The order of the steps matters: the absence in step 1 writes the return start
// that step 3 reads, and step 5 queues the extensions behind the windows built before it.
void GrowthBoost::PersonalRefresh() {
    auto& state = S();
    const std::string& uid = growth_detail::Uid();
    const double real = RealNow();
    if (uid == state.pCacheUid && real - state.pCacheAt < kCacheSeconds) return;

    state.pCacheUid = uid;
    state.pCacheAt = real;
    state.cachedS2 = ServerContext::IsS2();
    state.pNew = state.pRet = state.pRetro = {};
    state.pExtIv.clear();
    if (uid.empty()) return;
    const std::int64_t now = NowMs();

    // 1. This login's absence.
    if (state.awaySec >= 0 && state.pLoaded) {
        if (state.pAwayDays > 0 && state.pReturnDays > 0 && state.awaySec >= state.pAwayDays * 86400) {
            SetPrefMs("GB_ReturnStart_" + uid, state.awayLoginMs);
            state.devReturnUid = uid;
            state.devReturnMs = state.awayLoginMs;
            state.sReadAt = -999;
            state.sFastUntil = real + kReturnFastPoll;
        }
        // Consumes the absence, so one login is judged once although refreshes go on. loginUid
        // marks whose login it was, which the refusal in step 3 checks.
        state.awaySec = -1;
        state.loginUid = uid;
    }

    // 2. The new player's days.
    const std::int64_t created = CreatedMs();
    if (created >= 1 && state.pNewDays > 0) state.pNew = {created, created + DaysMs(state.pNewDays)};

    // 3. The return: the server's record decides, but this device's own detection bridges the gap until it knows.
    const bool settled = SrecSettled(uid);
    std::int64_t start = PrefMs("GB_ReturnStart_" + uid);
    if (settled) {
        std::int64_t rejected = PrefMs("GB_ReturnReject_" + uid);
        const std::int64_t server = state.sReturn;
        // Refuses a server start that falls within this login, or up to ten minutes before it,
        // when the absence measured here was too short to count. A start this device already holds
        // is left alone. The refusal is stored, so later refreshes and step 5 keep ignoring that
        // value.
        if (server >= 1 && server != rejected && server != start && state.loginUid == uid && state.loginAwaySec >= 0 &&
            state.pAwayDays > 0 && state.loginAwaySec < state.pAwayDays * 86400 &&
            server >= state.loginMs - kReturnGraceMs) {
            rejected = server;
            SetPrefMs("GB_ReturnReject_" + uid, rejected);
        }
        const std::int64_t accepted = server < 1 || server == rejected ? 0 : server;
        if (accepted >= 1 && accepted != start) SetPrefMs("GB_ReturnStart_" + uid, accepted);
        start = accepted;
        // If the device saw a return at 12:00 and the record still holds last month's start, the
        // 12:00 start is used until 12:30. After that the record's start counts.
        if (state.devReturnMs >= 1 && state.devReturnUid == uid && start < state.devReturnMs - kReturnGraceMs &&
            now - state.devReturnMs < kDeviceReturnMs) {
            start = state.devReturnMs;
        }
    }
    if (state.pReturnDays > 0 && start >= 1) state.pRet = {start, start + DaysMs(state.pReturnDays)};

    // 4. The retro window, once per account: the record keeps its start across reinstalls.
    if (state.pRetroSince >= 1 && created >= state.pRetroSince) {
        const double days = RetroDaysFor(created);
        const std::string key = "GB_RetroStart_" + uid;
        std::int64_t retro = PrefMs(key);
        if (retro < 1 || retro > now + kReturnGraceMs) retro = 0;
        if (settled && state.sRetro >= 1) {
            if (retro != state.sRetro) SetPrefMs(key, state.sRetro);
            retro = state.sRetro;
        } else if (retro < 1 && days > 0 && state.pLoaded && state.pEnabled && state.pMul > kActiveMul && settled) {
            // A first start is made just when the record has been read and holds none. Made
            // earlier, it could restart a window that the account has already used.
            retro = now;
            SetPrefMs(key, retro);
        }
        if (settled && retro >= 1 && state.sRetro < 1) PushStart(uid, "retroStart", retro);
        if (retro >= 1) state.pRetro = {retro, retro + DaysMs(days)};
    }

    // 5. Extensions wait behind whatever boost ran when they were bought, and behind each other.
    if (state.sUid == uid && !state.sExt.empty() && state.pExtMaxDays > 0) {
        const std::int64_t rejected = PrefMs("GB_ReturnReject_" + uid);
        const double cap = state.pExtMaxDays * DAY_MS;
        double used = 0;
        std::int64_t cursor = 0;
        for (const Ext& extension : state.sExt) {
            // All extensions share one allowance. With a cap of 30 days and 28 used, a 5-day
            // extension is cut to 2 days, and the next one has a length of 0 and ends the loop.
            const std::int64_t length = TruncToInt64(std::min(static_cast<double>(extension.duration), cap - used));
            if (length < 1) break;
            // A window holds the queue back if it had started by the time of the purchase. One
            // that began later doesn't delay an extension bought before it.
            if (Exists(state.pNew) && state.pNew.start <= extension.at) cursor = std::max(cursor, state.pNew.end);
            if (Exists(state.pRet) && state.pRet.start <= extension.at) cursor = std::max(cursor, state.pRet.end);
            if (state.pReturnDays > 0) {
                for (const std::int64_t returned : state.sReturns) {
                    if (returned <= extension.at && returned != rejected) {
                        cursor = std::max(cursor, returned + DaysMs(state.pReturnDays));
                    }
                }
            }
            if (Exists(state.pRetro) && state.pRetro.start <= extension.at) {
                cursor = std::max(cursor, state.pRetro.end);
            }
            // Bought on day 3 of a window that ends on day 7, a 5-day extension runs from 7 to 12,
            // and one bought on day 4 starts at 12.
            const std::int64_t begin = std::max(cursor, extension.at);
            state.pExtIv.push_back({begin, begin + length});
            cursor = begin + length;
            used += static_cast<double>(length);
        }
    }
}

// Finds the end of the unbroken boost that covers now, then walks the extensions, which step 5
// left in order and without overlap. With one day left of the new player's days and a 5-day
// extension right behind them, the result is 6 days. An extension that starts after the end found
// so far leaves a gap and isn't joined.
std::int64_t GrowthBoost::PersonalRemainMs() {
    PersonalRefresh();
    const auto& state = S();
    if (state.cachedS2 || !state.pEnabled || state.pMul <= kActiveMul) return 0;
    const std::int64_t now = NowMs();
    std::int64_t end = now < state.pNew.end ? state.pNew.end : 0;
    if (Contains(state.pRet, now) && state.pRet.end > end) end = state.pRet.end;
    if (Contains(state.pRetro, now) && state.pRetro.end > end) end = state.pRetro.end;
    for (const Interval& extension : state.pExtIv) {
        const std::int64_t m = std::max(end, now);
        if (extension.start <= m && extension.end > m) end = extension.end;
    }
    return end > now ? end - now : 0;
}

bool GrowthBoost::PersonalIsExtOnly() {
    PersonalRefresh();
    const auto& state = S();
    const std::int64_t now = NowMs();
    if (Contains(state.pNew, now) || Contains(state.pRet, now) || Contains(state.pRetro, now)) return false;
    return std::ranges::any_of(state.pExtIv, [now](const Interval& extension) { return Contains(extension, now); });
}

bool GrowthBoost::PersonalIsReturn() {
    PersonalRefresh();
    const auto& state = S();
    const std::int64_t now = NowMs();
    if (now < state.pNew.end || Contains(state.pRetro, now)) return false;
    return Contains(state.pRet, now);
}

// A result of 0 has two meanings: with pending set, the window may still appear once the settings
// and the record are read; without it, there is none to wait for.
std::int64_t GrowthBoost::RetroStartMs(bool& pending) {
    pending = false;
    try {
        if (ServerContext::IsS2()) return 0;
        PersonalRefresh();
        const auto& state = S();
        if (Exists(state.pRetro)) return state.pRetro.start;
        pending = RetroDaysFor(CreatedMs()) > 0 && (!state.pLoaded || !SrecSettled(growth_detail::Uid()));
    } catch (const std::exception&) {
        pending = false;
    }
    return 0;
}

// The reference points into the shared state, where the next rebuild clears and refills the list,
// so it shouldn't be kept across calls.
const std::vector<GrowthBoost::Interval>& GrowthBoost::ExtensionIntervals() {
    PersonalRefresh();
    return S().pExtIv;
}

}  // namespace vorlane
