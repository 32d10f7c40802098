/*
 * Draws the gift popup from its gifts vector and pays out what is claimed. Both tabs are filters
 * over the same shared records: claiming only flips a record's flag and leaves it in the vector.
 * ShowTab redraws everything that depends on those flags, so it has to run again after they
 * change.
 */
#include "game/ui/example/UIGift.h"

#include <algorithm>

#include "base/Format.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

// The cast is unchecked, so the list may be given nothing but GiftRecord.
void GiftSlot::UpdateData(std::shared_ptr<IReuseCellData> record, int) {
    const auto& gift = static_cast<const GiftRecord&>(*record);
    itemSlot->SetReward(gift.goodsKey, gift.count);
    noteTxt->SetText(UiManager::GetText(gift.noteKey));
    SetShown(claimedObj, gift.claimed);
}

int UIGift::Unclaimed() const {
    return static_cast<int>(std::ranges::count(gifts, false, &GiftRecord::claimed));
}

void UIGift::ShowTab(int tab) {
    tabs->Select(tab);
    list->Clear();
    for (const auto& gift : gifts) {
        if (gift->claimed == (tab == kClaimedTab)) list->Add(gift);
    }
    SetShown(emptyTxt, list->Count() == 0);

    // Counted over the whole box and not the listed tab, so the claimed tab still tells how many
    // wait.
    const int unclaimed = Unclaimed();
    countTxt->SetText(Format(UiManager::GetText("UI_GIFT_COUNT"), unclaimed));
    SetShown(claimBtn, tab == kNewTab);
    claimBtn->SetInteractable(unclaimed > 0);
    SetShown(newsObj, unclaimed > 0);
    SetShown(tabs->Dot(kNewTab), unclaimed > 0);
}

void UIGift::OnClickClaim() {
    // Every gift is marked before any is paid, so that a redraw that a payment sets off shows them claimed.
    std::vector<std::shared_ptr<GiftRecord>> paid;
    for (const auto& gift : gifts) {
        // A second press finds every gift marked and pays nothing.
        if (gift->claimed) continue;
        gift->claimed = true;
        paid.push_back(gift);
    }
    // Held until the function returns, so it spans all the payments and the redraw.
    const auto whole = SaveTransaction::Scope();
    for (const auto& gift : paid) AccountManager::Instance()->AddGoods(gift->goodsKey, gift->count);
    ShowTab(kNewTab);
}

}  // namespace vorlane
