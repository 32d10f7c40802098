// The market's gate: whether the market and each of its tabs are open, their windows and count-downs, and the
// results gate that keeps the tabs still while a game shows its result.

#include <algorithm>

#include "arcade/EventTuning.h"
#include "arcade/ShopTuning.h"
#include "base/Clock.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/content/stages/World7Stone.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/market/HellGameCost.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/market/HellMarketRound.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIShop.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/SetShown.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Decides whether the market and its tabs are open, from state that two followed documents fill.
// ApplySwitch writes the market's switch and ApplyEvents rebuilds the windows and passes round
// data to HellMarketRound; both set a flag that marks their answer as arrived. IsTabOff combines
// that state with the lock list, the version gate and the exchange's own settings, and
// HellDataReady turns the result into a yes or a message to the player. The count-downs read the
// same windows once a second, so a changed document shows without reopening the panel.
constexpr std::int64_t kSecondMs = 1000;
constexpr std::int64_t kDayMs = 86'400'000;

/// The value under `key` of a tab's node, trimmed and lower-cased.
std::string SwitchText(std::string_view tab) {
    return ToLower(Trim(HellMarketRound::FieldStr(tab, "tab", "")));
}

// Expects text that SwitchText has already folded; a raw "On" would match neither this list nor
// the off list. A word in neither list leaves the decision to the tab's window.
bool IsOnWord(const std::string& text) {
    return text == "on" || text == "true" || text == "1";
}

bool IsOffWord(const std::string& text) {
    return text == "off" || text == "false" || text == "0";
}

/// The two documents that the market follows, once the popup has asked for them, and their value listeners.
RemoteDocument* _fbHellMarketRef = nullptr;
// Both pointers double as flags: null means that the document is not followed yet, which is how
// RequestSwitch can be called repeatedly without following twice.
RemoteDocument* _fbHellEventsRef = nullptr;
[[maybe_unused]] const bool kDocumentsKept = RunState::Keep(_fbHellMarketRef, _fbHellEventsRef);
constexpr RemoteDocument::Apply _fbHellMarketHandler = &UIShop::ApplySwitch;
constexpr RemoteDocument::Apply _fbHellEventsHandler = &UIShop::ApplyEvents;

}  // namespace

std::int64_t UIShop::HellEventNowMs() {
    return Clock::UnixMs();
}

std::int64_t UIShop::ParseMs(const Json& value) {
    return ParseInt64(value.ToText()).value_or(0);
}

bool UIShop::TabForcedOn(std::string_view key) {
    return IsOnWord(SwitchText(key));
}

