/*
 * Holds the reward events for usage and for repaid debt, works out what the player can see and
 * claim, and sends claims to the cloud functions. Two followed remote documents feed OnUsage and
 * OnDebt, which replace the lists in one shared state and raise the changed event. The claimed ids
 * come from RefreshStatus and from successful claims, and the visibility and claimable checks read
 * them with the lists. RefreshStatus and Claim share one busy flag, so one cloud call runs at a
 * time. A claim uploads the save first, if a sync manager exists, and then calls the server.
 */
#include "game/content/events/ops/OpsEventService.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/foundation/util/UiText.h"
#include "game/social/arena/RankingManager.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

struct ServiceState {
    OrderedMap<std::string, OpsEventService::DebtCfg> debt;
    std::vector<OpsEventService::UsageEvt> usage;
    // Empty until first asked for, then filled from the preference; OnUsage replaces it with the
    // remote list.
    std::optional<std::vector<OpsEventService::UsageEvt>> countWindows;
    bool usageLoaded = false;
    std::set<std::string> claims;
    // The user that claims belongs to. RefreshStatus empties the set when this differs from the
    // current user.
    std::string claimsUid;
    // Far enough in the past that the first refresh passes the MIN_INTERVAL test.
    double lastStatus = -999;
    bool busy = false;
    Event<> changed;
};

ServiceState& S() {
    static ServiceState state;
    static const bool kForgotten = RunState::OnNewRun([] { state = {}; });
    (void)kForgotten;
    return state;
}

// A listener that throws must not stop the caller, which often still has an answer to deliver
// after this.
void Fire() {
    try {
        S().changed.Raise();
    } catch (const std::exception&) {
    }
}

