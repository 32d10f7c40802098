/*
 * Gives the jewel, gem and rune pages what sets them apart, while the shared panel runs all three
 * through one flow. Each page's Traits returns a fixed record of text keys, stone type, popup
 * type, log formats and switches, which the panel reads as it goes instead of asking which page it
 * is. The gem page also writes its own stat text, with value ranges and a line per stat, and
 * relabels a tab once the panel has started.
 */
#include "base/Format.h"
#include "base/Numbers.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/inventory/CapNoteColor.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"

namespace vorlane {

namespace {

using Kind = EquipSlotUnlock::Kind;

}  // namespace

// With jewelOrder true, PutIn demands the stone in the bag and charges only in the callback of the
// item's renewal. Guide counts start from guideBase 40: gear of job 1 reports 41, jobs 2 to 5
// report 42, job 6 reports 43.
const UISocketPanel::Member& UIJewel::Traits() const {
    // Built on the first call and kept from then on, so callers may hold the reference, as PutIn
    // and the take-outs do.
    static const Member member{
        .kind = Kind::Socket,
        .stoneType = JEWEL_TYPE::SOCKET,
        .popupType = FULL_POPUP_TYPE::JEWEL,
        .title = "UI_JEWEL_TITLE",
        .fitRefusal = "Wearing_Job_Check",
        .emptySlot = "UI_JEWEL_PLZ_SELECT_SOCKET1",
        .equipText = "UI_JEWEL_EQUIP_SOCKET_SYS",
        .unequipText = "UI_JEWEL_UNEQUIP_SOCKET_SYS",
        .socketText = "UI_JEWEL_SOCKET",
        .equipSuccess = "UI_JEWEL_EQUIP_SUCCESS",
        .unequipSuccess = "UI_JEWEL_UNEQUIP_SUCCESS",
        .wrongKind = "UI_JEWEL_PLZ_SELECT_SOCKET1",
        .noSlotToPutIn = "UI_JEWEL_PLZ_SELECT_SOCKET1",
        .noSlotToTakeOut = "UI_JEWEL_PLZ_SELECT_SOCKET1",
        .checkpoint = "jewel-socket",
        .missingItemLog = "[UIJewel] Item 테이블 없음 ItemKey={0}",
        .missingPriceLog = "[UIJewel] InGamePrice 없음 mountingCost={0} jewel={1}",
        .guideBase = 40,
        .jewelOrder = true,
    };
    return member;
}

// With jewelOrder false the price is charged before the slot changes. The base of 30 gives guide
// counts 31 to 33.
const UISocketPanel::Member& UIGem::Traits() const {
    static const Member member{
        .kind = Kind::Gem,
        .stoneType = JEWEL_TYPE::GEM,
        .popupType = FULL_POPUP_TYPE::GEM,
        .title = "UI_GEM_TITLE",
        .fitRefusal = "UI_BlacksmithShop_Restriction1",
        .emptySlot = "UI_GEM_PLZ_SELECT_SOCKET1",
        .equipText = "UI_GEM_EQUIP_SOCKET_SYS",
        .unequipText = "UI_GEM_UNEQUIP_SOCKET_SYS",
        .socketText = "UI_GEM_SOCKET",
        .equipSuccess = "UI_GEM_EQUIP_SUCCESS",
        .unequipSuccess = "UI_GEM_UNEQUIP_SUCCESS",
        .wrongKind = "Gem_Mounting_Description1",
        .noSlotToPutIn = "UI_GEM_Release_Description_1",
        .noSlotToTakeOut = "UI_GEM_Release_Description_1",
        .checkpoint = "gem-socket",
        .missingItemLog = "Item Key is Null Key {0}",
        .missingPriceLog = "[UIGem] InGamePrice 키 {0} 없음 — 젬 장착 중단",
        .guideBase = 30,
        .jewelOrder = false,
    };
    return member;
}

// Shares the jewels' texts for its slots and results, so rewording those shows on both pages. Its
// base of 20 gives guide counts 21 to 23.
const UISocketPanel::Member& UIRune::Traits() const {
    static const Member member{
        .kind = Kind::Rune,
        .stoneType = JEWEL_TYPE::RUNE,
        .popupType = FULL_POPUP_TYPE::RUNE,
        .title = "UI_RUNE_TITLE",
        .fitRefusal = "UI_BlacksmithShop_Restriction1",
        .emptySlot = "UI_JEWEL_PLZ_SELECT_SOCKET1",
        .equipText = "UI_JEWEL_EQUIP_SOCKET_SYS",
        .unequipText = "UI_JEWEL_UNEQUIP_SOCKET_SYS",
        .socketText = "UI_JEWEL_SOCKET",
        .equipSuccess = "UI_JEWEL_EQUIP_SUCCESS",
        .unequipSuccess = "UI_JEWEL_UNEQUIP_SUCCESS",
        .wrongKind = "Rune_Mounting_Description1",
        .noSlotToPutIn = "UI_GEM_Release_Description_1",
        .noSlotToTakeOut = "UI_JEWEL_Release_Description_1",
        .checkpoint = "rune-socket",
        .missingItemLog = "Item Key is Null Key {0}",
        .missingPriceLog = "{0} is Null Key in InGamePrice table",
        .guideBase = 20,
        .jewelOrder = false,
    };
    return member;
}

// Replaces the panel's single value with a line for each target stat. A rune falls back to the
// panel's version; another stone that is no gem, or one without a buff row, gives an empty text.
std::string UIGem::StoneStatText(const Tables::Jewel& row) const {
    const Tables::BuffData* buff = Tables::BuffData::Get(row.JewelryBuff);
    if (!buff) return {};
    if (row.JewelType == ToInt(JEWEL_TYPE::RUNE)) return UISocketPanel::StoneStatText(row);
    if (row.JewelType != ToInt(JEWEL_TYPE::GEM)) return {};

    const std::string name = buff->nameKey.empty() ? std::string() : UiManager::GetText(buff->nameKey);
    std::string text;
    for (std::size_t j = 0; j < buff->targetStat.size(); ++j) {
        // Coefficients are fractions, shown times 100. A missing minimum counts as 0 and a missing
        // maximum as the minimum. So 0.05 and 0.1 give "5 ~ 10", while 0.05 twice gives just "5".
        const float low = j < buff->coefficientMin.size() ? buff->coefficientMin.at(j) * 100 : 0;
        const float high = j < buff->coefficientMax.size() ? buff->coefficientMax.at(j) * 100 : low;
        std::string value =
            Approximately(low, high) ? Format("{0:#,0.##}", high) : Format("{0:#,0.##} ~ {1:#,0.##}", low, high);
        // Value type 1 under a name without a percent sign gets its percent text here, so the
        // branch for names without a placeholder must not apply it a second time.
        const bool signed_ = buff->valueType == 1 && !name.empty() && name.find('%') == std::string::npos;
        if (signed_) value = Utility::PercentText(value);
        std::string line;
        if (name.empty() || name.find("{0}") == std::string::npos) {
            line = Concat(UiManager::GetText(Format("StatIndex_{0}", buff->targetStat.at(j))), " +",
                          signed_ ? value : Utility::PercentText(value));
        } else {
            line = Utility::FmtSafe(name, value);
        }
        text += (j == 0 ? "" : "\n") + line;
    }
    // Joined before the colouring, so that CapNoteColor gets the stat lines and the note as one
    // text.
    if (const std::string note = PlayerControl::GemEnemyStackNote(buff); !note.empty()) text += "\n" + note;
    return CapNoteColor::Red(text);
}

void UIGem::OnStart() {
    UISocketPanel::OnStart();
    SetupGemScreenTabs();
}

void UIGem::SetupGemScreenTabs() {
    if (const Ref<Node> label = FindDeepTrimSmithy(node, "JewelTabTxt")) {
        if (const Ref<UiString> key = label->Get<UiString>()) {
            key->KEY = "UI_JEWEL_TITLE";
            key->SetText(key->KEY);
        }
    }
    // The shared strip of tabs holds the awaken shortcut already, so no copy of the enhance tab is made.
    if (FindDeepTrimSmithy(node, "EnhancementMaxTab")) return;
}

// A key without a table row yields the number itself, so the caller still has something to show.
std::string UIRune::RuneNameSafe(int jewelKey) {
    const Tables::Jewel* row = Tables::Jewel::Get(jewelKey);
    return row ? UiManager::GetText(row->JewelName) : std::to_string(jewelKey);
}

}  // namespace vorlane
