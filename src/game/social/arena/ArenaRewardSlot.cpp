/*
 * Builds and fills one row of a rank reward list. Create lays out the widgets, then one of two
 * fillers puts a band into them: a table row is kept as a pointer with RankFrom and RankTo at
 * zero, a served tier is copied into those two numbers with the pointer null. BottomRank and
 * ContainsRank tell from RankFrom which source is shown, so a filler has to set both. Filling also
 * switches the highlight off, so it has to be turned on afterwards.
 */
#include "game/social/arena/ArenaRewardSlot.h"

#include "base/Format.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The last place of a band served by the server that stands for "and below".
constexpr int kOpenEndedFrom = 999998;
constexpr Color kHighlightText{1, 0.92f, 0.55f, 1};
constexpr float kHighlightSeconds = 0.7f;
constexpr float kCell = 72;

/// Upright the board is scaled to the screen's width: its figures are drawn to read there, as on its other tabs.
constexpr int kBoardFont = 21;

}  // namespace

Ref<ArenaRewardSlot> ArenaRewardSlot::Create(Ref<Node> parent, std::string name, Vec2 position) {
    const auto ground = Theme::Plate(parent, std::move(name), {position, kSize});
    const Ref<ArenaRewardSlot> slot = ground->node->Add<ArenaRewardSlot>();
    slot->MyRankHighlightObj = Theme::Frame(ground, "MyRankHighlight", {0, 0, kSize.x, kSize.y}).Hidden();
    slot->RankImg = Theme::Icon(ground, "RankImg", "rank_num_a001", {-320, 0}, 56).Hidden();
    slot->RankTxt = Theme::Body(ground, "RankTxt", "", {-300, 0, 136, 40});
    // The cells stand 80 apart and are 72 wide, which leaves the gap of 8 that the widened counts
    // below reach into.
    const auto grid = Theme::Cells(ground, "Items", {-40, 0}, {kCell + 8, kCell}, kItemCells);
    slot->RewardItemGrid = grid;
    for (int i = 0; i < kItemCells; ++i) {
        slot->RewardItemList.push_back(ItemSlot::Create(grid, "Item" + std::to_string(i), {}, kCell));
        // The count may reach over the cell's edge into the gap beside it, at the board's size.
        if (const Ref<Label> count = slot->RewardItemList.back()->CountTxt) {
            count->SetFontSize(kBoardFont);
            count->SetWidth(kCell + 8);
        }
    }
    slot->CenterScoreTxt =
        Theme::Caption(ground, "CenterScore", "", {280, 0, 176, 64}).Font(kBoardFont).Tint(Theme::kMuted);
    return slot;
}

// Place 1 has a sprite of its own, while 2 and 3 give rank_num_002 and rank_num_003. Both fillers
// use the icon below place 4 only.
std::string ArenaRewardSlot::MedalSprite(int place) {
    return place == 1 ? std::string("rank_num_a001") : Format("rank_num_00{0}", place);
}

// Icon and text exclude each other, so a reused row cannot show the medal of its former band
// beside the new text.
void ArenaRewardSlot::ShowPlace(bool icon, int place) {
    SetShown(RankImg, icon);
    SetShown(RankTxt, !icon);
    if (icon && RankImg) RankImg->SetSprite(MedalSprite(place));
}

// The row is kept by pointer and read again by the rank queries, so it has to outlive its stay in
// this slot. Null clears the stored band and the highlight but leaves the other widgets as they
// were.
void ArenaRewardSlot::SetRewardInfo(const Tables::RankReward* row) {
    CurrentRankReward = row;
    RankFrom = RankTo = 0;
    if (row) {
        const int f = row->Rank_Row_Rating;
        const int t = row->Rank_Top_Rating;
        ShowPlace(f < 4, f);
        if (f >= 4 && RankTxt) {
            if (row->Rank_value_Tpye == 2) {
                RankTxt->SetText(Format(UiManager::GetText("UI_Arena_RankBand_Percent"), f, t));
            } else if (row->Rank_value_Tpye == 1) {
                // For places, `t` also carries the kind of band: 11 and 20 read as a range, 5 and
                // 0 as the single place 5, and 1001 with a negative `t` as 1001 and below.
                const std::string pattern = t == 0  ? UiManager::GetText("UI_Arena_RankUnit")
                                            : t < 0 ? UiManager::GetText("UI_Arena_RankBand_Below")
                                                    : UiManager::GetText("UI_Arena_RankBand_Range");
                RankTxt->SetText(Utility::FmtSafe(pattern, f, t));
            }
        }
        // `cell` advances apart from `i`, so that empty keys leave no gap: keys 0, 7, 9 fill the
        // first two cells with 7 and 9, each with the count at its own index. A missing count is
        // taken as 1, and keys beyond the last cell are dropped.
        std::size_t cell = 0;
        if (const Tables::Reward* reward = Tables::Reward::Get(row->Reward_Index)) {
            for (std::size_t i = 0; i < reward->ItemKey.size() && cell < RewardItemList.size(); ++i) {
                if (reward->ItemKey[i] == 0) continue;
                const int count = i < reward->ItemQty.size() ? reward->ItemQty[i] : 1;
                SetShown(RewardItemList[cell]->node, true);
                RewardItemList[cell++]->SetSlotInfo(reward->ItemKey[i], count, {});
            }
        }
        for (; cell < RewardItemList.size(); ++cell) SetShown(RewardItemList[cell]->node, false);
        if (RewardItemGrid) RewardItemGrid->Reposition();
    }
    SetHighlight(false);
}

