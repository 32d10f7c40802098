/*
 * Drives the side tabs of the event hub, where the mode of each tab selects its data source, name
 * and panel. RefreshState is the central step: it asks the source whether the tab should be
 * visible and claimable, then updates the node, labels, badge and panel. It runs on enabling, on
 * the ops service's change signal and on a timer. The tabs register themselves in the shared list
 * _all, which lets a clicked tab close the panels of the others.
 */
#include "game/content/events/EventOpsTab.h"

#include <algorithm>
#include <exception>

#include "engine/Time.h"
#include "game/content/cosmetics/WingCollection.h"
#include "game/content/events/EventSpendTab.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UIOpsRewardPanel.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/ui/SetShown.h"
#include "game/ui/hud/HudOverlayRule.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Values of the mode field. Mode 1, like any value not named here, takes the default branch of the
// switches and means the usage event.
constexpr int kDebt = 0;
constexpr int kCostumeSet = 2;
constexpr int kWings = 3;

/// An error of a source counts as nothing to show or claim.
template <class Check>
bool Safely(Check check) {
    try {
        return check();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// The flag keeps a repeated call from entering the tab into _all twice.
void EventOpsTab::OnCreate() {
    if (_registered) return;
    _all.push_back(Ref<EventOpsTab>(this));
    _registered = true;
}

void EventOpsTab::OnDestroy() {
    // Empty references are swept out along with this tab.
    std::erase_if(_all, [this](const Ref<EventOpsTab>& tab) { return !tab || tab.Get() == this; });
}

// Subscribes once per enabled period; OnDisable removes the handler again, so the two have to stay
// paired.
void EventOpsTab::OnEnable() {
    if (!_subscribed) {
        _handler = OpsEventService::Changed().Add(Ref<EventOpsTab>(this), [this] { RefreshState(); });
        _subscribed = true;
    }
    // Changes may have been missed while the tab was disabled, so the state is brought up to date
    // at once rather than at the next timer tick.
    RefreshState();
    _nextRefresh = Time::Unscaled() + kRefreshSeconds;
    // Only the debt and usage tabs draw on OpsEventService, so the other two modes request no
    // status, and neither does a tab with nothing to show.
    if (mode != kCostumeSet && mode != kWings && Visible(mode)) OpsEventService::RefreshStatus(false, {});
}

void EventOpsTab::OnDisable() {
    if (!_subscribed) return;
    OpsEventService::Changed().Remove(_handler);
    _subscribed = false;
}

// The signal subscribed to above comes from OpsEventService alone, so changes in the costume set
// or the wings reach their tabs through this timed refresh.
void EventOpsTab::OnFrame() {
    if (Time::Unscaled() < _nextRefresh) return;
    _nextRefresh = Time::Unscaled() + kRefreshSeconds;
    RefreshState();
}

void EventOpsTab::RefreshState() {
    const bool visible = Visible(mode);
    // Compared before _shown is overwritten, since the side tabs are rearranged only when the
    // visibility has flipped.
    const bool changed = visible != _shown;
    _shown = visible;
    HudOverlayRule::Apply(node, visible);
    const std::string name = TabName();
    for (const Ref<Label>& text : node->GetAllInChildren<Label>()) {
        // Labels that already show the name are left alone, as this runs again and again.
        if (text->Text() != name) text->SetText(name);
    }
    SetShown(newImg, visible && Claimable(mode));
    // A tab whose event ends while its panel is open takes the panel down with it.
    if (!visible && panel && panel->node->ActiveSelf()) HideOne(Ref<EventOpsTab>(this));
    if (changed && UIEvent::Instance) UIEvent::Instance->ArrangeSideTabs();
}

// A source that throws counts as not visible, so one failing event hides its own tab without
// disturbing the rest.
bool EventOpsTab::Visible(int mode) {
    return Safely([mode] {
        switch (mode) {
            case kDebt: return !OpsEventService::VisibleDebt().empty();
            case kCostumeSet: return HellMarketRewards::CompleteVisible();
            case kWings: return WingCollection::Visible();
            default: return !OpsEventService::VisibleUsage().empty();
        }
    });
}

// Looks at the reward only, not at visibility; RefreshState combines the two for the badge.
bool EventOpsTab::Claimable(int mode) {
    return Safely([mode] {
        switch (mode) {
            case kDebt: return OpsEventService::DebtClaimable();
            case kCostumeSet: return HellMarketRewards::CompleteClaimable();
            case kWings: return WingCollection::Claimable();
            default: return OpsEventService::UsageClaimable();
        }
    });
}

// Static check over all four modes that needs no tab to exist. Costume set and wings are asked
// directly, while debt and usage must also be visible to count.
bool EventOpsTab::AnyClaimable() {
    if (Claimable(kCostumeSet) || Claimable(kWings)) return true;
    if (OpsEventService::Debt().empty() && OpsEventService::Usage().empty()) return false;
    return (Visible(kDebt) && Claimable(kDebt)) || (Visible(1) && Claimable(1));
}

std::string EventOpsTab::TabName() const {
    switch (mode) {
        case kDebt: return UiText::Get("UI_OPS_DEBT_TAB", "오지급 이벤트", "Overpayment Event");
        case kCostumeSet:
            return UiText::Get("UI_SANGUO_TAB", "삼국지 코스튬 3종 획득 이벤트",
                               "Three Kingdoms Costume Collection Event");
        case kWings: return UiText::Get("UI_WING3_TAB", "날개 3종 획득 이벤트", "Wing Collection Event");
        default: return UiText::Get("UI_OPS_USAGE_TAB", "누적 사용", "Usage Rewards");
    }
}

// Makes this tab the selected one: the hub header is rewritten, the spend tab and the other ops
// tabs are closed, then its own panel opens. Without a hub the header is skipped but the panel
// still opens.
void EventOpsTab::OnClick() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    if (const Ref<UIEvent> hub = UIEvent::Instance) {
        hub->HideTopTabs();
        std::string title, info;
        switch (mode) {
            case kCostumeSet:
                // Costume set and wings use a banner title of their own, while debt and usage
                // repeat the tab name.
                title = UiText::Get("UI_SANGUO_BANNER", "삼국지 코스튬 이벤트", "Three Kingdoms Costume Event");
                info = HellMarketRewards::CompleteHowTo();
                break;
            case kWings:
                title = UiText::Get("UI_WING3_BANNER", "날개 컬렉션 이벤트", "Wing Collection Event");
                info = WingCollection::HowTo();
                break;
            case kDebt:
                title = TabName();
                info = UiText::Get("UI_OPS_DEBT_INFO", "남은 회수(마이너스)를 모두 갚으면 보상을 받을 수 있습니다",
                                   "Repay the remaining balance to receive a reward");
                break;
            default:
                title = TabName();
                info = UiText::Get("UI_OPS_USAGE_INFO", "이벤트 기간에 사용한 양에 따라 보상을 받을 수 있습니다",
                                   "Get rewards based on how much you use during the event");
                break;
        }
        hub->SetHeader(title, info, "");
    }
    EventSpendTab::Hide();
    // The loop walks a copy, so a tab that joins or leaves _all while panels are being hidden does
    // not disturb it.
    for (const Ref<EventOpsTab>& other : std::vector(_all)) {
        if (other && other.Get() != this) HideOne(other);
    }
    SetShown(onImg, true);
    if (panel) {
        // The panel is activated before Open, so Open works on an active node.
        panel->node->SetActive(true);
        panel->Open();
    }
}

// Clears only the highlight and the panel; the tab itself stays in the side bar.
void EventOpsTab::HideOne(const Ref<EventOpsTab>& tab) {
    if (!tab) return;
    SetShown(tab->onImg, false);
    if (tab->panel) tab->panel->node->SetActive(false);
}

void EventOpsTab::HideAll() {
    for (const Ref<EventOpsTab>& tab : std::vector(_all)) HideOne(tab);
}

}  // namespace vorlane
