/*
 * Drives the enchant page: it shows the chosen gear with its option lines, replaces the checked
 * lines with newly rolled ones for gold and stones, and rerolls one line's values for diamonds.
 * SetEnchantInfo redraws the page from the item; SetCheckObj and OnClickMaterialSlot collect the
 * choices that OnClickEnchant reads. Both ways of changing a line take the old buff off first,
 * write the new line and go through CompleteEnchant, which refreshes gear and buffs.
 * isOnClickEnchant bars a second enchant until the first is shown, and _renewalWaiting bars both
 * actions while a change waits for its answer.
 */
#include "game/content/smithy/UIEnchant.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Node.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/CapNoteColor.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/EnchantListSlot.h"
#include "game/content/smithy/EnchantRules.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"
#include "widgets/UiScreen.h"

namespace vorlane {

namespace {

// The pause between the success sound and the redraw; a new enchant stays barred for that long.
constexpr float kSuccessSeconds = 0.5f;
constexpr float kFadeSeconds = 0.1f;
constexpr float kChangeEffSeconds = 0.5f;
/// How far a changed line's text and price rise as they fade.
constexpr float kChangeEffRise = 50;
constexpr std::string_view kReason = "마법부여";

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

// Takes finished text, whereas UISystem::Toast is handed text keys in this code. Without a
// UISystem the message is dropped.
void Say(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

/// The diamonds that changing the values of an option of that grade costs; none without its price row.
std::optional<std::int64_t> ChangePrice(int grade) {
    const Tables::InGamePrice* row = Tables::InGamePrice::Get(Format("Enchant_Change_Cost_{0}", grade));
    // None is not the same as zero: RenewalOption ends when the row is missing, but would carry
    // out a change priced at 0 for free.
    if (!row) return std::nullopt;
    return row->demandGoodsIncrease;
}

// Only the first coefficient of each list is read, and an empty list counts as 0. With valueType 1
// the coefficients are fractions, so 0.05 and 0.1 are turned into 5 and 10 before PercentText gets
// them.
std::string RangeText(const Tables::BuffData& buff, bool rolledRange) {
    const float min = buff.coefficientMin.empty() ? 0 : buff.coefficientMin.front();
    const float max = buff.coefficientMax.empty() ? 0 : buff.coefficientMax.front();
    const std::string title = Text("UI_ENCHANT_Range_Capability");
    if (buff.valueType == 1)
        return Format("[ac906c]{0}[-] [edd5ab]{1}~{2}[-]", title, Utility::PercentText(Format("{0}", min * 100)),
                      Utility::PercentText(Format("{0}", max * 100)));
    return Format("[ac906c]{0}[-] [edd5ab]{1}~{2}[-]", title, rolledRange ? max : min, rolledRange ? max + 5 : max);
}

// Gives 0 for no item or an item without a table row. The callers here sort the rest by range: 1
// is the player, 2 to 5 the mercenaries and 6 the pet.
int JobOf(const std::shared_ptr<InvenItem>& item) {
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    return row ? row->Job : 0;
}

}  // namespace

// ---- Opening and closing ----

void UIEnchant::OnStart() {
    UISmithy::OnStart();
    EnsureEnchantBuffData();
    HideMaxDialog();
}

// Fills the list on first use. Emptiness is the only sign that it is not loaded, so an empty
// result is asked for again at the next call.
void UIEnchant::EnsureEnchantBuffData() {
    if (enchantBuffData.empty()) enchantBuffData = EnchantRules::EnchantBuffData();
}

// The options that a roll may draw from for the current target. The argument is an option grade,
// which OnClickEnchant first derives from the selected stone, and the item's Job narrows the pool
// further. An empty result makes OnClickEnchant stop before anything is paid.
std::vector<const Tables::BuffData*> UIEnchant::ReturnMatGradeOption(int matGrade) {
    EnsureEnchantBuffData();
    const Tables::Item* row = enchantTargetItem ? Tables::Item::Get(enchantTargetItem->ItemKey) : nullptr;
    if (!row) return {};
    return EnchantRules::Pool(enchantBuffData, matGrade, row->Job);
}

void UIEnchant::PopupOpen() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::ENCHANT;
    RefreshAwakenTabLock();
    SetActiveChildObj(true);
    // The panels are hidden after SetActiveChildObj(true), so that they start closed whatever that
    // call has switched on.
    SetShown(ListPanel, false);
    SetShown(MaxValueDialog, false);
    SetShown(DetailPanel, false);
    OpenBagBeside();
    SmithyEquipTabMemory::Open();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    Init(0, 0);
}

// The scroll position is saved before the bag beside the page is closed, while the bag is still
// there to be read.
void UIEnchant::PopupClose() {
    SmithyEquipTabMemory::SaveScroll();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    CloseBagBeside();
    SetShown(ListPanel, false);
    if (SuccessPanel) SuccessPanel->SetActive(false);
    SetActiveChildObj(false);
}

// Both fields are reset before SetEnchantInfo runs: isFirstSettingItem makes InitCheckObj drop the
// checks left from the last visit, and grade 0 means that no stone is selected, which matches the
// hidden marks.
void UIEnchant::Init(int topTab, int sideTab) {
    for (const Ref<Node>& mark : StoneMarks) SetShown(mark, false);
    SelectMaterialGrade = 0;
    isFirstSettingItem = true;
    UISmithy::Init(topTab, sideTab);
    SetEnchantInfo(TargetInvenItem);
}

// ---- The target ----

void UIEnchant::InitCheckObj() {
    // The checks are dropped only until the first press of OnClickEnchant, which clears this flag.
    // Redraws after that keep them, so the player can enchant the same lines again without
    // checking them anew. Init sets the flag again.
    if (isFirstSettingItem) {
        // Takes the larger of both sizes, so the list never shrinks and has an entry for each
        // mark. With 0 entries and 5 marks it becomes 5 times false.
        isCheckList.assign(std::max<std::size_t>(isCheckList.size(), CheckMarks.size()), false);
        for (const Ref<Node>& mark : CheckMarks) SetShown(mark, false);
    }
    EnchantingTxt->SetText("");
    OnClickDetailInfoClose();
}

void UIEnchant::RefreshCheckText() {
    EnchantingTxt->SetText(checkCount >= 1 ? Utility::FmtSafe(Text("UI_ENCHANT_ING"), checkCount) : "");
}

// Redraws the whole page for the item, or empties it for null. It is also the redraw after an
// enchant or a change, so it must cope with the item it already shows. CheckNeedMaterial comes
// last because it prices the target and the check count that are set here.
void UIEnchant::SetEnchantInfo(const std::shared_ptr<InvenItem>& item) {
    InitCheckObj();
    if (!item) {
        enchantTargetItem = nullptr;
        enchantTb = nullptr;
        TargetItem->SetEmpty();
        EquipSlotMods::ShowTargetBadge(TargetItem, nullptr);
        TargetNameTxt->SetText("");
        TargetInfoTxt->SetText("");
        for (const Ref<Node>& row : OptionRows) SetShown(row, false);
        return;
    }
    // Gear with another ItemKey starts counting from nothing, while a redraw of the same key keeps
    // the count, so that the costs still cover the checked lines.
    if (!enchantTargetItem || enchantTargetItem->ItemKey != item->ItemKey) checkCount = 0;
    enchantTargetItem = item;
    TargetItem->SetAwakenStarPosOverride(-25, 18);
    TargetItem->SetItemInfo(item);
    EquipSlotMods::ShowTargetBadge(TargetItem, item);

    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    TargetNameTxt->SetText(row ? Text(row->ItemName) : "");
    std::string info = Utility::FmtSafe(Text("UI_MANUFACTURING_GRADE_TITLE"), UIInventory::GetItemGradeText(item));
    for (const std::string& line : UIInventory::GetItemAbilityText(item)) info += "\n" + line;
    info += "\n" + Utility::FmtSafe(Text("UI_MANUFACTURING_SUCCESS_ADD_SOCKET"), item->SocketList.size());
    info += "\n[FFB080]" +
            UiText::Get("UI_ENCHANT_CapNote", "※ 상한을 넘은 보르레인 능력치는 효과가 없습니다",
                        "※ Vorlane stats above the cap have no effect") +
            "[-]";
    TargetInfoTxt->SetText(info);

    const UIInventory::Lines lines = UIInventory::GetItemOptionText(item);
    // The smallest of the three sizes bounds the indexes used below: with 5 rows, 3 options and 3
    // text lines, rows 0 to 2 are filled. The loop still visits the other rows to hide what an
    // earlier item left in them.
    const int shown = std::min({static_cast<int>(OptionRows.size()), static_cast<int>(item->OptionList.size()),
                                static_cast<int>(lines.size())});
    for (int i = 0; i < std::ssize(OptionRows); ++i) {
        SetShown(OptionRows.at(i), i < shown);
        SetShown(RangeRows.at(i), false);
        if (i >= shown) continue;
        OptionTxts.at(i)->SetText(CapNoteColor::Red(lines.at(i)));
        const OptionData& option = item->OptionList.at(i);
        const Tables::BuffData* buff = option.OptionKey > 0 ? Tables::BuffData::Get(option.OptionKey) : nullptr;
        // A line without a buff row, such as an empty one, has no values to reroll, so it gets no
        // change button.
        SetShown(ChangeBtns.at(i), buff != nullptr);
        if (buff) {
            SetShown(RangeRows.at(i), true);
            if (buff->referenceStat.size() == 1) {
                RangeTxts.at(i)->SetText(RangeText(*buff, true));
                if (const auto price = ChangePrice(buff->buffGrade))
                    ChangeCostTxts.at(i)->SetText(Format("{0:#,0}", *price));
            }
        }
        SetChangeBtnMaxLook(i, EnchantRules::OptionAtMax(&option));
        SetShown(CheckMarks.at(i), i < std::ssize(isCheckList) && isCheckList.at(i));
    }
    CheckNeedMaterial();
}

// Sets the look only. RenewalOption makes the same OptionAtMax test itself, so the refusal of a
// finished line does not depend on the grey button.
void UIEnchant::SetChangeBtnMaxLook(int _slot, bool _atMax) {
    if (_slot >= 0 && _slot < std::ssize(ChangeBtns)) ChangeBtns.at(_slot)->SetGreyed(_atMax);
}

// Looks up the cost row through the item's Enchant value and shows the gold and the stones for the
// checked lines. It also sets enchantTb, which the enchant, the list and the grade labels read
// afterwards; a target without a row leaves it null.
void UIEnchant::CheckNeedMaterial() {
    const Tables::Item* row = enchantTargetItem ? Tables::Item::Get(enchantTargetItem->ItemKey) : nullptr;
    enchantTb = row ? Tables::EnchantCost::Get(row->Enchant) : nullptr;
    if (!enchantTb) return;
    // With nothing checked, the cost of one line is shown instead of 0. This raises the shared
    // count, so RefreshCheckText has to run before this method if its text is to disappear at zero
    // checks.
    checkCount = std::max(checkCount, 1);
    // Widened before multiplying, because the product can pass the int range: 500,000,000 for each
    // of 5 lines is 2,500,000,000.
    GoldTxt->SetText(Format("{0:#,0}", static_cast<std::int64_t>(enchantTb->UseGoldCount) * checkCount));
    for (int i = 0; i < std::ssize(StoneCells); ++i) {
        const int key = EnchantRules::NeedStoneKey(enchantTb, i);
        const bool exists = key > 0 && i < std::ssize(enchantTb->NeedItemIndex);
        SetShown(StoneCells.at(i), exists);
        if (!exists) continue;
        StoneCells.at(i)->SetMaterialInfo(Tables::Material::Get(key), 1);
        const int need = EnchantRules::NeedStoneCount(enchantTb, i);
        const int held = UIInventory::MaterialHeld(key);
        const std::int64_t total = static_cast<std::int64_t>(need) * checkCount;
        StoneCountTxts.at(i)->SetText(held == 0
                                          ? Format("{0}/{1}", 0, total)
                                          : Format("[{0}]{1}[-]/{2}", held < need ? "ff8251" : "00ff00", held, total));
    }
}

// Toggles the check of one option line and prices the new selection. An index outside the options
// or the marks is ignored, as is an item whose Count is below 1.
void UIEnchant::SetCheckObj(int index) {
    const auto& item = enchantTargetItem;
    if (index < 0 || !item || item->Count < 1 || index >= std::ssize(item->OptionList) ||
        index >= std::ssize(CheckMarks)) {
        return;
    }
    // An item can have more lines than the check list has entries, so the list grows to reach the
    // index; the new entries are unchecked.
    if (std::ssize(isCheckList) <= index) isCheckList.resize(index + 1, false);
    const OptionData& option = item->OptionList.at(index);
    // A negative key with no stats marks a line that cannot be enchanted, so it is refused with a
    // message. An empty line with key 0 passes, since an enchant may fill it.
    if (option.OptionDic.empty() && option.OptionKey < 0) return UISystem::Toast("UI_Enchant_Alert_Message");

    isCheckList.at(index) = !isCheckList.at(index);
    SetShown(CheckMarks.at(index), isCheckList.at(index));
    // Counted afresh from the list instead of adding or taking 1, because CheckNeedMaterial may
    // have raised checkCount to 1 with nothing checked.
    checkCount = static_cast<int>(std::ranges::count(isCheckList, true));
    RefreshCheckText();
    CheckNeedMaterial();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->OpenPopupChecker(this);
}

void UIEnchant::OnClickMaterialSlot(Ref<Node> trans) {
    // The click may land on a child of the cell, so the cell is found by asking which one contains
    // the clicked node.
    const auto cell = std::ranges::find_if(
        StoneCells, [&](const Ref<ItemSlot>& slot) { return slot && trans && trans->IsWithin(slot->node); });
    if (cell == StoneCells.end()) return;
    const int index = static_cast<int>(cell - StoneCells.begin());
    for (int i = 0; i < std::ssize(StoneMarks); ++i) SetShown(StoneMarks.at(i), i == index);
    // Stored counting from 1, since 0 means no stone: a click on the first cell gives 1, and its
    // stone is read at index SelectMaterialGrade - 1.
    SelectMaterialGrade = index + 1;
    OnClickEnchantList();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(this, 3, SelectMaterialGrade);
}

// ---- Enchanting ----

bool UIEnchant::PickActiveFor(int _slotGrade) const {
    // A picked option counts only when the feature is on and the selected stone's option grade is
    // both high enough and open. Otherwise OnClickEnchant ignores the pick and rolls at random,
    // without clearing pickOptionKey.
    if (!MythicOpenConfig::EnchantPick() || _slotGrade < 1) return false;
    const int grade = EnchantRules::EnchantOptionGrade(enchantTb, _slotGrade);
    return grade >= PICK_MIN_GRADE && GradeGate::IsOpen(grade);
}

// Checks the costs and choices first, and only then touches the item: buffs off, lines rolled and
// written, stones used, gold taken. Everything that can refuse must stay above the point where
// isOnClickEnchant is set, because an early return below it would leave the button barred.
void UIEnchant::OnClickEnchant() {
    if (_renewalWaiting) return;
    isFirstSettingItem = false;
    // Without an item, or an item without a price row, there is nothing to pay or to enchant; a bag with no gear to
    // choose is told so, as the enhancement's page tells it.
    enchantTargetItem = TargetInvenItem = Current(enchantTargetItem);
    const std::shared_ptr<InvenItem> item = enchantTargetItem;
    if (!item) return UISystem::Toast("UI_ENHANCEMENT_UNPOSSESSION_MESSAGE");
    if (!enchantTb) return;
    const int s = SelectMaterialGrade;
    const int key = EnchantRules::NeedStoneKey(enchantTb, s - 1);
    const int need = EnchantRules::NeedStoneCount(enchantTb, s - 1);
    AccountManager& account = *AccountManager::Instance();
    // Clamped at 0 before the cast, since a negative cost would turn into a huge unsigned number.
    const auto gold = static_cast<std::uint64_t>(std::max(enchantTb->UseGoldCount, 0));
    if (account.Gold < gold * static_cast<std::uint64_t>(std::max(checkCount, 1))) {
        return UISystem::Toast("UI_NOT_ENOUGH_COST");
    }
    // With no stone selected, s - 1 is -1 and the key and the need read above mean nothing; this
    // return keeps them from being used.
    if (s < 1) return UISystem::Toast("UI_ENCHANT_SELECT_MAGIC_STONE");
    const int held = UIInventory::MaterialHeld(key);
    // At least one stone must be held even if the need is 0. Otherwise the need is multiplied by
    // the lines: 2 stones for each of 3 lines ask for 6.
    if (held < 1 || held < static_cast<std::int64_t>(need) * std::max(checkCount, 1)) {
        return UISystem::Toast("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
    }
    if (isOnClickEnchant) return;
    if (std::ranges::count(isCheckList, true) == 0) return UISystem::Toast("UI_INCHANT_Grant");

    const std::vector<const Tables::BuffData*> pool =
        ReturnMatGradeOption(EnchantRules::EnchantOptionGrade(enchantTb, s));
    const Tables::BuffData* picked = nullptr;
    if (PickActiveFor(s) && pickOptionKey >= 1) {
        // The option may have been picked for other gear or another stone, and the list also
        // offers options that are never rolled. Looking the key up in this pool refuses those
        // before anything is paid.
        const auto found = std::ranges::find(pool, pickOptionKey, &Tables::BuffData::key);
        if (found == pool.end()) {
            return Say(
                UiText::Get("UiMsg_Enchant_PickInvalid",
                            "선택한 옵션은 이 마법석이나 장비에 적용할 수 없습니다. 옵션 목록에서 다시 선택하세요.",
                            "The picked option can't be applied with this stone/equipment. Pick again from the "
                            "option list."));
        }
        picked = *found;
    }
    if (pool.empty()) return;

    // The gold, the stones and the rolled lines land together: a kill keeps all of them or none.
    const auto whole = SaveTransaction::Scope();
    isOnClickEnchant = true;
    if (std::ssize(isCheckList) < std::ssize(item->OptionList)) isCheckList.resize(item->OptionList.size(), false);
    std::vector<int> slots;
    // The checked lines are gathered by index, so checks at 0 and 2 give slots 0 and 2. Both
    // bounds are needed, because the check list can be longer than the item's options.
    for (int i = 0; i < std::ssize(item->OptionList) && i < std::ssize(isCheckList); ++i) {
        if (isCheckList.at(i)) slots.push_back(i);
    }
    const int n = static_cast<int>(slots.size());
    // The power is measured while the old buffs are still on, so that CompleteEnchant can show the
    // difference that the enchant made.
    GameManager::CalculateTeamPower();
    _enchantPowBefore = PlayerControl::LastTeamPower();
    if (PlayerControl::Instance) {
        // RemoveEnchantBuff gets only the item and the slot number, so it has to run while the old
        // lines are still in place. A separate loop before the rolling ensures that.
        for (const int slot : slots) PlayerControl::Instance->RemoveEnchantBuff(item, slot);
    }
    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    _rolledSlots = slots;
    for (const int slot : slots) {
        // Each slot draws for itself, so two slots can receive the same option. With a pick, every
        // checked slot gets that option, but RollLine still runs once per slot. The pool is known
        // not to be empty here.
        const Tables::BuffData& buff = picked ? *picked : *pool.at(Random::Range(0, static_cast<int>(pool.size())));
        OptionData rolled = EnchantRules::RollLine(buff);
        if (slot < std::ssize(RangeTxts)) RangeTxts.at(slot)->SetText(RangeText(buff, false));
        // Logged before the assignment below, which overwrites the old line and moves the rolled
        // one away.
        NetworkManager::Instance()->SaveLog(std::string(kReason), std::string(kReason), "",
                                            LogLine(row, item->OptionList.at(slot), rolled, picked != nullptr));
        item->OptionList.at(slot) = std::move(rolled);
        if (const auto price = ChangePrice(buff.buffGrade); price && slot < std::ssize(ChangeCostTxts)) {
            ChangeCostTxts.at(slot)->SetText(Format("{0:#,0}", *price));
        }
        if (slot < std::ssize(OptionEffs)) UiManager::SetSkeletonAnimation(OptionEffs.at(slot), "animation", false);
        if (row && row->ItemGrade >= 5 && s >= 3) {
            FirebaseManager::LogEvent("MagicEnforce", "place", row->Job == 1 ? "rh" : "cp");
            if (const Tables::TextKey* name = Tables::TextKey::Get(buff.nameKey)) {
                FirebaseManager::LogEvent("MagicEnforce", "result", name->Eng.str());
            }
        }
    }

    OrderedMap<int, LogInfo> log;
    // The log records balances before and after. With 50,000 gold, 10 stones, and 1,000 gold and 2
    // stones per line, three lines log 47,000 gold and 4 stones left.
    log[ToInt(GOODS_TYPE::GOLD)] = LogInfo{account.Gold, account.Gold - gold * static_cast<std::uint64_t>(n)};
    log[key] = LogInfo{static_cast<std::uint64_t>(held), static_cast<std::uint64_t>(held - need * n)};
    GameManager::UseItemSaveLog(log, std::string(kReason));
    // The gold is taken inside the callback, so it goes only once the stones have been used. The
    // callback copies the gold per line and the number of lines, so it does not depend on locals
    // of this method.
    NetworkManager::Instance()->UseMaterial(
        {key}, {need * n},
        [this, gold, n] {
            AccountManager::Instance()->AddGoods(GOODS_TYPE::GOLD,
                                                 -SaturatingCast<std::int64_t>(gold * static_cast<std::uint64_t>(n)));
            NetworkManager::Instance()->RenewalGoods();
            CompleteEnchant(false);
            GameManager::AddQuestCount(QUEST_TYPE::ENCHANT, 1);
        },
        std::string(kReason));
}

// The common end of an enchant and a value change. It hands the item to RenewalEquipItem and does
// the rest in the callback; isChange leaves out the success display and the enchant's own guide
// mission count, which RenewalOption handles for itself.
void UIEnchant::CompleteEnchant(bool isChange) {
    const std::shared_ptr<InvenItem> item = enchantTargetItem;
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (!row) {
        // EnchantSucceeded will not run on this path, so the bar on enchanting has to be lifted
        // here.
        isOnClickEnchant = false;
        return Debug::LogError("Item Key is Null Key {0}", item ? item->ItemKey : 0);
    }
    NetworkManager::Instance()->RenewalEquipItem(item, [this, item, isChange, job = row->Job](std::int64_t power) {
        AccountManager& account = *AccountManager::Instance();
        const Ref<UICharInfo> character = UICharInfo::Instance;
        if (job == 1) {
            for (auto& worn : account.EquipList) {
                if (worn && worn->ItemKey == item->ItemKey) {
                    worn = item;
                    if (PlayerControl::Instance) PlayerControl::Instance->AddEnchantBuff(item, PlayerControl::Instance);
                    break;
                }
            }
            if (character) character->SetEquipList(OBJ_TYPE::PLAYER);
        } else if (job >= 2 && job <= 5) {
            if (character) character->SetEquipList(OBJ_TYPE::MERCENARY);
        } else if (job == 6) {
            if (character) character->SetEquipList(OBJ_TYPE::PET);
        }
        // An open bag is redrawn, because it may be showing the old lines of this item.
        if (UIInventory::Instance && UIInventory::Instance->IsOpen()) UIInventory::Instance->SetInvenItem();
        if (!isChange) {
            Start(EnchantSucceeded());
            if (UIGuideMisstion::Instance) {
                // The guide counts by wearer: 1 for the player, 2 for jobs 2 to 5, and 3 for the
                // rest.
                const int sub = job == 1 ? 1 : job >= 2 && job <= 5 ? 2 : 3;
                UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::ENCHANT, sub, 1);
            }
        }
        // The rebuild puts every wearer's enchant buffs on again, the companions' included.
        EquipBuffRebuilder::RebuildAll(false);
        // Passes the power from before the buffs came off, or the callback's own figure if none
        // above 0 was stored. The stored value is then cleared, so that a later call cannot
        // compare with an old one.
        UiManager::Instance->TeamPowerUIRenewal(_enchantPowBefore >= 1 ? _enchantPowBefore : power);
        _enchantPowBefore = 0;
    });
}

// Waits after the sound before the new lines appear. The bar on enchanting is lifted only after
// the wait, so a second press during it does nothing.
Routine UIEnchant::EnchantSucceeded() {
    if (SoundManager::Instance()) SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
    co_await Seconds(kSuccessSeconds);
    isOnClickEnchant = false;
    SetEnchantInfo(enchantTargetItem);
    ShowSuccessPanel();
}

// Builds the log text for a replaced line: item name, then key and values before and after, each
// value in its own braces. A missing item row or name leaves the name empty. The picked flag adds
// a closing note that tells a chosen option from a random one.
std::string UIEnchant::LogLine(const Tables::Item* row, const OptionData& before, const OptionData& after,
                               bool picked) {
    const auto values = [](const OptionData& option) {
        std::string text;
        for (const auto& [stat, value] : option.OptionDic) text += Concat("{", Format("{0}", value), "}");
        return text;
    };
    const Tables::TextKey* name = row ? Tables::TextKey::Get(row->ItemName) : nullptr;
    return Concat("[아이템 : ", name ? name->Description.view() : std::string_view(),
                  ", 이전 옵션 키 : ", before.OptionKey, ", 이전 능력치 값 : ", values(before),
                  ", 변경 옵션 키 : ", after.OptionKey, ", 변경 능력치 값 : ", values(after),
                  picked ? ", 옵션 선택]" : "]");
}

// Lists the slots in _rolledSlots from the top row down, without gaps: rolled slots 0 and 2 fill
// the first two rows, numbered 1 and 3 for the player, and the remaining rows are hidden. The text
// is read from the item, so the new lines must already be stored.
void UIEnchant::ShowSuccessPanel() {
    const std::shared_ptr<InvenItem> item = enchantTargetItem;
    if (!SuccessPanel || !item || _rolledSlots.empty()) return;
    const UIInventory::Lines lines = UIInventory::GetItemOptionText(item);
    for (std::size_t i = 0; i < SuccessRowTxts.size(); ++i) {
        const bool shown = i < _rolledSlots.size();
        SuccessRowTxts[i]->node->SetActive(shown);
        if (!shown) continue;
        const int slot = _rolledSlots[i];
        const std::string line = slot < std::ssize(lines) ? CapNoteColor::Red(lines[slot]) : std::string();
        SuccessRowTxts[i]->SetText(Concat(
            "[FFD700]", Utility::FmtSafe(UiManager::GetText("UI_ENCHANT_SUCCESS_SLOT"), slot + 1), "[-]  ", line));
    }
    // The panel is fitted to the rows in use, and never to more than exist when more slots were
    // rolled.
    FitSuccessPanel(static_cast<int>(std::min(_rolledSlots.size(), SuccessRowTxts.size())));
    SetShown(SuccessPanel, true);
    UiManager::SetSkeletonAnimation(SuccessEffect, "animation", false);
}

void UIEnchant::OnClickCloseSuccessPanel() {
    SetShown(SuccessPanel, false);
}

// Closes one layer per call, the success panel before the detail panel, and returns true if it
// closed something. False tells the caller that neither was open.
bool UIEnchant::StepBack() {
    if (IsPanelShown(SuccessPanel)) {
        OnClickCloseSuccessPanel();
        return true;
    }
    if (DetailPanel && DetailPanel->ActiveSelf()) {
        OnClickDetailInfoClose();
        return true;
    }
    return false;
}

// ---- Changing one line's values ----

Routine UIEnchant::RenewalOption(int index) {
    // While a change waits for its answer, another click must not swap the target under it, so the
    // item is looked up again only when nothing is waiting.
    if (!_renewalWaiting) enchantTargetItem = TargetInvenItem = Current(enchantTargetItem);
    const std::shared_ptr<InvenItem> item = enchantTargetItem;
    if (_renewalWaiting || !item || index < 0 || index >= std::ssize(item->OptionList)) co_return;
    // The refusals down to the check test come before the buff is taken off, so they can simply
    // end. From RemoveEnchantBuff on, every way out has to put the buffs back.
    if (EnchantRules::OptionAtMax(&item->OptionList.at(index))) {
        Say(UiText::Get("UI_ENCHANT_Change_AlreadyMax", "이미 최대 수치입니다.",
                        "This option is already at its maximum value."));
        co_return;
    }
    if (index >= std::ssize(isCheckList) || !isCheckList.at(index)) {
        Say(UiText::Get("UI_ENCHANT_Change_NeedCheck", "체크한 옵션만 변환할 수 있습니다. 먼저 옵션을 체크하세요.",
                        "Only checked options can be converted. Check the option first."));
        co_return;
    }
    GameManager::CalculateTeamPower();
    _enchantPowBefore = PlayerControl::LastTeamPower();
    if (PlayerControl::Instance) PlayerControl::Instance->RemoveEnchantBuff(item, index);
    const Tables::BuffData* buff = Tables::BuffData::Get(item->OptionList.at(index).OptionKey);
    if (!buff) {
        // An empty line had nothing taken off; a rebuild restores whatever else the removal touched.
        EquipDupRule::RebuildDeferred();
        co_return;
    }
    const std::optional<std::int64_t> price = ChangePrice(buff->buffGrade);
    if (!price) {
        EquipDupRule::RebuildDeferred();
        co_return HideMaxDialog();
    }
    AccountManager& account = *AccountManager::Instance();
    // The price is tested before the confirmation dialog, so the player is not asked about a
    // change that the diamonds do not cover.
    if (account.Dia < *price) {
        UISystem::Toast("UI_NOT_ENOUGH_COST");
        EquipDupRule::RebuildDeferred();
        co_await NextFrame();
        co_return HideMaxDialog();
    }
    const bool knownKind = buff->valueType == 0 || buff->valueType == 1;
    if (buff->referenceStat.empty() || !knownKind) {
        OpenMaxValueOptionAlarm(item->OptionList.at(index), index);
        _renewalWaiting = true;
        // The old answer is cleared before the wait; otherwise an answer left from an earlier
        // dialog would end it at once.
        isClickMaxValueChangeEvent = false;
        co_await Until([this] { return isClickMaxValueChangeEvent; });
        _renewalWaiting = false;
        // Answering no has cost nothing yet: the line and the diamonds are untouched, and only the
        // buff has to return.
        if (!isMaxValueChangeOption) {
            GiveBuffsBack();
            co_return HideMaxDialog();
        }
    }

    OptionData changed;
    // The option itself stays and only its values are new, which is why the key is copied from the
    // current buff.
    changed.OptionKey = buff->key;
    for (int i = 0; i < std::ssize(buff->referenceStat); ++i) {
        changed.OptionDic[static_cast<BUFF_STAT>(buff->referenceStat.at(i))] =
            knownKind ? EnchantRules::RollEnchantValue(*buff, i) : 0;
    }
    NetworkManager::Instance()->SaveLog(
        std::string(kReason), "마법부여 옵션 수치 변경", "",
        ChangeLogLine(Tables::Item::Get(item->ItemKey), item->OptionList.at(index), changed));
    OrderedMap<int, LogInfo> log;
    // A negative balance counts as 0, so the cast to unsigned cannot produce a huge figure in the
    // log.
    const auto dia = static_cast<std::uint64_t>(std::max<std::int64_t>(account.Dia, 0));
    log[ToInt(GOODS_TYPE::DIA)] = LogInfo{dia, dia - static_cast<std::uint64_t>(*price)};
    GameManager::UseItemSaveLog(log, "마법 부여 옵션 교체");
    {
        // The diamonds and the new line land together: a kill keeps both or neither.
        const auto whole = SaveTransaction::Scope();
        item->OptionList.at(index) = changed;
        account.AddGoods(GOODS_TYPE::DIA, -*price);
        NetworkManager::Instance()->RenewalGoods();
        GameManager::AddQuestCount(QUEST_TYPE::USE_DIA, *price);
        CompleteEnchant(true);
    }

    // SetEnchantInfo drops the checks if no enchant has been pressed since the page was opened.
    // They are copied first and put back afterwards, so the same line can be changed again at
    // once.
    const std::vector<bool> kept = isCheckList;
    SetEnchantInfo(item);
    RestoreChecks(kept);
    // Comes after the redraw, because the effect copies the texts that the labels show at that
    // moment.
    SetOptionChangeEff(index, kChangeEffSeconds);
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::ENCHANT, 11, 1);
        const int job = JobOf(item);
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::ENCHANT,
                                                           job == 1               ? 1
                                                           : job >= 2 && job <= 5 ? 2
                                                                                  : 3,
                                                           1);
    }
    HideMaxDialog();
}