std::optional<std::int64_t> ParseWhole(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" and an empty text give nothing, and so does a value
    // too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Tries the player's language, then English, then Korean, and falls back to the id so that a title
// is not blank while an id exists.
std::string TitleOf(const OrderedMap<std::string, std::string>& name, const std::string& id) {
    const std::string chosen = name.ValueOr(UiText::Fallback("ko", "en"));
    if (!chosen.empty()) return chosen;
    if (const std::string en = name.ValueOr("en"); !en.empty()) return en;
    if (const std::string ko = name.ValueOr("ko"); !ko.empty()) return ko;
    return id;
}

// Reads entries such as "spring,100,200;summer,300,400" into windows with just an id, a start and
// an end. An entry with the wrong number of fields, an invalid id or a bad number is skipped and
// the others are kept.
std::vector<OpsEventService::UsageEvt> LoadWindows() {
    std::vector<OpsEventService::UsageEvt> windows;
    try {
        const std::string text = Preferences::GetString(OpsEventService::WINDOWS_KEY);
        if (text.empty()) return windows;
        for (const std::string& entry : Split(text, ';')) {
            const std::vector<std::string> fields = Split(entry, ',');
            if (fields.size() != 3 || !UsageCounter::ValidId(fields[0])) continue;
            const auto start = ParseWhole(fields[1]);
            const auto end = ParseWhole(fields[2]);
            if (!start || !end) continue;
            windows.push_back({.id = fields[0], .start = *start, .end = *end});
        }
    } catch (const std::exception&) {
        windows.clear();
    }
    return windows;
}

// Writes the form LoadWindows reads. Names, categories and the claim end are left out, so a window
// restored from the preference can tell when to count but not what to offer.
void WriteWindows(const std::vector<OpsEventService::UsageEvt>& events) {
    std::vector<std::string> entries;
    for (const auto& event : events) {
        entries.push_back(event.id + "," + std::to_string(event.start) + "," + std::to_string(event.end));
    }
    if (entries.empty()) {
        Preferences::DeleteKey(OpsEventService::WINDOWS_KEY);
    } else {
        Preferences::SetString(OpsEventService::WINDOWS_KEY, Join(entries, ";"));
    }
}

std::string CurrentUid() {
    try {
        return AuthHelper::CurrentUserId();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::string OpsEventService::Cat::Title() const {
    return TitleOf(name, id);
}

std::string OpsEventService::UsageEvt::Title() const {
    return TitleOf(name, id);
}

std::string OpsEventService::DebtCfg::Title() const {
    return TitleOf(name, id);
}

bool OpsEventService::UsageEvt::Counting(std::int64_t t) const {
    if (start > 0 && t < start) return false;
    return end <= 0 || t <= end;
}

// An explicit claim end wins. Otherwise claims stay open for 259,200,000 ms, which is three days,
// after the event ends. No value means there is no closing time, as for an event without an end.
std::optional<std::int64_t> OpsEventService::UsageEvt::ClaimEnd() const {
    if (claimEnd >= 1) return claimEnd;
    if (end >= 1) return SaturatingAdd(end, CLAIM_GRACE_MS);
    return std::nullopt;
}

bool OpsEventService::UsageEvt::ClaimOpen(std::int64_t t) const {
    if (start > 0 && t < start) return false;
    const auto last = ClaimEnd();
    // The last millisecond still counts as open.
    return !last || t <= *last;
}

// After this the two handlers are called with the documents' values; until OnUsage runs,
// CountWindows falls back on the windows saved earlier.
void OpsEventService::Boot() {
    RemoteDocument::Follow(USAGE_PATH, OnUsage, {.retrySeconds = static_cast<float>(RETRY_SEC)});
    RemoteDocument::Follow(DEBT_PATH, OnDebt, {.retrySeconds = static_cast<float>(RETRY_SEC)});
}

Event<>& OpsEventService::Changed() {
    return S().changed;
}

void OpsEventService::NotifyChanged() {
    Fire();
}

const OrderedMap<std::string, OpsEventService::DebtCfg>& OpsEventService::Debt() {
    return S().debt;
}

const std::vector<OpsEventService::UsageEvt>& OpsEventService::Usage() {
    return S().usage;
}

const std::vector<OpsEventService::UsageEvt>& OpsEventService::CountWindows() {
    // Loaded on first use, so the windows of the last run are there before the remote document
    // arrives.
    if (!S().countWindows) S().countWindows = LoadWindows();
    return *S().countWindows;
}

void OpsEventService::SetCountWindows(std::vector<UsageEvt> windows) {
    S().countWindows = std::move(windows);
}

bool OpsEventService::UsageLoaded() {
    return S().usageLoaded;
}

bool OpsEventService::Busy() {
    return S().busy;
}

const std::set<std::string>& OpsEventService::Claims() {
    return S().claims;
}

std::int64_t OpsEventService::NowMs() {
    return SpendRewardRemote::NowMs();
}

// An exception while asking for the server or the user counts as no, which keeps the events hidden
// and claims refused.
bool OpsEventService::S1() {
    try {
        return !ServerContext::IsS2() && !AuthHelper::CurrentUserId().empty();
    } catch (const std::exception&) {
        return false;
    }
}

// These ids are compared with the ones the server returns in getOpsEventStatus, so the prefix, the
// order of the parts and the separator must match the server's.
std::string OpsEventService::UsageClaimId(const std::string& eid, const std::string& cat, const std::string& tier) {
    return "usage~" + eid + "~" + cat + "~" + tier;
}

std::string OpsEventService::DebtClaimId(const std::string& inc) {
    return "debt~" + inc;
}

// Builds the full list before touching the shared state, then updates the list, the counting
// windows and their saved copy before it raises the event, so listeners see them in step.
void OpsEventService::OnUsage(const Json& value) {
    std::vector<UsageEvt> events;
    for (UsageEventTuning& read : ReadUsageEvents(value)) {
        UsageEvt event{.id = std::move(read.id),
                       .name = std::move(read.name),
                       .start = read.start,
                       .end = read.end,
                       .claimEnd = read.claimEnd};
        for (UsageCategoryTuning& cat : read.cats) {
            event.cats.push_back({.id = std::move(cat.id),
                                  .name = std::move(cat.name),
                                  .keys = std::move(cat.keys),
                                  .max = cat.max,
                                  .tiers = std::move(cat.tiers)});
        }
        events.push_back(std::move(event));
    }

    S().usage = events;
    S().usageLoaded = true;
    S().countWindows = events;
    WriteWindows(events);
    Fire();
}

void OpsEventService::OnDebt(const Json& value) {
    OrderedMap<std::string, DebtCfg> configs;
    for (DebtRewardTuning& read : ReadDebtRewards(value)) {
        // Copied first because read.id is moved from in the same call that uses the id as key.
        const std::string id = read.id;
        // If two entries carry the same id, the later one replaces the earlier.
        configs.insert_or_assign(id, DebtCfg{.id = std::move(read.id),
                                             .name = std::move(read.name),
                                             .start = read.start,
                                             .end = read.end,
                                             .rewards = std::move(read.rewards),
                                             .includeNoDebt = read.includeNoDebt,
                                             .excludeForgivenOnly = read.excludeForgivenOnly,
                                             .repaidPct = read.repaidPct,
                                             .pctExclude = std::move(read.pctExclude)});
    }
    S().debt = std::move(configs);
    Fire();
}

// Uses the event's own end, not its claim end: in the days of grace an event is still visible but
// no longer counts.
std::vector<std::string> OpsEventService::CountingIds() {
    std::vector<std::string> ids;
    const std::int64_t now = NowMs();
    for (const auto& event : S().usage) {
        if (event.start <= now && (event.end <= 0 || now <= event.end)) ids.push_back(event.id);
    }
    return ids;
}

std::vector<OpsEventService::UsageEvt> OpsEventService::VisibleUsage() {
    std::vector<UsageEvt> visible;
    if (S().usage.empty() || !S1()) return visible;
    const std::int64_t now = NowMs();
    for (const auto& event : S().usage) {
        const auto last = event.ClaimEnd();
        // An event stays listed after its end for as long as its reward can be claimed.
        if (event.start <= now && (!last || now <= *last)) visible.push_back(event);
    }
    return visible;
}

// Pairs each incident with the configuration of the same id, inside the configured window. An
// incident that never owed anything appears only if includeNoDebt is set.
std::vector<std::pair<OpsEventService::DebtCfg, OpsOrder::IncidentView>> OpsEventService::VisibleDebt() {
    std::vector<std::pair<DebtCfg, OpsOrder::IncidentView>> visible;
    if (S().debt.empty() || !S1()) return visible;
    const std::int64_t now = NowMs();
    for (const auto& view : OpsOrder::Incidents()) {
        const DebtCfg* cfg = S().debt.Find(view.id);
        if (!cfg || cfg->start > now || (cfg->end > 0 && now > cfg->end)) continue;
        if (view.HadDebt() || cfg->includeNoDebt) visible.emplace_back(*cfg, view);
    }
    return visible;
}

// Decides from the incident's debts whether its reward has been earned. If g2 and g3 were owed and
// only g2 was fully forgiven, repaying g3 makes it ready; if both were forgiven,
// excludeForgivenOnly makes it false.
bool OpsEventService::DebtReady(const DebtCfg& cfg, const OpsOrder::IncidentView& view) {
    int owed = 0;
    int forgiven = 0;
    for (const auto& [kind, amount] : view.owe) {
        if (amount < 1) continue;
        // Asks for the current debt of the kind as a whole, not for this incident's share of it.
        if (ClawbackDebt::Get(kind) >= 1) return false;
        ++owed;
        if (view.forgive.ValueOr(kind) >= amount) ++forgiven;
    }
    if (owed == 0) return cfg.includeNoDebt;
    return !(forgiven == owed && cfg.excludeForgivenOnly);
}

bool OpsEventService::DebtClaimable() {
    try {
        for (const auto& [cfg, view] : VisibleDebt()) {
            if (DebtReady(cfg, view) && !S().claims.contains(DebtClaimId(cfg.id))) return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

bool OpsEventService::UsageClaimable() {
    try {
        for (const auto& event : VisibleUsage()) {
            for (const auto& cat : event.cats) {
                const std::int64_t counted = UsageCounter::Get(event.id, cat.keys);
                // Passing the maximum closes the category: with a max of 100, a count of 100 still
                // offers its tiers and 101 offers none.
                if (cat.max >= 1 && counted > cat.max) continue;
                for (const auto& tier : cat.tiers) {
                    if (tier.need <= counted && !S().claims.contains(UsageClaimId(event.id, cat.id, tier.id))) {
                        return true;
                    }
                }
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

// Gives the amounts that the percentage is taken from. The orders' own figures come first; without
// them, what was taken and what was left owing are added up, so 300 taken and 200 owed give 500.
// Negative amounts count as zero.
OrderedMap<std::string, std::int64_t> OpsEventService::DebtBaseFor(const OpsOrder::IncidentView& view) {
    if (auto base = OpsOrder::BaseFor(view.id)) return *base;
    OrderedMap<std::string, std::int64_t> base;
    for (const auto& [kind, amount] : view.took)
        base[kind] = SaturatingAdd(base[kind], std::max<std::int64_t>(amount, 0));
    for (const auto& [kind, amount] : view.owe)
        base[kind] = SaturatingAdd(base[kind], std::max<std::int64_t>(amount, 0));
    return base;
}

// Starts from the fixed rewards and adds a share of the base for each kind that is not excluded
// and has an item key. Without a view, or with no percentage, the fixed rewards are all there is.
std::vector<OpsEventService::Reward> OpsEventService::DebtRewardsFor(const DebtCfg& cfg,
                                                                     const OpsOrder::IncidentView* view) {
    std::vector<Reward> rewards = cfg.rewards;
    if (!view || cfg.repaidPct <= 0) return rewards;
    for (const auto& [kind, base] : DebtBaseFor(*view)) {
        const int itemKey = DebtItemKey(kind);
        if (base < 1 || itemKey < 1 || std::ranges::find(cfg.pctExclude, kind) != cfg.pctExclude.end()) continue;
        // Rounds down but gives at least 1: 10 percent of 255 gives 25, and 5 percent of 10 gives
        // 1 instead of 0.
        const std::int64_t amount =
            std::max<std::int64_t>(1, FloorToInt64(cfg.repaidPct * static_cast<double>(base) / 100));
        // An item that is already in the list has its count raised, so it does not appear twice.
        const auto same = std::ranges::find(rewards, itemKey, &Reward::key);
        if (same != rewards.end()) {
            same->count = SaturatingAdd(same->count, amount);
        } else {
            rewards.push_back({itemKey, amount});
        }
    }
    return rewards;
}

// Turns "g3" into 3 and "t12" into 12. Another prefix, a missing number, zero or a number beyond
// int gives 0, which DebtRewardsFor skips.
int OpsEventService::DebtItemKey(const std::string& kind) {
    if (kind.size() < 2 || (kind[0] != 'g' && kind[0] != 't')) return 0;
    const auto key = ParseWhole(std::string_view(kind).substr(1));
    return key && *key > 0 && *key <= std::numeric_limits<int>::max() ? static_cast<int>(*key) : 0;
}

std::string OpsEventService::Fail() {
    return UiText::Get("UI_SPEND_CLAIM_FAIL", "수령에 실패했습니다. 잠시 후 다시 시도해 주세요",
                       "Could not claim. Please try again later");
}

void OpsEventService::RefreshStatus(bool force, Done done) {
    const std::string uid = CurrentUid();
    ServiceState& state = S();
    // Done before the early return below, so a change of user drops the old claims even when no
    // call is made.
    if (uid != state.claimsUid) {
        state.claims.clear();
        state.claimsUid = uid;
        state.lastStatus = -999;
    }
    const auto finish = [&done] {
        if (done) done();
    };
    // A refused refresh still calls done, so a caller waiting on it is not left hanging. Force
    // skips the interval but neither the busy flag nor the server check.
    if (state.busy || !S1() || (!force && Time::Unscaled() - state.lastStatus < MIN_INTERVAL)) return finish();

    state.busy = true;
    Cloud::Functions().Call("getOpsEventStatus", Json::Object(), [uid, done](const CloudResult& result) {
        ServiceState& state = S();
        state.busy = false;
        // A reply for a user who has since been replaced is ignored. A failed call leaves
        // lastStatus as it was, so it does not start the interval.
        if (result.Ok() && state.claimsUid == uid) {
            std::set<std::string> claims;
            for (const Json& claim : result.value["claims"].Items()) {
                if (!claim.IsNull()) claims.insert(claim.ToText());
            }
            state.claims = std::move(claims);
            state.lastStatus = Time::Unscaled();
        }
        Fire();
        if (done) done();
    });
}

void OpsEventService::ClaimUsage(const std::string& eid, const std::string& cat, const std::string& tier,
                                 ClaimDone done) {
    Claim("claimUsageReward", Json::Object({{"eid", eid}, {"cat", cat}, {"tier", tier}}), UsageClaimId(eid, cat, tier),
          std::move(done));
}

void OpsEventService::ClaimDebt(const std::string& inc, ClaimDone done) {
    Claim("claimDebtReward", Json::Object({{"inc", inc}}), DebtClaimId(inc), std::move(done));
}

// Common path of both claims. It refuses at once when another call is running, and records the
// claim id locally as soon as the server confirms it.
void OpsEventService::Claim(const std::string& function, Json data, const std::string& claimId, ClaimDone done) {
    const auto answer = [done](bool ok, const std::string& message) {
        if (done) done(ok, message);
    };
    if (S().busy || !S1()) return answer(false, Fail());
    // Set before the upload, not just before the cloud call, so a second tap during the upload is
    // refused.
    S().busy = true;
    const ServerContext::Snapshot context = ServerContext::Capture();

    auto call = [function, data = std::move(data), claimId, context, answer](bool) {
        // The player may have changed server or account while the save was uploading, so the
        // context is checked again before anything is claimed.
        if (!context.StillCurrent() || ServerContext::IsS2()) {
            S().busy = false;
            Fire();
            return answer(false, Fail());
        }
        Cloud::Functions().Call(function, data, [claimId, context, answer](const CloudResult& result) {
            S().busy = false;
            if (!context.StillCurrent()) return Fire();
            if (!result.Ok()) {
                const std::string& message = result.message;
                // The server says the reward was given earlier. The id is recorded so that the
                // claim is no longer offered, but the answer is still false because nothing was
                // granted now.
                if (ContainsIgnoreCase(message, "already") || Contains(message, "이미 받았")) {
                    S().claims.insert(claimId);
                    Fire();
                    return answer(false, UiText::Get("UI_SPEND_CLAIMED", "수령 완료", "Claimed"));
                }
                const bool korean = UiText::Fallback("ko", "en") == "ko";
                Fire();
                // The server's text is shown only to players using Korean and only if it is
                // neither empty nor an internal error; others get the general failure text.
                return answer(false, message.empty() || !korean || Contains(message, "INTERNAL") ? Fail() : message);
            }
            // Recorded before the event is raised, so a listener that asks for claimable rewards
            // no longer finds this one.
            S().claims.insert(claimId);
            Fire();
            if (const Ref<RankingManager> ranking = RankingManager::Instance) {
                ranking->SyncServerMail([] {
                    if (const Ref<UiManager> ui = UiManager::Instance) ui->RefreshEventNoti();
                });
            }
            answer(true,
                   UiText::Get("UI_SPEND_CLAIM_DONE", "보상을 우편함으로 보냈습니다", "Reward sent to your mailbox"));
        });
    };
    // The server reads the uploaded save, so the counts and repayments it judges are the device's latest.
    if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing()) {
        sync->UploadToCloud(call);
    } else {
        call(true);
    }
}

}  // namespace vorlane
