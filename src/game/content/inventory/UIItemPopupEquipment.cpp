/*
 * Fills the popup for a piece of equipment or for a costume, wing or mount. Both SetInfo overloads
 * find the table row first, empty the panel through InitUI, fill the title and sections, stack the
 * sections and end with the buttons. Slots opened by enhancement go through AddSlot, which shows
 * either their text or the level they wait for, while sockets carry their own locked state. The
 * stacking has to follow the last added line, and the buttons depend on the popup type that InitUI
 * stored.
 */
#include <limits>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/content/cosmetics/CostumeSpecialEffects.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/cosmetics/WingHoldBonus.h"
#include "game/content/inventory/CapNoteColor.h"
#include "game/content/inventory/ItemPopupSection.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/balance/ResonanceWeaponBonus.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using SlotKind = EquipSlotUnlock::Kind;

// The highest grades passed to SetTitle as having a banner; an item of grade 9 shares the one of
// grade 8.
constexpr int kTopEquipmentBanner = 8;
constexpr int kTopCostumeBanner = 7;
constexpr int kAttendanceCostume = 810306;
constexpr float kWingToastSeconds = 2.5f;

std::string Bullet(const std::string& text) {
    return Format("[C6B4A2]▶ {0}[-]", text);
}

/// The grade's title in the grade's colour; a grade without a colour of its own is written in white.
std::string GradeTitle(int grade) {
    const std::string_view hex = UiManager::GradeHex(grade);
    return Format("[{0}]{1}[-]", hex.empty() ? "ffffff" : hex, UiManager::GetText(Concat("UI_GRADE_TITLE_", grade)));
}

std::string UnlockText(const Tables::Define& need) {
    return Format(UiManager::GetText("UI_INVENTORY_ENHANCE_OPEN_INFO"), need.value);
}

/// One slot: its line, or the enhancement level that will open it.
void AddSlot(ItemPopupSection& section, const std::string& line, const Tables::Define* need, int level) {
    // A slot opens at exactly the needed level: with a need of 15, level 14 shows the locked line
    // and level 15 the text. No Define row means no lock, and an open slot without text adds
    // nothing.
    if (need && static_cast<float>(level) < need->value) {
        section.AddLocked(UnlockText(*need));
    } else if (!line.empty()) {
        section.AddLine(Bullet(line));
    }
}

void AddSlots(ItemPopupSection& section, SlotKind kind, std::size_t count, const UIInventory::Lines& lines, int level) {
    // The count comes from the item's own list, not from the texts, so a locked slot gets its line
    // even when it has no text yet.
    for (std::size_t slot = 0; slot < count; ++slot) {
        AddSlot(section, ValueAt(lines, slot), EquipSlotUnlock::Def(kind, static_cast<int>(slot)), level);
    }
}

// A key of zero or less means no effect and gives null quietly; only a positive key without a row
// is logged. Callers must check for null.
const Tables::BuffData* HoldBuff(int key) {
    const Tables::BuffData* buff = key > 0 ? Tables::BuffData::Get(key) : nullptr;
    if (key > 0 && !buff) Debug::LogError(Format("Buff Table is Null Key : {0}", key));
    return buff;
}

void AddJewel(ItemPopupSection& section, int jewelKey) {
    const Tables::Jewel* jewel = Tables::Jewel::Get(jewelKey);
    if (!jewel) {
        Debug::LogError(Format("Table Jewel is Null Key : {0}", jewelKey));
        return;
    }
    const Tables::BuffData* buff = Tables::BuffData::Get(jewel->JewelryBuff);
    // The first coefficient is a fraction shown as a percentage, so 0.15 is written as 15. A jewel
    // without a buff row still gets a line with its icon, but no text.
    const std::string text = buff ? Format(UiManager::GetText(jewel->Jeweldescription),
                                           Utility::AsWritten(ValueAt(buff->coefficientMax, 0) * 100))
                                  : "";
    section.AddLine(CapNoteColor::Red(text), jewel->JewelIcon);
}

}  // namespace