// Puts saved checks back on the current item, but only for lines and marks that exist. Saved
// checks at 0 and 4 on an item with 3 lines leave just 0, and the count becomes 1. The text is
// refreshed before the costs, because CheckNeedMaterial raises a count of 0 to 1.
void UIEnchant::RestoreChecks(const std::vector<bool>& keep) {
    const std::shared_ptr<InvenItem> item = enchantTargetItem;
    if (!item) return;
    if (isCheckList.size() < keep.size()) isCheckList.resize(keep.size(), false);
    checkCount = 0;
    for (int i = 0; i < std::ssize(keep) && i < std::ssize(isCheckList); ++i) {
        const bool on = keep.at(i) && i < std::ssize(item->OptionList) && i < std::ssize(CheckMarks);
        isCheckList.at(i) = on;
        if (i < std::ssize(CheckMarks)) SetShown(CheckMarks.at(i), on);
        checkCount += on ? 1 : 0;
    }
    RefreshCheckText();
    CheckNeedMaterial();
}

// Shows the slot, numbered from 1, and the line's present values for the player to confirm. A stat
// missing from the line counts as 0; a stored 0.25 is shown as 25. Without a buff row the text
// stays empty.
void UIEnchant::OpenMaxValueOptionAlarm(const OptionData& _optionData, int _index) {
    SetShown(MaxValueDialog, true);
    MaxSlotTxt->SetText(Utility::FmtSafe(Text("UI_ENCHANT_SUCCESS_SLOT"), _index + 1));
    std::string text;
    if (const Tables::BuffData* buff = Tables::BuffData::Get(_optionData.OptionKey)) {
        for (const int stat : buff->referenceStat) {
            const float* value = _optionData.OptionDic.Find(static_cast<BUFF_STAT>(stat));
            text += Concat(Text(buff->nameKey), " ",
                           Utility::PercentText(
                               Format("[8bff70]{0}[-]", RoundToInt(static_cast<double>(value ? *value : 0) * 100))));
        }
    }
    MaxOptionTxt->SetText(text);
}

