/*
 * Runs the window that presents a single timed offer and sells it. Show stores the offer and asks
 * the UI manager to open the window; PopupOpen then looks up the product row and fills in texts,
 * art and rewards. While the window is open, OnOpenFrame rewrites the remaining time once a second
 * and closes the window when the offer is no longer active. The offer must be stored before
 * opening and the row found before anything is filled in, since the other methods read both.
 */
#include "game/content/shop/TimedOfferPopup.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/AppSettings.h"
#include "game/app/services/PurchaseAnalytics.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/OfferRewardCells.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "platform/Application.h"
#include "widgets/Atlas.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"

namespace vorlane {

namespace {

constexpr int kMileageKey = 8;
constexpr Vec2 kArtSize{234, 208};
constexpr Vec2 kIconArtSize{208, 208};

}  // namespace

// Tells whether the window is really open; on false, TimedOffers::Open falls back to a plain
// choice popup.
bool TimedOfferPopup::Show(const TimedOffers::Offer& offer) {
    const Ref<TimedOfferPopup> popup = Instance;
    if (!popup || !UiManager::Instance || !Tables::BM::Get(offer.bmKey)) return false;
    bool open = false;
    Errors::Guard("timed offer popup", [&] {
        // Only the address is kept, so the offer has to outlive its use by the window.
        popup->_offer = &offer;
        UiManager::Instance->OpenPopup(popup);
        open = popup->IsOpen();
    });
    return open;
}

void TimedOfferPopup::PopupOpen() {
    SetActiveChildObj(true);
    _bm = _offer ? Tables::BM::Get(_offer->bmKey) : nullptr;
    // An offer without a product row has nothing to sell, so the window closes itself before any
    // method dereferences the row.
    if (!_bm) {
        ManagerClosePopup();
        return;
    }
    SetTexts();
    SetArt();
    SetRewards();
    PurchaseAnalytics::ViewItem(_bm->key, "timed_offer");
    // Lets the first open frame check the offer at once, whatever tick an earlier opening left
    // behind.
    _nextTick = 0;
}

void TimedOfferPopup::PopupClose() {
    SetActiveChildObj(false);
    if (artTex) artTex->SetSprite("");
    ClearRewards();
}

void TimedOfferPopup::SetTexts() {
    const TimedOffers::Offer& offer = *_offer;
    if (titleTxt) {
        // A guide number decides before a time limit does: an offer with both gets the guide
        // title, and one with neither gets the ad-free title.
        if (offer.guide >= 1)
            titleTxt->SetText(Utility::FmtSafe(
                UiText::Get("UiMsg_Offer_PopTitleGuide", "가이드 {0} 돌파 기념", "Guide {0} Cleared!"), offer.guide));
        else if (offer.hours > 0)
            titleTxt->SetText(UiText::Get("UiMsg_Offer_PopTitle", "기간 한정 특가", "Limited-Time Offer"));
        else
            titleTxt->SetText(UiText::Get("UiMsg_Offer_PopTitleAdFree", "광고 제거 패키지", "Ad-Free Pack"));
    }
    if (productNameTxt) productNameTxt->SetText(UiManager::GetText(_bm->BM_Name_Text));
    if (catchPhraseTxt) {
        std::string phrase =
            offer.guide < 1 ? UiText::Get(offer.descKey, offer.descKo, offer.descEn)
                            : Utility::FmtSafe(UiText::Get("UiMsg_Offer_ProgHead", "가이드 {0} 돌파 기념 한정 패키지!",
                                                           "Limited pack for clearing Guide {0}!"),
                                               offer.guide);
        // Keeps the first line of the description. A break at the very start is left alone, since
        // cutting there would leave nothing.
        const std::size_t lineBreak = phrase.find('\n');
        if (lineBreak != std::string::npos && lineBreak > 0) phrase.resize(lineBreak);
        catchPhraseTxt->SetText("[FFE9A8]" + phrase + "[-]");
    }
    if (efficiencyPercentTxt) {
        efficiencyPercentTxt->SetText(Utility::PercentText(ToText(_bm->BM_Efficiency, "#,0")));
        // Hides the parent, not just the number, so the plate and its caption go as well when
        // there is no value to show.
        SetShown(efficiencyPercentTxt->node->Parent(), _bm->BM_Efficiency > 0);
    }
    if (efficiencyStrTxt) efficiencyStrTxt->SetText(UiText::Get("UiMsg_Offer_Value", "가치", "Value"));
    if (priceTxt) priceTxt->SetText(TimedOffers::PriceText(*_bm));
    if (refundObj) {
        const Ref<Label> refund = refundObj->Get<Label>();
        if (refund) BMManager::SetRefundGuide(refund);
    }
    RefreshInfo();
}

// Builds the whole text anew on each call, so the countdown never piles up on old text. It returns
// early until both the offer and its row are set.
void TimedOfferPopup::RefreshInfo() {
    if (!infoTxt || !_offer || !_bm) return;
    std::string text;
    if (_offer->hours > 0) {
        text += "[FF6A4D]" +
                Utility::FmtSafe(UiText::Get("UiMsg_Offer_Remain", "남은 시간 {0}", "Ends in {0}"),
                                 TimedOffers::RemainLabel(_offer)) +
                "[-]   ";
    }
    text += "[B8B0A0]" + UiText::Get("UiMsg_Offer_Once", "1회 한정 구매", "One-time purchase") + "[-]";
    for (const std::string& rewardKey : _bm->BM_Rewards) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        const std::size_t count = std::min(reward->ItemKey.size(), reward->ItemQty.size());
        for (std::size_t i = 0; i < count; ++i) {
            // Only mileage gets a line of its own here; the cells made by SetRewards show the
            // items.
            if (reward->ItemKey[i] != kMileageKey) continue;
            text += "\n" + UiText::Get("UiMsg_Offer_Mileage", "마일리지", "Mileage") + " " +
                    MileageEventConfig::FormatShopMileage(reward->ItemQty[i], _bm->key, _bm->BM_PID);
        }
    }
    infoTxt->SetText(text);
}

