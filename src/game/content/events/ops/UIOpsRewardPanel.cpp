/*
 * Rebuilds a list of reward rows from the current event state instead of updating rows in place: a
 * redraw destroys the old rows, runs the section drawer chosen by mode, then restores or resets
 * the scroll position. Redraws come from the service's change signal, a timer, opening the panel
 * and tab clicks. The drawers add rows through AddHeader and AddTier, which record them in _rows
 * so that the next Clear can destroy them. A claim click locks its row, then runs the closure the
 * drawer stored there; the row gets a fresh state only when a later redraw replaces it.
 */
#include "game/content/events/UIOpsRewardPanel.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/content/events/EventRewardRows.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/ui/SetShown.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

struct UIOpsRewardPanel::UsagePage {
    OpsEventService::UsageEvt ev;
    OpsEventService::Cat cat;

    // Both ids are joined so that equal category ids in two events still give different keys. The
    // key is what _catSelKey stores, so a selection survives the page objects being rebuilt on
    // each redraw.
    std::string Key() const { return ev.id + "~" + cat.id; }
};

namespace {

using State = OpsTierSlot::State;
using EventRewardRows::Find;

// Flattens events into one page per category: events with 2 and 1 categories give three pages, and
// an event without categories gives none. Pages hold copies of the event and category.
std::vector<UIOpsRewardPanel::UsagePage> UsagePages() {
    std::vector<UIOpsRewardPanel::UsagePage> pages;
    for (const OpsEventService::UsageEvt& ev : OpsEventService::VisibleUsage()) {
        for (const OpsEventService::Cat& cat : ev.cats) pages.push_back({ev, cat});
    }
    return pages;
}

std::int64_t Counted(const UIOpsRewardPanel::UsagePage& page) {
    return UsageCounter::Get(page.ev.id, page.cat.keys);
}

// Drives the tab badge and must follow the same rule as the tier states in DrawUsage, or a badge
// would point to a page with nothing to claim.
bool PageClaimable(const UIOpsRewardPanel::UsagePage& page) {
    const std::int64_t n = Counted(page);
    // A max below 1 means no ceiling. With a max of 1000 and a count of 1200 nothing on the page
    // can be claimed, even an unclaimed tier that needs only 100.
    if (page.cat.max >= 1 && n > page.cat.max) return false;
    const auto& claims = OpsEventService::Claims();
    return std::ranges::any_of(page.cat.tiers, [&](const OpsEventService::Tier& tier) {
        return tier.need <= n && !claims.contains(OpsEventService::UsageClaimId(page.ev.id, page.cat.id, tier.id));
    });
}

std::string PeriodText(const OpsEventService::UsageEvt& ev, std::int64_t now) {
    std::string text =
        Format(UiText::Get("UI_SPEND_PERIOD", "{0} ~ {1}", "{0} ~ {1}"), EventRewardRows::LocalDate(ev.start, "MM.dd"),
               EventRewardRows::LocalDate(ev.end, "MM.dd"));
    // Remaining time is shown only while the event counts and has an end of at least 1. A page
    // that no longer counts gets the claim-only notice instead.
    if (ev.Counting(now)) {
        if (ev.end >= 1) text += "  " + EventRewardRows::TimeLeft(ev.end - now);
    } else {
        text += "  " + UiText::Get("UI_OPS_USAGE_ENDED", "(집계 종료 · 받기만 가능)", "(counting ended · claim only)");
    }
    return text;
}

std::vector<OpsTierSlot::Item> ItemsOf(const std::vector<OpsEventService::Reward>& rewards) {
    std::vector<OpsTierSlot::Item> items;
    for (const auto& reward : rewards) items.push_back({reward.key, reward.count});
    return items;
}

}  // namespace

// ---- Rows ----