// Plays the effect of a changed line: copies of its text and its price rise from their labels and
// fade away. The index must be valid in all five lists, or nothing is played.
void UIEnchant::SetOptionChangeEff(int _index, float _duration) {
    if (_index < 0 || _index >= std::ssize(OptionEffs) || _index >= std::ssize(ChangeCostTxts) ||
        _index >= std::ssize(OptionTxts) || _index >= std::ssize(OptionEffTxts) || _index >= std::ssize(CostEffTxts)) {
        return;
    }
    UiManager::SetSkeletonAnimation(OptionEffs.at(_index), "animation", false);
    const auto rise = [_duration](const Ref<Label>& effect, const Ref<Label>& from, const std::string& text) {
        effect->SetText(text);
        // The start is taken from the source label, not from the effect itself, so repeated
        // effects do not climb higher each time. A label at height 100 sends its copy to 150.
        const Vec3 start = from->node->LocalPosition();
        effect->node->SetLocalPosition(start);
        SetShown(effect, true);
        // The first tween has no duration and makes the copy fully visible again after an earlier
        // fade; the second then fades it out.
        TweenAlpha::Begin(effect->node, 0, 1);
        TweenAlpha::Begin(effect->node, _duration, 0);
        TweenPosition::Begin(effect->node, _duration, start + Vec3(0, kChangeEffRise, 0));
    };
    rise(OptionEffTxts.at(_index), OptionTxts.at(_index), OptionTxts.at(_index)->Text());
    rise(CostEffTxts.at(_index), ChangeCostTxts.at(_index), Concat("-", ChangeCostTxts.at(_index)->Text()));
}

