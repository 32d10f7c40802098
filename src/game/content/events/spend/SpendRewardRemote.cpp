/*
 * Holds two process-wide states: the spend events from the configuration and the player's progress
 * in them from the server. Boot feeds configuration values through Apply, while Refresh and Claim
 * call cloud functions and share one busy flag, so only one request runs at a time. Both sides
 * raise their own Changed event for the UI to redraw. The configuration decides which events are
 * shown and when, and the server status decides which tiers are claimed or claimable.
 */
#include "game/content/events/spend/SpendRewardRemote.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "arcade/EventTuning.h"
#include "base/Clock.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

struct RemoteState {
    std::vector<SpendRewardRemote::Event> events;
    bool loaded = false;
    Event<> changed;
    std::vector<SpendRewardRemote::Event> testEvents;
};

// busy covers both status requests and claims. fetchedAt is the time of the last successful status
// answer and is what Refresh measures its minimum interval against.
struct ServiceState {
    std::map<std::string, SpendRewardService::EventStatus> status;
    bool loaded = false;
    bool busy = false;
    double fetchedAt = -999;
    Event<> changed;
};

RemoteState& R() {
    static RemoteState state;
    // Being a static, this registers the reset once, on the first call; each new run then puts the
    // whole state back to its defaults.
    static const bool kForgotten = RunState::OnNewRun([] { state = {}; });
    (void)kForgotten;
    return state;
}

ServiceState& S() {
    static ServiceState state;
    static const bool kForgotten = RunState::OnNewRun([] { state = {}; });
    (void)kForgotten;
    return state;
}

// Swallows standard exceptions, so that a failing listener cannot stop the steps that follow a
// Changed event.
template <class Action>
void Quietly(Action&& action) {
    try {
        action();
    } catch (const std::exception&) {
    }
}

// Accepts a real boolean or the text "true" in any letter case. Other values, such as the number
// 1, count as false.
bool Flag(const Json& value) {
    return value.IsBool() ? value.AsBool() : ToLower(value.ToText()) == "true";
}