// Compares segment by segment as numbers, not as text, so "1.10" is newer than "1.9". A missing or
// unreadable segment counts as 0, which makes "1.2" equal to "1.2.0".
int UIShop::CompareVersion(std::string_view a, std::string_view b) {
    const auto left = Split(a, '.');
    const auto right = Split(b, '.');
    const std::size_t parts = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < parts; ++i) {
        const int x = i < left.size() ? ParseInt(Trim(left[i])).value_or(0) : 0;
        const int y = i < right.size() ? ParseInt(Trim(right[i])).value_or(0) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// An index outside the tabs passes, and so does a build of exactly the minimum version, since
// CompareVersion then gives 0.
bool UIShop::TabVersionOk(int idx) {
    if (idx < 0 || idx >= TAB_COUNT) return true;
    const std::string minVersion = HellMarketRound::FieldStr(TAB_VERSION_KEYS[idx], "minVersion", "");
    return minVersion.empty() || CompareVersion(Application::Version(), minVersion) >= 0;
}

// A tab without a window counts as running. The window is half open: with start 1000 and end 2000
// it runs at 1000 and no longer at 2000.
bool UIShop::IsHellEventActive(std::string_view key) {
    if (TabForcedOn(key)) return true;
    const auto window = _hellEvents.find(key);
    if (window == _hellEvents.end()) return true;
    const std::int64_t now = HellEventNowMs();
    return window->second.start <= now && now < window->second.end;
}

// The order of the checks matters. Forcing a tab on lifts its lock but not the market switch or
// the version gate that follow; for an event tab the on word then also beats the window.
bool UIShop::IsTabOff(int idx) {
    if (lockedTabIndices.contains(idx)) {
        // The range is tested before the array is read, because a locked index is not known to be
        // a tab's.
        const bool forced = idx >= 0 && idx < TAB_COUNT && TabForcedOn(TAB_VERSION_KEYS[idx]);
        if (!forced) return true;
    }
    // With the market switched off, the stone shop keeps the exchange alone.
    if (idx != EXCHANGE_TAB && HellMarketDisabled && World7Stone::ShopOpen()) return true;
    if (!TabVersionOk(idx)) return true;
    if (idx == EXCHANGE_TAB) return !ExchangeShopConfig::BuildOpen;
    // The puzzle ends here once its lock is lifted by the on word: it has no event key, so no
    // window can close it.
    if (idx < 0 || idx >= TAB_COUNT || !TAB_EVENT_KEYS[idx]) return false;

    const std::string word = SwitchText(TAB_EVENT_KEYS[idx]);
    if (IsOnWord(word)) return false;
    if (IsOffWord(word)) return true;
    return !IsHellEventActive(TAB_EVENT_KEYS[idx]);
}

// Answers false until the events document has arrived, so that HellDataReady goes on to its
// loading message instead of announcing that nothing is open.
bool UIShop::NoHellTabOpen() {
    if (!_hellEventsReady) return false;
    for (int idx = 0; idx < TAB_COUNT; ++idx) {
        if (IsTabOff(idx)) continue;
        if (idx != EXCHANGE_TAB) return false;
        // An exchange whose settings have not loaded still counts as open; it is ruled out once
        // they are loaded and say it is disabled.
        if (!ExchangeShopConfig::Loaded || ExchangeShopConfig::Enabled) return false;
    }
    return true;
}

// A tab qualifies when both its highlight and its panel exist, so before BuildLayout has filled
// the two lists the answer is -1.
int UIShop::FirstOpenTab() const {
    for (int idx = 0; idx < TAB_COUNT; ++idx) {
        const bool made =
            idx < std::ssize(SideTabList) && SideTabList[idx] && idx < std::ssize(gamePanels) && gamePanels[idx];
        if (made && !IsTabOff(idx)) return idx;
    }
    return -1;
}

std::string UIShop::EventPreparingText() {
    return UiText::Get("UI_HellMarket_EventPreparing", "이벤트 준비중입니다.", "The event is being prepared.");
}

// The first failing check picks the message. The calls it makes on the way ask for what has not
// arrived, so a later attempt can succeed.
bool UIShop::HellDataReady() {
    const auto toast = [](const std::string& text) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(text);
    };
    if (NoHellTabOpen()) {
        toast(EventPreparingText());
        return false;
    }
    if (!HellMarketRewards::Ready || !HellGameCost::Ready || !_hellEventsReady) {
        if (!HellMarketRewards::Ready) HellMarketRewards::RequestSync();
        if (!HellGameCost::Ready) HellGameCost::RequestSync();
        toast(UiText::Get("UI_HellMarket_RewardSyncing",
                          "서버 보상 데이터를 읽어오는 중입니다. 잠시 후 다시 시도해 주세요.",
                          "Loading reward data from the server. Please try again in a moment."));
        return false;
    }
    // Refused here, before the manager lists the popup: a popup that opened to nothing would stay listed, and every
    // later opening would be skipped as one already open.
    if (HellMarketDisabled && !World7Stone::ShopOpen()) {
        // HellMarketDisabled starts as true, so a refusal may mean no more than that the switch
        // has not answered. In that case it is asked for again; once resolved, the refusal stands
        // without another request.
        if (!_hellGateResolved) {
            RequestSwitch();
            if (Instance && Instance->node->ActiveInHierarchy()) Instance->Start(Instance->SubscribeSwitch());
        }
        UISystem::Toast("UI_Service_Preparing");
        return false;
    }
    if (!Instance || Instance->FirstOpenTab() < 0) {
        toast(EventPreparingText());
        return false;
    }
    return true;
}

// A value that closes the market resolves the gate too, which ends the repeated requests from
// HellDataReady.
void UIShop::ApplySwitch(const Json& value) {
    HellMarketDisabled = ReadHellMarketDisabled(value);
    _hellGateResolved = true;
}

void UIShop::RequestSwitch() {
    if (_fbHellMarketRef) {
        RemoteDocument::ReadOnce(SWITCH_PATH, _fbHellMarketHandler);
    } else {
        _fbHellMarketRef =
            &RemoteDocument::Follow(SWITCH_PATH, _fbHellMarketHandler, {.retrySeconds = SWITCH_RETRY_SEC});
    }
    if (!_fbHellEventsRef) {
        _fbHellEventsRef =
            &RemoteDocument::Follow(EVENTS_PATH, _fbHellEventsHandler, {.retrySeconds = SWITCH_RETRY_SEC});
    }
}

// Replaces the previous state as a whole: without the clearing, a tab dropped from the document
// would keep its old window and fields.
void UIShop::ApplyEvents(const Json& value) {
    _hellEvents.clear();
    HellMarketRound::ClearRemote();
    for (HellMarketEventTuning& event : ReadHellMarketEvents(value)) {
        // An event whose end is below 1 gets no window, and IsHellEventActive then treats the tab
        // as running without limit.
        if (event.end >= 1) _hellEvents[event.tab] = {event.start, event.end};
        HellMarketRound::SetRemote(event.tab, SaturatingCast<int>(event.round), event.start,
                                   SaturatingCast<int>(event.boxRound));
        HellMarketRound::SetRemoteFields(event.tab, HellMarketRound::Fields(event.fields.begin(), event.fields.end()));
    }
    // Set after the loop and also when the document lists no events, so an empty list still ends
    // the loading state.
    _hellEventsReady = true;
}