// The option key is written only once, after the old values, because a change keeps it.
std::string UIEnchant::ChangeLogLine(const Tables::Item* row, const OptionData& before, const OptionData& after) {
    const auto values = [](const OptionData& option) {
        std::string text;
        for (const auto& [stat, value] : option.OptionDic) text += Concat("{", Format("{0}", value), "}");
        return text;
    };
    const Tables::TextKey* name = row ? Tables::TextKey::Get(row->ItemName) : nullptr;
    return Concat("[아이템 : ", name ? name->Description.view() : std::string_view(),
                  ", 이전 옵션 수치 : ", values(before), before.OptionKey, ", 변경 옵션 수치 : ", values(after), "]");
}

void UIEnchant::GiveBuffsBack() {
    // The one line's buff came off the wearer; putting all of them on again gives it back.
    EquipBuffRebuilder::RebuildAll(false);
}

// The answer is set before the event flag, since the flag is what ends the wait in RenewalOption
// and the answer is read right after it.
void UIEnchant::OnClickMaxValueChangeYesButton() {
    isMaxValueChangeOption = true;
    isClickMaxValueChangeEvent = true;
}

void UIEnchant::OnClickMaxValueChangeNoButton() {
    isMaxValueChangeOption = false;
    isClickMaxValueChangeEvent = true;
}