void OpsTierSlot::Set(const std::string& caption, const std::vector<Item>& rewards, State state,
                      std::function<void()> onClaim) {
    _onClaim = std::move(onClaim);
    _state = state;
    if (KrwTxt) KrwTxt->SetText(caption);

    // Set can run again on the same slot, so the icons of the previous call go first.
    for (const Ref<Node>& icon : _icons) {
        if (icon) icon->Destroy();
    }
    _icons.clear();
    if (IconGrid && !rewards.empty()) {
        for (const Item& reward : rewards) {
            // A reward whose icon throws is skipped, and the loop goes on with the remaining
            // rewards.
            try {
                const auto cell = ItemSlot::Create(IconGrid, "Reward", {}, 76);
                // The count is 64-bit but the cell takes an int, so a reward of 3,000,000,000 is
                // displayed as 2,147,483,647 instead of wrapping to a negative number.
                cell->SetSlotInfo(reward.key, static_cast<int>(std::min<std::int64_t>(reward.count, INT32_MAX)), "");
                _icons.push_back(cell->node);
            } catch (const std::exception&) {
            }
        }
        IconGrid->Reposition();
    }

    SetShown(DoneMark, state == State::Claimed);
    if (ClaimTxt) {
        ClaimTxt->SetText(state == State::Claimed     ? UiText::Get("UI_SPEND_CLAIMED", "수령 완료", "Claimed")
                          : state == State::Claimable ? UiText::Get("UI_SPEND_CLAIM", "받기", "Claim")
                                                      : UiText::Get("UI_SPEND_LOCKED", "미달성", "Not reached"));
    }
    if (ClaimBtn) {
        ClaimBtn->SetGreyed(state != State::Claimable);
        ClaimBtn->SetInteractable(state == State::Claimable);
        ClaimBtn->onClick.Set(CLICK(OnClickClaim));
    }
}

// Ignores the click unless the row is claimable, the service is idle and a claim action was given.
void OpsTierSlot::OnClickClaim() {
    if (_state != State::Claimable || OpsEventService::Busy() || !_onClaim) return;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // Locked before the claim starts, so a second click on this row stops at the check above. Only
    // a later Set or a rebuilt row makes it claimable again.
    _state = State::Locked;
    if (ClaimBtn) {
        ClaimBtn->SetGreyed(true);
        ClaimBtn->SetInteractable(false);
    }
    // The action may redraw the panel, which destroys this row and its _onClaim. Running a local
    // copy keeps the closure alive until it returns, and no member is touched afterwards.
    const auto claim = _onClaim;
    claim();
}

// ---- The panel ----

void UIOpsRewardPanel::OnEnable() {
    // The flag keeps one subscription per enabled period; OnDisable removes the handler and clears
    // it, so the next enable subscribes afresh.
    if (!_subscribed) {
        _changedHandler = OpsEventService::Changed().Add(Ref<UIOpsRewardPanel>(this), [this] { RedrawKeep(); });
        _subscribed = true;
    }
    _nextRedraw = Time::Unscaled() + REDRAW_SEC;
}

void UIOpsRewardPanel::OnDisable() {
    if (!_subscribed) return;
    OpsEventService::Changed().Remove(_changedHandler);
    _subscribed = false;
}

void UIOpsRewardPanel::OnFrame() {
    if (Time::Unscaled() < _nextRedraw) return;
    // The next deadline counts from now rather than from the missed one, so a long stall leads to
    // one redraw and not a burst of them.
    _nextRedraw = Time::Unscaled() + REDRAW_SEC;
    RedrawKeep();
}

// Draws at once from the data already held, then again when the status refresh answers. The
// templates are hidden because they serve only as sources for clones, which are activated one by
// one.
void UIOpsRewardPanel::Open() {
    SetShown(HeaderTemplate, false);
    SetShown(TierTemplate, false);
    SetShown(DebtItemTemplate, false);
    if (NoteTxt) NoteTxt->SetText(NoteText());
    Redraw(false);
    // Modes 2 and 3 take their state from HellMarketRewards and WingCollection, so they need no
    // status from the service.
    if (mode != 2 && mode != 3) {
        OpsEventService::RefreshStatus(false, Bind([this] { Redraw(false); }));
    }
}

