// Opening one kind of box or coupon, and consuming it.

#include "base/ScopeGuard.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/BoxOpening.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/ExpCoupon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using namespace BagFeedback;

/// The guide quest that asks for a box to be opened also hands out a first set of equipment.
constexpr int kBoxTutorialQuest = 15;
// GrantTutorialEquipment adds one of each of these keys.
constexpr std::array kTutorialEquipment = {20001, 40001, 50001, 60001, 70001};

// Writes one log entry with the keys and the counts as parallel lists, so the counts must be
// gathered in the order that Keys() gives. An amount too large for an int is logged as the largest
// int instead of wrapping round.
void LogOpening(const std::string& kind, const BoxOpening::Amounts& amounts) {
    std::vector<int> counts;
    for (const auto& [key, amount] : amounts) counts.push_back(SaturatingCast<int>(amount));
    NetworkManager::Instance()->SaveLog("", kind, "", "", {}, amounts.Keys(), counts);
}

// False as well when the guide's panel does not exist or has no current quest, so those are tested
// before the quest's key is read.
bool IsBoxTutorial() {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    return !AccountManager::Instance()->isFinishGuideMission && guide && guide->targetQuestTb &&
           guide->targetQuestTb->key == kBoxTutorialQuest;
}

}  // namespace

// A missing row counts as open, which leaves the refusal to the caller's own null check. The grade
// matters for boxes of jewels or materials alone; other contents pass whatever their grade.
bool UIInventory::IsBoxGradeOpen(const Tables::UseItem* box) {
    if (!box) return true;
    const auto content = static_cast<REFERENCE_TABLE>(box->UseItmeValue);
    // A coupon keeps its worth in that column.
    const bool gated =
        !ExpCoupon::IsCoupon(box) && (content == REFERENCE_TABLE::JEWEL || content == REFERENCE_TABLE::MATERIAL);
    return !gated || GradeGate::IsOpen(box->UseItemGrade);
}

// Coupons are left out, but choice boxes count here, although "open all" skips them. The search
// stops at the first stack that qualifies.
bool UIInventory::HoldsOpenableBox() {
    return std::ranges::any_of(AccountManager::Instance()->UseItemList, [](const std::shared_ptr<InvenUseItem>& stack) {
        if (!stack || stack->Count <= 0) return false;
        const Tables::UseItem* row = Tables::UseItem::Get(stack->UseItemKey);
        return row && !ExpCoupon::IsCoupon(row) && IsBoxGradeOpen(row);
    });
}

void UIInventory::RefreshBagBadge() {
    // This can switch the badge on but not off: with nothing to open it is left as it was.
    if (UiManager::Instance && HoldsOpenableBox()) SetShown(UiManager::Instance->BagNewObj, true);
}

void UIInventory::OnClickUseItemBox() {
    if (SelectUseItem) OpenItemBox(Tables::UseItem::Get(SelectUseItem->UseItemKey), 1);
}

void UIInventory::OpenItemBox(const Tables::UseItem* box, int n) {
    // The boxes spent and what they held land together. The action is the outer scope, so that the inventory saves
    // held back until the end of the opening are written in it: held beyond it, a kill between the two kept the
    // boxes with what they held.
    const auto whole = SaveTransaction::Scope();
    const auto deferred = SaveDeferral::Scope();
    // Refuses without a message while an earlier consumption is still under way, since UseItemBox
    // would then return without spending anything and the contents would be free. Asking for 5
    // with 3 held opens none, not 3.
    if (isNetworking || !box || n < 1 || GameManager::CurUseItemCount(box->key) < n) return;
    if (!IsBoxGradeOpen(box)) return UISystem::Toast("UI_Box_GradeLocked");

    if (ExpCoupon::IsCoupon(box)) {
        // A result of 0 ends here, before any coupon is spent or logged.
        if (ExpCoupon::Use(box, n) == 0) return;
        // Written with the spent coupons: the next whole save may be minutes away.
        LocalDataManager::Instance()->SaveCharacterProfile();
        UseItemBox(box, n);
        return LogOpening("경험치 쿠폰", {{box->key, n}});
    }

    // Filled by random boxes alone. A box with fixed contents reaches the log with empty lists of
    // keys and counts.
    BoxOpening::Amounts drawn;
    switch (static_cast<ITEMBOX_TYPE>(box->UseItemBoxType)) {
        // Nothing is paid or spent on this path yet: the popup receives the box and the number,
        // and the rewards, the consumption and the log below are skipped.
        case ITEMBOX_TYPE::CHOICE: return OpenChoiceBox(box, n);
        case ITEMBOX_TYPE::RANDOM: drawn = BoxOpening::OpenRandom(*box, n); break;
        case ITEMBOX_TYPE::ALL: BoxOpening::OpenFixed(*box, n); break;
        default: return;
    }

    Play(SOUND_EFFECT::NO_5);
    ShowRewards(UiManager::GetText("UI_INVENTORY_USE_BOX_TITLE"), UiManager::GetText("UI_INVENTORY_USE_BOX_INFO"),
                UiManager::GetText("UI_INVENTORY_USE_BOX_MESSAGE"));
    Play(SOUND_EFFECT::NO_14);
    // Spending follows paying, and both happen under the transaction scope opened at the top of
    // the method.
    UseItemBox(box, n);
    LogOpening("아이템 상자", drawn);
}