void UIEnchant::CloaseMaxValueOptionAlarm() {
    // Closing answers no: the waiting change gives the buff back and ends, instead of waiting for ever.
    OnClickMaxValueChangeNoButton();
    SetShown(MaxValueDialog, false);
}

// Hides the dialog without giving an answer. A change that is still waiting is not ended by this;
// CloaseMaxValueOptionAlarm does that.
void UIEnchant::HideMaxDialog() {
    SetShown(MaxValueDialog, false);
    isClickMaxValueChangeEvent = false;
}

// ---- The option list ----

void UIEnchant::OnClickEnchantList() {
    SetShown(ListPanel, true);
    const int job = JobOf(enchantTargetItem);
    // Opens the list on the tab of the target's wearer: job 1 gives tab 0, jobs 2 to 5 give tab 1
    // and job 6 gives tab 2. Without a target the panel opens with the tab it had.
    if (enchantTargetItem) OnClickTopTab(job <= 1 ? 0 : job < 6 ? 1 : 2);
}

// A list needs a stone to show, so no selection becomes the first stone; a selection of 3 stays
// and is passed on as index 2.
void UIEnchant::OnClickTopTab(int tab) {
    TopTabIndex = tab;
    for (int i = 0; i < std::ssize(ListTopTabs); ++i) SetShown(ListTopTabs.at(i), i == tab);
    SelectMaterialGrade = std::max(SelectMaterialGrade, 1);
    SetEnchantDetailList(SelectMaterialGrade - 1);
}

