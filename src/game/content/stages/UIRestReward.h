#pragma once

#include "base/OrderedMap.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class Label;
class RewardRow;

/// Pays the time spent away, once: as it is, or doubled for an ad. Until then the minutes are kept in the preferences.
class UIRestReward : public UIPopup {
public:
    static inline Ref<UIRestReward> Instance;

    static constexpr const char* KEY_PENDING_MIN = "Local_RestPendingMin";
    static constexpr const char* KEY_PENDING_UID = "Local_RestPendingUid";
    /// A player on the first guide quest is not shown a rest that is shorter.
    static constexpr int NEW_USER_SKIP_MAX_MIN = 10;

    int totalMin = 0;          ///< Rest minutes waiting to be claimed.
    bool isGetReward = false;  ///< The reward is taken, or there is none to take.

    void PopupOpen() override;
    /// Claims the single reward, unless the rest is too short to have opened the popup by itself.
    void PopupClose() override;

    /// Works out the reward and shows it.
    void SetItemInfo();
    /// The open popup takes the minutes of a new absence as an opening does, ready to be claimed even when the last
    /// ones have been.
    void OfferNewMinutes();
    /// When it answers true, it has dropped the minutes.
    bool SkipAutoOpenForNewUser();

    void OnClickNormalRewardBtn();
    void OnClickDoubleRewardButton();
    /// Pays what SetItemInfo has shown.
    void OnClickRewardButton();

private:
    void BuildLayout() override;
    void OnCreate() override;
    /// Narrows the window on an upright screen.
    void OnOpenLateFrame() override;

    void TakeMinutesOver();
    void DecideAutoOpen();
    /// Sets the minutes here, on the account and in the preferences.
    void StorePending(int minutes);

    void RollRewards();
    void AddRestLines(bool skipsItems);
    void AddEventCells();
    void AddTableCells();
    void AddExtraGoodsCells();
    void ApplyRestCapInfoText();
    void ShowRestTime();
    void SetRewardButtonsInteractable(bool on);

    void OnAdWatched();
    void GrantEventRewards() const;
    void ShowResult(const OrderedMap<int, std::int64_t>& extras);
    void LogClaim() const;

    Ref<Node> window;
    bool arrangedUpright = false;
    Ref<Label> restTimeTex;
    Ref<Label> capInfoTxt;
    Ref<Label> emptyTxt;
    Ref<RewardRow> rewardRow;
    Ref<Grid> itemGrid;
    Ref<Grid> ButtonGrid;
    Ref<Button> getRewardBtn;
    Ref<Button> GetDoubleRewardBtn;
    Ref<Node> getRewardImg;  ///< The received marks of the two buttons.
    Ref<Node> getDoubleRewardImg;

    const Tables::Stage* currentStage = nullptr;
    OrderedMap<int, int> percentageDic;  ///< The reward: item keys and counts.
    bool isDouble = false;
    int openTime = 0;  ///< From this many minutes on, the popup opens by itself.
};

}  // namespace vorlane