// Keeps the low 32 bits instead of clamping: 4294967297 becomes 1, and 2147483648 becomes
// -2147483648.
int Whole32(std::int64_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::vector<std::pair<int, int>> Items(const Json& node) {
    std::vector<std::pair<int, int>> items;
    for (const auto& [unused, line] : node.Children()) {
        if (!line.IsObject()) continue;
        const int key = Whole32(SpendRewardRemote::L(line["key"]));
        const int count = Whole32(SpendRewardRemote::L(line["count"]));
        // Items with a key below 1 are dropped, while a count of 0 or less is raised to 1.
        if (key >= 1) items.emplace_back(key, std::max(count, 1));
    }
    return items;
}

std::string Text(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

std::string FailText() {
    return Text("UI_SPEND_CLAIM_FAIL", "수령에 실패했습니다. 잠시 후 다시 시도해 주세요",
                "Could not claim. Please try again later");
}

/// The development builds' stand-in event, while no configured one is open.
const std::vector<SpendRewardRemote::Event>& TestEvents(std::int64_t now) {
    auto& list = R().testEvents;
    // Built on first use and again once its end has passed. In between the same window is kept, so
    // its remaining time runs down instead of restarting with each call.
    if (list.empty() || now > list.front().end) {
        SpendRewardRemote::Event event{.id = "test_spend", .start = now - kDayMs, .end = now + 3 * kDayMs};
        event.name["ko"] = "[시험] 누적 결제 이벤트";
        event.name["en"] = "[Test] Spend Rewards";
        event.tiers = {{50'000, {{80516, 1}}}, {100'000, {{2, 12'000}}}};
        list = {std::move(event)};
    }
    return list;
}

Json TagCid(Json data) {
    return ServerContext::IsS2() ? S2Guard::TagCid(std::move(data)) : data;
}

}  // namespace

// ---- Configuration ----

bool SpendRewardRemote::Event::InWindow(std::int64_t nowMs) const {
    if (start > 0 && nowMs < start) return false;
    return end < 1 || end >= nowMs;
}

// Same start rule as InWindow, but the end is extended by the grace period of 604,800,000 ms,
// which is 7 days of 86,400,000. The saturating sum keeps a very large end from overflowing into
// the past.
bool SpendRewardRemote::Event::ClaimOpen(std::int64_t nowMs) const {
    if (start > 0 && nowMs < start) return false;
    return end < 1 || SaturatingAdd(end, CLAIM_GRACE_MS) >= nowMs;
}

std::string SpendRewardRemote::Event::Title() const {
    std::string language;
    try {
        language = Utility::GetLangForNotice();
    } catch (const std::exception&) {
    }
    if (language.empty()) language = "ko";
    // Tries the player's language, then English, then Korean, skipping empty names, and finally
    // shows the id. If the language cannot be read, Korean comes first.
    for (const std::string& code : {language, std::string("en"), std::string("ko")}) {
        if (const std::string* title = name.Find(code); title && !title->empty()) return *title;
    }
    return id;
}

std::int64_t SpendRewardRemote::L(const Json& value) {
    return EventWhole(value);
}

std::vector<SpendRewardRemote::Event> SpendRewardRemote::Parse(const Json& value) {
    std::vector<Event> events;
    for (SpendEventTuning& read : ReadSpendEvents(value)) {
        events.push_back({.id = std::move(read.id),
                          .name = std::move(read.name),
                          .start = read.start,
                          .end = read.end,
                          .hud = read.hud,
                          .tiers = std::move(read.tiers)});
    }
    return events;
}

void SpendRewardRemote::Apply(const Json& value) {
    // Parsed before the state is touched, so an exception here leaves the earlier events and the
    // loaded flag as they were.
    std::vector<Event> events = Parse(value);
    R().events = std::move(events);
    R().loaded = true;
    Quietly([] { R().changed.Raise(); });
}

void SpendRewardRemote::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply, {.retrySeconds = RETRY_SEC});
}

const std::vector<SpendRewardRemote::Event>& SpendRewardRemote::Events() {
    if (!TitleManager::isTest) return R().events;
    const std::int64_t now = NowMs();
    // Uses ClaimOpen, so a configured event that ended but is still in its grace period also keeps
    // the test event away. The returned reference points into shared state that a later Apply
    // replaces, so do not hold on to it.
    const bool anyOpen = std::ranges::any_of(R().events, [now](const Event& event) { return event.ClaimOpen(now); });
    return anyOpen ? R().events : TestEvents(now);
}

bool SpendRewardRemote::Loaded() {
    return R().loaded;
}

Event<>& SpendRewardRemote::Changed() {
    return R().changed;
}

std::int64_t SpendRewardRemote::NowMs() {
    try {
        if (const Ref<AccountManager> account = AccountManager::Existing()) {
            return account->ServerTime().ToUniversalTime().ToUnixMs();
        }
    } catch (const std::exception&) {
    }
    return Clock::UnixMs();
}

// Returns copies of the events that can still be claimed, so an event stays listed for 7 days
// after its end.
std::vector<SpendRewardRemote::Event> SpendRewardRemote::Visible() {
    std::vector<Event> visible;
    const std::int64_t now = NowMs();
    for (const Event& event : Events()) {
        if (event.ClaimOpen(now)) visible.push_back(event);
    }
    return visible;
}

// Stricter than Visible: the HUD entry follows the event window itself and goes away at the end,
// without the grace period.
bool SpendRewardRemote::AnyHud() {
    const std::int64_t now = NowMs();
    return std::ranges::any_of(Events(), [now](const Event& event) { return event.hud && event.InWindow(now); });
}

// ---- Status and claims ----

std::map<std::string, SpendRewardService::EventStatus> SpendRewardService::ParseStatus(const Json& value) {
    std::map<std::string, EventStatus> status;
    for (const Json& node : value["events"].Items()) {
        if (!node.IsObject()) continue;
        EventStatus event{.id = node["id"].ToText(),
                          .total = SpendRewardRemote::L(node["total"]),
                          .active = Flag(node["active"]),
                          .start = SpendRewardRemote::L(node["start"]),
                          .end = SpendRewardRemote::L(node["end"])};
        // An event without an id could not be looked up later, so it is skipped. If an id occurs
        // twice, the later entry replaces the earlier one.
        if (event.id.empty()) continue;
        for (const Json& tierNode : node["tiers"].Items()) {
            if (!tierNode.IsObject()) continue;
            event.tiers.push_back({.tier = Whole32(SpendRewardRemote::L(tierNode["tier"])),
                                   .krw = SpendRewardRemote::L(tierNode["krw"]),
                                   .items = Items(tierNode["items"]),
                                   .claimed = Flag(tierNode["claimed"]),
                                   .claimable = Flag(tierNode["claimable"])});
        }
        std::ranges::stable_sort(event.tiers, {}, &TierStatus::tier);
        status.insert_or_assign(event.id, std::move(event));
    }
    return status;
}

std::string SpendRewardService::FailureText(const std::string& message) {
    // The first match wins, and text that matches nothing gets the general failure message.
    if (Contains(message, "already")) return Text("UI_SPEND_CLAIMED", "수령 완료", "Claimed");
    if (Contains(message, "부족") || Contains(message, "precondition")) {
        return Text("UI_SPEND_NOT_ENOUGH", "누적 결제 금액이 부족합니다", "Not enough cumulative spend");
    }
    return FailText();
}

void SpendRewardService::Refresh(bool force, std::function<void()> onDone) {
    auto& state = S();
    const auto done = [&onDone] {
        if (onDone) onDone();
    };
    // A running request blocks even a forced refresh. Otherwise force, or no status so far, goes
    // ahead at once, and later calls wait 20 seconds: after a fetch at 100, a call at 115 is
    // skipped and one at 120 is sent. onDone also runs when the call is skipped, so it does not
    // prove that the data is new.
    if (state.busy || !(force || !state.loaded || Time::RealSinceStart() - state.fetchedAt >= MIN_INTERVAL) ||
        !AuthHelper::IsLoggedIn()) {
        return done();
    }
    state.busy = true;
    try {
        Cloud::Functions().Call("getSpendRewardStatus", TagCid(Json::Object()), [onDone](const CloudResult& result) {
            auto& state = S();
            // Cleared before the listeners and onDone run, so that they can start another request.
            state.busy = false;
            Quietly([&] {
                // A failed answer keeps the old status and does not move fetchedAt, so it does not
                // delay the next attempt.
                if (!result.Ok()) return;
                state.status = ParseStatus(result.value);
                state.loaded = true;
                state.fetchedAt = Time::RealSinceStart();
                Quietly([&] { state.changed.Raise(); });
            });
            if (onDone) onDone();
        });
    } catch (const std::exception&) {
        state.busy = false;
        done();
    }
}

void SpendRewardService::Claim(const std::string& eventId, int tier,
                               std::function<void(bool ok, const std::string& message)> onDone) {
    auto& state = S();
    // onDone is called without a check, so the caller must pass a real function. It gets a failure
    // at once when a request is running or nobody is logged in.
    if (state.busy || !AuthHelper::IsLoggedIn()) return onDone(false, FailText());
    state.busy = true;
    try {
        Cloud::Functions().Call("claimSpendReward", TagCid(Json::Object({{"eventId", eventId}, {"tier", tier}})),
                                [eventId, tier, onDone](const CloudResult& result) {
                                    auto& state = S();
                                    // Must come before the Refresh calls below, which would skip
                                    // their request while busy is set.
                                    state.busy = false;
                                    if (!result.Ok()) {
                                        const std::string text = FailureText(result.message);
                                        // Asks the server again after a refusal, because the local
                                        // tier flags may be out of date.
                                        Refresh(true);
                                        return onDone(false, text);
                                    }
                                    if (const auto found = state.status.find(eventId); found != state.status.end()) {
                                        for (TierStatus& status : found->second.tiers) {
                                            if (status.tier != tier) continue;
                                            // Marks the tier locally so that listeners see the
                                            // claim at once; the forced Refresh below then brings
                                            // the server's own answer.
                                            status.claimed = true;
                                            status.claimable = false;
                                        }
                                    }
                                    Quietly([&] { state.changed.Raise(); });
                                    if (RankingManager::Instance) {
                                        Quietly([] {
                                            // The reward arrives by mail, so the mailbox is synced
                                            // and the event notices are refreshed after that.
                                            RankingManager::Instance->SyncServerMail([] {
                                                Quietly([] {
                                                    if (UiManager::Instance) UiManager::Instance->RefreshEventNoti();
                                                });
                                            });
                                        });
                                    }
                                    Refresh(true);
                                    onDone(true, Text("UI_SPEND_CLAIM_DONE", "보상을 우편함으로 보냈습니다",
                                                      "Reward sent to your mailbox"));
                                });
    } catch (const std::exception&) {
        state.busy = false;
        onDone(false, FailText());
    }
}

// Looks only at the last fetched status, so it is false until a first fetch succeeds. It does not
// check the configured window.
bool SpendRewardService::AnyClaimable() {
    for (const auto& [id, event] : S().status) {
        if (std::ranges::any_of(event.tiers, &TierStatus::claimable)) return true;
    }
    return false;
}

// Returns null for an event the server has not reported. The pointer leads into the status map,
// which a successful Refresh replaces, so use it at once and do not store it.
const SpendRewardService::EventStatus* SpendRewardService::Get(const std::string& eventId) {
    const auto found = S().status.find(eventId);
    return found == S().status.end() ? nullptr : &found->second;
}

const std::map<std::string, SpendRewardService::EventStatus>& SpendRewardService::Status() {
    return S().status;
}

bool SpendRewardService::Loaded() {
    return S().loaded;
}

bool SpendRewardService::Busy() {
    return S().busy;
}

Event<>& SpendRewardService::Changed() {
    return S().changed;
}

}  // namespace vorlane