std::vector<std::string> UIItemPopup::CostumeSourceFallback(int costumeKey) {
    if (costumeKey == kAttendanceCostume) return {"ItemSource_Attendance"};
    return {WingCostume::IsWing(costumeKey) ? "ItemSource_ComingSoon" : "Get_Location_5"};
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenItem>& item, ITEM_POPUP_TYPE type) {
    // Both checks come before InitUI, so a missing item or row leaves the previous view untouched.
    if (!item) return;
    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    if (!row) {
        Debug::LogError(Format("Item Table is Null Key : {0}", item->ItemKey));
        return;
    }
    UIEnhancement::CheckItemComponent(item);
    InitUI(type, EquipItemObj);
    // Has to precede ShowSourceLine, which gives way when the link label is already active.
    EquipSlotMods::ApplyPopupLink(this, type, item);
    const bool isWing = ItemProtect::IsWing(row);
    if (isWing) ShowSourceLine(row->key, row->GetLocation);

    SetTitle(UiManager::GetText(row->ItemName), row->ItemGrade, kTopEquipmentBanner);
    // Extends the text that SetTitle has just written, so the two calls cannot change places.
    ItemNameTxt->SetText(Format("{0} ({1})", ItemNameTxt->Text(), GradeTitle(row->ItemGrade)));
    TargetItem->SetItemInfo(item);
    EqiupedObj->SetActive(UIInventory::IsWornByAnyone(item));

    // A wing's slots are all open from the start.
    const int level = isWing ? std::numeric_limits<int>::max() : item->EnhanceCount;
    ShowHoldEffects(item, *row);
    ShowAbilities(item, level);
    AddSlots(*OptionObj, SlotKind::Option, item->OptionList.size(), UIInventory::GetItemOptionText(item), level);
    AddSlots(*runes, SlotKind::Rune, item->RuneOptionList.size(), UIInventory::GetItemRuneOptionText(item), level);
    AddSlots(*gems, SlotKind::Gem, item->GemOptionList.size(), UIInventory::GetItemGemOptionTxt(item), level);
    ShowSockets(*item);
    // Decided only after the slots and hold effects are in, since it asks whether these sections
    // are empty. A wing always has this tab, because ShowHoldEffects gives it a line in
    // SkillRetentionObj.
    OptionTab2Obj->SetActive(!(runes->IsEmpty() && gems->IsEmpty() && SkillRetentionObj->IsEmpty()));
    StackSections();
    ShowEquipmentButtons(item, *row);
}

void UIItemPopup::ShowHoldEffects(const std::shared_ptr<InvenItem>& item, const Tables::Item& row) {
    // A wing shows its hold rate in place of the table's hold buff, hence the early return. A rate
    // of 0.3 becomes 30, and that one argument fills both {0} marks of the first text.
    if (ItemProtect::IsWing(&row)) {
        const int percent = RoundToInt(WingHoldBonus::RateOf(row.key) * 100);
        const std::string hold = UiText::Get(
            "UI_WING_HOLD_TITLE", "보유 효과 {0}%: 이 날개의 마법부여·보석·룬·젬 효과를 {0}% 추가로 받습니다",
            "Hold {0}%: gain an extra {0}% of this wing's enchant, jewel, rune and gem effects");
        const std::string stacks =
            UiText::Get("UI_WING_HOLD_SOCKET", "보유 효과 {0}%는 장착 중에도 장착 효과와 중복됩니다",
                        "The {0}% hold bonus also stacks while equipped");
        RetentionEffectObj->AddLine(Bullet(Format(hold, percent)));
        SkillRetentionObj->AddLine(Bullet(Format(stacks, percent)));
        return;
    }
    if (const Tables::BuffData* buff = HoldBuff(row.Retenion_Effect_Index)) {
        const Ref<Label> line = RetentionEffectObj->AddLine(Bullet(UiManager::ReturnRetentionOptionTxt(*item, buff)));
        // Works on the label just added, so it belongs inside this branch: an item without a hold
        // buff has no line to extend.
        ResonanceWeaponBonus::AppendToRetentionLine(line, item);
    }
    if (ImmortalSkillBonus::IsTarget(row.key)) {
        const std::string bonus =
            UiText::Get("UI_Immortal_SkillBonus", "모든 스킬 피해 +{0}%", "All skill damage +{0}%");
        // Rounded rather than cut off, so that a product landing just below a whole number does
        // not lose a percent. The bonus depends on the awakening count, not on the enhancement
        // level.
        SkillRetentionObj->AddLine(
            Bullet(Format(bonus, RoundToInt(ImmortalSkillBonus::PctFor(item->AwakenCount) * 100))));
    }
}

