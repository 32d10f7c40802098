#pragma once

#include "base/OrderedMap.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class Label;
class RewardRow;

/// Pays four hours of battle at once, a few times a day: the first times for free, and then for an ad.
class UIQuicklyBattleReward : public UIPopup {
public:
    static inline Ref<UIQuicklyBattleReward> Instance;

    static constexpr int totalMin = 240;

    int maxCount = 0;   ///< Uses a day.
    int freeCount = 1;  ///< Of those, the first ones of the day that need no ad.

    void PopupOpen() override;
    void PopupClose() override { SetActiveChildObj(false); }

    /// Shows what a use can pay.
    void SetItemInfo();
    void OnClickAdRewardButton();
    /// A claim is being paid.
    bool IsNetworking() const { return isNetworking; }

private:
    void BuildLayout() override;
    void OnCreate() override;
    /// Narrows the window on an upright screen.
    void OnOpenLateFrame() override;

    bool IsFree() const;
    void SetRewardBtn();
    void OnAdWatched();
    /// Spends a use and claims.
    void GetReward();
    void OnUseSpent();
    /// Rolls and grants the reward.
    void OnClickRewardButton();

    Ref<Node> window;
    bool arrangedUpright = false;
    Ref<RewardRow> rewardRow;
    Ref<Grid> btnGrid;
    Ref<Button> rewardBtn;
    Ref<Node> rewardLbObjAd;
    Ref<Node> rewardAdObj;
    Ref<Node> rewardLbObjFree;
    Ref<Label> getRewardCountTxt;
    Ref<Label> usedUpTxt;

    const Tables::Stage* currentStage = nullptr;
    OrderedMap<int, int> percentageDic;  ///< The last reward: item keys and counts.
    bool isNetworking = false;
};

}  // namespace vorlane
