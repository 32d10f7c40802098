/*
 * Raises dark coin and coin box amounts during a timed event, and holds a separate multiplier for
 * the coin box's drop chance. Both tunings come from remote documents, whose values the two Apply
 * methods store in one shared State. Mul gives the factor for a source, or 1 when the window, the
 * server or the source's switch rules it out. Arena amounts are then rounded down, box counts are
 * rounded at random, and rest rewards grow by the share of the rest that fell inside the event.
 */
#include "game/content/events/CoinBoost.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>

#include "arcade/EventTuning.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "game/app/server/ServerContext.h"
#include "game/content/events/CoinBoxChance.h"
#include "game/content/events/GrowthBoostHud.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr double kActiveMul = 1.0001;
constexpr double kWholeSlack = 1e-9;
constexpr int kMaxCount = std::numeric_limits<int>::max();

struct State {
    std::optional<CoinBoost::Cfg> cfg;
    // Stays at -1 until ArenaCoin has run, because 0 is a possible amount.
    int lastArena = -1;
    bool lastArenaWin = false;
    double boxChance = 1;
};

State& S() {
    static State state;
    // Registered once, on first use; each new run then puts the tuning and the last arena amount
    // back to their defaults.
    static const bool kForgotten = RunState::OnNewRun([] { state = {}; });
    (void)kForgotten;
    return state;
}

// RandRound holds this while it draws, so that its own calls from several threads do not draw at
// once.
std::mutex& RandomLock() {
    static std::mutex lock;
    return lock;
}

bool OnServer2() {
    try {
        return ServerContext::IsS2();
    } catch (const std::exception&) {
        // A failed check counts as not being on S2, so Armed does not ask for the s2 switch then.
        return false;
    }
}

std::string T(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

}  // namespace

// ---- Tuning ----

void CoinBoost::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply, {.retrySeconds = RETRY_SEC});
}

void CoinBoost::Apply(const Json& value) {
    // A null document ends the boost, while one that cannot be read leaves the last good tuning in
    // force.
    if (value.IsNull()) {
        S().cfg.reset();
        return;
    }
    if (std::optional<Cfg> read = ReadCoinBoost(value)) S().cfg = *read;
}

const std::optional<CoinBoost::Cfg>& CoinBoost::Config() {
    return S().cfg;
}

// ---- Queries ----

std::int64_t CoinBoost::NowMs() {
    try {
        return ServerClock::UtcNowMs();
    } catch (const std::exception&) {
        // The device's clock stands in when the server clock throws.
        return Clock::UnixMs();
    }
}

// Tests the settings but not the current time, because RestBoxes must also pay for a rest that
// overlapped an event which has since ended.
bool CoinBoost::Armed(const std::optional<Cfg>& cfg) {
    if (!cfg || !cfg->on || cfg->mul <= kActiveMul || cfg->start <= 0 || cfg->start >= cfg->end) return false;
    return !OnServer2() || cfg->s2;
}

bool CoinBoost::Active() {
    const auto& cfg = S().cfg;
    if (!Armed(cfg)) return false;
    const std::int64_t now = NowMs();
    // The end is exclusive: at exactly cfg->end the event is over.
    return cfg->start <= now && now < cfg->end;
}

double CoinBoost::CurMul() {
    return Active() ? S().cfg->mul : 1;
}

double CoinBoost::Mul(Src source) {
    const auto& cfg = S().cfg;
    if (!cfg || !Active()) return 1;
    const bool on = source == Src::Arena ? cfg->arena : source == Src::HuntBox ? cfg->hunt : cfg->rest;
    return on ? cfg->mul : 1;
}

std::int64_t CoinBoost::HudRemainMs() {
    const auto& cfg = S().cfg;
    if (!cfg || !cfg->hud || !(cfg->arena || cfg->hunt || cfg->rest) || !Active()) return 0;
    // The clock is read again after Active, so the end may have passed in between; the floor of 0
    // keeps the result from going negative.
    return std::max<std::int64_t>(0, cfg->end - NowMs());
}

// ---- Amounts ----

int CoinBoost::RandRound(double v) {
    // Rounds so that the average is kept: 2.25 gives 3 when the draw is below 0.25, otherwise 2.
    if (v <= 0) return 0;
    // Capped before the cast, since converting a double beyond the range of int is undefined.
    if (v >= kMaxCount) return kMaxCount;
    const double whole = std::floor(v);
    // A product a hair above a whole number, such as 3.0000000001, counts as 3 and makes no draw.
    if (v - whole <= kWholeSlack) return static_cast<int>(whole);
    double draw = 0;
    {
        const std::scoped_lock guard(RandomLock());
        draw = Random::NextDouble();
    }
    return static_cast<int>(whole) + (v - whole > draw ? 1 : 0);
}

int CoinBoost::ArenaCalc(int baseAmount) {
    const double m = Mul(Src::Arena);
    if (baseAmount < 1 || m <= kActiveMul) return baseAmount;
    // Rounds down, so 1.5 times 5 pays 7. The slack lets a product just short of a whole number,
    // such as 2.9999999999, still count as 3.
    return static_cast<int>(std::min<double>(kMaxCount, std::floor(m * baseAmount + kWholeSlack)));
}

int CoinBoost::ArenaCoin(bool isWin, int baseAmount) {
    const int amount = ArenaCalc(baseAmount);
    S().lastArena = amount;
    S().lastArenaWin = isWin;
    return amount;
}

int CoinBoost::ArenaPreview(int baseAmount) {
    return ArenaCalc(baseAmount);
}