// The grade is the stone's index in the cost row, counted from 0, and is kept in GradeIndex for
// PickListOpen. The tabs are marked first, so they change even when there is no stone at that
// index and the rows stay as they were.
void UIEnchant::SetEnchantDetailList(int grade) {
    GradeIndex = grade;
    for (int i = 0; i < std::ssize(ListGradeTabs); ++i) SetShown(ListGradeTabs.at(i), i == grade);
    RefreshGradeTabLabels();
    EnsureEnchantBuffData();
    const Tables::Material* stone = Tables::Material::Get(EnchantRules::NeedStoneKey(enchantTb, grade));
    if (!stone) return;
    // Unlike an enchant's pool, the list shows the options that are never rolled too.
    const int job = TopTabIndex == 0 ? 1 : TopTabIndex == 1 ? 2 : 6;
    const std::vector<const Tables::BuffData*> listed =
        EnchantRules::Pool(enchantBuffData, stone->MaterialGrade, job, false);
    for (int i = 0; i < std::ssize(ListRows); ++i) {
        SetShown(ListRows.at(i), i < std::ssize(listed));
        if (i < std::ssize(listed)) ListRows.at(i)->SetEnchantInfo(listed.at(i));
    }
}

// Names the tabs after the grades of the stones that this item needs, so the labels follow the
// target. A missing stone or an empty text leaves the old label in place.
void UIEnchant::RefreshGradeTabLabels() {
    if (!enchantTb) return;
    for (int i = 0; i < std::ssize(ListGradeTxts) && i < std::ssize(enchantTb->NeedItemIndex); ++i) {
        const Tables::Material* stone = Tables::Material::Get(EnchantRules::NeedStoneKey(enchantTb, i));
        if (!stone) continue;
        if (const std::string name = Text(Format("UI_GRADE_TITLE_{0}", stone->MaterialGrade)); !name.empty()) {
            ListGradeTxts.at(i)->SetText(name);
        }
    }
}

