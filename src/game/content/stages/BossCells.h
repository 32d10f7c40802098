#pragma once

#include <memory>

#include "game/content/stages/InfoBoxes.h"
#include "game/ui/cells/RankerRowCell.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class CharProfileSlot;
class Grid;
struct RankerInfo;

namespace Tables {
struct Dungeon;
}

// The cells of the boss challenge popup. Their layouts are in UIBossLayout.cpp.

/// One floor of the selected boss. Its place among its siblings is the floor's index.
class BossInfoSlot : public Component {
public:
    static Ref<BossInfoSlot> Make(Ref<Node> list);

    void SetBossInfo(const Tables::Dungeon* row);
    void SetBossRewardItem(const Tables::Dungeon& row);
    void OnClickSlot();

    std::vector<Ref<ItemSlot>> RewardItemList;

private:
    Ref<Label> BossStepTxt;
    Ref<Label> GoalTxt;
    Ref<Grid> RewardItemGrid;
    Ref<Sprite> BossIconImg;
    Ref<Sprite> BossTypeImg;
    Ref<Label> BossTypeTxt;
    Ref<Node> SelectObj;
};

/// One row of a floor's leaderboard. A tap opens the player's profile.
class BossRankSlot : public RankerRowCell {
public:
    static constexpr Vec2 kCellSize{496, 72};

    static Ref<BossRankSlot> Make(Ref<Node> list, float width = kCellSize.x);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    /// Null shows the player, unranked.
    void SetRankerInfo(std::shared_ptr<RankerInfo> entry);
    void OnClickSlot() override;
};

}  // namespace vorlane