void ArenaRewardSlot::SetRewardInfoFromConfig(const ArenaRewardTier* tier) {
    if (!tier) return;
    CurrentRankReward = nullptr;
    RankFrom = tier->from;
    RankTo = tier->to;
    // Unlike a table row, a tier gets the medal only when it is a single place: 1 to 1 shows it, 1
    // to 3 is written as a range.
    const bool icon = tier->from < 4 && tier->from == tier->to;
    ShowPlace(icon, tier->from);
    if (!icon && RankTxt) {
        // An end of 999999 is worded as open, while 999998 would still be written out as a number.
        const std::string pattern = tier->from == tier->to      ? UiManager::GetText("UI_Arena_RankUnit")
                                    : tier->to > kOpenEndedFrom ? UiManager::GetText("UI_Arena_RankBand_Below")
                                                                : UiManager::GetText("UI_Arena_RankBand_Range");
        RankTxt->SetText(Utility::FmtSafe(pattern, tier->from, tier->to));
    }
    std::size_t cell = 0;
    for (std::size_t i = 0; i < tier->keys.size() && cell < RewardItemList.size(); ++i) {
        if (tier->keys[i] == 0) continue;
        const int count = i < tier->counts.size() ? tier->counts[i] : 1;
        SetShown(RewardItemList[cell]->node, true);
        RewardItemList[cell++]->SetSlotInfo(tier->keys[i], count, {});
    }
    for (; cell < RewardItemList.size(); ++cell) SetShown(RewardItemList[cell]->node, false);
    if (RewardItemGrid) RewardItemGrid->Reposition();
    SetHighlight(false);
}

void ArenaRewardSlot::SetHighlight(bool on) {
    if (MyRankHighlightObj) {
        SetShown(MyRankHighlightObj, on);
        using Alpha = PropertyTween<tweened::Alpha>;
        if (on) {
            Alpha::PingPong(MyRankHighlightObj, kHighlightSeconds, 1.0f, 0.3f)->Restart();
        } else {
            // Hiding the frame is not enough: the tween is cancelled too, so that it does not go
            // on changing the frame's alpha.
            Alpha::Cancel(MyRankHighlightObj);
        }
    }
    if (RankTxt) RankTxt->SetColor(on ? kHighlightText : Color{1, 1, 1, 1});
}

// Negative means unknown and 0 is a real value: -1 and -1 give a lone dash, while -1 and 1200 give
// a dash for the power beside 1,200.
std::string ArenaRewardSlot::CenterText(std::int64_t power, std::int64_t score) {
    if (power < 0 && score < 0) return "-";
    const std::string powerText = power < 0 ? std::string("-") : Utility::PowerText(power);
    const std::string scoreText = score < 0 ? std::string("-") : ToText(score, "#,0");
    return Utility::FmtSafe(UiManager::GetText("UI_Arena_BandHolder"), powerText, scoreText);
}

void ArenaRewardSlot::SetCenterInfo(std::int64_t power, std::int64_t score) {
    if (CenterScoreTxt) CenterScoreTxt->SetText(CenterText(power, score));
}

int ArenaRewardSlot::BottomRank() const {
    if (RankFrom > 0) return RankTo;
    if (CurrentRankReward && CurrentRankReward->Rank_value_Tpye == 1) {
        // An open-ended table band has no last place and answers with its first: 1001 with a
        // negative end gives 1001. A served tier answers above with its stored end, even one such
        // as 999999.
        return CurrentRankReward->Rank_Top_Rating > 0 ? CurrentRankReward->Rank_Top_Rating
                                                      : CurrentRankReward->Rank_Row_Rating;
    }
    return -1;
}

bool ArenaRewardSlot::ContainsRank(int place) const {
    if (RankFrom >= 1) return RankFrom <= place && place <= RankTo;
    // A percentage band contains no place, since the place alone does not tell what share of the
    // players it stands for.
    if (!CurrentRankReward || CurrentRankReward->Rank_value_Tpye != 1) return false;
    const int f = CurrentRankReward->Rank_Row_Rating;
    const int t = CurrentRankReward->Rank_Top_Rating;
    if (t == 0) return place == f;
    if (t < 0) return place >= f;
    return f <= place && place <= t;
}

}  // namespace vorlane