// Read once by Open; redraws leave the note alone, unlike EmptyText, which Redraw sets each time.
std::string UIOpsRewardPanel::NoteText() const {
    switch (mode) {
        case 0:
            return UiText::Get("UI_OPS_DEBT_NOTE",
                               "획득하는 다이아·정화석·마일리지·소환권은 남은 회수(마이너스)부터 갚습니다",
                               "Diamonds, stones, mileage and tickets you gain repay the remaining balance first");
        case 2: {
            const std::string note = UiText::Get("UI_SANGUO_NOTE", "계정당 1회 · 보상은 우편으로 지급됩니다",
                                                 "Once per account · Rewards are sent by mail");
            const std::string period = HellMarketRewards::CompleteRoulettePeriod();
            return period.empty() ? note : period + "  ·  " + note;
        }
        case 3:
            return UiText::Get("UI_SANGUO_NOTE", "계정당 1회 · 보상은 우편으로 지급됩니다",
                               "Once per account · Rewards are sent by mail");
        default:
            return UiText::Get(
                "UI_OPS_USAGE_NOTE",
                "이벤트 기간에 사용한 양만 셉니다 · 받기를 누르면 서버가 확인한 뒤 우편으로 보냅니다",
                "Only usage during the event counts · Rewards are checked by the server and sent by mail");
    }
}

std::string UIOpsRewardPanel::EmptyText() const {
    switch (mode) {
        case 0:
            return UiText::Get("UI_OPS_DEBT_EMPTY", "진행 중인 오지급 이벤트가 없습니다",
                               "No overpayment event is running");
        case 2:
        case 3: return UiText::Get("UI_SANGUO_EMPTY", "진행 중인 이벤트가 없습니다", "No event is running");
        default:
            return UiText::Get("UI_OPS_USAGE_EMPTY", "진행 중인 누적 사용 이벤트가 없습니다",
                               "No usage reward event is running");
    }
}

// With keepScroll the reader's position is kept across the rebuild; without it the list starts at
// the top or at the row the drawer marked in _jumpRow. Does nothing while the panel is inactive or
// has no list.
void UIOpsRewardPanel::Redraw(bool keepScroll) {
    if (!node->ActiveInHierarchy() || !List) return;
    const bool keep = keepScroll && Scroll;
    // Has to be read before Clear, while the old rows still define the scroll position.
    const Vec2 offset = keep ? Scroll->Offset() : Vec2{};
    Clear();
    _jumpRow = -1;
    try {
        int sections = 0;
        switch (mode) {
            case 0: sections = DrawDebt(); break;
            case 2: sections = DrawSanguo(); break;
            case 3: sections = DrawWing(); break;
            default: sections = DrawUsage(); break;
        }
        if (EmptyTxt) {
            EmptyTxt->SetText(EmptyText());
            SetShown(EmptyTxt, sections == 0);
        }
        // The new rows are laid out before any scrolling, since the bounds used below depend on
        // where they lie.
        List->Reposition();
        if (!Scroll) return;
        if (keep) {
            Scroll->SetOffset(offset);
            // The rebuilt list may be shorter than the old one, in which case the saved offset
            // would lie past its end.
            Scroll->ClampToBounds();
        } else {
            Scroll->ResetPosition();
            // Row 0 is already in view after the reset, and -1 means no row was marked. A marked
            // row 3 with cells 100 high scrolls by 300.
            if (_jumpRow >= 1) {
                Scroll->MoveBy({0, List->cellSize.y * static_cast<float>(_jumpRow)});
                Scroll->ClampToBounds();
            }
        }
    } catch (const std::exception&) {
        // The rows built so far stay; the next timed redraw tries again.
    }
}

void UIOpsRewardPanel::Clear() {
    for (const Ref<Node>& row : _rows) {
        if (!row) continue;
        // Detaching takes the old row out of the list at once, whenever its destruction takes
        // effect, so the Reposition later in the same redraw does not leave a gap for it.
        row->SetParent(nullptr);
        row->Destroy();
    }
    _rows.clear();
    _headerPinned = false;
}

