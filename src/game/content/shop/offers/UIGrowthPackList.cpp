/*
 * Lists the growth packs in one popup, with price, rewards and the time left. Show creates the
 * popup when needed and opens or refreshes it; while open, OnOpenFrame refreshes it once a second
 * and closes it when no pack is active. Buying and viewing details both close the list first and
 * then go on to BMManager or TimedOffers.
 */
#include "game/content/shop/UIGrowthPackList.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {

namespace {

constexpr int kDiamondKey = 2;
constexpr int kMileageKey = 8;
constexpr float kDetailWaitSeconds = 1;

bool Listed(const Ref<UIPopup>& popup) {
    return popup && UiManager::Instance && std::ranges::count(UiManager::Instance->PopupList, popup) > 0;
}

// A line break at position 0 is ignored, so the text is not cut down to nothing.
std::string FirstLine(std::string text) {
    const std::size_t lineBreak = text.find('\n');
    if (lineBreak != std::string::npos && lineBreak > 0) text.resize(lineBreak);
    return text;
}

}  // namespace

// Needs another popup's parent node to attach to, and gives null when neither candidate exists.
Ref<UIGrowthPackList> UIGrowthPackList::Ensure() {
    if (Instance) return Instance;
    Ref<Node> parent;
    if (TimedOfferPopup::Instance) parent = TimedOfferPopup::Instance->node->Parent();
    if (!parent && UIChoicePopup::Instance) parent = UIChoicePopup::Instance->node->Parent();
    if (!parent) return nullptr;
    const Ref<UIGrowthPackList> list = UIPopup::Create<UIGrowthPackList>(parent);
    // A list without rows is useless. Clearing Instance lets the next call build a new one instead
    // of returning this one.
    if (list->_rows.empty()) {
        list->node->Destroy();
        Instance = nullptr;
        return nullptr;
    }
    list->node->SetLocalPosition({0, 0, 0});
    list->node->SetLocalScale(1);
    return list;
}

// True only if the list is open at the end. It stays away when no growth pack is active or the
// choice popup is listed.
bool UIGrowthPackList::Show() {
    if (!TimedOffers::GrowthBundleActive() || !UiManager::Instance || Listed(UIChoicePopup::Instance)) return false;
    bool open = false;
    Errors::Guard("growth pack list", [&] {
        const Ref<UIGrowthPackList> list = Ensure();
        if (!list) return;
        if (list->IsOpen()) {
            list->Refresh();
            open = true;
            return;
        }
        UiManager::Instance->OpenPopup(list);
        open = list->IsOpen();
    });
    return open;
}

void UIGrowthPackList::PopupOpen() {
    SetActiveChildObj(true);
    Refresh();
    // Makes the next OnOpenFrame run at once instead of waiting out a time left from the last
    // opening.
    _nextTick = 0;
}

void UIGrowthPackList::PopupClose() {
    SetActiveChildObj(false);
}

void UIGrowthPackList::OnTouchBack() {
    ManagerClosePopup();
}

// Sums up diamonds and mileage and leaves out other items. Diamonds are inserted at the front, so
// they lead whatever the order in the table: 300,000 of them reads as the item's name and
// "×300,000".
std::string UIGrowthPackList::RewardSummary(const Tables::BM& bm) {
    std::vector<std::string> parts;
    for (const std::string& rewardKey : bm.BM_Rewards) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        // Keys and quantities are parallel lists; the shorter one sets the limit, so neither is
        // read past its end.
        const std::size_t count = std::min(reward->ItemKey.size(), reward->ItemQty.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (reward->ItemKey[i] == kDiamondKey) {
                parts.insert(parts.begin(),
                             TimedOffers::ItemNameOf(kDiamondKey) + " ×" + Format("{0:#,0}", reward->ItemQty[i]));
            } else if (reward->ItemKey[i] == kMileageKey) {
                parts.push_back(UiText::Get("UiMsg_Offer_Mileage", "마일리지", "Mileage") + " " +
                                MileageEventConfig::FormatShopMileage(reward->ItemQty[i], bm.key, bm.BM_PID));
            }
        }
    }
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "  ·  ") + part;
    return joined;
}

