#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class Grid;
class ItemSlot;
class Label;
class HotTimeEventSlot;

namespace Tables {
struct Attendance;
struct Reward;
}  // namespace Tables

/// One of a hot-time window's three rewards, claimed by a tap while the window runs.
class HotTimeRewardItemSlot : public Component {
public:
    void SetItemSlot(const Tables::Reward* rewardTb);
    /// Claims only while the window runs by the clock at the tap.
    void OnClickSlot();
    void GetReward(const Tables::Reward* rewardTb);

    Ref<HotTimeEventSlot> parentSlot;
    Ref<ItemSlot> itemSlot;
    Ref<Label> slotTitle;
    Ref<Node> checkMark;
    Ref<Node> notiImg;
    int timetype = 0;  ///< 0 the morning window, 1 the evening one.
    int index = 0;
    bool isGetReward = false;
    const Tables::Reward* rewardTb = nullptr;
};

/// A row of the hub's hot-time tab: one daily window with its time, buffs and three rewards.
class HotTimeEventSlot : public Component {
public:
    static constexpr int kSlots = 3;

    /// Builds the row, or refreshes it.
    void CreateSlot();
    /// The minute of the day in; the lock and the badges out.
    void CheckHotTime(int currentTime);
    /// The window's claim list.
    const std::vector<int>& Claims() const;
    bool AnyUnclaimed() const;

    Ref<Node> slotLockObj;
    Ref<Label> eventTime;
    Ref<Grid> SlotGrid;
    int index = 0;  ///< 0 the morning row, 1 the evening row.
    const Tables::Attendance* attendanceTb = nullptr;
    bool activeNotiImg = false;
    bool isHotTime = false;
    std::vector<Ref<HotTimeRewardItemSlot>> RewardItem;

    /// Builds one reward cell under `grid` (UIEventLayout.cpp).
    static Ref<HotTimeRewardItemSlot> MakeCell(Ref<Node> grid, int index);
};

}  // namespace vorlane
