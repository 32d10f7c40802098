// The growth boost's record on the server, growth_boost/<uid>: the starts and extensions that must outlive a
// reinstall or a change of device. Read on a schedule with back-off, mirrored in memory and in preference caches.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/events/boosts/GrowthBoostState.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

using growth_detail::RealNow;
using growth_detail::S;

namespace {

// The intervals are in seconds, on the clock of RealNow.
constexpr double kUnloadedInterval = 30;
constexpr double kFastInterval = 10;
constexpr double kSlowInterval = 120;
constexpr double kDenyBase = 30;
constexpr double kDenyMax = 1800;
constexpr double kPurchaseFastPoll = 60;
constexpr double kPushGap = 60;
constexpr int kPushTries = 3;
// From the fourth failure in a row, any failure counts as a refusal, whatever its message says.
constexpr int kFailuresAsRefusal = 4;
// 365 days in milliseconds, the same ceiling that ApplyServerRec puts on an extension's days.
constexpr std::int64_t kMaxExtMs = 31'536'000'000;

// The whole text must be one number in range: "12" gives 12, while "", "12a", " 12" and an
// overflowing value give nothing.
std::optional<std::int64_t> Whole(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Zero stands for absent or unusable, so callers test for at least 1. The double 12.9 becomes 12
// and the text " 15 " becomes 15, but the text "1.5" becomes 0.
std::int64_t WholeOf(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) return std::isfinite(value.AsDouble()) ? TruncToInt64(value.AsDouble()) : 0;
    if (value.IsText()) return Whole(Trim(value.AsText())).value_or(0);
    return 0;
}

// A fixed order lets ApplyServerRec compare two lists directly; entries with equal times keep
// their relative order.
void SortByPurchase(std::vector<GrowthBoost::Ext>& list) {
    std::ranges::stable_sort(list, {}, &GrowthBoost::Ext::at);
}

}  // namespace

double GrowthBoost::ServerRecInterval() {
    const auto& state = S();
    double interval = !state.sLoaded ? kUnloadedInterval : RealNow() < state.sFastUntil ? kFastInterval : kSlowInterval;
    if (state.sDenyCount > 0) {
        // Refusals double the wait: 30, 60, 120 seconds and so on, with the seventh (1920) capped
        // at 1800. The back-off never shortens the normal interval, so a loaded record on the slow
        // schedule still waits 120 after the first refusal.
        interval = std::max(interval, std::min(kDenyMax, kDenyBase * std::pow(2.0, state.sDenyCount - 1)));
    }
    return interval;
}

// Meant to be called repeatedly: it returns at once unless the account changed or a read is due,
// and keeps one read in flight at a time.
void GrowthBoost::RefreshServerRec() {
    auto& state = S();
    const std::string uid = growth_detail::Uid();
    if (uid.empty()) return;
    if (uid != state.sUid) {
        state.sUid = uid;
        // Outdates any reply still on its way for the previous account; the callback compares this
        // number.
        ++state.sGen;
        state.sReading = state.sLoaded = false;
        state.sDenyCount = state.sFailStreak = 0;
        state.sRetro = state.sReturn = 0;
        state.sReturns.clear();
        // Far enough in the past that the check below finds a read due in this same call.
        state.sReadAt = -999;
        state.sPushAt.clear();
        MarkStale();
        // Fills extensions and returns from the preferences until the server answers; sLoaded
        // stays false meanwhile.
        LoadExtCache(uid);
    }
    if (state.sReading || RealNow() - state.sReadAt < ServerRecInterval()) return;

    state.sReadAt = RealNow();
    // Set before Read, so that a reply delivered during the call itself can clear it again.
    state.sReading = true;
    const int generation = state.sGen;
    try {
        Cloud::Database().Read(FB_REC + uid, [generation, uid](const CloudResult& result) {
            if (generation != S().sGen || uid != S().sUid) return;
            S().sReading = false;
            if (result.Ok()) return ApplyServerRec(result.value);
            OnServerRecFailed(result.message, result.Cancelled());
        });
    } catch (const std::exception&) {
        // The time of the attempt stays recorded, so the next try still waits out the interval.
        state.sReading = false;
    }
}

