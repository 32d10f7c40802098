#pragma once

#include <string>
#include <vector>
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Label;
class Sprite;

namespace Tables {
struct ADBuffData;
}

/// Starts the four timed buffs: three that an ad pays for once the day's free uses are spent, and a fourth that is
/// free while those three run. The HUD and the session run them.
class UIAdvBuff : public UIPopup {
public:
    static constexpr int kSlots = 4;
    static constexpr int kRemoveAdsProduct = 800101;

    static inline Ref<UIAdvBuff> Instance;

    void PopupOpen() override;
    void PopupClose() override;

    void OnClickAdAttSpd() { RequestBuff(0); }
    void OnClickAdMoveSpd() { RequestBuff(1); }
    void OnClickAdGold() { RequestBuff(2); }
    void OnClickAdPuriStone();
    void OnClickBuyDeleteAdvBtn();
    void OnClickRefundGuide();

    void SetADBuffSlotInfo();
    /// The buff's name with the day's uses.
    std::string UpdateCountText(int index) const;

    Ref<Button> OffAttSpdBuffBtn, OffMoveSpdBuffBtn, OffGoldBuffBtn, OffPuriStoneBuffBtn;
    Ref<Node> ActiveAttBuffTxtObj, ActiveMoveBuffTxtObj, ActiveGoldBuffTxtObj, ActivePuriStoneBuffTxtObj;
    std::vector<Ref<Sprite>> ADBuffImgList;
    std::vector<Ref<Label>> ADInfoTextList;
    std::vector<Ref<Label>> ADBuffNameTextList;
    Ref<Node> advPuriCountUpSlotLockBg;
    Ref<Node> BuyProductBtn;
    Ref<Label> ProductCostTxt;
    Ref<Label> refundLabel;
    std::vector<const Tables::ADBuffData*> ADBuffDataList;
    bool isNetworking = false;  ///< A start is under way, and the buttons do nothing.

private:
    // UIAdvBuffLayout.cpp
    void BuildLayout() override;
    void BuildRemoveAds(Ref<Node> window);

    void OnStart() override;

    void RequestBuff(int index);
    void StartBuff(int index, bool afterAd);
    void ShowSlotStates();

    struct Slot;
    static const Slot& SlotAt(int index);
};

}  // namespace vorlane
