/*
 * Draws the list of spend events, each with a header showing its period and progress and one row
 * per reward tier. Redraw rebuilds all of it from the configured events and the fetched status,
 * and runs on Open, when a refresh ends and when either Changed event is raised. A claim starts in
 * SpendTierSlot and goes to SpendRewardService, whose Changed event leads back to Redraw, so slots
 * are short-lived and must not be kept across a request.
 */
#include "game/content/events/UISpendRewardPanel.h"

#include <algorithm>
#include <exception>

#include "base/Format.h"
#include "game/content/events/EventRewardRows.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

using EventRewardRows::Find;

constexpr float kTitleHeight = 30;

std::string PeriodText(const SpendRewardRemote::Event& event, std::int64_t now) {
    if (event.Permanent()) return UiText::Get("UI_SPEND_ALWAYS", "상시 진행", "Always on");
    std::string text =
        Format(UiText::Get("UI_SPEND_PERIOD", "{0} ~ {1}", "{0} ~ {1}"),
               EventRewardRows::LocalDate(event.start, "MM.dd"), EventRewardRows::LocalDate(event.end, "MM.dd"));
    // Only an event with an end gets a countdown; for an open-ended one the difference would be
    // negative.
    if (event.end >= 1 && event.InWindow(now)) {
        text += "  " + EventRewardRows::TimeLeft(event.end - now);
    } else if (event.ClaimOpen(now) && !event.InWindow(now)) {
        // Reached only after the end and within the grace period: an event ending on 05.01 shows a
        // claim date of 05.08. As the end is already past here, the plain sum cannot overflow.
        text += "  " + Format(UiText::Get("UI_SPEND_UNTIL", "(수령 가능 ~{0})", "(claim until {0})"),
                              EventRewardRows::LocalDate(event.end + SpendRewardRemote::CLAIM_GRACE_MS, "MM.dd"));
    }
    return text;
}

}  // namespace

void SpendTierSlot::Set(const std::string& eventId, int tier, std::int64_t krw, const std::vector<Item>& rewards,
                        bool claimed, bool claimable) {
    _eventId = eventId;
    _tier = tier;
    if (KrwTxt) KrwTxt->SetText(EventRewardRows::N(krw) + UiText::Get("UI_SPEND_KRW_UNIT", "원", " KRW"));

    // Set may run again on the same slot, so the icons of the previous call are removed first.
    for (const Ref<Node>& icon : _icons) {
        if (icon) icon->Destroy();
    }
    _icons.clear();
    if (IconGrid) {
        for (const Item& reward : rewards) {
            // Caught per item, so one reward that cannot be drawn loses only its own icon.
            try {
                const auto cell = ItemSlot::Create(IconGrid, "Reward", {}, 76);
                cell->SetSlotInfo(reward.key, reward.count, "");
                _icons.push_back(cell->node);
            } catch (const std::exception&) {
            }
        }
        IconGrid->Reposition();
    }

    // Claimed wins if both flags are set, so a tier already paid out cannot offer its button
    // again.
    _claimable = !claimed && claimable;
    SetShown(DoneMark, claimed);
    if (ClaimTxt) {
        ClaimTxt->SetText(claimed      ? UiText::Get("UI_SPEND_CLAIMED", "수령 완료", "Claimed")
                          : _claimable ? UiText::Get("UI_SPEND_CLAIM", "받기", "Claim")
                                       : UiText::Get("UI_SPEND_LOCKED", "미달성", "Not reached"));
    }
    if (ClaimBtn) {
        ClaimBtn->SetGreyed(!_claimable);
        ClaimBtn->SetInteractable(_claimable);
        ClaimBtn->onClick.Set(CLICK(OnClickClaim));
    }
}

void SpendTierSlot::OnClickClaim() {
    // While another request runs the click is ignored, and the button stays usable for a later
    // try.
    if (!_claimable || SpendRewardService::Busy()) return;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // Cleared before the request goes out, so a second click cannot send the same claim. A later
    // Redraw sets the button again from the status.
    _claimable = false;
    if (ClaimBtn) {
        ClaimBtn->SetGreyed(true);
        ClaimBtn->SetInteractable(false);
    }
    // The callback captures nothing from the slot on purpose: a successful claim raises Changed
    // first, and the resulting Redraw destroys this row before the message arrives.
    SpendRewardService::Claim(_eventId, _tier, [](bool, const std::string& message) {
        try {
            EventRewardRows::Toast(message);
        } catch (const std::exception&) {
        }
    });
}

void UISpendRewardPanel::OnEnable() {
    // The flag keeps the handlers from being added twice and lets OnDisable remove only what was
    // added.
    if (_subscribed) return;
    const Ref<UISpendRewardPanel> self(this);
    _serviceHandler = SpendRewardService::Changed().Add(self, [this] { Redraw(); });
    _remoteHandler = SpendRewardRemote::Changed().Add(self, [this] { Redraw(); });
    _subscribed = true;
}

void UISpendRewardPanel::OnDisable() {
    if (!_subscribed) return;
    SpendRewardService::Changed().Remove(_serviceHandler);
    SpendRewardRemote::Changed().Remove(_remoteHandler);
    _subscribed = false;
}

void UISpendRewardPanel::Open() {
    SetShown(HeaderTemplate, false);
    SetShown(TierTemplate, false);
    if (NoteTxt) {
        NoteTxt->SetText(UiText::Get("UI_SPEND_NOTE", "환불·취소된 결제는 누적에서 제외됩니다",
                                     "Refunded or cancelled purchases are not counted"));
    }
    // Draws what is already known at once, then again when the refresh ends or is skipped. The
    // panel must be active by now, because Redraw does nothing on an inactive node.
    Redraw();
    SpendRewardService::Refresh(false, Bind([this] { Redraw(); }));
}