// Leaves the mirrored values as they were and only adjusts the schedule. Four plain timeouts in a
// row give the first refusal, and a fifth the second.
void GrowthBoost::OnServerRecFailed(const std::string& message, bool cancelled) {
    auto& state = S();
    MarkStale();
    const std::string text = ToLower(message.empty() && cancelled ? "(canceled)" : message);
    ++state.sFailStreak;
    if (Contains(text, "permission") || Contains(text, "denied") || (cancelled && message.empty()) ||
        state.sFailStreak >= kFailuresAsRefusal) {
        ++state.sDenyCount;
    }
}

void GrowthBoost::ApplyServerRec(const Json& value) {
    auto& state = S();
    state.sDenyCount = state.sFailStreak = 0;
    // Anything but an object is treated as an empty record. It still counts as loaded, which
    // separates "the server has nothing" from "not asked yet".
    const Json& record = value.IsObject() ? value : Json();
    state.sLoaded = true;
    state.sRetro = WholeOf(record["retroStart"]);
    state.sReturn = WholeOf(record["returnStart"]);
    MarkStale();

    state.sReturns.clear();
    // The start times are the keys; the values under them are ignored, as are keys that are not
    // whole numbers of at least 1.
    for (const auto& [key, unused] : record["returns"].Children()) {
        if (const auto start = Whole(key); start && *start >= 1) state.sReturns.push_back(*start);
    }
    // Keeps sReturns complete when the current return start is not listed among the returns.
    if (state.sReturn >= 1 && std::ranges::find(state.sReturns, state.sReturn) == state.sReturns.end()) {
        state.sReturns.push_back(state.sReturn);
    }
    std::vector<std::string> returns;
    for (const std::int64_t start : state.sReturns) returns.push_back(std::to_string(start));
    Preferences::SetString(ReturnsKey(state.sUid), Join(returns, "|"));

    std::vector<Ext> extensions;
    for (const auto& [unused, child] : record["ext"].Children()) {
        if (!child.IsObject() || child["days"].IsNull()) continue;
        const std::int64_t at = WholeOf(child["at"]);
        // A numeric value keeps its fraction, so 1.5 days counts; text is read as a whole number,
        // so "3" counts and "1.5" becomes 0 and is dropped.
        const double days =
            child["days"].IsNumber() ? child["days"].AsDouble() : static_cast<double>(WholeOf(child["days"]));
        // Written as a negated range so that NaN is rejected too.
        if (at < 1 || !(days > 0 && days <= 365)) continue;
        extensions.push_back({at, TruncToInt64(days * DAY_MS)});
    }
    SortByPurchase(extensions);
    // Ends the method when the extensions are unchanged, sparing the write and flush; a step
    // needed after every read belongs above this line.
    if (extensions == state.sExt) return;
    state.sExt = std::move(extensions);
    std::vector<std::string> parts;
    // Stored as "at:duration" entries joined by "|", the form LoadExtCache takes apart.
    for (const Ext& extension : state.sExt) parts.push_back(Concat(extension.at, ':', extension.duration));
    Preferences::SetString(ExtKey(state.sUid), Join(parts, "|"));
    Preferences::Flush();
}

// True only after a successful read for this very user or an editor override; cached values alone
// do not settle it.
bool GrowthBoost::SrecSettled(const std::string& uid) {
    return S().sUid == uid && S().sLoaded;
}

void GrowthBoost::LoadExtCache(const std::string& uid) {
    auto& state = S();
    state.sExt.clear();
    for (const std::string& part : Split(Preferences::GetString(ExtKey(uid)), '|', EmptyParts::Skip)) {
        const std::size_t colon = part.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        const auto at = Whole(std::string_view(part).substr(0, colon));
        // Takes everything after the first colon, so "1:2:3" fails as a number and the entry is
        // skipped.
        const auto duration = Whole(std::string_view(part).substr(colon + 1));
        if (at && duration && *at > 0 && *duration > 0 && *duration <= kMaxExtMs)
            state.sExt.push_back({*at, *duration});
    }
    SortByPurchase(state.sExt);
    state.sReturns.clear();
    for (const std::string& part : Split(Preferences::GetString(ReturnsKey(uid)), '|', EmptyParts::Skip)) {
        if (const auto start = Whole(part); start && *start > 0) state.sReturns.push_back(*start);
    }
}

