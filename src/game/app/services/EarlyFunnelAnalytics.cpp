/*
 * Times how long a new player takes to reach the battle, to get an account and to follow the first
 * guide hints. The calls that open a step store its start in one shared Funnel, and the call that
 * ends it sends the seconds between as an event. Marks in the preferences remember what was
 * reported, so a restart does not report a step again. Events pass through a queue, which is
 * emptied only when Firebase is ready.
 */
#include "game/app/services/EarlyFunnelAnalytics.h"

#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/app/services/FirebaseManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/tables/ProgressTables.h"
#include "platform/Preferences.h"
#include "widgets/TouchArea.h"
#include "widgets/UiInput.h"

namespace vorlane {

namespace {

/// What the preference K_ACCT holds.
constexpr int kTimeoutReported = 1;
constexpr int kResultReported = 2;

/// Times are real seconds since the start of the run.
struct Funnel {
    std::vector<std::pair<std::string, Json>> queue;
    double startClick = 0;
    // Empty unless a first start is being timed, which is how OnIngameReady tells the first entry
    // from later ones.
    std::optional<double> readyFrom;
    bool readyNew = false;
    // Stays set after a timeout is reported, so that the final result can still give the whole
    // wait.
    std::optional<double> acctFrom;
    int hintGuide = 0;  ///< The guide quest whose tap is awaited.
    double hintAt = 0;
    Ref<Node> hintFx;
    HandlerId clickHook = 0;
};

Funnel& State() {
    static Funnel funnel;
    // The click hook stays with the input that it is added to.
    [[maybe_unused]] static const bool kept =
        RunState::Keep(funnel.queue, funnel.startClick, funnel.readyFrom, funnel.readyNew, funnel.acctFrom,
                       funnel.hintGuide, funnel.hintAt, funnel.hintFx);
    return funnel;
}

// Rounded to a tenth: 12.34 seconds are reported as 12.3.
double SecondsSince(double from) {
    return RoundHalfEven(Time::RealSinceStart() - from, 1);
}

void Send(std::string name, std::initializer_list<JsonMember> parameters) {
    State().queue.emplace_back(std::move(name), Json::Object(parameters));
    EarlyFunnelAnalytics::Flush();
}

/// Raises a preference that only ever rises. False when it is there already.
bool RaiseMark(const char* key, int value) {
    // An equal value counts as reached, so a mark of 3 refuses 3 and below and lets 4 through.
    if (Preferences::GetInt(key) >= value) return false;
    Preferences::SetInt(key, value);
    return true;
}

void ReportAccountResult(const char* result) {
    // Taking the start out ends the wait, so further polls with `done` set find nothing to report.
    const std::optional<double> from = std::exchange(State().acctFrom, std::nullopt);
    // A timeout leaves the mark at 1, below 2, so a late result still follows it. After a result
    // the mark is 2 and neither is sent again.
    if (from && RaiseMark(EarlyFunnelAnalytics::K_ACCT, kResultReported)) {
        Send("account_create", {{"result", result}, {"sec", SecondsSince(*from)}});
    }
}

// The tap counts when the effect's centre lies in the clicked node's touch area, wherever in that
// area the finger landed. A hidden effect or a node without a touch area never matches.
bool LiesUnderHint(Ref<Node> clicked, Ref<Node> fx) {
    const Ref<TouchArea> area = clicked->Get<TouchArea>();
    return fx->ActiveInHierarchy() && area && area->Contains({fx->Position().x, fx->Position().y});
}

}  // namespace

void EarlyFunnelAnalytics::Flush() {
    if (!FirebaseManager::IsFirebaseReady()) return;
    // The queue is swapped for an empty one before sending, so no event goes out twice. When the
    // service is not ready the events stay for the next call.
    for (const auto& [name, parameters] : std::exchange(State().queue, {})) FirebaseManager::LogEvent(name, parameters);
}

void EarlyFunnelAnalytics::OnGameStartClick(bool first, bool newAcct) {
    Funnel& funnel = State();
    // Set on every start, not just the first, because hint_shown counts its seconds from here.
    funnel.startClick = Time::RealSinceStart();
    if (!first || Preferences::GetInt(K_READY) != 0) return;
    funnel.readyFrom = funnel.startClick;
    funnel.readyNew = newAcct;
}

void EarlyFunnelAnalytics::OnIngameReady() {
    const std::optional<double> from = std::exchange(State().readyFrom, std::nullopt);
    if (from && RaiseMark(K_READY, 1)) {
        Send("ingame_ready", {{"sec", SecondsSince(*from)}, {"newacct", State().readyNew ? 1 : 0}});
    }
}

void EarlyFunnelAnalytics::OnAccountCreateBegin() {
    if (Preferences::GetInt(K_ACCT) < kResultReported) State().acctFrom = Time::RealSinceStart();
}

void EarlyFunnelAnalytics::OnAccountCreateFail() {
    ReportAccountResult("fail");
}

bool EarlyFunnelAnalytics::AccountWait(bool done) {
    const std::optional<double> from = State().acctFrom;
    if (done) {
        // Does nothing when no wait was begun, so polling without OnAccountCreateBegin is
        // harmless.
        ReportAccountResult("ok");
    } else if (from && Time::RealSinceStart() - *from > ACCT_TIMEOUT && RaiseMark(K_ACCT, kTimeoutReported)) {
        Send("account_create", {{"result", "timeout"}, {"sec", SecondsSince(*from)}});
    }
    return done;
}

void EarlyFunnelAnalytics::OnHintShown(Ref<Node> fx) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (!fx || !guide || !guide->targetQuestTb || guide->isComplete) return;
    const int key = guide->targetQuestTb->key;
    if (key < 1 || key > HINT_GUIDE_MAX) return;

    Funnel& funnel = State();
    // The mark holds the highest guide shown: after guide 5, showing guide 3 again sends nothing.
    if (RaiseMark(K_HSHOW, key)) Send("hint_shown", {{"guide", key}, {"sec", SecondsSince(funnel.startClick)}});
    if (Preferences::GetInt(K_HTAP) >= key) return;

    // Showing the awaited guide again keeps the first time, so the tap is measured from when the
    // hint first appeared. Only a different guide restarts it.
    if (std::exchange(funnel.hintGuide, key) != key) funnel.hintAt = Time::RealSinceStart();
    funnel.hintFx = fx;
    // One hook serves all hints; a zero id means that none is added.
    if (funnel.clickHook == 0) funnel.clickHook = UiInput::OnAnyClick().Add(OnAnyClick);
}

void EarlyFunnelAnalytics::OnAnyClick(Ref<Node> go) {
    const Funnel& funnel = State();
    if (funnel.hintGuide > 0 && funnel.hintFx && go) {
        // A click elsewhere keeps the hook waiting. A matching tap, or an effect that no longer
        // exists, goes on to Unhook.
        if (!LiesUnderHint(go, funnel.hintFx)) return;
        if (RaiseMark(K_HTAP, funnel.hintGuide)) {
            Send("hint_tap", {{"guide", funnel.hintGuide}, {"sec", SecondsSince(funnel.hintAt)}});
        }
    }
    Unhook();
}

void EarlyFunnelAnalytics::Unhook() {
    State().hintFx = nullptr;
    State().hintGuide = 0;
    UiInput::OnAnyClick().Remove(std::exchange(State().clickHook, 0));
}

}  // namespace vorlane
