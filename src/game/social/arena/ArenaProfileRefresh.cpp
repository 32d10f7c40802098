/*
 * Sends the player's profile to the `refreshArenaProfile` cloud function when its fingerprint
 * differs from the last accepted one and enough time has passed since the last attempt. TryRefresh
 * asks NeedsRefresh, stamps the time, gets an ID token and then makes the call. Success stores the
 * fingerprint, and a failed call moves the stamp back so that a retry comes sooner. One shared
 * state holds the in-flight flag and the last result for all callers.
 */
#include "game/social/arena/ArenaProfileRefresh.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Unicode.h"
#include "engine/Component.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Debug.h"
#include "game/social/arena/RankingManager.h"
#include "game/stats/power/PowerV2.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

// The starting value and multiplier of 64-bit FNV-1a. Stored fingerprints depend on both, so a
// change here would make an unchanged profile look new.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr double kLnStep = 0.04879016416943205;
constexpr std::int64_t kHourMs = 3'600'000;
/// After a failure the last attempt is put 23 hours back, so the next may come an hour later.
constexpr std::int64_t kFailBackdateMs = 82'800'000;

struct State {
    bool inFlight = false;
    std::string lastResult;
};

// Both statics are made on the first call, so the reset for a new run is registered once, together
// with the state that it clears.
State& Refresh() {
    static State state;
    static const bool kept = RunState::OnNewRun([] { state = {}; });
    (void)kept;
    return state;
}

std::int64_t OfficialPower() {
    return PlayerControl::Instance ? PowerV2::OfficialHero(PlayerControl::Instance->GetPower()) : 0;
}

void StoreAt(std::int64_t ms) {
    Preferences::SetString(ArenaProfileRefresh::KEY_AT, std::to_string(ms));
    Preferences::Flush();
}

// Takes the forms in which a yes may arrive: a boolean, a nonzero number or one of three texts.
// Anything else, a missing field included, is a no.
bool Truthy(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) return value.AsDouble() != 0;
    return value.IsText() && (value.AsText() == "true" || value.AsText() == "True" || value.AsText() == "1");
}

}  // namespace

const std::string& ArenaProfileRefresh::LastResult() {
    return Refresh().lastResult;
}

// Buckets grow with the power, each about 5% wide, so small changes often stay in one: 973 to 1020
// all give 141, and 1021 gives 142. Below 1 the logarithm would be negative or undefined, so the
// result is 0.
std::int64_t ArenaProfileRefresh::Bucket(std::int64_t power) {
    if (power < 1) return 0;
    return TruncToInt64(std::floor(std::log(static_cast<double>(power)) / kLnStep));
}

