#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class Grid;
class Label;
class Sprite;
class ItemSlot;
struct ArenaRewardTier;
namespace Tables {
struct RankReward;
}

/// One band of places in a list of rank rewards, with what it pays and who holds its last place now.
class ArenaRewardSlot : public Component {
public:
    static constexpr int kItemCells = 4;
    static constexpr Vec2 kSize{760, 96};

    /// Builds the row and its cells.
    static Ref<ArenaRewardSlot> Create(Ref<Node> parent, std::string name, Vec2 position);

    /// Shows a row of the rank reward table.
    void SetRewardInfo(const Tables::RankReward* row);
    /// Shows a band that the server serves.
    void SetRewardInfoFromConfig(const ArenaRewardTier* tier);
    void SetHighlight(bool on);
    /// The power and score of the band's last place; -1 for none.
    void SetCenterInfo(std::int64_t power, std::int64_t score);
    /// The band's last place, or -1 for a band of percentages.
    int BottomRank() const;
    bool ContainsRank(int place) const;

    /// The place icon's sprite for places 1 to 3.
    static std::string MedalSprite(int place);
    static std::string CenterText(std::int64_t power, std::int64_t score);

    Ref<Sprite> RankImg;
    Ref<Label> RankTxt;
    Ref<Grid> RewardItemGrid;
    std::vector<Ref<ItemSlot>> RewardItemList;
    Ref<Label> CenterScoreTxt;
    Ref<Node> MyRankHighlightObj;
    const Tables::RankReward* CurrentRankReward = nullptr;
    int RankFrom = 0;
    int RankTo = 0;

private:
    void ShowPlace(bool icon, int place);
};

}  // namespace vorlane
