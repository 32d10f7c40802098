/*
 * Watches the player's incidents every few seconds while in game and passes their debt state to
 * the guide character. Check remembers in a preference, one per user, which incidents were seen
 * with debt still open. An open incident goes to TryBrief; one that was remembered as open and is
 * now cleared is reported once through OnDebtCleared and dropped from the list. Exceptions are
 * caught around each check, so a failure waits for the next one.
 */
#include "game/content/events/ops/DebtClearedNotice.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr std::size_t kListedKinds = 4;

// Sort order for the briefing: g2, g3 and g8 come first, and other kinds share the last rank.
int Rank(const std::string& kind) {
    if (kind == "g2") return 0;
    if (kind == "g3") return 1;
    if (kind == "g8") return 2;
    return 3;
}

// Both ends are inclusive, and a bound below 1 means that side is open.
bool InWindow(const OpsEventService::DebtCfg& cfg, std::int64_t now) {
    return (cfg.start < 1 || cfg.start <= now) && (cfg.end < 1 || cfg.end >= now);
}

}  // namespace

void DebtClearedNotice::Boot() {
    try {
        // The reference is kept in a static, so a second Boot adds no second component.
        if (!_go) _go = Scene::AddPersistent<DebtClearedNotice>("DebtClearedNotice");
    } catch (const std::exception&) {
    }
}

void DebtClearedNotice::OnFrame() {
    if (Time::RealSinceStart() < _next) return;
    // The next time is set before the check runs, so a check that throws is not repeated on every
    // frame.
    _next = Time::RealSinceStart() + CHECK_SEC;
    try {
        Check();
    } catch (const std::exception&) {
    }
}

void DebtClearedNotice::Check() {
    if (Utility::nowScene != SCENE::INGAME || !Preferences::HasKey(OpsOrder::STATE_KEY)) return;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || account->UserID.empty()) return;
    const std::string key = OpenKey(account->UserID);
    // The commas around the list let an id be searched as a whole token: in ",ab,c," the token
    // ",a," is not found, though "a" is part of "ab".
    std::string open = "," + Preferences::GetString(key) + ",";
    bool changed = false;
    for (const OpsOrder::IncidentView& view : OpsOrder::Incidents()) {
        if (view.id.empty() || !view.HadDebt()) continue;
        const std::string token = "," + view.id + ",";
        if (!view.Cleared()) {
            if (!Contains(open, token)) {
                open += view.id + ",";
                changed = true;
            }
            // Runs on every check while the incident is open, not just when it is first seen.
            TryBrief(view);
        } else if (Contains(open, token)) {
            open = ReplaceAll(open, token, ",");
            changed = true;
            GuideNpcTalk::OnDebtCleared(view.id, RewardReady(view));
        }
    }
    if (!changed) return;
    // Strips the outer commas again. An empty preference gives ",,", adding x makes ",,x,", and
    // "x" is stored; a list of nothing but commas becomes an empty string.
    const std::size_t first = open.find_first_not_of(',');
    const std::size_t last = open.find_last_not_of(',');
    Preferences::SetString(key, first == std::string::npos ? std::string() : open.substr(first, last - first + 1));
    Preferences::Flush();
}

// Stays silent unless the incident has a reward configuration inside its window, its reward is
// unclaimed and something remains to be repaid.
void DebtClearedNotice::TryBrief(const OpsOrder::IncidentView& view) {
    try {
        const OpsEventService::DebtCfg* cfg = OpsEventService::Debt().Find(view.id);
        if (!cfg) return;
        const std::int64_t now = OpsEventService::NowMs();
        if ((cfg->start > 0 && now < cfg->start) || (cfg->end > 0 && cfg->end < now)) return;
        if (OpsEventService::Claims().contains(OpsEventService::DebtClaimId(cfg->id))) return;
        const std::string debts = RemainText(view);
        if (debts.empty()) return;
        std::string pct;
        if (cfg->repaidPct > 0) {
            pct = Utility::PercentText(cfg->repaidPct);
            const bool mileageExcluded = std::ranges::find(cfg->pctExclude, "g8") != cfg->pctExclude.end();
            // The note about mileage appears only if the exclusion changes something, that is, if
            // this incident's base holds an amount of g8.
            if (mileageExcluded && OpsEventService::DebtBaseFor(view).ValueOr("g8") > 0) {
                pct += UiText::Get("UI_OPS_DEBT_NoMileage", "(마일리지 제외)", " (excluding mileage)");
            }
        }
        GuideNpcTalk::OnDebtBriefing(view.id, debts, cfg->repaidPct > 0 || !cfg->rewards.empty(), pct);
    } catch (const std::exception&) {
    }
}

// Tells OnDebtCleared whether a reward can be claimed now. The reward list must also be non-empty,
// and an exception counts as not ready.
bool DebtClearedNotice::RewardReady(const OpsOrder::IncidentView& view) {
    try {
        const OpsEventService::DebtCfg* cfg = OpsEventService::Debt().Find(view.id);
        if (!cfg || !InWindow(*cfg, OpsEventService::NowMs())) return false;
        if (OpsEventService::Claims().contains(OpsEventService::DebtClaimId(cfg->id))) return false;
        return OpsEventService::DebtReady(*cfg, view) && !OpsEventService::DebtRewardsFor(*cfg, &view).empty();
    } catch (const std::exception&) {
        return false;
    }
}

// Lists at most four kinds by rank and then by name, and counts the others: with six kinds owing,
// four are named and the text ends with "and 2 more". It is empty when nothing remains, which
// TryBrief takes as nothing to say.
std::string DebtClearedNotice::RemainText(const OpsOrder::IncidentView& view) {
    std::vector<std::string> kinds;
    for (const auto& [kind, amount] : view.remain) {
        if (amount >= 1) kinds.push_back(kind);
    }
    std::ranges::stable_sort(kinds, [](const std::string& a, const std::string& b) {
        return Rank(a) != Rank(b) ? Rank(a) < Rank(b) : a < b;
    });
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < kinds.size() && i < kListedKinds; ++i) {
        parts.push_back(OpsOrder::ItemName(kinds[i]) + " " + Format("[ff5a5a]{0:#,0}[-]", view.remain.at(kinds[i])));
    }
    std::string text = Join(parts, ", ");
    if (kinds.size() > kListedKinds) {
        text += Utility::FmtSafe(UiText::Get("UI_OPS_DEBT_AndMore", " 외 {0}종", " and {0} more"),
                                 kinds.size() - kListedKinds);
    }
    return text;
}

}  // namespace vorlane