void UISpendRewardPanel::Redraw() {
    if (!node->ActiveInHierarchy() || !List) return;
    for (const Ref<Node>& row : _rows) {
        if (!row) continue;
        // Detached before being destroyed, so that an old row is no longer a child of the list
        // when it is laid out below.
        row->SetParent(nullptr);
        row->Destroy();
    }
    _rows.clear();
    _headerPinned = false;

    const std::vector<SpendRewardRemote::Event> events = SpendRewardRemote::Visible();
    if (EmptyTxt) {
        EmptyTxt->SetText(UiText::Get("UI_SPEND_NO_EVENT", "진행 중인 누적 결제 이벤트가 없습니다",
                                      "No spend reward event is running"));
        SetShown(EmptyTxt, events.empty());
    }
    const std::int64_t now = SpendRewardRemote::NowMs();
    try {
        for (const SpendRewardRemote::Event& event : events) {
            const SpendRewardService::EventStatus* status = SpendRewardService::Get(event.id);
            if (HeaderTemplate) {
                // Only the first event's header goes to the fixed HeaderHost; later headers, or
                // all of them without a host, go into the list with the tiers.
                const bool pin = HeaderHost && !_headerPinned;
                const Ref<Node> header = HeaderTemplate->Clone(pin ? HeaderHost : List->node);
                if (pin) {
                    header->SetLocalPosition(Vec3{});
                    _headerPinned = true;
                }
                header->SetName("H_" + event.id);
                header->SetActive(true);
                _rows.push_back(header);
                const Ref<Label> title = Find<Label>(header, "Title");
                if (title) title->SetText(event.Title());
                if (pin && HideHeaderTitle && title) {
                    // With the title hidden, the other children move up by its height to close the
                    // gap, or by 30 if the label reports a height below 1. A child at y -40 then
                    // ends at -10.
                    const float lift = title->Size().y < 1 ? kTitleHeight : title->Size().y;
                    title->node->SetActive(false);
                    for (const Ref<Node>& child : header->Children()) {
                        if (child == title->node) continue;
                        const Vec3 at = child->LocalPosition();
                        child->SetLocalPosition(Vec3{at.x, at.y + lift, at.z});
                    }
                }
                if (const auto period = Find<Label>(header, "Period")) period->SetText(PeriodText(event, now));
                // Counts as 0 until the server has reported this event.
                const std::int64_t spent = status ? status->total : 0;
                // The target is the first tier above the amount spent, or the last tier once all
                // are reached. With tiers of 50,000 and 100,000, spending 30,000 aims at 50,000
                // and fills 0.6, while exactly 50,000 aims at 100,000 and fills 0.5.
                std::int64_t target = event.tiers.empty() ? 0 : event.tiers.back().krw;
                for (const auto& tier : event.tiers) {
                    if (tier.krw > spent) {
                        target = tier.krw;
                        break;
                    }
                }
                if (const auto progress = Find<Label>(header, "Progress")) {
                    progress->SetText(
                        Format(UiText::Get("UI_SPEND_PROGRESS", "누적 결제 {0}원 / {1}원", "Spent {0} / {1} KRW"),
                               EventRewardRows::N(spent), EventRewardRows::N(target)));
                }
                // No positive target shows a full bar, which also avoids dividing by zero. The
                // clamp holds the bar at 1 when spending passes the last tier.
                const double ratio =
                    target < 1 ? 1 : std::clamp(static_cast<double>(spent) / static_cast<double>(target), 0.0, 1.0);
                EventRewardRows::FillBar(Find<Sprite>(header, "BarBg"), Find<Sprite>(header, "BarFill"), ratio,
                                         spent > 0);
            }
            for (std::size_t i = 0; i < event.tiers.size() && TierTemplate; ++i) {
                const SpendRewardService::TierStatus* tierStatus = nullptr;
                if (status) {
                    for (const auto& candidate : status->tiers) {
                        // The server's tier number is matched to the zero-based position in the
                        // configured list, and that same number is sent with the claim. Reordering
                        // the configured tiers would therefore pair rows with the wrong status.
                        if (candidate.tier == static_cast<int>(i)) {
                            tierStatus = &candidate;
                            break;
                        }
                    }
                }
                const Ref<Node> row = TierTemplate->Clone(List->node);
                row->SetName("T_" + event.id + "_" + std::to_string(i));
                row->SetActive(true);
                _rows.push_back(row);
                if (const Ref<SpendTierSlot> slot = row->Get<SpendTierSlot>()) {
                    std::vector<SpendTierSlot::Item> items;
                    for (const auto& [key, count] : event.tiers[i].items) items.push_back({key, count});
                    // Without a server status both flags are false, so the tier shows as not
                    // reached and cannot be claimed.
                    slot->Set(event.id, static_cast<int>(i), event.tiers[i].krw, items,
                              tierStatus && tierStatus->claimed, tierStatus && tierStatus->claimable);
                }
            }
        }
    } catch (const std::exception&) {
        // Rows made before the exception are already in _rows, so the next Redraw removes them.
        return;
    }
    // Layout runs once, after all rows exist, and the scroll position then returns to its start on
    // each completed redraw.
    List->Reposition();
    if (Scroll) Scroll->ResetPosition();
}

}  // namespace vorlane