// Writes one start field, at most once per kPushGap seconds for a field, and gives up after
// kPushTries failed replies for that user and field.
void GrowthBoost::PushStart(const std::string& uid, const std::string& field, std::int64_t ms) {
    auto& state = S();
    const double real = RealNow();
    if (const auto last = state.sPushAt.find(field); last != state.sPushAt.end() && real - last->second < kPushGap) {
        return;
    }
    if (state.sPushFail[uid + "/" + field] >= kPushTries) return;
    state.sPushAt[field] = real;
    try {
        Cloud::Database().Set(FB_REC + uid + "/" + field, ms, [uid, field, ms](const CloudResult& result) {
            auto& state = S();
            // A reply for an account no longer current must not touch the mirror, which now
            // belongs to another user.
            if (state.sUid != uid) return;
            if (!result.Ok()) {
                ++state.sPushFail[uid + "/" + field];
                // Brings the next read forward, so the mirror soon shows what the server really
                // holds.
                state.sReadAt = -999;
                return;
            }
            // The mirror changes only once the server has confirmed the write.
            if (field == "retroStart") state.sRetro = ms;
            if (field == "returnStart") state.sReturn = ms;
            MarkStale();
        });
    } catch (const std::exception&) {
    }
}

void GrowthBoost::OnPurchased(int bmKey) {
    // Makes a read due unless a long back-off holds: at 100 seconds of running time the elapsed
    // time counts as 1099, enough for a 960 second wait but not for 1800.
    S().sReadAt = -999;
    // With the record loaded, reads then come every 10 seconds for a minute, so a new extension
    // shows up quickly.
    S().sFastUntil = RealNow() + kPurchaseFastPoll;
}

void GrowthBoost::EditorSetServerRec(std::int64_t retroStart, std::int64_t returnStart, std::vector<Ext> ext) {
    auto& state = S();
    // Without this, a reply already under way would overwrite the values set here.
    ++state.sGen;
    state.sReading = false;
    // Matching the signed-in user keeps RefreshServerRec from seeing an account change and wiping
    // these values.
    state.sUid = growth_detail::Uid();
    state.sRetro = retroStart;
    state.sReturn = returnStart;
    state.sReturns.clear();
    if (returnStart > 0) state.sReturns.push_back(returnStart);
    SortByPurchase(ext);
    state.sExt = std::move(ext);
    state.sLoaded = true;
    MarkStale();
}

void GrowthBoost::EditorClearServerRec() {
    auto& state = S();
    // An empty user differs from any signed-in one, so the next RefreshServerRec resets the
    // mirror, loads the caches and starts a read.
    state.sUid.clear();
    state.sReading = false;
    ++state.sGen;
    state.sLoaded = false;
    MarkStale();
}

std::string GrowthBoost::EditorDump() {
    // Called first, with its result dropped, because the personal windows printed below are
    // computed on demand.
    PersonalRemainMs();
    const auto& state = S();
    const auto when = [](std::int64_t ms) -> std::string {
        if (ms <= 0) return "-";
        // Shifts the time to UTC+9 before formatting: 15:00 UTC prints as 00:00 of the next day.
        constexpr std::int64_t kNineHoursMs = 9LL * 3600 * 1000;
        return DateTime::FromUnixMs(ms + kNineHoursMs).ToString("MM-dd HH:mm");
    };
    std::string dump = Format("drops={0} dia={1} · ", state.pDrops, state.pDia);
    dump += Format("소급일수={0} 구간={1} · ", RetroDaysFor(CreatedMs()), state.pTierSig);
    dump += Format("enabled={0} mul={1} loaded={2} srec(loaded={3} retro={4} return={5} ext={6}건) extMaxDays={7}\n",
                   state.pEnabled, state.pMul, state.pLoaded, state.sLoaded, state.sRetro, state.sReturn,
                   state.sExt.size(), state.pExtMaxDays);
    dump += Format("신규 {0}~{1} · 복귀 {2}~{3} · 소급 {4}~{5}\n", when(state.pNew.start), when(state.pNew.end),
                   when(state.pRet.start), when(state.pRet.end), when(state.pRetro.start), when(state.pRetro.end));
    for (const Interval& extension : state.pExtIv) {
        dump += Format("연장 {0}~{1} ({2:F1}일)\n", when(extension.start), when(extension.end),
                       static_cast<double>(extension.end - extension.start) / DAY_MS);
    }
    // Milliseconds to hours, so 5,400,000 prints as 1.50h; the 480 passed to RestMul is the
    // label's eight hours in minutes.
    dump += Format("남은 {0:F2}h · 복귀제목={1} · 연장만={2} · 휴식8h 배율={3:F3}",
                   static_cast<double>(PersonalRemainMs()) / 3'600'000.0, PersonalIsReturn(), PersonalIsExtOnly(),
                   RestMul(480));
    return dump;
}

}  // namespace vorlane
