// The player's own band in the reward table of the rankings, while rewards are paid by mail.

#include "game/social/arena/RankingRewardMine.h"

#include "base/Format.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/RankingWeeklyGate.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Marks the player's band in the reward table and shows beside his rank what that band pays. Apply
// drives it: it refills the open panel when the reward setup has changed, asks RowOf for the band,
// tints that row and hands its amount label to ShowExpected. The expected reward is copied from
// the table's own labels, so the table must be filled first. The colors found at the start are
// kept in static fields, so that a tint can be undone.
constexpr std::int32_t kTabFactor = 100003;
constexpr std::int32_t kBoardFactor = 1009;
constexpr float kMarkGreen = 0.86f;
constexpr float kMarkBlue = 0.55f;
constexpr float kColorEpsilon = 1e-10f;

// Compares the squared distance, so colors less than about 0.00001 apart count as equal and
// rounding noise causes no update.
bool Differs(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da >= kColorEpsilon;
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

}  // namespace

bool RankingRewardMine::AllMode() {
    return RankingManager::AllMode;
}

std::string RankingRewardMine::WithPayoutLine(const std::string& remainLine) {
    return remainLine + "\n" + RankingWeeklyGate::NoticeText();
}

int RankingRewardMine::RowOf(int tab, int rank) {
    // A board with tiers of its own is judged by those alone; a rank outside them gives -1 and
    // does not fall back to the general table. Both ends are inclusive: with tiers 1-1, 2-3 and
    // 4-10, rank 3 gives row 1 and rank 11 gives -1.
    if (const auto board = RankingWeeklyGate::BoardOfTab(tab)) {
        if (const auto tiers = RankingWeeklyGate::BoardTiers.find(*board);
            tiers != RankingWeeklyGate::BoardTiers.end() && !tiers->second.empty()) {
            for (std::size_t i = 0; i < tiers->second.size(); ++i) {
                if (tiers->second[i].from <= rank && rank <= tiers->second[i].to) return static_cast<int>(i);
            }
            return -1;
        }
    }
    for (std::size_t i = 0; i < RankingWeeklyGate::Tiers.size(); ++i) {
        if (RankingWeeklyGate::Tiers[i].from <= rank && rank <= RankingWeeklyGate::Tiers[i].to)
            return static_cast<int>(i);
    }
    return -1;
}

void RankingRewardMine::ShowExpected(UIRanking& ui, const Ref<Label>& rowAmount) {
    if (!ui.MyRankTitleTxt || !ui.MyRankTitleTxt->node->Parent()) return;
    const Ref<Node> block = ui.MyRankTitleTxt->node->Parent()->Find("ExpectReward");
    if (!block) return;
    // A null or empty amount hides the whole block, and the code after the return relies on
    // rowAmount being set.
    const bool shown = rowAmount && !rowAmount->Text().empty();
    SetShown(block, shown);
    if (!shown) return;
    if (const Ref<Node> title = block->Find("Title")) {
        SetText(title->Get<Label>(), UiText::Get("UI_Ranking_ExpectedReward", "예정 보상", "Expected Reward"));
    }
    if (const Ref<Node> amount = block->Find("Amount")) SetText(amount->Get<Label>(), rowAmount->Text());
    const Ref<Node> icon = block->Find("Icon");
    const Ref<Node> rowIcon =
        rowAmount->node->Parent() ? rowAmount->node->Parent()->Find("RewardBG/RewardImg") : nullptr;
    if (icon && rowIcon && icon->Get<Sprite>() && rowIcon->Get<Sprite>()) {
        const std::string name(rowIcon->Get<Sprite>()->SpriteName());
        if (icon->Get<Sprite>()->SpriteName() != name) icon->Get<Sprite>()->SetSprite(name);
    }
}

void RankingRewardMine::Apply(UIRanking& ui, int tab, int myRank) {
    // Folds the tab, the switch and the table sizes into one number, unsigned so that overflow
    // wraps instead of being undefined. Tab 1, enabled, with 5 tiers and 2 boards, gives 100003 +
    // 1 + 15 + 2018 = 102037.
    const std::int32_t sig = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(tab) * kTabFactor + (RankingWeeklyGate::Enabled ? 1u : 0u) +
        3u * static_cast<std::uint32_t>(RankingWeeklyGate::Tiers.size()) +
        static_cast<std::uint32_t>(kBoardFactor) * static_cast<std::uint32_t>(RankingWeeklyGate::BoardTiers.size()));
    if (sig != _tableSig) {
        // Stored before the refill, so that a nested call with the same state would not start
        // another one.
        _tableSig = sig;
        if (ui.RankingRewardPanel && ui.RankingRewardPanel->ActiveSelf() && tab != UIRanking::ARENA_TAB) {
            ui.SetRankingRewardInfo(tab);
        }
    }
    const bool off = tab == UIRanking::ARENA_TAB || !RankingWeeklyGate::Enabled;
    // -1 equals no row index, so the loop below then clears an earlier mark and tint.
    const int row = off || myRank < 1 || AllMode() ? -1 : RowOf(tab, myRank);
    for (std::size_t i = 0; i < ui.RankRewardAmountTxtList.size(); ++i) {
        const Ref<Label>& amount = ui.RankRewardAmountTxtList[i];
        if (!amount || !amount->node->Parent()) continue;
        const Ref<Node> parent = amount->node->Parent();
        const bool mine = static_cast<int>(i) == row;
        if (const Ref<Node> mark = parent->Find("MyRewardMark"); mark && mark->ActiveSelf() != mine)
            mark->SetActive(mine);
        if (const Ref<Sprite> back = parent->Get<Sprite>()) {
            // try_emplace keeps the color first seen for a sprite, and the tint is computed from
            // that one. Repeated calls therefore do not darken the row further, and a row that
            // stops being the player's gets its own color back.
            const auto [own, added] = _rowColor.try_emplace(back.Get(), back->GetColor());
            Color wanted = own->second;
            if (mine) {
                wanted.g *= kMarkGreen;
                wanted.b *= kMarkBlue;
            }
            if (Differs(wanted, back->GetColor())) back->SetColor(wanted);
        }
    }
    if (off) {
        ShowExpected(ui, nullptr);
        if (_valueColorSet && ui.MyRankPercentTxt && Differs(_valueColor, ui.MyRankPercentTxt->GetColor())) {
            ui.MyRankPercentTxt->SetColor(_valueColor);
        }
        return;
    }
    ShowExpected(ui, row >= 0 && row < static_cast<int>(ui.RankRewardAmountTxtList.size())
                         ? ui.RankRewardAmountTxtList[row]
                         : nullptr);
    SetText(ui.MyRankTitleTxt, UiText::Get("UI_Ranking_MyRank", "내 순위", "My Rank"));
    if (!ui.MyRankPercentTxt || !UiManager::Instance) return;
    // The label's color is saved once, before MineColor can be set below; saved later, the
    // highlight would be taken for the normal color.
    if (!std::exchange(_valueColorSet, true)) _valueColor = ui.MyRankPercentTxt->GetColor();
    SetText(ui.MyRankPercentTxt, myRank < 1
                                     ? std::string("-")
                                     : Utility::FmtSafe(UiManager::GetText("UI_Arena_RankUnit"), ToText(myRank, "N0")));
    const Color color = myRank >= 1 ? MineColor : _valueColor;
    if (Differs(color, ui.MyRankPercentTxt->GetColor())) ui.MyRankPercentTxt->SetColor(color);
}

}  // namespace vorlane
