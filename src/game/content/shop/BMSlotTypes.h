#pragma once

#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/TimedOffers.h"

namespace vorlane {

class Grid;
class ItemSlot;
class ScrollView;

/// The tall card of packages, step-up packages, costumes and the monthly tab: a value badge, a remote bonus line and
/// a strip of the items that the product gives.
class BMLengthTypeSlot : public BMSlotBase {
public:
    void SetBMSlotInfo(int key) override;

    Ref<Node> BMRewardValueObj;
    Ref<Label> BMRewardValue;
    Ref<ScrollView> ItemScrollView;
    Ref<Grid> ItemSlotGrid;
    Ref<Label> BMRemoteDescTxt;
};

/// The wide card of the hot tab: a description, which counts down the sale of a timed offer, and its items.
class BMWidthTypeSlot : public BMSlotBase {
public:
    void SetBMSlotInfo(int key) override;
    void OnFrame() override;

    Ref<Node> BMRewardValueObj;
    Ref<Label> BMRewardValue;
    Ref<ScrollView> ItemScrollView;
    Ref<Grid> ItemSlotGrid;
    Ref<Label> BMDescriptionTxt;

private:
    void RefreshCountdown();

    const TimedOffers::Offer* _offer = nullptr;
    double _nextTick = 0;
};

/// The small card of the diamond, normal and mileage tabs: the count of what it gives.
class BMSmallTypeSlot : public BMSlotBase {
public:
    void SetBMSlotInfo(int key) override;

    /// The costume's grade, abilities and possession effects, in the information box.
    void ShowCostumeInfoPopup(int costumeKey);

    Ref<Label> RewardItemCount;
    Ref<Node> OnePlusOneImg;
};

}  // namespace vorlane