void UIGrowthPackList::Refresh() {
    if (titleTxt) titleTxt->SetText(UiText::Get("UiMsg_Offer_PopTitle", "기간 한정 특가", "Limited-Time Offer"));
    // The heading shows the longest time left among the active rows and is blank when none is
    // active.
    double longest = 0;
    for (const Row& row : _rows)
        if (TimedOffers::IsActive(row.offer)) longest = std::max(longest, TimedOffers::RemainSec(row.offer));
    if (remainTxt) {
        remainTxt->SetText(longest > 0
                               ? "[FF6A4D]" +
                                     Utility::FmtSafe(UiText::Get("UiMsg_Offer_Remain", "남은 시간 {0}", "Ends in {0}"),
                                                      TimedOffers::RemainLabelSec(longest)) +
                                     "[-]"
                               : std::string());
    }

    for (const Row& row : _rows) {
        const Tables::BM* bm = Tables::BM::Get(row.offer->bmKey);
        if (!bm) {
            SetShown(row.go, false);
            continue;
        }
        SetShown(row.go, true);
        const int bought = BMManager::BoughtCountOf(bm->key);
        const bool active = TimedOffers::IsActive(row.offer);
        if (row.icon && Atlas::FindSprite(row.offer->tex)) row.icon->SetSprite(row.offer->tex);
        if (row.name) row.name->SetText(UiManager::GetText(bm->BM_Name_Text));
        if (row.desc) {
            const std::string phrase = FirstLine(UiText::Get(row.offer->descKey, row.offer->descKo, row.offer->descEn));
            row.desc->SetText("[FFE9A8]" + phrase + "[-]\n" + RewardSummary(*bm));
        }
        if (row.price) {
            // Bought is tested first, because a bought offer is also inactive and would otherwise
            // read as no longer on sale.
            row.price->SetText(bought >= 1 ? UiManager::GetText("UI_BM_PURCHASED")
                               : active    ? TimedOffers::PriceText(*bm)
                                           : UiText::Get("UiMsg_Shop_Sale_Ended", "판매가 종료된 상품입니다",
                                                         "This item is no longer on sale"));
        }
        if (row.buyUi) {
            const bool buyable = active && bought < 1;
            row.buyUi->SetGreyed(!buyable);
            row.buyUi->SetInteractable(buyable);
        }
    }
}

void UIGrowthPackList::OnBuy(int index) {
    if (index < 0 || index >= std::ssize(_rows)) return;
    const TimedOffers::Offer* offer = _rows[static_cast<std::size_t>(index)].offer;
    // The row can be up to a second out of date, so the state is checked again at the click and
    // the row redrawn instead of starting a purchase.
    if (BMManager::BoughtCountOf(offer->bmKey) >= 1 || !TimedOffers::IsActive(offer)) {
        Refresh();
        return;
    }
    ManagerClosePopup();
    if (BMManager::Instance) BMManager::BuyPaidProduct(offer->bmKey, 1);
}

// The busy flag ignores further clicks until the waiting routine has finished its wait.
void UIGrowthPackList::OnDetail(int index) {
    if (index < 0 || index >= std::ssize(_rows) || _detailBusy) return;
    const TimedOffers::Offer* offer = _rows[static_cast<std::size_t>(index)].offer;
    if (!TimedOffers::IsActive(offer)) return;
    _detailBusy = true;
    Start(OpenDetailWhenReady(offer));
}

// Waits until the manager is ready for another popup, but no longer than a second, and then goes
// on either way.
Routine UIGrowthPackList::OpenDetailWhenReady(const TimedOffers::Offer* offer) {
    const double until = Time::Unscaled() + kDetailWaitSeconds;
    co_await Until([until] {
        return (UiManager::Instance && UiManager::Instance->isReadyOpenPopup) || Time::Unscaled() >= until;
    });
    _detailBusy = false;
    // If the list was closed during the wait, the detail popup must not appear.
    if (!IsOpen()) co_return;
    ManagerClosePopup();
    TimedOffers::OpenDetail(offer);
}

void UIGrowthPackList::OnOpenFrame() {
    const double now = Time::Unscaled();
    // Unscaled time keeps the countdown going when the game's time is slowed or paused.
    if (now < _nextTick) return;
    _nextTick = now + 1;
    if (TimedOffers::GrowthBundleActive())
        Refresh();
    else
        ManagerClosePopup();
}

}  // namespace vorlane
