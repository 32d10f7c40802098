// Selling or disassembling everything of the ticked grades and types.

#include <algorithm>

#include "game/actions/NetworkManager.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using namespace BagFeedback;
using ItemPtr = UIInventory::ItemPtr;

// Both the length of one cell's landing and the gap between the starts of two neighbours, so each
// cell lands as the next one sets off.
constexpr float kCellLandingSeconds = 0.2f;
constexpr float kCellLandingScale = 1.5f;

void FlipFilter(const Ref<Node>& toggle, std::vector<int>& ticked) {
    // The toggle's place among its siblings is its value: the first, at index 0, stands for grade
    // or type 1. Reordering the toggles in the layout would change what they select.
    const int value = toggle->SiblingIndex() + 1;
    const Ref<Node> tick = toggle->Find("Box/Check");
    // The tick mark itself holds the state, and the list is brought into line with it. A value is
    // thus added only when its tick comes on, which keeps it from being listed twice.
    tick->SetActive(!tick->ActiveSelf());
    if (tick->ActiveSelf()) {
        ticked.push_back(value);
    } else {
        std::erase(ticked, value);
    }
}

/// One worn copy keeps its whole stack out.
std::vector<ItemPtr> EligibleStacks(const std::vector<int>& grades, const std::vector<int>& types) {
    // A stack must match one ticked grade and one ticked type, so with either list empty nothing
    // is eligible. As no value is ticked twice, no stack is collected twice.
    std::vector<ItemPtr> stacks;
    for (const int grade : grades) {
        for (const int type : types) {
            for (const ItemPtr& item : AccountManager::Instance()->ItemList) {
                const Tables::Item* row = UIInventory::ItemTbOf(item);
                if (!row || row->ItemGrade != grade || row->ItemType != type) continue;
                // Top-grade items are kept out of bulk selling and disassembly, whatever is
                // ticked.
                if (!ItemProtect::IsTopGrade(row) && !UIInventory::IsWornByAnyone(item)) stacks.push_back(item);
            }
        }
    }
    return stacks;
}

/// Whether a run of the bulk road could take any copy of the stack, whatever grades and types are ticked.
bool CouldGo(const ItemPtr& stack) {
    const Tables::Item* row = UIInventory::ItemTbOf(stack);
    if (!row || ItemProtect::IsTopGrade(row) || UIInventory::IsWornByAnyone(stack)) return false;
    const int reserved = EquipDupRule::ReservedCount(stack);
    // Follows the same split as OnClickSellAll, and the two must stay in step. Of 5 copies with 2
    // reserved, 3 could go; with all 5 reserved, none.
    return reserved < 1 || reserved < stack->Count;
}

/// Takes copies off a stack, and gives them as a stack of their own.
ItemPtr SplitOff(InvenItem& stack, int count) {
    // Lowers the given stack in place: taking 3 from 5 leaves 2 there and returns a new stack of
    // 3. The count must not exceed what the stack holds. The new stack carries just the key and
    // count and is not part of the account's list.
    stack.Count -= count;
    const auto part = std::make_shared<InvenItem>();
    part->ItemKey = stack.ItemKey;
    part->Count = count;
    return part;
}

/// Parallel lists: one entry for each material of each stack.
struct Yield {
    std::vector<int> keys;
    std::vector<int> counts;
};

Yield YieldOf(const std::vector<ItemPtr>& stacks) {
    Yield yield;
    for (const ItemPtr& stack : stacks) {
        const Tables::Item* row = UIInventory::ItemTbOf(stack);
        // The row is tested in the loop condition, so a stack without one adds nothing.
        for (std::size_t i = 0; row && i < row->DisassembleIndex.size(); ++i) {
            yield.keys.push_back(row->DisassembleIndex[i]);
            // The table's count is for a single copy: 2 per copy and 3 copies give 6. A stack
            // count below 1 is paid as one copy, and a product too large for an int stops at its
            // limit.
            yield.counts.push_back(SaturatingMul(ValueAt(row->DisassembleCount, i), std::max(stack->Count, 1)));
        }
    }
    return yield;
}

}  // namespace

void UIInventory::OfferBulkRoad() {
    // With nothing that could go, the buttons are off rather than open a panel that can only refuse.
    const bool any = std::ranges::any_of(AccountManager::Instance()->ItemList, CouldGo);
    for (const Ref<Node>& button : {AllSellBtnObj, AllDisassemblyBtnObj}) button->Get<Button>()->SetInteractable(any);
}

