#pragma once

#include <vector>

#include "engine/Routine.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class Label;
class Sprite;

namespace Tables {
struct BM;
struct PopUpStore;
}  // namespace Tables

/// The advert of one paid product that the start-up shows while its posting window is open: its words and
/// pictures, its price and value, what it gives, and a buy button.
class UIBmAdPopup : public UIPopup {
public:
    static inline Ref<UIBmAdPopup> Instance;

    void PopupOpen() override;
    void PopupClose() override;
    void OnClickBuy();
    /// The confirmation's action: the advert goes, then the purchase starts.
    void BuyProduction();
    void OnClickRefundNoti();

    Ref<Label> titleTxt, productNameTxt, catchPhraseTxt, configurationNamesTxt, efficiencyPercentTxt, priceTxt;
    Ref<Node> refundObj;
    Ref<Sprite> bgImgSpr, productImgSpr;
    Ref<Grid> rewardsGrid;
    std::vector<Ref<Node>> createdRewards;
    const Tables::PopUpStore* popUpStoreTable = nullptr;
    const Tables::BM* bmTable = nullptr;

private:
    void BuildLayout() override;  // UIBmAdPopupLayout.cpp
    void OnStart() override;
    /// Closes the popup once its opening has ended and the manager lists it, so that nothing waits on a popup that is
    /// listed as open and hidden.
    Routine CloseWhenListed();
};

}  // namespace vorlane