void TimedOfferPopup::SetArt() {
    if (!artTex) return;
    const std::string& tex = _offer->tex;
    // The prefix has six characters, so "offer_growthpack3" becomes "growthpack3" and the art is
    // sought as "offer_art_growthpack3". A picture without the prefix is sought by the offer's id.
    const std::string name = tex.starts_with("offer_") ? tex.substr(6) : _offer->id;
    const std::string art = "offer_art_" + name;
    if (Atlas::FindSprite(art)) {
        artTex->SetSprite(art);
        artTex->SetSize(kArtSize);
    } else if (Atlas::FindSprite(tex)) {
        // Without special art the offer's icon is shown in a square; if that is missing too, the
        // node is hidden below.
        artTex->SetSprite(tex);
        artTex->SetSize(kIconArtSize);
    } else {
        artTex->SetSprite("");
    }
    SetShown(artTex->node, !artTex->SpriteName().empty());
}

void TimedOfferPopup::ClearRewards() {
    ClearOfferRewards(_created);
}

void TimedOfferPopup::SetRewards() {
    ClearRewards();
    if (!rewardsGrid) return;
    ShowOfferRewards(*_bm, *rewardsGrid, _created);
    // A negative number means the grid's own settings are not remembered yet. They are taken once,
    // because later openings may find values this method has changed.
    if (_gridPer0 < 0) {
        _gridPer0 = rewardsGrid->perLine;
        _gridScale0 = rewardsGrid->node->LocalScale();
    }
    // Restored each time, so that an offer with many rewards does not leave the next one shrunken.
    rewardsGrid->perLine = _gridPer0;
    rewardsGrid->node->SetLocalScale(_gridScale0);
    const int cells = static_cast<int>(_created.size());
    // More than two full lines are squeezed into two. With 6 per line, 15 cells exceed 12, so each
    // line takes 8 and the grid shrinks to 6/8, or 0.75.
    if (_gridPer0 > 0 && cells > 2 * _gridPer0) {
        const int perLine = (cells + 1) / 2;
        rewardsGrid->perLine = perLine;
        const float shrink = static_cast<float>(_gridPer0) / static_cast<float>(perLine);
        rewardsGrid->node->SetLocalScale(_gridScale0 * shrink);
    }
    rewardsGrid->Reposition();
    if (scrollView && scrollView->Enabled()) scrollView->ResetPosition();
}

void TimedOfferPopup::OnOpenFrame() {
    if (!_offer) return;
    const double now = Time::Unscaled();
    if (now < _nextTick) return;
    _nextTick = now + 1;
    // An offer that ends while the window is open closes it, within about a second.
    if (TimedOffers::IsActive(_offer))
        RefreshInfo();
    else
        ManagerClosePopup();
}

void TimedOfferPopup::OnClickBuy() {
    // Taken before the window closes, so the purchase does not depend on what closing does to the
    // popup's state.
    const TimedOffers::Offer* offer = _offer;
    ManagerClosePopup();
    // Checked again, since the offer may have ended after the last tick.
    if (offer && TimedOffers::IsActive(offer) && BMManager::Instance) BMManager::BuyPaidProduct(offer->bmKey, 1);
}

void TimedOfferPopup::OnClickRefundNoti() {
    Application::OpenUrl(AppSettings::Current().refundUrl);
}

}  // namespace vorlane