void UIInventory::OpenChoiceBox(const Tables::UseItem* box, int n) {
    OnClickCloseInfoPanel();
    TweenAlpha::Begin(PopupChoiceItemBox->node, kFadeSeconds, 1);
    SetShown(PopupChoiceItemBox, true);
    PopupChoiceItemBox->Set(box, n);
}

void UIInventory::OnClickCloseChoiceItemBoxPanel() {
    TweenAlpha::Begin(PopupChoiceItemBox->node, 0, 0);
    SetShown(PopupChoiceItemBox, false);
}

void UIInventory::UseItemBox(const Tables::UseItem* box, int count) {
    // One consumption at a time. The flag set below is the same one that OpenItemBox checks and
    // WaitForConsumption polls.
    if (isNetworking) return;

    isNetworking = true;
    NetworkManager::Instance()->UseItemBox(box->key, count, [this, box, count] {
        // Clears the flag however the callback ends, so that an early exit or an exception cannot
        // leave further openings blocked.
        const ScopeGuard finish([this] { isNetworking = false; });
        // The stack shrinks before the save that follows, so the list written to disk no longer
        // holds the spent boxes.
        RemoveBoxes(box->key, count);
        LocalDataManager::Instance()->SaveUseItems();
        if (IsBoxTutorial()) GrantTutorialEquipment();
        if (ShowsEtcTab(kUseItemTab)) SetUseItem();
        CountForGuide(GUIDE_MISSION_TYPE::USE_ITEM, 1, count);
    });
}

void UIInventory::RemoveBoxes(int key, int count) {
    RecordList<InvenUseItem>& boxes = AccountManager::Instance()->UseItemList;
    const std::shared_ptr<InvenUseItem> stack = FindRecord(boxes, &InvenUseItem::UseItemKey, key);
    if (!stack) return;

    // Taking 2 from a stack of 5 leaves 3 and refreshes the popup if it shows this box. Taking 2
    // from a stack of 2 leaves 0, so the record itself is erased and the info panel closes, as it
    // would otherwise show a stack that is gone.
    stack->Count -= count;
    if (stack->Count < 1) {
        std::erase(boxes, stack);
        OnClickCloseInfoPanel();
    } else if (SelectCheck(key, INFOTYPE::USEITEM)) {
        SelectUseItem = stack;
        itemPopup->SetInfo(stack, ITEM_POPUP_TYPE::INVENTORY);
    }
}

void UIInventory::GrantTutorialEquipment() {
    for (const int key : kTutorialEquipment) {
        // A key already in the bag grows its stack, so receiving the set a second time adds no
        // second record for the same item.
        const ItemPtr stack = FindOrAppendRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, key);
        stack->Count = SaturatingAdd(stack->Count, 1);
        AccountManager::EnsureEquipAbilities(stack);
    }
    // One save after the loop covers the whole set.
    LocalDataManager::Instance()->SaveEquipItems();
    if (ShowsEquipment() && selectEquipTab == kMercenaryTab) SetInvenItem();
}

}  // namespace vorlane