void UIEnchant::CloseEnchantList() {
    SetShown(ListPanel, false);
}

// Whether options in the shown list may be picked. It goes by the material grade of the stone on
// the open tab, which must be above 7 and open, whereas PickActiveFor judges the selected stone by
// its option grade when the enchant is pressed.
bool UIEnchant::PickListOpen() const {
    if (!MythicOpenConfig::EnchantPick()) return false;
    const Tables::Material* stone = Tables::Material::Get(EnchantRules::NeedStoneKey(enchantTb, GradeIndex));
    return stone && stone->MaterialGrade > 7 && GradeGate::IsOpen(stone->MaterialGrade);
}

void UIEnchant::OnClickListOption(const Tables::BuffData* _buff) {
    if (!_buff || !PickListOpen()) return;
    // A second click on the picked option clears the pick, as 0 stands for none. Only one option
    // can be picked, so a click on another replaces it.
    pickOptionKey = pickOptionKey == _buff->key ? 0 : _buff->key;
    for (const Ref<EnchantListSlot>& row : ListRows) {
        // Every visible row is refreshed, since the row that lost the pick has to change as well
        // as the one that gained it.
        if (row && row->node->ActiveSelf()) row->RefreshPick();
    }
    if (pickOptionKey != 0) {
        Say(Utility::FmtSafe(
            UiText::Get(
                "UiMsg_Enchant_Picked",
                "선택: {0}\n초월/신화 마법석으로 마법부여하면 체크한 슬롯에 이 옵션이 적용됩니다.",
                "Picked: {0}\nEnchanting with a Transcendent/Mythic stone applies this option to checked slots."),
            Text(_buff->nameKey)));
    } else {
        Say(UiText::Get("UiMsg_Enchant_PickCleared",
                        "옵션 선택이 해제되었습니다. 마법부여 시 무작위 옵션이 부여됩니다.",
                        "Option pick cleared. Enchanting will roll a random option."));
    }
}

