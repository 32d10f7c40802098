/*
 * Lets the player pick one reward of a choice box and how many boxes to spend on it. Set takes the
 * box, fills the cells from its drop row and selects the first; SelectSlot then keeps ChoiceSlot,
 * from which the name, the effect text and the payment are drawn. The count buttons go through
 * SetUseCount, which holds UseCount within its limits. OnClickChoiceBtn makes its checks before it
 * grants anything, and needs the box that Set stored.
 */
#include "game/content/inventory/PopupChoiceItemBox.h"

#include "base/Format.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/hero/SelectItemBoxSlot.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/BoxOpening.h"
#include "game/content/inventory/ChoiceBoxEffectText.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"

namespace vorlane {
namespace {

std::string NameIn(int grade, std::string_view nameKey) {
    const std::string name = UiManager::GetText(nameKey);
    // Grade 0 stands for a reward without a grade, which gets one fixed colour.
    return grade >= 1 ? UiManager::GetGradeColor(grade, name) : Format("[F6F0D3]{0}[-]", name);
}

// The first target found on the cell names the reward. Goods are passed with grade 0 and so take
// the plain colour; a cell without a target gives an empty name in colour tags.
std::string RewardName(const ItemSlot& cell) {
    if (const auto* row = cell.targetItem) return NameIn(row->ItemGrade, row->ItemName);
    if (const auto* row = cell.targetMaterial) return NameIn(row->MaterialGrade, row->MaterialName);
    if (const auto* row = cell.targetMer ? cell.targetMer : cell.targetPet) return NameIn(row->Grade, row->Name);
    if (const auto* row = cell.targetJewel) return NameIn(row->JewelGrade, row->JewelName);
    if (const auto* row = cell.targetUseitem) return NameIn(row->UseItemGrade, row->UseItemName);
    if (const auto* row = cell.targetGoods) return NameIn(0, row->GoodsName);
    if (const auto* row = cell.targetSkill) return NameIn(row->SkillsetGrid, row->SkillName);
    if (const auto* row = cell.targetTicketTb) return NameIn(row->TicketGrade, row->TicketName);
    if (const auto* row = cell.targetPiece) return NameIn(row->PieceGrade, row->PieceName);
    return NameIn(0, "");
}

}  // namespace

void PopupChoiceItemBox::Set(const Tables::UseItem* box, int number) {
    // Comes first because ShowCountControls places the details for the orientation that is set
    // here.
    FitToScreen();
    ItemBoxTb = box;
    UseCount = 1;
    if (number > 1) MaxCount = number;
    ShowCountControls(number > 1);
    ButtonState();

    FillCells();
    // Needs the filled cells, since SelectSlot finds its cell by the Index that FillCells writes.
    SelectSlot(0);
    ItemSlotGrid->Reposition();
}

void PopupChoiceItemBox::FillCells() {
    const Tables::Drops* offer = nullptr;  // The last row that exists.
    for (const int dropKey : ItemBoxTb->UseItemDrop) {
        if (const Tables::Drops* row = Tables::Drops::Get(dropKey)) offer = row;
    }

    // Items and counts are matched by position, so the shorter list sets the limit: five items
    // with four counts offer four rewards. Without a drop row there are none.
    const std::size_t rewards = offer ? std::min(offer->DropsItemIndex.size(), offer->DropsItemCount.size()) : 0;
    for (std::size_t i = 0; i < SlotList.size(); ++i) {
        SelectItemBoxSlot& slot = *SlotList[i];
        // Runs for the cells left over as well, so that each starts from the same state before
        // those with a reward are switched on.
        slot.Init();
        if (i >= rewards) continue;

        slot.node->SetActive(true);
        slot.Index = static_cast<int>(i);
        const int key = offer->DropsItemIndex[i];
        slot.ItemSlot->SetSlotInfo(key, offer->DropsItemCount[i]);
        // A reward of a grade that is not open yet is offered under a lock, and cannot be chosen.
        if (!BoxOpening::BagTakes(key)) SetShown(slot.ItemSlot->LockObj, true);
        slot.RewardItemDic[key] = offer->DropsItemCount[i];
    }
}

// A negative position clears the choice along with its name and effect text. The lock is not
// looked at here: a locked first cell is still selected by Set, and OnClickChoiceBtn turns it
// down.
void PopupChoiceItemBox::SelectSlot(int position) {
    ChoiceSlot = nullptr;
    for (const Ref<SelectItemBoxSlot>& slot : SlotList) {
        const bool chosen = position >= 0 && slot->Index == position;
        SetShown(slot->ChoiceImg, chosen);
        if (chosen) ChoiceSlot = slot;
    }
    ItemNameTxt->SetText(ChoiceSlot ? RewardName(*ChoiceSlot->ItemSlot) : "");
    ChoiceBoxEffectText::Apply(this, ChoiceSlot ? ChoiceSlot->ItemSlot : nullptr);
}

void PopupChoiceItemBox::SetUseCount(int count) {
    // The buttons may step past the ends: at 5 of 5 a plus asks for 6 and stays at 5.
    UseCount = Clamp(count, 1, MaxCount);
    ButtonState();
}

void PopupChoiceItemBox::ButtonState() {
    PlusBtn->SetInteractable(UseCount < MaxCount);
    MaxBtn->SetInteractable(UseCount < MaxCount);
    MinusBtn->SetInteractable(UseCount > 1);
    ItemCountTxt->SetText(Format("{0} / {1}", UseCount, MaxCount));
}

void PopupChoiceItemBox::OnClickChoiceBtn() {
    UIInventory& bag = *UIInventory::Instance;
    if (!UIInventory::IsBoxGradeOpen(ItemBoxTb)) {
        bag.OnClickCloseChoiceItemBoxPanel();
        return UISystem::Instance->SetMsg(MythicOpenConfig::LockedMsg());
    }
    if (!ChoiceSlot) return UISystem::Toast("UI_ITEM_ChoiceBOX_Description1");
    // The bag would not take this pick, so the box stays whole and the player may choose another.
    const auto closed = [](const auto& reward) { return !BoxOpening::BagTakes(reward.first); };
    if (std::ranges::any_of(ChoiceSlot->RewardItemDic, closed)) {
        return UISystem::Instance->SetMsg(MythicOpenConfig::LockedMsg());
    }

    bag.OnClickCloseChoiceItemBoxPanel();
    // Counted again at the moment of paying, since the bag may hold fewer boxes than when the
    // panel was filled. Nothing is granted then.
    if (GameManager::CurUseItemCount(ItemBoxTb->key) < UseCount) return;

    // The boxes spent and the pick that they pay land together.
    const auto whole = SaveTransaction::Scope();
    BoxOpening::Amounts rewards;
    // Widened before the product: 3,000,000 times 1,000 would not fit a 32-bit int.
    for (const auto& [key, count] : ChoiceSlot->RewardItemDic) rewards[key] = std::int64_t{count} * UseCount;
    BoxOpening::GrantAndList(rewards, "선택 상자");
    BagFeedback::ShowRewards(UiManager::GetText("UI_ALARM"), ItemNameTxt->Text(),
                             UiManager::GetText("GuideMission_Completion"));
    BagFeedback::Play(SOUND_EFFECT::NO_14);
    // Still inside `whole`, which lives until the method returns.
    bag.UseItemBox(ItemBoxTb, UseCount);
}

}  // namespace vorlane
