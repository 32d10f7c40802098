// The operator reward panel's debt and collection sections.
#include <algorithm>
#include <exception>

#include "base/Format.h"
#include "game/content/cosmetics/WingCollection.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/EventRewardRows.h"
#include "game/content/events/OpsOrder.h"
#include "game/content/events/UIOpsRewardPanel.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/ui/SetShown.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

using State = OpsTierSlot::State;

// Opacity for set members that are not owned; owned ones stay at 1.
constexpr float kDimmed = 0.35f;
/// Whether a wing or costume of the set is owned, across the lower half of its cell.
constexpr int kOwnedFont = 16;
constexpr Vec2 kOwnedBox{80, 40};
constexpr float kOwnedY = -16;
// The same key that DebtItemKey gives for ClawbackDebt::DIA.
constexpr int kDiamondKey = 2;
constexpr Color kDoneFill{0.49f, 1.0f, 0.54f, 1.0f};

// A kind missing from the map counts as 0, so the forgiven, remaining and repaid maps need not
// list each kind that is owed.
std::int64_t At(const OpsOrder::Amounts& amounts, const std::string& kind) {
    const auto found = amounts.find(kind);
    return found == amounts.end() ? 0 : found->second;
}

std::string EndDate(std::int64_t ms) {
    return EventRewardRows::LocalDate(ms, "MM.dd HH:mm");
}

/// What the two collection sections read of their source.
struct Collection {
    // The order matters: the icons are made from this list and matched back to it by index.
    std::vector<int> set;
    int owned = 0;
    // Asked once per icon while drawing, whereas the counts and flags around it are values taken
    // when the struct was filled.
    std::function<bool(int)> owns;
    std::int64_t endMs = 0, dia = 0;
    bool claimed = false, claimable = false;
    // Returns the message to show on success, or nothing when the reward could not be claimed.
    std::function<std::optional<std::string>()> claim;
    std::string title;
    const char* setRow;
    const char* completeRow;
};

}  // namespace

