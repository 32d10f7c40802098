#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class ItemSlot;
class Sprite;
class UiEffect;

namespace Tables {
struct Reward;
}

/// What the two reward popups share: a fixed number of cells that are filled in turn and appear one after another.
/// Their widgets are made when the first reward is put in, or when the popup first opens.
class RewardPopup : public UIPopup {
public:
    /// Puts a reward into the next cell. Key 0 is ignored.
    void AddItem(int key, std::int64_t count = 1);
    /// Adds every line of the row.
    void SetItemByRewardTb(const Tables::Reward* rewardTb);

    std::vector<Ref<Node>> ItemBacks;  ///< The parent of each cell.
    std::vector<Ref<ItemSlot>> itemSlots;
    Ref<UiEffect> effect;
    Ref<Grid> ResultGrid;
    Ref<Sprite> ItemResultPopUpBG;
    int currentIndex = 0;   ///< How many cells are filled.
    int overflowCount = 0;  ///< How many rewards did not fit.

protected:
    bool BuildsWhenOpened() const override { return true; }
    /// Fills `ResultGrid` with cells.
    void BuildCells(int capacity, float cellSize);
    /// Plays the burst and brings in the filled cells.
    void RevealCells();
    void ForgetItems();
};

}  // namespace vorlane