// Negative time counts as 0 and part seconds are dropped. 90,061,000 ms is 90,061 s and gives 1
// day 01:01:01; 86,399,999 ms stays under a day and gives 23:59:59.
std::string UIShop::FmtRemain(std::int64_t ms) {
    const std::int64_t seconds = std::max<std::int64_t>(0, ms) / kSecondMs;
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds / 3600 % 24;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::int64_t secs = seconds % 60;
    if (ms >= kDayMs) {
        return Utility::FmtSafe(
            UiText::Get("UI_HellMarket_Event_DayFmt", "{0}일 {1:D2}:{2:D2}:{3:D2}", "{0}d {1:D2}:{2:D2}:{3:D2}"), days,
            hours, minutes, secs);
    }
    return Utility::FmtSafe("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, minutes, secs);
}

// Three kinds of answer: no value when the tab has no window, so that Countdown restores the
// label's own text; an empty text when the tab is forced on outside its window; otherwise the line
// to show.
std::optional<std::string> UIShop::HellEventRemainText(std::string_view key) {
    const auto window = _hellEvents.find(key);
    const std::int64_t now = HellEventNowMs();
    if (TabForcedOn(key)) {
        if (window == _hellEvents.end() || now < window->second.start || now >= window->second.end) return "";
    } else {
        if (window == _hellEvents.end()) return std::nullopt;
        if (now < window->second.start) {
            return Utility::FmtSafe(UiText::Get("UI_HellMarket_Event_Start", "이벤트 시작까지: {0}", "Starts in: {0}"),
                                    FmtRemain(window->second.start - now));
        }
        if (now >= window->second.end) return UiText::Get("UI_HellMarket_Event_End", "이벤트 종료", "Event Ended");
    }
    // Both branches above have returned unless the window exists and contains the present moment,
    // so the iterator is valid and the difference is positive.
    return Utility::FmtSafe(UiText::Get("UI_HellMarket_Event_Remain", "남은 시간: {0}", "Time left: {0}"),
                            FmtRemain(window->second.end - now));
}

void UIShop::StartHellEventCountdown(Ref<Node> host, std::string_view eventKey) {
    if (!host) return;
    Ref<Label> label;
    for (const Ref<Label>& candidate : host->GetAllInChildren<Label>()) {
        if (candidate->node->Name() == "ResetTimeInfo") {
            label = candidate;
            break;
        }
    }
    if (!label) return;
    // Keeps the text from the first call. On a later call the label may already show a count-down,
    // and try_emplace leaves the stored original alone.
    _origResetTexts.try_emplace(&*label, label->Text());
    // The label's own routine ends with the panel that shows it.
    label->Start(Countdown(label, std::string(eventKey)));
}

// Owns its key as a string, because the routine resumes after the caller's view may have gone.
Routine UIShop::Countdown(Ref<Label> label, std::string eventKey) {
    while (label) {
        const std::optional<std::string> text = HellEventRemainText(eventKey);
        label->SetText(text ? *text : _origResetTexts[&*label]);
        co_await RealSeconds(1);
    }
}

// Declaring the same game busy again renews its time stamp; ending a game that was not declared
// does nothing.
void UIShop::SetHellBusy(std::string_view game, bool on) {
    if (on) {
        _hellBusy[std::string(game)] = Time::Unscaled();
    } else if (const auto found = _hellBusy.find(game); found != _hellBusy.end()) {
        _hellBusy.erase(found);
    }
}

bool UIShop::IsHellBusy() {
    const double now = Time::Unscaled();
    // A result that never said it ended stops holding the tabs after a while.
    if (std::ranges::any_of(_hellBusy, [now](const auto& entry) { return now - entry.second < BUSY_SECONDS; })) {
        return true;
    }
    // Reached when no entry is younger than BUSY_SECONDS: a result declared at 100 s holds the
    // tabs until 120 s. After that an open reward panel can still hold them.
    _hellBusy.clear();
    return Instance && Instance->rewardPanel && Instance->rewardPanel->IsOpen();
}

// Matches the chain button, CoinIcon, Label that PlayButton builds. The button's caption is also
// named Label, but it sits directly under the button, so the parent test leaves it alone.
void UIShop::ApplyCoinCostLabels(Ref<Node> root, std::string_view defineOneKey, std::string_view defineFiveKey) {
    if (!root) return;
    for (const Ref<Label>& label : root->GetAllInChildren<Label>()) {
        const Ref<Node> icon = label->node->Parent();
        if (label->node->Name() != "Label" || !icon || icon->Name() != "CoinIcon" || !icon->Parent()) continue;
        const std::string& button = icon->Parent()->Name();
        if (button == "OneOpenBtn") label->SetText(Utility::FmtSafe("x{0:N0}", Tables::Define::Int(defineOneKey, 0)));
        if (button == "FiveOpenBtn") {
            label->SetText(Utility::FmtSafe("x{0:N0}", Tables::Define::Int(defineFiveKey, 0)));
        }
    }
}

}  // namespace vorlane
