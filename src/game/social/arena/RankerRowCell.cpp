/*
 * Builds one row of a ranking list and opens the popup with the details of the player it shows.
 * Build makes the widgets once and ends in FitWidth, which only moves and resizes them and so can
 * run again for another width. ShowRank switches between the badge images and the rank text.
 * OpenShownProfile starts from rankerInfo, the entry now in the row, and takes the details from
 * the server, from the entry itself or from a function of the caller.
 */
#include "game/ui/cells/RankerRowCell.h"

#include "base/Format.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kPodium = 3;

// The popup is opened before it gets its entry. Without either singleton the tap does nothing.
void OpenProfile(const std::shared_ptr<RankerInfo>& entry) {
    if (!UIRankerInfo::Instance || !UiManager::Instance) return;
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
    UIRankerInfo::Instance->SetRankerInfo(entry);
}

}  // namespace

void RankerRowCell::Build(Ref<Sprite> row, const Look& look, float width) {
    TouchArea::Of(row->node)->onClick.Set(CLICK(OnClickSlot));
    SlotBg = row;
    height = look.height;
    FirstRankObj = Theme::Icon(row, "First", "rank_num_001", {}, look.firstBadge);
    SecondThirdRankImg = Theme::Icon(row, "Podium", "", {}, look.podiumBadge);
    EtcRankTxt = Theme::Body(row, "Rank", "", {0, 0, look.rankWidth, 32}).Lines(1);
    EtcRankTxt->SetOverflow(Overflow::Shrink);
    RankerImg = Theme::Icon(row, "Figure", look.figure, {}, 28);
    charProfileSlot = CharProfileSlot::Create(row->node, "Profile", {}, look.picture);
    RankerNickTxt = Theme::Body(row, "Name", "", {0, 0, 200, 32}).Left().Font(18).Lines(1).Literal();
    RankerPowerTxt =
        Theme::Body(row, "Score", "", {0, 0, look.scoreWidth, 32}).Right().Font(18).Lines(1).Tint(Theme::kTitle);
    FitWidth(width);
}

// Positions count from the row's centre, so an inset from the left edge becomes inset minus half
// the width: at width 400 the picture sits at 108 - 200 = -92. The name gets what is left beside
// the score, so the score's size must already be set.
void RankerRowCell::FitWidth(float width) {
    constexpr float kRankInset = 40;
    constexpr float kPictureInset = 108;
    constexpr float kNameInset = 144;
    constexpr float kScoreInset = 12;
    const float half = width / 2;
    SlotBg->SetSize({width - 4, height - 4});
    for (const Ref<Node>& rank : {FirstRankObj, SecondThirdRankImg->node, EtcRankTxt->node}) {
        rank->SetLocalPosition({kRankInset - half, 0, 0});
    }
    RankerImg->node->SetLocalPosition({kPictureInset - half, 0, 0});
    charProfileSlot->node->SetLocalPosition({kPictureInset - half, 0, 0});
    RankerNickTxt->node->SetLocalPosition({kNameInset - half, 0, 0});
    RankerNickTxt->SetSize({width - kNameInset - kScoreInset - RankerPowerTxt->Size().x - 8, 32});
    RankerPowerTxt->node->SetLocalPosition({half - kScoreInset, 0, 0});
}

// Ranks count from zero: 1 shows the badge rank_num_002, 3 shows the text "4", and a missing or
// negative rank shows "-".
void RankerRowCell::ShowRank(std::optional<int> rank) {
    const bool placed = rank && *rank >= 0;
    const bool hasBadge = placed && *rank < kPodium;
    SetShown(FirstRankObj, hasBadge && rank == 0);
    SetShown(SecondThirdRankImg, hasBadge && rank != 0);
    SetShown(EtcRankTxt, !hasBadge);
    if (hasBadge) SecondThirdRankImg->SetSprite(Format("rank_num_00{0}", *rank + 1));
    EtcRankTxt->SetText(placed ? Format("{0:#,0}", *rank + 1) : std::string("-"));
}

void RankerRowCell::OpenShownProfile(const std::function<void(const RankerInfo&, const Answer&)>& elsewhere) {
    if (!rankerInfo) return;
    const std::shared_ptr<RankerInfo> entry = rankerInfo;
    // The cell may show another player by the time the answer comes.
    const auto open = Bind([this, entry](const std::shared_ptr<RankerInfo>& answer) {
        // The row keeps the fuller entry only if it still shows the same one. The popup opens
        // either way, with the old entry when the answer is null.
        if (answer && rankerInfo == entry) rankerInfo = answer;
        OpenProfile(answer ? answer : entry);
    });
    if (RankingManager::Instance && !entry->uid.empty()) {
        RankingManager::Instance->FetchRankerDetail(entry->uid, entry->rank, entry->score, entry, open);
    } else if (entry->xprofile && !entry->xprofile->SkillSet.empty() && !entry->xprofile->StatList.empty()) {
        OpenProfile(entry);
    } else if (elsewhere) {
        elsewhere(*entry, open);
    }
}

}  // namespace vorlane
