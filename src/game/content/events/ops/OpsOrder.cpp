/*
 * Fetches the operator's numbered orders for the signed-in user, applies them in sequence and
 * reports the resulting incidents. Tick drives it: it starts or times out a fetch, hands pending
 * orders to TryApply when the game is in a fit state, and shows the correction message. What has
 * been applied is kept as JSON in a preference, read through LoadState, while the fetched orders
 * and timers live in the shared runtime. Eligible comes first on each path, because it resets that
 * runtime when the user changes. Incidents combines the stored record with the current debts for
 * display.
 */
#include "game/content/events/OpsOrder.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/JsonMapping.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/content/events/ops/OpsOrderState.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace ops_detail {

Runtime& Run() {
    // One object for the whole process. Resetting assigns to it in place, so references taken from
    // Run stay valid.
    static Runtime runtime;
    static const bool kForgotten = RunState::OnNewRun([] { runtime = {}; });
    (void)kForgotten;
    return runtime;
}

double Now() {
    return Time::RealSinceStart();
}

}  // namespace ops_detail

using ops_detail::Now;
using ops_detail::Run;

namespace {

constexpr double kTickInterval = 0.5;
constexpr double kToastDelay = 3;
constexpr double kEarlierToastDelay = 5;
constexpr float kToastSeconds = 8;
constexpr double kBackOffStep = 30;
constexpr double kBackOffMax = 300;
constexpr int kMaxSeq = 1'000'000;

template <class Action>
void Quietly(Action&& action) {
    try {
        action();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool OpsOrder::IncidentView::HadDebt() const {
    return std::ranges::any_of(owe, [](const auto& entry) { return entry.second >= 1; });
}

// Also true for an incident that owed nothing, so callers that care about repayment ask HadDebt as
// well.
bool OpsOrder::IncidentView::Cleared() const {
    return std::ranges::none_of(remain, [](const auto& entry) { return entry.second >= 1; });
}

// Fills uid and returns true only on server 1 with a signed-in user. It is more than a question: a
// new user resets the runtime, dropping the previous user's orders, timers and cached state.
bool OpsOrder::Eligible(std::string& uid) {
    try {
        if (ServerContext::IsS2()) return false;
        uid = AuthHelper::CurrentUserId();
        if (uid.empty()) return false;
        if (!Run().hasUid || uid != Run().uid) ResetFor(uid);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void OpsOrder::ResetFor(const std::string& uid) {
    auto& run = Run();
    // The generation is carried over the reset and raised, so a reply still on its way for the
    // previous user cannot match a fetch of the new one.
    const int generation = run.fetchGen + 1;
    run = {};
    // The caller's uid must not be a reference to Run().uid, which the reset above has just
    // emptied.
    run.uid = uid;
    run.hasUid = true;
    run.fetchGen = generation;
    run.sessionStart = Now();
}

std::int64_t OpsOrder::NowMs() {
    return Clock::UnixMs();
}

int OpsOrder::ServerSeq() {
    return Run().serverSeq;
}

int OpsOrder::AppliedSeq(const std::string& uid) {
    return LoadState(uid)->s;
}

int OpsOrder::AppliedSeq() {
    std::string uid;
    return Eligible(uid) ? AppliedSeq(uid) : 0;
}

void OpsOrder::Tick() {
    auto& run = Run();
    const double now = Now();
    if (now < run.nextTick) return;
    run.nextTick = now + kTickInterval;

    std::string uid;
    if (!Eligible(uid)) return;

    // Gives up on a fetch that takes too long. Raising the generation makes its late reply void,
    // and setting lastFetchEnd makes the next attempt wait its turn.
    if (run.fetching && now - run.fetchStart > FETCH_TIMEOUT) {
        run.fetching = false;
        run.lastFetchEnd = now;
        ++run.fetchGen;
    }
    // A negative serverSeq means nothing has been read yet. Once a read succeeds, Tick stops
    // fetching; after a refusal it goes on asking at the slower interval.
    if (!run.fetching && ((run.serverSeq < 0 && now - run.lastFetchEnd > RETRY_FETCH) ||
                          (run.denied && now - run.lastFetchEnd > DENIED_REFETCH))) {
        Fetch(uid);
    }
    if (run.serverSeq > 0 && AppliedSeq(uid) < run.serverSeq && now >= run.nextApplyAt && CanApplyNow()) {
        TryApply(uid);
    }
    if (Run().takeOverPending && AllowedCore(uid)) FireTakeOver();
    if (!Run().toastChecked && CanApplyNow()) {
        Run().toastChecked = true;
        // Picks up a message that an earlier run stored but did not get to show. A toast that is
        // already scheduled keeps its own time.
        if (Run().toastAt <= 0 && LoadState(uid)->toast > 0) Run().toastAt = now + kEarlierToastDelay;
    }
    MaybeToast(uid);
}

void OpsOrder::Fetch(const std::string& uid) {
    auto& run = Run();
    run.fetching = true;
    run.fetchStart = Now();
    const int generation = ++run.fetchGen;
    const ServerContext::Snapshot context = ServerContext::Capture();
    try {
        Cloud::Database().Read("recovery/" + uid, [generation, context, uid](const CloudResult& result) {
            auto& run = Run();
            // Checked before anything is changed, because a newer fetch may be running and its
            // flag must stay set.
            if (generation != run.fetchGen) return;
            run.fetching = false;
            run.lastFetchEnd = Now();
            if (!context.StillCurrent() || run.uid != uid) return;
            if (!result.Ok()) {
                const std::string message = result.message.empty() ? "canceled" : result.message;
                if (ContainsIgnoreCase(message, "permission")) {
                    run.denied = true;
                    // Being refused counts as having no orders if nothing was read before; a
                    // sequence that is already known is kept.
                    if (run.serverSeq < 0) run.serverSeq = 0;
                }
                return;
            }
            run.denied = false;
            Quietly([&] { ParseRemote(result.value.IsNull() ? std::string() : result.value.Dump()); });
        });
    } catch (const std::exception&) {
        run.fetching = false;
        run.lastFetchEnd = Now();
    }
}

// Replaces the orders and the sequence together. Empty or non-object data means there are no
// orders, whereas text that does not parse leaves the earlier ones in place.
void OpsOrder::ParseRemote(const std::string& text) {
    auto& run = Run();
    if (text.empty() || text == "null") {
        run.orders.clear();
        run.serverSeq = 0;
        return;
    }
    const std::optional<Json> json = Json::Parse(text);
    if (!json) return;
    if (!json->IsObject()) {
        run.orders.clear();
        run.serverSeq = 0;
        return;
    }
    OrderedMap<int, Order> orders;
    for (const auto& [key, node] : (*json)["orders"].Children()) {
        if (node.IsNull()) continue;
        std::optional<Order> order = FromJson<Order>(node);
        // One order that cannot be read spoils the read: the sequence stays where it was rather than skip it.
        if (!order) return;
        // Stored under the order's own number, not the key it had in the document, since TryApply
        // looks it up by that number.
        if (order->q > 0) orders.insert_or_assign(order->q, std::move(*order));
    }
    run.orders = std::move(orders);
    run.serverSeq = static_cast<int>(std::clamp<std::int64_t>((*json)["seq"].AsInt64(), 0, kMaxSeq));
}

// True once the game data is loaded, the offline login is finished and saving is not blocked. An
// order changes the account, so it must not run while the data is deleted, sealed or kept from
// uploading, or belongs to another user.
bool OpsOrder::CanApplyNow() {
    try {
        const Ref<NetworkManager> network = NetworkManager::Existing();
        const Ref<LocalDataManager> store = LocalDataManager::Existing();
        if (!network || !store || !AccountManager::Existing()) return false;
        if (!network->gameDataReady || !network->offlineLoginCompleted) return false;
        if (store->isDataDeleted || store->suspendAutoSave || SaveFailGuard::Sealed()) return false;
        if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing(); sync && sync->SuppressUpload) return false;
        return ServerContext::Cid() == Run().uid;
    } catch (const std::exception&) {
        return false;
    }
}

void OpsOrder::BackOff() {
    auto& run = Run();
    ++run.applyFails;
    // The wait grows by 30 seconds with each failure: 30, 60, 90, and from the tenth on 300.
    run.nextApplyAt = Now() + std::min(kBackOffStep * run.applyFails, kBackOffMax);
}

// Applies orders strictly one after another, starting at the number after the last one recorded.
// With 4 applied and 7 on the server, it tries 5, 6 and 7, up to ORDERS_PER_CALL, and stops at the
// first that fails so that none is skipped.
void OpsOrder::TryApply(const std::string& uid) {
    int applied = 0;
    try {
        // The journal is dealt with before any new order; if that fails, no order is tried.
        if (!RecoverJournal(uid)) {
            BackOff();
            return;
        }
        std::shared_ptr<const State> state = LoadState(uid);
        for (int step = 0; step < ORDERS_PER_CALL && state->s < Run().serverSeq; ++step) {
            const int q = state->s + 1;
            const Order* order = Run().orders.Find(q);
            if (!ApplyOne(uid, *state, q, order)) {
                BackOff();
                break;
            }
            ++applied;
            // Loaded again because the next number comes from the stored record, not from a local
            // counter.
            state = LoadState(uid);
        }
    } catch (const std::exception& error) {
        BackOff();
        Debug::LogError(Concat("[OpsOrder] 지시 적용 예외(", Run().applyFails, "회): ", error.what()));
    }
    if (applied == 0) return;

    auto& run = Run();
    // One applied order is enough to clear the failure count. If a later order failed in the same
    // call, the delay set for it still holds.
    run.applyFails = 0;
    run.toastAt = Now() + kToastDelay;
    RefreshUi();
    Quietly(OpsEventService::NotifyChanged);
    if (run.takeOverPending) {
        FireTakeOver();
    } else if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing()) {
        Quietly([&] { sync->UploadCritical("ops-order", true); });
    }
}

void OpsOrder::MaybeToast(const std::string& uid) {
    auto& run = Run();
    if (run.toastAt <= 0 || Now() < run.toastAt) return;
    const Ref<NetworkManager> network = NetworkManager::Existing();
    // Returns without clearing toastAt, so the message waits for the interface and is tried again
    // on a later tick.
    if (!UISystem::Instance || !UiManager::Instance || !network || !network->gameDataReady) return;
    try {
        const std::shared_ptr<const State> state = LoadState(uid);
        if (state->toast > 0) {
            UISystem::Instance->SetMsg(
                UiText::Get("UI_OPS_CorrectionToast",
                            "운영 정정이 적용되었습니다. 우편함 맨 위 '회수 현황'에서 확인해 주세요.",
                            "An account correction has been applied. See 'Recovery' at the top of your mailbox."),
                kToastSeconds);
            // The loaded state is shared and const, so the counter is cleared on a copy, which is
            // then written back.
            State shown = Clone(*state);
            shown.toast = 0;
            WriteStateRaw(SerializeState(std::move(shown)));
        }
    } catch (const std::exception&) {
    }
    run.toastAt = 0;
}

// Returns a blank state for uid when the text is empty, cannot be read or was written for another
// user. One preference serves all users, so the stored u decides whether the record applies.
OpsOrder::State OpsOrder::ParseState(const std::string& text, const std::string& uid, bool log) {
    const State fresh{.u = uid};
    if (text.empty()) return fresh;
    std::string error;
    std::optional<State> state = FromJsonText<State>(text, &error);
    if (!state) {
        if (log) Debug::LogError("[OpsOrder] 적용 기록 읽기 실패: " + error);
        return fresh;
    }
    if (state->u != uid) return fresh;
    return std::move(*state);
}

std::string OpsOrder::SerializeState(State state) {
    // Drops the oldest entries from the front: a log three over LOG_MAX loses its first three.
    if (state.log.size() > LOG_MAX) state.log.erase(state.log.begin(), state.log.end() - LOG_MAX);
    return ToJsonText(state);
}

std::shared_ptr<const OpsOrder::State> OpsOrder::LoadState(const std::string& uid) {
    auto& run = Run();
    std::string text;
    Quietly([&] { text = Preferences::GetString(STATE_KEY); });
    // The preference is read each time and only the parsing is saved. The cache is used if both
    // the text and the user match, so a record rewritten elsewhere is noticed.
    if (run.stateCache && text == run.stateRaw && run.stateCache->u == uid) return run.stateCache;
    run.stateCache = std::make_shared<const State>(ParseState(text, uid, true));
    run.stateRaw = std::move(text);
    return run.stateCache;
}

bool OpsOrder::WriteStateRaw(const std::string& text) {
    try {
        Preferences::SetString(STATE_KEY, text);
        // Dropping the cache makes the next LoadState parse the new text. Holders of the old
        // pointer keep their unchanged snapshot.
        Run().stateCache.reset();
        return true;
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[OpsOrder] 적용 기록 저장 실패: ") + error.what());
        return false;
    }
}

// Copies by writing to JSON and reading back, so the copy holds what a saved and reloaded state
// would hold.
OpsOrder::State OpsOrder::Clone(const State& state) {
    if (std::optional<State> copy = FromJsonText<State>(ToJsonText(state))) return std::move(*copy);
    return State{.u = state.u};
}

// Falls back to the kind itself, such as "t12", when no table row is found or a lookup throws, so
// the lists always have something to show.
std::string OpsOrder::ItemName(const std::string& kind) {
    try {
        if (kind == ClawbackDebt::DIA) return UiManager::GetText("Dia");
        if (kind == ClawbackDebt::STONE || kind == ClawbackDebt::MILEAGE) {
            const auto* row = Tables::Goods::Get(kind == ClawbackDebt::STONE ? 3 : 8);
            return row ? UiManager::GetText(row->GoodsName) : kind;
        }
        if (const int key = TicketKey(kind); !kind.empty() && kind[0] == 't' && key > 0) {
            const auto* row = Tables::Ticket::Get(key);
            return row ? UiManager::GetText(row->TicketName) : kind;
        }
    } catch (const std::exception&) {
    }
    return kind;
}

void OpsOrder::RefreshUi() {
    if (UiManager::Instance) {
        Quietly([] {
            UiManager::Instance->SetDiaInfoText();
            UiManager::Instance->SetPuriInfoText();
            UiManager::Instance->SetMileageText();
        });
    }
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    for (const auto& [type, tickets] : account->TicketDic) {
        for (const auto& ticket : tickets) {
            // Guarded one by one, so a ticket whose view throws does not keep the others from
            // being refreshed.
            if (ticket) Quietly([&] { AccountViews::TicketChanged(*ticket); });
        }
    }
}

// Works out how much of each incident is still owed, since debts are stored per kind and not per
// incident. If 70 of a kind is owed and the older incident left 50 and the newer 60, the newer
// keeps 60 and the older 10, with 40 repaid.
std::vector<OpsOrder::IncidentView> OpsOrder::Incidents() {
    std::vector<IncidentView> views;
    std::string uid;
    if (!Eligible(uid)) return views;
    const std::shared_ptr<const State> state = LoadState(uid);
    if (state->inc.empty()) return views;

    // A copy of the debts, used up in the loop below; the real debts do not change.
    ClawbackDebt::Table pool = ClawbackDebt::All();
    std::vector<Incident> incidents = state->inc;
    // Newest first: what is still owed belongs to the latest incidents, so the oldest is repaid first.
    std::ranges::stable_sort(incidents, std::greater<>(), &Incident::at);
    for (const Incident& incident : incidents) {
        IncidentView view{.id = incident.id, .at = incident.at};
        const std::string ko = incident.ko.empty() ? incident.id : incident.ko;
        const std::string en = incident.en.empty() ? ko : incident.en;
        view.title = UiText::Fallback(ko, en);
        view.took = incident.took;
        view.owe = incident.owe;
        view.forgive = incident.forgive;
        for (const auto& [kind, owed] : incident.owe) {
            // Forgiven amounts are taken off first, so they count neither as remaining nor as
            // repaid.
            const std::int64_t outstanding = std::max<std::int64_t>(0, owed - incident.forgive.ValueOr(kind));
            std::int64_t& left = pool[kind];
            const std::int64_t remain = std::min(outstanding, std::max<std::int64_t>(0, left));
            left -= remain;
            view.remain[kind] = remain;
            view.repaid[kind] = outstanding - remain;
        }
        views.push_back(std::move(view));
    }
    // Callers get the incidents oldest first, the reverse of the order used for sharing out the
    // debt.
    std::ranges::stable_sort(views, {}, &IncidentView::at);
    return views;
}

// Adds up the deduct orders of one incident, leaving out cancelled ones. An order's baseAmt is
// used in place of its items when present, so items of 100 in one order and a baseAmt of 250 in
// another give 350.
std::optional<OpsOrder::Amounts> OpsOrder::BaseFor(const std::string& inc) {
    std::optional<Amounts> base;
    for (const auto& [q, order] : Run().orders) {
        if (order.t != "deduct" || order.inc != inc || order.st == "cancelled") continue;
        const Amounts* amounts = order.baseAmt ? &*order.baseAmt : &order.items;
        if (!order.baseAmt && order.items.empty()) continue;
        // Stays without a value until an order contributes, which tells DebtBaseFor to work from
        // the incident's own amounts instead.
        if (!base) base.emplace();
        for (const auto& [kind, amount] : *amounts) {
            std::int64_t& sum = (*base)[kind];
            sum = SaturatingAdd(sum, std::max<std::int64_t>(amount, 0));
        }
    }
    return base;
}

}  // namespace vorlane