// Writes both labels even without a row, so the last view's ability cannot linger. The result lets
// the costume view put its own text in the blank label; the equipment view leaves it blank.
bool UIItemPopup::ShowMainAbility(int kind, double value) {
    const Tables::Ability* ability = Tables::Ability::Get(kind);
    MainAbilityTxt->SetText(ability ? UiManager::GetText(ability->AbilityName) : "");
    MainAbilityValueTxt->SetText(ability ? Format("{0:#,0}", value) : "");
    return ability != nullptr;
}

void UIItemPopup::ShowAbilities(const std::shared_ptr<InvenItem>& item, int level) {
    const int mainKind = ValueAt(item->AbilityList, 0);
    ShowMainAbility(mainKind, item->GetAbility(mainKind));

    const UIInventory::Lines lines = UIInventory::GetItemAbilityText(item);
    // Index 0 is the main ability shown above, so the sub-abilities start at 1, and the same index
    // names the Define row, as in Item_Component_Release_Need_Level_1.
    for (std::size_t index = 1; index < item->AbilityList.size(); ++index) {
        const Tables::Define* need = Tables::Define::Get(Format("Item_Component_Release_Need_Level_{0}", index));
        // An ability of zero passes an empty text: while locked it still shows the level it needs,
        // once open it takes no line.
        AddSlot(*subAbilities, item->AbilityList[index] > 0 ? ValueAt(lines, index) : "", need, level);
    }
}

// Unlike the other slots, a socket is locked by its own value, whatever the item's level.
void UIItemPopup::ShowSockets(const InvenItem& item) {
    // Without a lock manager the sockets count as open.
    const bool socketsOpen = !LockContentManager::Instance || LockContentManager::Instance->isOpen("OpenEqSocket");
    for (int slot = 0; slot < std::ssize(item.SocketList); ++slot) {
        const int content = item.SocketList[slot];
        // The value has three ranges: above kEmptySlot it is a jewel's key, equal to it the socket
        // is free, and below it the socket is still locked. A free socket reads as locked while
        // the whole socket feature is closed.
        if (content > kEmptySlot) {
            AddJewel(*SocketObj, content);
        } else if (content == kEmptySlot) {
            SocketObj->AddLine(Bullet(UiManager::GetText(socketsOpen ? "UI_INVENTORY_EMPTY" : "UI_INVENTORY_LOCK")));
        } else {
            const Tables::Define* need = EquipSlotUnlock::Def(SlotKind::Socket, slot);
            // Without a Define row there is no level to name, so the plain lock text stands in.
            SocketObj->AddLocked(need ? UnlockText(*need) : UiManager::GetText("UI_INVENTORY_LOCK"));
        }
    }
}

