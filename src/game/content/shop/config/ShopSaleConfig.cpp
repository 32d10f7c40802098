/*
 * Gives shop products a sale period and reports when one opens or closes. Apply stores the periods
 * from a remote document and notes which products are hidden at that moment. A persistent ticker
 * then calls Tick, which compares that note with the clock and raises Changed on a difference. The
 * remaining functions answer questions about a product's period or format the time left.
 */
#include "game/content/shop/ShopSaleConfig.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <map>
#include <utility>

#include "arcade/EventTuning.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerDay = 86'400'000;

struct State {
    std::map<int, ShopSaleConfig::Period> periods;
    // Whether a product was hidden when last checked; Tick needs it to notice the moment that
    // changes.
    std::map<int, bool> hiddenState;
    bool subscribed = false;
};

State& S() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

const ShopSaleConfig::Period* PeriodOf(int bmKey) {
    const auto found = S().periods.find(bmKey);
    return found == S().periods.end() ? nullptr : &found->second;
}

void RaiseChanged() {
    try {
        ShopSaleConfig::Changed().Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[ShopSale] a listener failed: {0}", error.what());
    }
}

}  // namespace

Event<>& ShopSaleConfig::Changed() {
    static Event<> changed;
    return changed;
}

void ShopSaleConfig::Subscribe() {
    // Checked ahead of the subscription flag, so a ticker that has gone away is created again even
    // when the document is already followed.
    if (!ShopSaleTicker::Instance) Scene::AddPersistent<ShopSaleTicker>("ShopSaleTicker");
    if (std::exchange(S().subscribed, true)) return;
    RemoteDocument::Follow(PATH, Apply, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void ShopSaleConfig::Unsubscribe() {
    // A followed document stays followed for the run; forgetting the subscription only lets Subscribe run again.
    S().subscribed = false;
}

void ShopSaleConfig::Apply(const Json& node) {
    State& s = S();
    s.periods = ReadShopSale(node);
    Loaded = true;
    s.hiddenState.clear();
    // IsHidden reads the shared periods, so they must be replaced before this loop. Starting from
    // current values keeps the next Tick from reporting the same state twice.
    for (const auto& [product, period] : s.periods) s.hiddenState[product] = IsHidden(product);
    RaiseChanged();
}

std::int64_t ShopSaleConfig::NowMs() {
    return ServerClock::UtcNowMs();
}

// A start below 1 means no start limit. The product is on sale from the start millisecond itself.
bool ShopSaleConfig::IsNotStarted(int bmKey) {
    const Period* period = PeriodOf(bmKey);
    return period && period->start >= 1 && NowMs() < period->start;
}

// An end below 1 means it doesn't expire. At exactly the end time the product is already expired.
bool ShopSaleConfig::IsExpired(int bmKey) {
    const Period* period = PeriodOf(bmKey);
    return period && period->end >= 1 && NowMs() >= period->end;
}

bool ShopSaleConfig::IsHidden(int bmKey) {
    if (S().periods.empty()) return false;
    return IsNotStarted(bmKey) || IsExpired(bmKey);
}

// True when the period has an end and the sale is running now; a period without an end gives
// false.
bool ShopSaleConfig::HasOpenEnd(int bmKey) {
    const Period* period = PeriodOf(bmKey);
    return period && period->end >= 1 && !IsNotStarted(bmKey) && !IsExpired(bmKey);
}

// Looks at the end alone, so a sale that hasn't started returns the time to its end. 0 stands for
// no period, no end or already over.
std::int64_t ShopSaleConfig::RemainMs(int bmKey) {
    const Period* period = PeriodOf(bmKey);
    if (!period || period->end <= 0) return 0;
    return std::max<std::int64_t>(0, period->end - NowMs());
}

// 93,784,000 ms is one day plus 7,384 seconds, which becomes "1d 02:03:04" in English. Part
// seconds are cut off, so 999 ms shows as "00:00:00".
std::string ShopSaleConfig::FormatRemain(std::int64_t ms) {
    if (ms < 1) return {};
    const std::int64_t days = ms / kMsPerDay;
    const std::int64_t seconds = (ms % kMsPerDay) / kMsPerSecond;
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    if (days < 1) return Format("{0:00}:{1:00}:{2:00}", hours, minutes, seconds % 60);
    return Format(UiText::Get("UiMsg_Shop_Sale_Day", "{0}일 {1:00}:{2:00}:{3:00}", "{0}d {1:00}:{2:00}:{3:00}"), days,
                  hours, minutes, seconds % 60);
}

std::string ShopSaleConfig::RemainText(int bmKey) {
    const std::int64_t remain = RemainMs(bmKey);
    if (remain < 1) return {};
    return Format(UiText::Get("UiMsg_Shop_Sale_Remain", "판매 종료 {0}", "Ends in {0}"), FormatRemain(remain));
}

void ShopSaleConfig::Tick() {
    State& s = S();
    if (s.periods.empty()) return;
    bool changed = false;
    for (const auto& [product, period] : s.periods) {
        const bool hidden = IsHidden(product);
        const auto [seen, added] = s.hiddenState.try_emplace(product, hidden);
        // A product without an earlier note is recorded silently, since there is nothing to
        // compare it with.
        if (added || seen->second == hidden) continue;
        seen->second = hidden;
        changed = true;
    }
    // Raised once after the loop, however many products switched, and after the notes are up to
    // date.
    if (changed) RaiseChanged();
}

void ShopSaleTicker::OnCreate() {
    Instance = this;
}

void ShopSaleTicker::OnFrame() {
    const double now = Time::RealSinceStart();
    if (now < _next) return;
    // Sets the next check 1 ahead on the clock, so Tick doesn't walk the periods each frame.
    _next = now + 1;
    ShopSaleConfig::Tick();
}

void ShopSaleTicker::OnDestroy() {
    // Clears the pointer only if it still refers to this ticker, so a newer one stays registered.
    if (Instance == this) Instance = nullptr;
}

}  // namespace vorlane