// Turns a debt kind into the item key for its icon. Zero means there is none, and DebtItemSlot
// then draws no icon.
int UIOpsRewardPanel::DebtItemKey(const std::string& kind) {
    if (kind == ClawbackDebt::DIA) return 2;
    if (kind == ClawbackDebt::STONE) return 3;
    if (kind == ClawbackDebt::MILEAGE) return 8;
    // Such a kind is a 't' followed by the key: "t57" gives 57. Text without leading digits, or a
    // number too large for an int, makes stoi throw and ends as 0.
    if (kind.size() > 1 && kind.front() == 't') {
        try {
            return std::stoi(kind.substr(1));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// Draws one section per visible debt: a header with the combined progress, a row per owed kind if
// there is a template for it, and the completion reward. Returns the number of sections, so that
// Redraw knows whether to show the empty text.
int UIOpsRewardPanel::DrawDebt() {
    int sections = 0;
    for (const auto& [config, view] : OpsEventService::VisibleDebt()) {
        struct Line {
            std::string kind;
            std::int64_t repaid, need, remain, forgiven;
        };
        std::vector<Line> lines;
        std::vector<std::string> texts;
        std::int64_t totalNeed = 0, totalRepaid = 0;
        int done = 0;
        for (const auto& [kind, owed] : view.owe) {
            const std::int64_t f = At(view.forgive, kind), r = At(view.remain, kind), p = At(view.repaid, kind);
            // What has to be repaid after forgiveness: 500 owed with 120 forgiven leaves 380.
            // Forgiveness above the debt gives 0, not a negative need.
            const std::int64_t m = std::max<std::int64_t>(0, owed - f);
            // A kind is done when nothing remains, whatever its repaid amount says.
            if (r < 1) ++done;
            totalNeed += m;
            totalRepaid += p;
            std::string text = OpsOrder::ItemName(kind) + " " + N(p) + "/" + N(m);
            if (f >= 1) text += " (" + UiText::Get("UI_OPS_FORGIVEN", "탕감", "forgiven") + " " + N(f) + ")";
            texts.push_back(std::move(text));
            lines.push_back({kind, p, m, r, f});
        }
        const std::string period =
            config.end <= 0 ? "" : Format(UiText::Get("UI_OPS_UNTIL", "~{0} 까지", "until {0}"), EndDate(config.end));
        // Amounts of different kinds are added as plain numbers, so a kind with large amounts
        // dominates the bar. With 900 of 1000 and 0 of 10 repaid, the fill is 900 / 1010, shown as
        // 89%. With nothing to repay the bar is full.
        const double fill =
            totalNeed < 1 ? 1 : std::clamp(static_cast<double>(totalRepaid) / static_cast<double>(totalNeed), 0.0, 1.0);
        // Without the item template the amounts are not lost: they are joined into the header's
        // progress text instead.
        const bool itemised = DebtItemTemplate && !lines.empty();
        std::string progress;
        if (lines.empty()) {
            progress = UiText::Get("UI_OPS_DEBT_NONE", "남은 회수 없음", "No remaining balance");
        } else if (itemised) {
            // The cast drops the fraction, so 99.9% is shown as 99 and not rounded up.
            progress = Format(
                UiText::Get("UI_OPS_DEBT_SUMMARY", "갚은 항목 {0}/{1} · 진행 {2}%", "Repaid {0}/{1} items · {2}%"),
                done, lines.size(), static_cast<int>(fill * 100));
        } else {
            progress = UiText::Get("UI_OPS_DEBT_REPAID", "갚은 양 ", "Repaid ");
            for (std::size_t i = 0; i < texts.size(); ++i) progress += (i ? " · " : "") + texts[i];
        }
        // A cleared debt is highlighted even when nothing was repaid.
        AddHeader(config.Title(), period, progress, fill, totalRepaid >= 1 || view.Cleared());
        if (itemised) {
            for (const Line& line : lines) {
                AddDebtItem(DebtItemKey(line.kind), OpsOrder::ItemName(line.kind), line.repaid, line.need, line.remain,
                            line.forgiven);
            }
        }

        State state = State::Locked;
        // An existing claim wins over readiness, so a rewarded debt does not offer its reward
        // again.
        if (OpsEventService::Claims().contains(OpsEventService::DebtClaimId(view.id))) {
            state = State::Claimed;
        } else if (OpsEventService::DebtReady(config, view)) {
            state = State::Claimable;
        }
        std::vector<OpsTierSlot::Item> rewards;
        for (const auto& reward : OpsEventService::DebtRewardsFor(config, &view))
            rewards.push_back({reward.key, reward.count});
        // The closure keeps its own copy of the id because view belongs to this loop.
        AddTier("D_" + view.id, UiText::Get("UI_OPS_DEBT_DONE", "회수 완료 보상", "Repayment reward"), rewards, state,
                [inc = view.id] { OpsEventService::ClaimDebt(inc, Toast); });
        ++sections;
    }
    return sections;
}

namespace {

/// One collection section: a header, the set with what is owned, and the reward.
template <class Panel, class AddHeader, class AddTier>
int DrawCollection(Panel& panel, const Collection& source, AddHeader addHeader, AddTier addTier) {
    const int size = static_cast<int>(source.set.size());
    const std::string progress =
        Format(UiText::Get("UI_SANGUO_PROGRESS", "획득 단계 {0}/{1}", "Collected {0}/{1}"), source.owned, size);
    // Owning 2 of 3 fills two thirds. An empty set leaves the bar empty, whereas the usage and
    // debt bars are full when they have no target.
    const double fill = size < 1 ? 0 : std::clamp(static_cast<double>(source.owned) / size, 0.0, 1.0);
    addHeader(source.title, Format(UiText::Get("UI_SANGUO_UNTIL", "~{0} 까지", "Until {0}"), EndDate(source.endMs)),
              progress, fill, source.owned > 0);

    std::vector<OpsTierSlot::Item> items;
    for (const int key : source.set) items.push_back({key, 1});
    // Borrows a tier row just to show the set's pictures: it is locked, has no claim action, and
    // its button and done mark are hidden.
    if (const Ref<OpsTierSlot> row = addTier(source.setRow, progress, items, State::Locked, nullptr)) {
        SetShown(row->ClaimBtn, false);
        SetShown(row->DoneMark, false);
        // Bounded by both sizes, because a set member whose icon failed leaves fewer icons than
        // keys.
        for (std::size_t i = 0; i < row->_icons.size() && i < source.set.size(); ++i) {
            const bool owned = source.owns(source.set[i]);
            // Each widget fades by itself, so that the caption over the picture stays clear.
            for (const Ref<Widget>& widget : row->_icons[i]->template GetAllInChildren<Widget>()) {
                if (widget->node->Name() != "CountTxt") widget->SetOpacity(owned ? 1 : kDimmed);
            }
            // The cell's count label is reused for the owned caption, so its visibility, size,
            // pivot and position are all set here rather than taken from the cell.
            if (const Ref<Label> count = EventRewardRows::Find<Label>(row->_icons[i], "CountTxt")) {
                count->node->SetActive(true);
                count->SetOpacity(1);
                count->SetFontSize(kOwnedFont);
                count->SetMaxLines(2);
                count->SetPivot(Pivot::Center);
                count->SetSize(kOwnedBox);
                count->node->SetLocalPosition(Vec2{0, kOwnedY});
                count->SetText(owned ? "[7CFF8A]" + UiText::Get("UI_SANGUO_OWNED", "획득", "Acquired") + "[-]"
                                     : UiText::Get("Ui_Hallows_Unacquired", "미획득", "Not yet acquired"));
            }
        }
    }

    const State state = source.claimed ? State::Claimed : source.claimable ? State::Claimable : State::Locked;
    // Copied because source is a local of the calling section drawer and is gone by the time the
    // button is clicked.
    const auto claim = source.claim;
    const Ref<Panel> owner(&panel);
    const Ref<OpsTierSlot> reward =
        addTier(source.completeRow, UiText::Get("UI_SANGUO_TIER", "완료 보상", "Completion reward"),
                std::vector<OpsTierSlot::Item>{{kDiamondKey, source.dia}}, state, [claim, owner] {
                    // The claim answers at once, so both outcomes are reported here. The flag
                    // passed to Toast is true either way; Toast ignores it.
                    const std::optional<std::string> text = claim();
                    Panel::Toast(true, text ? *text
                                            : UiText::Get("UI_SANGUO_FAIL", "지금은 보상을 받을 수 없습니다",
                                                          "You can't claim the reward right now"));
                    // Runs after a refused claim too: OnClickClaim has already locked the row, and
                    // the rebuild gives it its current state. The clicked row itself is destroyed
                    // by this.
                    if (owner) owner->RedrawKeep();
                });
    // Replaces the general claim caption, so it has to come after AddTier, whose Set writes that
    // caption.
    if (reward && state == State::Claimable && reward->ClaimTxt) {
        reward->ClaimTxt->SetText(UiText::Get("UI_SANGUO_CLAIM", "보상 받기", "Receive rewards"));
    }
    return 1;
}

}  // namespace

// Returns 0 when the event is not visible, which makes Redraw show the empty text.
int UIOpsRewardPanel::DrawSanguo() {
    if (!HellMarketRewards::CompleteVisible()) return 0;
    const auto set = HellMarketRewards::CompleteSet();
    const Collection source{
        .set = {set.begin(), set.end()},
        .owned = HellMarketRewards::CompleteOwnedCount(),
        .owns = [](int key) { return HellMarketRewards::CompleteOwns(key); },
        .endMs = HellMarketRewards::CompleteEndMs(),
        .dia = HellMarketRewards::CompleteDia(),
        .claimed = HellMarketRewards::CompleteClaimed(),
        .claimable = HellMarketRewards::CompleteClaimable(),
        .claim = [] { return HellMarketRewards::ClaimComplete(); },
        .title =
            UiText::Get("UI_SANGUO_TAB", "삼국지 코스튬 3종 획득 이벤트", "Three Kingdoms Costume Collection Event"),
        .setRow = "S_set",
        .completeRow = "S_complete",
    };
    // Generic lambdas pass the member functions on, as a free function template cannot call them
    // without an object.
    return DrawCollection(
        *this, source, [this](auto&&... args) { return AddHeader(args...); },
        [this](auto&&... args) { return AddTier(args...); });
}

// The same section as DrawSanguo, fed from WingCollection and with its own row names.
int UIOpsRewardPanel::DrawWing() {
    if (!WingCollection::Visible()) return 0;
    const Collection source{
        .set = WingCollection::Set(),
        .owned = WingCollection::OwnedCount(),
        .owns = [](int key) { return WingCollection::Owns(key); },
        .endMs = WingCollection::EndMs(),
        .dia = WingCollection::Dia(),
        .claimed = WingCollection::Claimed(),
        .claimable = WingCollection::Claimable(),
        .claim = [] { return WingCollection::Claim(); },
        .title = UiText::Get("UI_WING3_TAB", "날개 3종 획득 이벤트", "Wing Collection Event"),
        .setRow = "W_set",
        .completeRow = "W_complete",
    };
    return DrawCollection(
        *this, source, [this](auto&&... args) { return AddHeader(args...); },
        [this](auto&&... args) { return AddTier(args...); });
}

// ---- A debt row ----

std::string DebtItemSlot::N(std::int64_t v) {
    return EventRewardRows::N(v);
}

void DebtItemSlot::Set(int itemKey, const std::string& name, std::int64_t repaid, std::int64_t need,
                       std::int64_t remain, std::int64_t forgiven) {
    if (NameTxt) NameTxt->SetText(name);
    if (AmountTxt) AmountTxt->SetText(N(repaid) + " / " + N(need));
    // Completion follows the remaining amount, not repaid against need. The forgiven amount is
    // added only if there is one.
    if (SubTxt) {
        std::string sub = remain < 1 ? "[7CFF8A]" + UiText::Get("UI_OPS_DEBT_ITEM_DONE", "완료", "Done") + "[-]"
                                     : Format(UiText::Get("UI_OPS_DEBT_LEFT", "남음 {0}", "{0} left"), N(remain));
        if (forgiven > 0) sub += "  ·  " + UiText::Get("UI_OPS_FORGIVEN", "탕감", "forgiven") + " " + N(forgiven);
        SubTxt->SetText(sub);
    }
    // A key of 0 has no icon. The cell is created on the first call and refilled on later ones.
    if (IconGrid && itemKey > 0) {
        try {
            if (!_icon) _icon = ItemSlot::Create(IconGrid, "Item", {}, 72);
            _icon->SetSlotInfo(itemKey, 1, "");
            // The cell is filled with a count of 1, which would say nothing here; the real amounts
            // are in AmountTxt.
            SetShown(_icon->node->Find("CountTxt"), false);
        } catch (const std::exception&) {
        }
        IconGrid->Reposition();
    }
    if (BarBg && BarFill) {
        // Repaying 190 of 380 fills half the bar; a need below 1 fills it completely. The colour
        // is chosen separately, by whether anything remains.
        const double fraction =
            need < 1 ? 1 : std::clamp(static_cast<double>(repaid) / static_cast<double>(need), 0.0, 1.0);
        EventRewardRows::FillBar(BarBg, BarFill, fraction, repaid > 0,
                                 remain < 1 ? kDoneFill : EventRewardRows::kFillColor);
    }
}

}  // namespace vorlane
