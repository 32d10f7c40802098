#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class ItemSlot;
class Label;

/// The market's one list of rewards: a title and a grid of cells, which the games fill and open for each result.
class UIRewardEventPanel : public UIPopup {
public:
    /// The most rewards one list shows: five spins, five dice, or a lap's rewards.
    static constexpr int SLOT_COUNT = 10;

    /// Sets the title and starts a new list.
    void SetText(std::string_view rewardText);
    void AddItem(int key, int count);
    /// The same for goods, whose counts go beyond the cell's: from a hundred million the count shows short.
    void AddItem(int key, std::int64_t count);
    void OpenPanel();

    void PopupOpen() override;
    void PopupClose() override;

    static inline Ref<UIRewardEventPanel> Instance;

    Ref<Label> rewardPopupText;
    std::vector<Ref<Node>> slotList;
    std::vector<Ref<ItemSlot>> itemSlotList;
    Ref<Grid> slotGrid;
    int count = 0;
    std::map<int, int> rewardItemDic;

private:
    void BuildLayout() override;  // UIRewardEventPanelLayout.cpp
};

}  // namespace vorlane