void UIInventory::OnClickOpenAllSellPanel(const std::string& buttonName) {
    TweenAlpha::Begin(itemAllSellPanel->node, kFadeSeconds, 1);
    // Remembered for OnClickSellAll, which picks the request to send by it. Any other button name
    // means selling.
    isDisassembly = buttonName == kDisassembleButton;
    const char* caption = isDisassembly ? "UI_INVENTORY_ITEM_DISASSEMBLY" : "UI_INVENTORY_ITEM_SELL";
    SellPanelTitleTxt->SetTextKey(caption);
    SellBtnTxt->SetTextKey(caption);
    SelectSellItems();
    if (itemInfoPanel->Alpha() > 0) OnClickCloseInfoPanel();
}

void UIInventory::OnClickCloseAllSellPanel() {
    // Read before the fade starts. SelectEquipment closes this panel on every tap, so the redraw
    // is kept for when it was really showing.
    const bool wasShown = itemAllSellPanel->Alpha() > 0;
    TweenAlpha::Begin(itemAllSellPanel->node, kFadeSeconds, 0);
    if (wasShown) SelectSellItems();
}

void UIInventory::OnClickGradeForSell(Ref<Node> toggle) {
    FlipFilter(toggle, SellGradeList);
    SelectSellItems();
}

void UIInventory::OnClickItemTypeForSell(Ref<Node> toggle) {
    FlipFilter(toggle, SellTypeList);
    SelectSellItems();
}

// Only redraws the cells. The stacks to go are worked out from the ticked lists when
// OnClickSellAll runs.
void UIInventory::SelectSellItems() {
    EquipInvenGrid->Refresh();
}

void UIInventory::OnClickSellAll() {
    std::vector<ItemPtr> wholeStacks;
    std::vector<ItemPtr> spareCopies;
    for (const ItemPtr& stack : EligibleStacks(SellGradeList, SellTypeList)) {
        const int reserved = EquipDupRule::ReservedCount(stack);
        // Three outcomes: with nothing reserved the whole stack goes; with 2 of 5 reserved, 3
        // copies are split off and the stack stays with 2; with all 5 reserved it is left out.
        if (reserved < 1) {
            wholeStacks.push_back(stack);
        } else if (reserved < stack->Count) {
            spareCopies.push_back(SplitOff(*stack, stack->Count - reserved));
        }
    }

    // Payment covers everything given up, while the request names the whole stacks only: the
    // split-off copies were never a stack in the account's list.
    std::vector<ItemPtr> given = wholeStacks;
    given.insert(given.end(), spareCopies.begin(), spareCopies.end());
    if (given.empty()) return UISystem::Toast("UI_INVENTORY_PLZ_SELECT_ITEM");

    // The save that removes the whole stacks also carries the lowered counts.
    if (isDisassembly) {
        NetworkManager::Instance()->DisassemblyEquipItem(wholeStacks, [&] { PayForDisassembled(given); });
    } else {
        NetworkManager::Instance()->SellEquipItem(wholeStacks, [&] { PayForSold(given); });
    }
}

void UIInventory::PayForSold(const std::vector<ItemPtr>& sold) {
    DisassemblyResultTitleTxt->SetTextKey("UI_INVENTORY_SELL");
    DisassemblyResultTxt->SetTextKey("UI_INVENTORY_SELL_RESULT");
    DisassemblyResultSystemTxt->SetTextKey("UI_INVENTORY_SELL_RESULT_SYSTEM");

    std::int64_t gold = 0;
    for (const ItemPtr& stack : sold) {
        // The price is widened to 64 bits before multiplying: 2,000,000 times 2,000 is
        // 4,000,000,000, more than an int can hold. The row is present, since EligibleStacks
        // leaves out stacks without one.
        gold = SaturatingAdd(gold, std::int64_t{ItemTbOf(stack)->SellPrice} * std::max(stack->Count, 1));
    }
    AccountManager::Instance()->AddGoods(GOODS_TYPE::GOLD, gold);
    NetworkManager::Instance()->RenewalGoods();
    // Lists the bag anew, because stacks have gone or shrunk.
    if (EquipTopToggleObj->ActiveSelf()) SetInvenItem();
    OpenSellResult(gold);
}