std::string ArenaProfileRefresh::Fingerprint(const std::string& profileJson, std::int64_t power) {
    std::uint64_t hash = kFnvOffset;
    // Over UTF-16 code units, as the fingerprints already stored were taken.
    const auto mix = [&hash](std::uint32_t unit) { hash = (hash ^ unit) * kFnvPrime; };
    for (const char32_t point : DecodeUtf8(profileJson)) {
        if (point < 0x10000) {
            mix(point);
        } else {
            // Above 0xFFFF a character is split into its surrogate pair: 0x1F600 is mixed in as
            // 0xD83D and then 0xDE00.
            mix(0xD800 + ((point - 0x10000) >> 10));
            mix(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    // Room for 16 hex digits and the closing zero; the padding keeps the hash at a fixed width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(hex) + "|" + std::to_string(Bucket(power));
}

// An empty string means that no fingerprint could be taken, whether the rankings or the profile
// are absent or building it threw. NeedsRefresh reports that as "no_profile".
std::string ArenaProfileRefresh::CurrentFingerprint() {
    if (!RankingManager::Instance) return {};
    try {
        const std::string json = RankingManager::Instance->MyProfileJson();
        return json.empty() ? std::string() : Fingerprint(json, OfficialPower());
    } catch (const std::exception&) {
        return {};
    }
}

std::int64_t ArenaProfileRefresh::NowMs() {
    return Clock::UtcNow().ToUnixMs();
}

// A missing or unreadable time counts as 0, so the interval is long past and the first attempt is
// let through.
std::int64_t ArenaProfileRefresh::LastAtMs() {
    return ParseInt64(Preferences::GetString(KEY_AT)).value_or(0);
}

// Sets `fp` even when the answer is no, and `why` in every case; TryRefresh shows the latter as
// its last result. An unchanged profile is reported as such before the interval is looked at.
bool ArenaProfileRefresh::NeedsRefresh(std::string& fp, std::string& why) {
    fp = CurrentFingerprint();
    if (fp.empty()) {
        why = "no_profile";
        return false;
    }
    if (fp == Preferences::GetString(KEY_FP)) {
        why = "skip_same";
        return false;
    }
    if (static_cast<double>(NowMs() - LastAtMs()) / kHourMs < MIN_INTERVAL_HOURS) {
        why = "skip_interval";
        return false;
    }
    why = "need";
    return true;
}

void ArenaProfileRefresh::MarkUploaded(const std::string& fp) {
    // Written before StoreAt, whose flush then saves the fingerprint along with the time.
    Preferences::SetString(KEY_FP, fp);
    StoreAt(NowMs());
}

// Only releases the waiting caller. The request goes on, and a late reply still clears the
// in-flight flag and records its result.
Routine ArenaProfileRefresh::CoTimeout(std::function<void()> finish) {
    co_await RealSeconds(TIMEOUT_SEC);
    finish();
}

void ArenaProfileRefresh::TryRefresh(Ref<Component> host, const std::function<void()>& onDone) {
    // Shared by the copies of `finish` that the timer and the reply hold: the first to run sets
    // it, and the other then does nothing, so `onDone` runs at most once.
    const auto finished = std::make_shared<bool>(false);
    const auto finish = [finished, onDone] {
        if (std::exchange(*finished, true) || !onDone) return;
        // An exception from the caller's callback is logged here, so that it does not escape into
        // the timer or the cloud reply.
        try {
            onDone();
        } catch (const std::exception& error) {
            Debug::LogWarning(std::string("[ArenaProfileRefresh] ") + error.what());
        }
    };
    State& state = Refresh();
    if (state.inFlight) {
        state.lastResult = "skip_inflight";
        return finish();
    }
    std::string fp;
    std::string why;
    if (!NeedsRefresh(fp, why)) {
        state.lastResult = why;
        return finish();
    }
    const Ref<RankingManager> rankings = RankingManager::Instance;
    if (!rankings || !rankings->IsReady() || !Cloud::Auth().CurrentUser()) {
        state.lastResult = "skip_noauth";
        return finish();
    }

    // Taken before the request goes out and checked when the reply arrives, so that a fingerprint
    // is not stored after the server context has changed in between.
    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    const Ref<AccountManager> account = AccountManager::Existing();
    Json data = Json::Object({
        {"pid", account ? account->UserID : ""},
        {"nickname", account ? account->NickName : ""},
        {"power", OfficialPower()},
        {"exp", account ? SaturatingCast<std::int64_t>(account->Exp) : 0},
        {"profileImage", account ? account->CharacterProfileImage : ""},
        {"profileSideImage", account ? account->CharacterProfileSideImage : ""},
        {"profileCostumeImage", Appearance::ProfileCostumeImage(account ? account->CharacterProfileCostumeImage : "")},
        {"equipmentTitleKey", account ? account->currentEquipedTitle : 0},
        {"costume", Appearance::Costume()},
        {"profile", rankings->MyProfileJson()},
    });
    data = S2Guard::TagCid(std::move(data), snapshot);

    state.inFlight = true;
    state.lastResult = "sent";
    // Stamped before sending, so that an attempt whose reply never arrives still counts towards
    // the interval.
    StoreAt(NowMs());
    // Without a host there is no timeout, and `onDone` waits for the reply.
    if (host) host->Start(CoTimeout(finish));
    Cloud::Auth().GetIdToken([data, fp, snapshot, finish](const CloudResult& token) mutable {
        data.Set("idToken", token.Ok() ? token.value.ToText() : "");
        Cloud::Functions().Call(
            "refreshArenaProfile", std::move(data), [fp, snapshot, finish](const CloudResult& reply) {
                State& state = Refresh();
                state.inFlight = false;
                if (!reply.Ok()) {
                    state.lastResult = "fail:" + (reply.Cancelled() ? std::string("cancel") : reply.message);
                    // Replaces the time stamped at sending. A reply that arrives but says no
                    // leaves that time alone, so the next attempt then waits for the full
                    // interval.
                    StoreAt(NowMs() - kFailBackdateMs);
                    return finish();
                }
                const Json& answer = reply.value;
                const bool ok = answer.IsObject() && Truthy(answer["ok"]);
                const bool updated = answer.IsObject() && Truthy(answer["updated"]);
                std::string reason = answer.IsObject() ? answer["reason"].ToText() : std::string();
                // An update without a reason of its own reads "ok:updated".
                if (reason.empty() && updated) reason = "updated";
                state.lastResult = (ok ? "ok:" : "nok:") + reason;
                if (ok && snapshot.StillCurrent()) MarkUploaded(fp);
                finish();
            });
    });
}

}  // namespace vorlane
