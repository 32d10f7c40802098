/*
 * Shows the shop's advert for one product and passes a confirmed purchase to BMManager. PopupOpen
 * fetches the current advert and its price row and fills the widgets from them; the buy button
 * then goes through a choice popup to BuyProduction, which uses the row kept from opening. An
 * advert that is no longer available closes itself a frame later.
 */
#include "game/content/shop/UIBmAdPopup.h"

#include <algorithm>

#include "base/Format.h"
#include "game/app/AppSettings.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/OfferRewardCells.h"
#include "game/content/shop/TimedOffers.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "widgets/Atlas.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {

namespace {

constexpr int kPriceStore = 1;
constexpr int kPriceDiamonds = 2;

// A name missing from the atlas leaves the current sprite in place; the node is hidden only when
// no sprite is set at all.
void ShowSprite(const Ref<Sprite>& sprite, const std::string& name) {
    if (!sprite) return;
    if (Atlas::FindSprite(name)) sprite->SetSprite(name);
    SetShown(sprite->node, !sprite->SpriteName().empty());
}

}  // namespace

void UIBmAdPopup::OnStart() {
    isInitOpenPopup = BMManager::CanShowBmAdPopup();
}

void UIBmAdPopup::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    popUpStoreTable = BMManager::GetBmADPopup();
    if (!popUpStoreTable) {
        // The advert's window ended, or its product sold out, since the start-up queued it. The manager lists a popup
        // only once this returns, so it is closed from there.
        isInitOpenPopup = false;
        Start(CloseWhenListed());
        return;
    }
    bmTable = Tables::BM::Get(popUpStoreTable->bmKey);
    if (titleTxt) titleTxt->SetText(Utility::GetText(popUpStoreTable->titel));
    if (productNameTxt) productNameTxt->SetText(Utility::GetText(popUpStoreTable->productName));
    if (catchPhraseTxt) catchPhraseTxt->SetText(Utility::GetText(popUpStoreTable->catchphrase));
    if (configurationNamesTxt) configurationNamesTxt->SetText(Utility::GetText(popUpStoreTable->configurationName));
    ShowSprite(bgImgSpr, popUpStoreTable->bgImgName);
    ShowSprite(productImgSpr, popUpStoreTable->productImgName);
    if (refundObj) BMManager::SetRefundGuide(refundObj->Get<Label>());
    // Without a price row the advert's words and pictures still show, but price and rewards are
    // not updated, and OnClickBuy does nothing.
    if (!bmTable) return;

    if (efficiencyPercentTxt) {
        SetShown(efficiencyPercentTxt->node, true);
        efficiencyPercentTxt->SetText(Utility::PercentText(Format("{0}", bmTable->BM_Efficiency)));
    }
    if (priceTxt) {
        SetShown(priceTxt->node, true);
        if (bmTable->BMFree_PriceType == kPriceDiamonds) priceTxt->SetText(Format("{0:#,0}", bmTable->BM_Price));
        if (bmTable->BMFree_PriceType == kPriceStore) priceTxt->SetText(TimedOffers::PriceText(*bmTable));
    }

    // The popup can be opened again, so cells from the last product go before new ones are made.
    ClearOfferRewards(createdRewards);
    if (!rewardsGrid) return;
    ShowOfferRewards(*bmTable, *rewardsGrid, createdRewards);
    rewardsGrid->Reposition();
}

Routine UIBmAdPopup::CloseWhenListed() {
    co_await NextFrame();
    // The player may have closed it during that frame.
    if (IsOpen()) ManagerClosePopup();
}

void UIBmAdPopup::PopupClose() {
    SetActiveChildObj(false);
    isInitOpenPopup = false;
}

void UIBmAdPopup::OnClickBuy() {
    if (!bmTable || !UISystem::Instance) return;
    // The callback holds a reference of its own, so the popup still exists when the choice is
    // confirmed.
    const Ref<UIBmAdPopup> self(this);
    UISystem::Instance->OpenChoicePopup(
        Utility::GetText("UI_Store_Buy_Title"),
        Utility::FmtSafe(Utility::GetText("UI_Store_Buy_Description1"), Utility::GetText(bmTable->BM_Name_Text)),
        [self] {
            if (self) self->BuyProduction();
        });
}

void UIBmAdPopup::BuyProduction() {
    // Taken before closing, so the purchase does not depend on what closing does to the popup's
    // fields.
    const Tables::BM* product = bmTable;
    ManagerClosePopup();
    if (product) BMManager::BuyPaidProduct(product->key, 1);
}

void UIBmAdPopup::OnClickRefundNoti() {
    Application::OpenUrl(AppSettings::Current().refundUrl);
}

}  // namespace vorlane