// The pinned header is in _rows but hangs under HeaderHost, so it takes no place in the list. A
// pinned header and two tiers make three entries but two list rows, and the next row gets list
// index 2.
int UIOpsRewardPanel::ListRowCount() const {
    return static_cast<int>(_rows.size()) - (_headerPinned ? 1 : 0);
}

Ref<Node> UIOpsRewardPanel::AddRow(const Ref<Node>& source, const std::string& name) {
    const Ref<Node> row = source->Clone(List->node);
    row->SetName(name);
    row->SetActive(true);
    _rows.push_back(row);
    return row;
}

// The first header after a Clear goes to HeaderHost, if there is one, and stays put while the list
// scrolls; later headers become ordinary list rows. Returns an empty reference without a template.
Ref<Node> UIOpsRewardPanel::AddHeader(const std::string& title, const std::string& period, const std::string& progress,
                                      double fill, bool highlight) {
    if (!HeaderTemplate) return {};
    const bool pin = HeaderHost && !_headerPinned;
    const Ref<Node> header = HeaderTemplate->Clone(pin ? HeaderHost : List->node);
    if (pin) {
        header->SetLocalPosition(Vec3{});
        _headerPinned = true;
    }
    header->SetName("H_" + std::to_string(_rows.size()));
    header->SetActive(true);
    _rows.push_back(header);
    if (const auto label = Find<Label>(header, "Title")) label->SetText(title);
    if (const auto label = Find<Label>(header, "Period")) label->SetText(period);
    if (const auto label = Find<Label>(header, "Progress")) label->SetText(progress);
    EventRewardRows::FillBar(Find<Sprite>(header, "BarBg"), Find<Sprite>(header, "BarFill"), fill, highlight);
    return header;
}

// Hands back the slot so that a caller can restyle it after Set, as the collection sections do.
// The result is empty when there is no template or the clone carries no OpsTierSlot, so callers
// must test it.
Ref<OpsTierSlot> UIOpsRewardPanel::AddTier(const std::string& name, const std::string& caption,
                                           const std::vector<OpsTierSlot::Item>& rewards, OpsTierSlot::State state,
                                           std::function<void()> onClaim) {
    if (!TierTemplate) return {};
    const Ref<OpsTierSlot> slot = AddRow(TierTemplate, name)->Get<OpsTierSlot>();
    if (slot) slot->Set(caption, rewards, state, std::move(onClaim));
    return slot;
}

void UIOpsRewardPanel::AddDebtItem(int itemKey, const std::string& name, std::int64_t repaid, std::int64_t need,
                                   std::int64_t remain, std::int64_t forgiven) {
    if (!DebtItemTemplate) return;
    const Ref<DebtItemSlot> slot = AddRow(DebtItemTemplate, "DI_" + std::to_string(_rows.size()))->Get<DebtItemSlot>();
    if (slot) slot->Set(itemKey, name, repaid, need, remain, forgiven);
}