int CoinBoost::ArenaShown(bool isWin, int baseAmount) {
    // Repeats the amount last paid for the same outcome, so the number shown still matches the
    // payout if the event starts or ends in between. Without such a payout it is worked out
    // afresh.
    return S().lastArena >= 0 && S().lastArenaWin == isWin ? S().lastArena : ArenaCalc(baseAmount);
}

std::vector<int> CoinBoost::BoxCounts(const std::vector<int>& itemKeys, const std::vector<int>& counts) {
    try {
        const double m = Mul(Src::HuntBox);
        if (m <= kActiveMul) return counts;
        // A copy: the drop table's own row must never change.
        std::vector<int> boosted = counts;
        // Bounds the loop when the two lists differ in length; counts beyond the keys are copied
        // unchanged.
        const std::size_t length = std::min(itemKeys.size(), counts.size());
        for (std::size_t i = 0; i < length; ++i) {
            if (itemKeys[i] == COIN_BOX_KEY && counts[i] > 0) boosted[i] = RandRound(m * counts[i]);
        }
        return boosted;
    } catch (const std::exception&) {
        return counts;
    }
}

void CoinBoost::RestBoxes(OrderedMap<int, int>& drops, int totalMin) {
    try {
        int* count = drops.Find(COIN_BOX_KEY);
        const auto& cfg = S().cfg;
        if (totalMin <= 0 || !count || *count <= 0 || !Armed(cfg) || !cfg->rest) return;
        const std::int64_t now = NowMs();
        std::int64_t restEnd = now;
        const std::string settled = Preferences::GetString(ServerClock::PREF_REST_SETTLED, "0");
        std::int64_t settledMs = 0;
        // Text that is not a number leaves settledMs at 0. That value, like one that is not in the
        // past, makes the rest end now.
        std::from_chars(settled.data(), settled.data() + settled.size(), settledMs);
        if (settledMs > 0 && settledMs < now) restEnd = settledMs;

        const std::int64_t span = std::int64_t{totalMin} * 60'000;
        const std::int64_t from = std::max(restEnd - span, cfg->start);
        const std::int64_t to = std::min(restEnd, cfg->end);
        if (to <= from) return;
        // A rest of 120 minutes with 60 inside the event gives f = 0.5. With mul 2 the factor is
        // 1.5, so 3 boxes become 4.5, paid as 4 or 5.
        const double f = std::clamp(static_cast<double>(to - from) / static_cast<double>(span), 0.0, 1.0);
        const double x = 1 + f * (cfg->mul - 1);
        if (x > kActiveMul) *count = RandRound(x * *count);
    } catch (const std::exception&) {
    }
}

// ---- Texts ----

std::string CoinBoost::Desc() {
    const auto& cfg = S().cfg;
    // Without a tuning the general text is used, the same as when all three sources are on.
    if (!cfg || (cfg->arena && cfg->hunt && cfg->rest)) {
        return T("UiMsg_CoinBoost_Desc", "아레나 전투 보상과 사냥·휴식에서 얻는 암흑코인 상자가 늘어납니다.",
                 "More Dark Coins from Arena battles and more Dark Coin Boxes from hunting and rest rewards.");
    }
    std::vector<std::string> sources;
    if (cfg->arena) sources.push_back(T("UiMsg_CoinBoost_SrcArena", "아레나 전투 보상", "Arena battle rewards"));
    if (cfg->hunt)
        sources.push_back(T("UiMsg_CoinBoost_SrcHunt", "사냥 암흑코인 상자", "Dark Coin Boxes from hunting"));
    if (cfg->rest) {
        sources.push_back(T("UiMsg_CoinBoost_SrcRest", "휴식 보상 암흑코인 상자", "Dark Coin Boxes from rest rewards"));
    }
    return Utility::FmtSafe(T("UiMsg_CoinBoost_DescList", "늘어나는 보상: {0}", "Boosted: {0}"), Join(sources, ", "));
}

std::string CoinBoost::Info(std::int64_t ms) {
    return Utility::FmtSafe(T("UiMsg_CoinBoost_Title", "암흑코인 획득 {0}배 이벤트", "Dark Coin x{0} event"),
                            Format("{0:#,0.#}", CurMul())) +
           "\n" + Desc() + "\n" +
           Utility::FmtSafe(T("UiMsg_GB_Remain", "남은 시간 {0}", "Time left {0}"), GrowthBoostHud::RemainText(ms));
}

std::string CoinBoost::Describe() {
    const auto& cfg = S().cfg;
    if (!cfg) return "없음(×1)";
    return Format("{0} mul={1} {2}~{3} s2={4} arena={5} hunt={6} rest={7} hud={8}", Active() ? "진행" : "꺼짐",
                  Format("{0:0.##}", cfg->mul), cfg->start, cfg->end, cfg->s2, cfg->arena, cfg->hunt, cfg->rest,
                  cfg->hud);
}

// ---- The coin box's chance ----

void CoinBoxChance::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply, {.retrySeconds = RETRY_SEC});
}

void CoinBoxChance::Apply(const Json& value) {
    // Null puts the chance back to normal; an unreadable value keeps the last good one.
    if (value.IsNull()) {
        S().boxChance = 1;
        return;
    }
    if (const std::optional<double> mul = ReadCoinBoxChance(value)) S().boxChance = *mul;
}

double CoinBoxChance::Mul() {
    return OnServer2() ? 1 : S().boxChance;
}

float CoinBoxChance::Rate(int itemKey, float rate) {
    const double mul = Mul();
    if (itemKey != CoinBoost::COIN_BOX_KEY || rate <= 0 || mul <= kActiveMul) return rate;
    // Rates are percentages, so the product stops at 100: with a multiplier of 3, 20 becomes 60
    // and 40 becomes 100.
    return static_cast<float>(std::min(100.0, mul * rate));
}

}  // namespace vorlane