void UIItemPopup::ShowEquipmentButtons(const std::shared_ptr<InvenItem>& item, const Tables::Item& row) {
    // InitUI has already hidden the sale and all the sets, so returning here leaves a view without
    // buttons.
    if (openPopupType == ITEM_POPUP_TYPE::ETC) return;
    if (!ItemProtect::IsWing(&row)) OfferSale(row.SellPrice);

    const bool inBag = openPopupType == ITEM_POPUP_TYPE::INVENTORY;
    // Outside the bag the only offer is to take off. In the bag, a worn item can still be put on
    // when the duplicate rule allows another, provided its count is above zero.
    if (!inBag || (UIInventory::IsWornByAnyone(item) && !EquipDupRule::CanEquipMore(item))) {
        ActiveBtnObj(kTakeOff);
    } else {
        ActiveBtnObj(item->Count > 0 ? kPutOn : kNoButtons);
    }
    // Must come after ActiveBtnObj, which hides the look button. The item's key is first turned
    // into the key of its visual, and only a wing's visual is offered.
    if (const int look = WingCostume::VisualKeyOfItem(row.key); inBag && WingCostume::IsWing(look))
        ShowAppearanceBtn(0, look);
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenCostume>& costume, ITEM_POPUP_TYPE type) {
    if (!costume) return;
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(costume->key);
    if (!row) {
        Debug::LogError(Format("Item Table is Null Key : {0}", costume->key));
        return;
    }
    InitUI(type, EquipItemObj);
    ShowSourceLine(row->key, CostumeSourceFallback(row->key));
    const bool isWing = WingCostume::IsWing(row->key);
    // Only a wing that is not owned raises this message, each time its details are opened.
    if (isWing && !costume->isGet && UISystem::Instance) {
        UISystem::Instance->SetMsg(UiText::Get("UI_WING_GET_SOON", "획득 방법: 업데이트 준비 중입니다.",
                                               "How to obtain: coming in a future update."),
                                   kWingToastSeconds);
    }

    const bool worn = UIInventory::isEquipedCostume(costume);
    SetTitle(UiManager::GetText(row->ItemName), row->ItemGrade, kTopCostumeBanner);
    TargetItem->SetCostumeInfo(costume);
    EqiupedObj->SetActive(worn);
    ShowCostumeLines(costume, *row);
    // Costumes fill neither runes, gems nor SkillRetentionObj, the sections that decide this tab
    // for equipment.
    OptionTab2Obj->SetActive(false);
    StackSections();

    // Types other than CHAR_INFO and INVENTORY keep the empty button state from InitUI.
    if (type == ITEM_POPUP_TYPE::CHAR_INFO) ActiveBtnObj(kTakeOff);
    if (type != ITEM_POPUP_TYPE::INVENTORY) return;
    // Worn is tested first, then owned: an owned costume that is not worn can be put on, and one
    // that is neither gets no buttons.
    ActiveBtnObj(worn ? kTakeOff : costume->isGet ? kPutOn : kNoButtons);
    // Wings and mounts get no look button here; a wing's is offered in ShowEquipmentButtons, from
    // the item's view.
    if (costume->isGet && !isWing && !MountCostume::IsMount(row->key)) ShowAppearanceBtn(row->key, 0);
}

void UIItemPopup::ShowCostumeLines(const std::shared_ptr<InvenCostume>& costume, const Tables::CostumeItem& row) {
    // Unused entries of zero are skipped, as HoldBuff returns null for them.
    for (const int key : row.Retenion_Effect_Index) {
        if (const Tables::BuffData* buff = HoldBuff(key)) {
            RetentionEffectObj->AddLine(Bullet(UiManager::ReturnRetentionOptionTxt(*costume, buff)));
        }
    }
    for (const std::string& line : CostumeSpecialEffects::Lines(row.key)) RetentionEffectObj->AddLine(Bullet(line));

    const int mainKind = ValueAt(row.Ability, 0);
    // Without an ability row the label would be blank, so it says that the piece is for looks
    // only.
    if (!ShowMainAbility(mainKind, costume->GetAbility(mainKind))) {
        MainAbilityTxt->SetText(UiText::Get("UI_Mount_NoStat", "외형 전용", "Cosmetic only"));
    }
    const UIInventory::Lines lines = UIInventory::GetCostumeAbilityText(costume);
    for (std::size_t index = 1; index < row.Ability.size(); ++index) {
        // The texts are matched to abilities by index, so zero entries are skipped in place rather
        // than removed. Costumes have no level, hence no locked lines.
        if (row.Ability[index] > 0) subAbilities->AddLine(Bullet(ValueAt(lines, index)));
    }
}

}  // namespace vorlane
