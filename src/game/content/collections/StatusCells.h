#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class ItemSlot;
class Label;
class RecyclingGrid;
class Sprite;
struct CollectionStatusRewardCellData;

namespace Tables {
struct Collector;
}

/// The ladder of one kind: its tiers in a row, and how many of them are claimed.
class CollectionStatusSlot : public Component {
public:
    static Ref<CollectionStatusSlot> Make(Ref<Node> parent, int subtype, float width);

    void CreateSlot(int tab);
    void UpdateData();
    void UpdateSlotSize(float width);
    /// Refills the tiers from the claimed counts, as they are now.
    void Refresh();

    int index = 0;  ///< The kind, 1 to 7.
    int type = 0;   ///< The tab last filled for.
    std::vector<const Tables::Collector*> collecterList;
    Ref<RecyclingGrid> grid;
    Ref<Sprite> slotBg;
    Ref<Label> currentAchieveTxt;
};

/// One tier: its goal, its reward, and the button that claims it once the one before is claimed.
class CollectionStatusRewardSlot : public RecyclingCell {
public:
    static Ref<CollectionStatusRewardSlot> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickGetRewardButton();

    std::shared_ptr<CollectionStatusRewardCellData> data;
    int index = 0;
    int rewardKey = 0;
    int rewardCount = 0;
    bool isNetworking = false;

    Ref<Sprite> CheckMark;
    Ref<Button> rewardBtn;
    Ref<Label> achiveCountText;
    Ref<ItemSlot> itemSlot;
};

}  // namespace vorlane