int UIOpsRewardPanel::DrawUsage() {
    const std::int64_t now = OpsEventService::NowMs();
    const std::vector<UsagePage> pages = UsagePages();
    // These point into pages, which therefore must not grow or be reordered below.
    std::vector<const UsagePage*> drawn;
    // With several pages and tab nodes present only the selected page is drawn; otherwise all
    // pages follow one another in the list.
    if (pages.size() > 1 && CatTabHost && CatTabTemplate) {
        auto selected = std::ranges::find_if(pages, [&](const UsagePage& page) { return page.Key() == _catSelKey; });
        // Covers the first draw as well as a selected page that has since disappeared.
        if (selected == pages.end()) selected = pages.begin();
        _catSelKey = selected->Key();
        drawn.push_back(&*selected);
        RefreshTabs(&pages, static_cast<int>(selected - pages.begin()));
    } else {
        for (const UsagePage& page : pages) drawn.push_back(&page);
        RefreshTabs(nullptr, -1);
    }

    const std::string* previousEvent = nullptr;
    for (const UsagePage* page : drawn) {
        const std::int64_t n = Counted(*page);
        const auto& tiers = page->cat.tiers;
        // The bar aims at the first tier not yet reached, or at the last tier once all are, which
        // relies on tiers being in ascending order. With tiers of 100, 500 and 1000, a count of
        // 300 gives 300 / 500 and a fill of 0.6; a count of 1200 gives 1200 / 1000 and a fill
        // clamped to 1.
        std::int64_t target = tiers.empty() ? 0 : tiers.back().need;
        for (const auto& tier : tiers) {
            if (tier.need > n) {
                target = tier.need;
                break;
            }
        }
        const std::string progress =
            Format(UiText::Get("UI_OPS_USAGE_PROGRESS", "{0} 사용 {1} / {2}", "{0} used {1} / {2}"), page->cat.Title(),
                   N(n), N(target));
        // Only the first page of an event shows the event's title and period; its following pages
        // show their category title and a blank period.
        const bool newEvent = !previousEvent || *previousEvent != page->ev.id;
        const double fill = target < 1 ? 1 : std::clamp(static_cast<double>(n) / static_cast<double>(target), 0.0, 1.0);
        AddHeader(newEvent ? page->ev.Title() : page->cat.Title(), newEvent ? PeriodText(page->ev, now) : "", progress,
                  fill, n > 0);
        previousEvent = &page->ev.id;

        for (const auto& tier : tiers) {
            const std::string claimId = OpsEventService::UsageClaimId(page->ev.id, page->cat.id, tier.id);
            State state = State::Locked;
            // Tested first, so a tier already taken stays claimed even if the count later exceeds
            // the page's max.
            if (OpsEventService::Claims().contains(claimId)) {
                state = State::Claimed;
            } else if (n >= tier.need && (page->cat.max < 1 || n <= page->cat.max)) {
                state = State::Claimable;
            }
            // Marks the first tier not yet claimed, for Redraw to scroll to. It must run before
            // AddTier, when the row count still equals the index this tier is about to get.
            if (state != State::Claimed && _jumpRow < 0) _jumpRow = ListRowCount();
            const std::string caption =
                Format(UiText::Get("UI_OPS_USAGE_TIER", "{0} {1}", "{0} {1}"), page->cat.Title(), N(tier.need));
            // The closure captures copies of the ids because the pages are gone once this method
            // returns.
            AddTier("U_" + claimId, caption, ItemsOf(tier.items), state,
                    [eid = page->ev.id, cat = page->cat.id, id = tier.id] {
                        OpsEventService::ClaimUsage(eid, cat, id, Toast);
                    });
        }
    }
    // Counts all pages, not just the drawn one; Redraw shows the empty text only at zero.
    return static_cast<int>(pages.size());
}