// ---- The detail panel ----

void UIEnchant::OnClickDetailInfo() {
    if (!enchantTargetItem || !DetailPanel) return;
    SetShown(DetailPanel, true);
    TweenAlpha::Begin(DetailPanel, kFadeSeconds, 1);
    DetailPopup->SetInfo(enchantTargetItem, ITEM_POPUP_TYPE::ETC);
}

void UIEnchant::SetMaterialInfo(int _index) {
    if (!enchantTargetItem || !enchantTb || !DetailPanel) return;
    const int key = EnchantRules::NeedStoneKey(enchantTb, _index);
    if (!Tables::Material::Get(key)) return;
    // A stone that the player does not hold has no record, so a new one with just the key is made
    // for the popup. It is not added to the account here.
    auto stone = UIInventory::GetMaterial(key);
    if (!stone) {
        stone = std::make_shared<InvenMaterial>();
        stone->MaterialKey = key;
    }
    SetShown(DetailPanel, true);
    TweenAlpha::Begin(DetailPanel, kFadeSeconds, 1);
    DetailPopup->SetInfo(stone, ITEM_POPUP_TYPE::ETC);
}

// Also called by InitCheckObj, so each redraw of the target closes a detail panel that may show
// the item before its change.
void UIEnchant::OnClickDetailInfoClose() {
    SetShown(DetailPanel, false);
}

}  // namespace vorlane
