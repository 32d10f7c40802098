/*
 * Runs the hub's side tab for spend rewards: whether it is shown, its badge, and the panel it
 * opens. Change events from the service and the remote both lead to RefreshState, which brings the
 * tab in line and has the hub rearrange its side tabs when visibility flips. The panel shares the
 * hub's header with the other tabs, so OnClick clears those first, and the hub calls the static
 * Hide when a top tab takes over.
 */
#include "game/content/events/EventSpendTab.h"

#include <exception>

#include "game/content/events/EventOpsTab.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/hud/HudOverlayRule.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

bool AnyVisible() {
    try {
        return !SpendRewardRemote::Visible().empty();
    } catch (const std::exception&) {
        // A failed read counts as no visible event, so the tab hides instead of passing the
        // exception on.
        return false;
    }
}

std::string TabText() {
    return UiText::Get("UI_SPEND_TAB", "누적 결제", "Spend Rewards");
}

}  // namespace

void EventSpendTab::OnCreate() {
    if (!Instance) Instance = Ref<EventSpendTab>(this);
}

void EventSpendTab::OnEnable() {
    if (!_subscribed) {
        const Ref<EventSpendTab> self(this);
        _serviceHandler = SpendRewardService::Changed().Add(self, [this] { RefreshState(); });
        _remoteHandler = SpendRewardRemote::Changed().Add(self, [this] { RefreshState(); });
        _subscribed = true;
    }
    // Changes raised while the tab was disabled were not heard, so the state is read afresh here.
    RefreshState();
}

void EventSpendTab::OnDisable() {
    if (!_subscribed) return;
    SpendRewardService::Changed().Remove(_serviceHandler);
    SpendRewardRemote::Changed().Remove(_remoteHandler);
    _subscribed = false;
}

void EventSpendTab::RefreshState() {
    const bool visible = AnyVisible();
    // Compared before _shown is overwritten; the rearranging at the end depends on this result.
    const bool changed = visible != _shown;
    _shown = visible;
    HudOverlayRule::Apply(node, visible);
    if (label) label->SetText(TabText());
    SetShown(newImg, visible && SpendRewardService::AnyClaimable());
    // The hub's title belongs to whichever tab is open, so it is rewritten only while this panel
    // is really on screen.
    if (visible && panel && panel->node->ActiveInHierarchy() && UIEvent::Instance) {
        if (UIEvent::Instance->titleTxt) UIEvent::Instance->titleTxt->SetText(BoxTitle());
    }
    // ActiveSelf looks at the panel's own flag, so the panel is closed even while the hub around
    // it is hidden.
    if (!visible && panel && panel->node->ActiveSelf()) Hide();
    if (changed && UIEvent::Instance) UIEvent::Instance->ArrangeSideTabs();
}

bool EventSpendTab::Claimable() {
    try {
        return AnyVisible() && SpendRewardService::AnyClaimable();
    } catch (const std::exception&) {
        return false;
    }
}

std::string EventSpendTab::BoxTitle() {
    const std::vector<SpendRewardRemote::Event> visible = SpendRewardRemote::Visible();
    if (!visible.empty() && !visible.front().Title().empty()) return visible.front().Title();
    return TabText();
}

void EventSpendTab::OnClick() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    if (const Ref<UIEvent> hub = UIEvent::Instance) {
        hub->HideTopTabs();
        hub->SetHeader(BoxTitle(),
                       UiText::Get("UI_SPEND_NOTE", "환불·취소된 결제는 누적에서 제외됩니다",
                                   "Refunded or cancelled purchases are not counted"),
                       "");
    }
    EventOpsTab::HideAll();
    SetShown(onImg, true);
    if (panel) {
        // The hub's header already carries the title, so the panel is told to leave its own out
        // before it opens.
        panel->HideHeaderTitle = true;
        panel->node->SetActive(true);
        panel->Open();
    }
}

void EventSpendTab::Hide() {
    const Ref<EventSpendTab> tab = Instance;
    if (!tab) return;
    SetShown(tab->onImg, false);
    if (tab->panel) tab->panel->node->SetActive(false);
}

}  // namespace vorlane