// A null list hides the tabs and gives the strip back to the list. Otherwise the tab nodes are
// rebuilt only when the pages change, and each call updates just the highlight and the badge.
void UIOpsRewardPanel::RefreshTabs(const std::vector<UsagePage>* pages, int selected) {
    if (!CatTabHost) return;
    ApplyTabLayout(pages != nullptr);
    if (!pages) {
        for (const Ref<Node>& tab : _tabs) {
            if (tab) tab->Destroy();
        }
        _tabs.clear();
        // Forgetting the signature forces a rebuild the next time tabs are needed.
        _tabKeys.clear();
        CatTabHost->SetActive(false);
        return;
    }
    CatTabHost->SetActive(true);
    // Titles are part of the signature, so a changed title rebuilds the tabs even when the ids
    // stay the same.
    std::string signature;
    for (const UsagePage& page : *pages) {
        if (!signature.empty()) signature += "|";
        signature += page.Key() + ":" + page.cat.Title();
    }
    if (signature != _tabKeys || _tabs.size() != pages->size()) {
        for (const Ref<Node>& tab : _tabs) {
            if (tab) tab->Destroy();
        }
        _tabs.clear();
        _tabKeys = signature;
        const float n = static_cast<float>(pages->size());
        // Shares the row's width after taking out the gaps, which are one fewer than the tabs, and
        // caps it so that a few tabs do not stretch across the whole row.
        const float w = std::min(TAB_W_MAX, std::floor((TAB_ROW_W - TAB_GAP * (n - 1)) / n));
        const float wi = std::round(w);
        for (std::size_t i = 0; i < pages->size(); ++i) {
            const Ref<Node> tab = CatTabTemplate->Clone(CatTabHost);
            tab->SetName("CT_" + std::to_string(i));
            tab->SetActive(true);
            // The position is the tab's centre, hence the half width: tab 0 starts at the host's
            // origin and each next one lies a width and a gap further on.
            tab->SetLocalPosition(Vec3{w / 2 + static_cast<float>(i) * (w + TAB_GAP), 0, 0});
            if (const Ref<UiElement> box = UiElement::Of(tab)) box->SetSize({wi, TAB_H});
            if (const Ref<Node> on = tab->Find("OnImg")) UiElement::Of(on)->SetSize({wi + 8, TAB_H});
            for (const Ref<Label>& label : tab->GetAllInChildren<Label>()) {
                label->SetSize({wi - 10, TAB_H - 4});
                label->SetText((*pages)[i].cat.Title());
            }
            if (const Ref<Node> badge = tab->Find("NewImg")) badge->SetLocalPosition(Vec3{w / 2 - 8, 12, 0});
            if (const Ref<Button> button = tab->Get<Button>()) {
                button->onClick.Set(CLICK(OnClickCatTab, (*pages)[i].Key()));
            }
            _tabs.push_back(tab);
        }
    }
    for (std::size_t i = 0; i < _tabs.size() && i < pages->size(); ++i) {
        SetShown(_tabs[i]->Find("OnImg"), static_cast<int>(i) == selected);
        SetShown(_tabs[i]->Find("NewImg"), PageClaimable((*pages)[i]));
    }
}

void UIOpsRewardPanel::ApplyTabLayout(bool shown) {
    if (!Scroll || !List) return;
    const Ref<Node> area = Scroll->node->Parent();
    // NaN marks the base layout as not yet measured. It is taken once, before the first shift, and
    // later positions are computed from it, so repeated calls do not push the list further down.
    if (std::isnan(_listBaseY)) {
        _listBaseY = area->LocalPosition().y;
        _listBaseHeight = Scroll->ViewBox().height;
        _hostBaseY = HeaderHost ? HeaderHost->LocalPosition().y : 0;
    }
    // The tabs take a strip at the list's top.
    const float shift = shown ? TAB_SHIFT : 0;
    const float wantedHeight = _listBaseHeight - shift;
    if (std::abs(Scroll->ViewBox().height - wantedHeight) < 0.01f) return;
    Theme::FitListHeight(List, wantedHeight);
    const Vec3 at = area->LocalPosition();
    // Moving the centre down by half the lost height keeps the bottom edge in place. A view 400
    // high with a shift of 40 becomes 360 high and moves down 20, so only its top edge drops, by
    // 40.
    area->SetLocalPosition(Vec3{at.x, _listBaseY - shift / 2, at.z});
}

// Redraws without keeping the scroll, so the new page opens at its own first unclaimed tier.
void UIOpsRewardPanel::OnClickCatTab(const std::string& key) {
    if (key == _catSelKey) return;
    _catSelKey = key;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    Redraw(false);
}

// Has the shape of the service's claim callback; success and failure are shown alike, and only the
// message differs.
void UIOpsRewardPanel::Toast(bool /*ok*/, const std::string& message) {
    EventRewardRows::Toast(message);
}

std::string UIOpsRewardPanel::N(std::int64_t value) {
    return EventRewardRows::N(value);
}

}  // namespace vorlane