void UIInventory::PayForDisassembled(const std::vector<ItemPtr>& disassembled) {
    DisassemblyResultTitleTxt->SetTextKey("UI_INVENTORY_DISASSEMBLY");
    DisassemblyResultTxt->SetTextKey("UI_INVENTORY_DISASSEMBLY_RESULT");
    DisassemblyResultSystemTxt->SetTextKey("UI_INVENTORY_DISASSEMBLY_RESULT_SYSTEM");
    // The result shows at once, without waiting for the materials to be added. Both steps work
    // from the same YieldOf figures.
    OpenDisassemblyResult(disassembled);

    const Yield yield = YieldOf(disassembled);
    if (yield.keys.empty()) return;  // Nothing yields a material: nothing to grant, redraw or sound.
    NetworkManager::Instance()->AddMaterial(yield.keys, yield.counts, "ItemSell", [this] {
        // Looks at which bag is open when the callback runs, and redraws just that one. On the
        // other etc tabs nothing is relisted.
        if (EquipTopToggleObj->ActiveSelf()) {
            SetInvenItem();
        } else if (EtcTopToggleObj->ActiveSelf() && selectEtcTab == kMaterialTab) {
            SetConsumeItem();
            SetShown(ConsumeNewIcon, true);
        }
        Play(SOUND_EFFECT::NO_1);
    });
}

void UIInventory::OpenSellResult(std::int64_t gold) {
    ItemSlot& cell = *DisassemblyResultItemSlotList.front();
    cell.SetEmpty();
    // Only the displayed figure is cut to an int: 3,000,000,000 gold shows as 2,147,483,647,
    // though the account has been credited in full.
    cell.SetGoodsInfo(Tables::Goods::Get(ToInt(GOODS_TYPE::GOLD)), SaturatingCast<int>(gold));
    ShowResultCells(1);
}

void UIInventory::OpenDisassemblyResult(const std::vector<ItemPtr>& items) {
    const Yield yield = YieldOf(items);
    // Adds up by material: two stacks yielding 4 and 6 of the same one give a single cell with 10.
    OrderedMap<const Tables::Material*, int> lines;
    for (std::size_t i = 0; i < yield.keys.size(); ++i) {
        // The account takes no material of a grade that is still closed.
        const Tables::Material* row = Tables::Material::Get(yield.keys[i]);
        if (row && GradeGate::IsOpen(row->MaterialGrade)) lines[row] = SaturatingAdd(lines[row], yield.counts[i]);
    }

    int filled = 0;
    for (const auto& [row, amount] : lines) {
        // The panel has a fixed number of cells. Materials beyond them are not shown, but this
        // does not affect what is granted.
        if (filled == std::ssize(DisassemblyResultItemSlotList)) break;
        ItemSlot& cell = *DisassemblyResultItemSlotList[filled++];
        cell.SetEmpty();
        cell.SetMaterialInfo(row, amount);
    }
    ShowResultCells(filled);
}

// The first `count` cells are shown and animated, the rest switched off. The two lists run in
// parallel, index i being the frame and the slot of the same cell, so count must not exceed
// either.
void UIInventory::ShowResultCells(int count) {
    SetShown(DisassemblyResultObj, true);
    for (int i = 0; i < std::ssize(DisassemblyResultItemList); ++i) {
        const Ref<Node> back = DisassemblyResultItemList[i];
        back->SetActive(i < count);
        if (i >= count) continue;

        // Cells land one after another: cell 0 starts at once, cell 3 after 0.6 seconds.
        const float delay = static_cast<float>(i) * kCellLandingSeconds;
        // Set before the delayed tweens, or a cell would stand there at full size and alpha until
        // its turn came.
        UiElement::Of(back)->SetAlpha(0);
        back->SetLocalScale(kCellLandingScale);
        TweenAlpha::Begin(back, kCellLandingSeconds, 1, delay);
        TweenScale::Begin(back, kCellLandingSeconds, Vec3::One, delay);
        DisassemblyResultItemSlotList[i]->SetEffectOn(delay);
    }
    // Laid out once, after the loop has settled which cells are active.
    DisassemblyResultGrid->Reposition();
}

void UIInventory::OnClickCloseDisassemblyResult() {
    SetShown(DisassemblyResultObj, false);
}

}  // namespace vorlane
