// The lines with which every screen describes equipment, and the item power.

#include "base/Format.h"
#include "base/Strings.h"
#include "game/content/inventory/CapNoteColor.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

using Kind = EquipSlotUnlock::Kind;

// The two values of `BuffData::valueType` that these lines can write; EffectLine drops a buff of
// another type.
constexpr int kFlatValue = 0;
constexpr int kPercentValue = 1;

/// One of an item's four rows of slots.
struct SlotFamily {
    // Decides how SlotLine reads a slot's key, and which unlock level VacantLine asks for.
    Kind kind;
    const char* content;  ///< What the player must have unlocked to use them.
    // Colour tags around one number. The options' format groups thousands and keeps up to two
    // decimals, so 1234.5 reads 1,234.5.
    const char* valueFormat;
    // When set, SlotLines passes each finished line through CapNoteColor::Red.
    bool hasCapNotes;
};

constexpr SlotFamily kOptions = {Kind::Option, "OpenEqEnchant2", "[8bff70]{0:#,0.##}[-]", true};
constexpr SlotFamily kSockets = {Kind::Socket, "OpenEqEnchant1", "[8bff70]{0}[-]", true};
// Runes name the same content as sockets, so VacantLine sees both rows locked or open together.
constexpr SlotFamily kRunes = {Kind::Rune, "OpenEqEnchant1", "[8bff70]{0}[-]", false};
constexpr SlotFamily kGems = {Kind::Gem, "OpenEqEnchant3", "[8bff70]{0}[-]", false};

// The abilities whose amount is written with PercentText. Critical damage is not among them, so it
// stays a plain number.
bool IsRate(ITEM_ABILITY kind) {
    using enum ITEM_ABILITY;
    return kind == ATTACK_SPEED || kind == CRI_RATE || kind == HIT || kind == DODGE;
}

// Writes a line for each key with an ability row, its value taken from the owner. A locked slot
// gets the text of `lockedTextKey` and any other unknown key is skipped, so the result can be
// shorter than `kinds`.
template <class Owned>
UIInventory::Lines AbilityLines(const Owned& owned, const std::vector<int>& kinds, std::string_view lockedTextKey) {
    UIInventory::Lines lines;
    for (const int kind : kinds) {
        if (Tables::Ability::Get(kind)) {
            lines.push_back(UIInventory::AbilityLine(kind, owned.GetAbility(kind)));
        } else if (kind == kLockedSlot) {
            lines.push_back(UiManager::GetText(lockedTextKey));
        }
    }
    return lines;
}

// Writes one number for each entry of `referenceStat`, each on a line of its own, so a buff on two
// stats fills two lines.
std::string ValuesText(const SlotFamily& family, const Tables::BuffData& buff, const OptionData& slot) {
    // Percent values are held as fractions: 0.05 times 100 is written as 5. Flat values are
    // written unscaled.
    const float factor = buff.valueType == kFlatValue ? 1 : 100;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < buff.referenceStat.size(); ++i) {
        // A jewel always gives its buff's full value; the others were rolled.
        const float value = family.kind == Kind::Socket
                                ? ValueAt(buff.coefficientMax, i)
                                : UIInventory::OptVal(slot.OptionDic, static_cast<BUFF_STAT>(buff.referenceStat[i]));
        values.push_back(Format(family.valueFormat, Utility::AsWritten(value * factor)));
    }
    return Join(values, "\n");
}

// Nothing comes back for a missing buff or a value type that cannot be written, and SlotLines then
// leaves the slot out.
std::optional<std::string> EffectLine(const SlotFamily& family, const Tables::BuffData* buff, const OptionData& slot) {
    if (!buff || (buff->valueType != kFlatValue && buff->valueType != kPercentValue)) return std::nullopt;

    const std::string name = UiManager::GetText(buff->nameKey);
    // A stone's name that writes its own sign after the value ("Attack +{0}%") gets no second one.
    const bool hasOwnSign = family.kind != Kind::Option && Contains(name, "%");
    const std::string written = ValuesText(family, *buff, slot);
    const std::string values =
        buff->valueType == kPercentValue && !hasOwnSign ? Utility::PercentText(written) : written;
    // An option's values are set behind its name. A stone's name is itself the format: its {0}
    // takes the values, so "Attack +{0}%" with a 5 reads "Attack +5%", the 5 in its colour tags.
    return family.kind == Kind::Option ? Format(name + " " + values) : Format(name + " ", values);
}

// The text for a slot without an effect. The content lock is tested first, so until the content is
// open even an empty slot reads as locked; without a lock manager that test is skipped.
std::optional<std::string> VacantLine(const SlotFamily& family, int key, int index) {
    const Ref<LockContentManager> locks = LockContentManager::Instance;
    if (locks && !locks->isOpen(family.content)) return UiManager::GetText("UI_INVENTORY_LOCK");
    if (key == kEmptySlot) return UiManager::GetText("UI_INVENTORY_EMPTY");

    // Only a locked slot asks for the level that opens it. Any other key that gets here has no
    // table row, and gives no line.
    const Tables::Define* level = key == kLockedSlot ? EquipSlotUnlock::Def(family.kind, index) : nullptr;
    if (!level) return std::nullopt;
    return "[FF3300]" + Format(UiManager::GetText("UI_INVENTORY_ENHANCE_OPEN_INFO") + "[-]", level->value);
}

// An option's key names its buff directly, while a stone's key names a jewel row that in turn
// names the buff. Once a row is found EffectLine has the last word, even if it returns nothing;
// VacantLine sees only keys without a row.
std::optional<std::string> SlotLine(const SlotFamily& family, const OptionData& slot, int index) {
    if (family.kind == Kind::Option) {
        if (const Tables::BuffData* buff = Tables::BuffData::Get(slot.OptionKey)) return EffectLine(family, buff, slot);
    } else if (const Tables::Jewel* stone = Tables::Jewel::Get(slot.OptionKey)) {
        return EffectLine(family, Tables::BuffData::Get(stone->JewelryBuff), slot);
    }
    return VacantLine(family, slot.OptionKey, index);
}

// `index` is the slot's place in the row and not in the result: a slot that gives no line still
// counts, so the ones after it keep asking for their own unlock level.
UIInventory::Lines SlotLines(const SlotFamily& family, const std::vector<OptionData>& slots) {
    UIInventory::Lines lines;
    for (int index = 0; index < std::ssize(slots); ++index) {
        if (const std::optional<std::string> line = SlotLine(family, slots[index], index)) {
            lines.push_back(family.hasCapNotes ? CapNoteColor::Red(*line) : *line);
        }
    }
    return lines;
}

}  // namespace

// Empty for a kind without a row. The amount is rounded to a whole number with grouped thousands,
// and a rate is not scaled here, it only gains its percent sign.
std::string UIInventory::AbilityLine(int kind, double value) {
    const Tables::Ability* row = Tables::Ability::Get(kind);
    if (!row) return {};
    const std::string amount = Format("[6dd14f]{0:#,0}[-]", value);
    return Format("[d8a35f]{0} :[-] {1}", UiManager::GetText(row->AbilityName),
                  IsRate(static_cast<ITEM_ABILITY>(kind)) ? Utility::PercentText(amount) : amount);
}

UIInventory::Lines UIInventory::GetItemAbilityText(const ItemPtr& item) {
    return AbilityLines(*item, item->AbilityList, "UI_INVENTORY_LOCK");
}

// The kinds come from the costume's table row and the values from the owned costume, so without a
// row there are no lines.
UIInventory::Lines UIInventory::GetCostumeAbilityText(const std::shared_ptr<InvenCostume>& costume) {
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(costume->key);
    return row ? AbilityLines(*costume, row->Ability, "") : Lines();
}

UIInventory::Lines UIInventory::GetItemOptionText(const ItemPtr& item) {
    return SlotLines(kOptions, item->OptionList);
}

UIInventory::Lines UIInventory::GetItemJewelText(const ItemPtr& item) {
    std::vector<OptionData> sockets;
    // A socket stores nothing but a key, so each is wrapped in a slot without rolled values.
    // ValuesText does not miss them, since it reads a socket's numbers from the buff.
    for (const int key : item->SocketList) sockets.emplace_back().OptionKey = key;
    return SlotLines(kSockets, sockets);
}

UIInventory::Lines UIInventory::GetItemRuneOptionText(const ItemPtr& item) {
    return SlotLines(kRunes, item->RuneOptionList);
}

UIInventory::Lines UIInventory::GetItemGemOptionTxt(const ItemPtr& item) {
    return SlotLines(kGems, item->GemOptionList);
}

// The grade number picks both the colour and the text key: grade 3 looks up
// UI_INVENTORY_ITEM_GRADE_3.
std::string UIInventory::GetItemGradeText(const ItemPtr& item) {
    const Tables::Item* row = ItemTbOf(item);
    if (!row) return {};
    return UiManager::GetGradeColor(row->ItemGrade,
                                    UiManager::GetText(Concat("UI_INVENTORY_ITEM_GRADE_", row->ItemGrade)));
}

std::string UIInventory::GetItemStatTitle(int kind) {
    // The order is the numbering, counted from 1: kind 1 is the attack title and kind 11 the dodge
    // rate, while 0 or 12 gives an empty text. A key put in between would shift those after it.
    static constexpr std::array kKeys = {
        "UI_CHARACTER_ATTACK",       "UI_CHARACTER_HEALTH",   "UI_CHARACTER_HEALTH_REGEN", "UI_CHARACTER_DEFENSE",
        "UI_CHARACTER_ATTACK_SPEED", "UI_CHARACTER_MANA",     "UI_CHARACTER_MANA_REGEN",   "UI_CHARACTER_CRI_DAMAGE",
        "UI_CHARACTER_CRI_RATE",     "UI_CHARACTER_HIT_RATE", "UI_CHARACTER_DODGE_RATE"};
    return kind >= 1 && kind <= std::ssize(kKeys) ? UiManager::GetText(kKeys.at(kind - 1)) : "";
}

// A stat that the slot did not roll falls back on ValueOr's default.
float UIInventory::OptVal(const OrderedMap<BUFF_STAT, float>& values, BUFF_STAT stat) {
    return values.ValueOr(stat);
}

// Attack, health and defence count by size, while the critical and rate bonuses are flat and only
// ask for a value above zero. With 1000 attack, 500 health, 200 defence, some critical damage and
// some hit rate it is 170 + 5 + 10 = 185. Attack speed adds nothing.
int UIInventory::GetItemPower(const ItemPtr& item) {
    using enum ITEM_ABILITY;
    // A little over a tenth, so that round sums are not truncated downwards.
    constexpr double kWeight = 0.1f;
    constexpr int kRateBonus = 10;
    constexpr int kCriticalDamageBonus = 5;

    const auto value = [&item](ITEM_ABILITY kind) { return item->GetAbility(ToInt(kind)); };
    int bonus = value(CRI_DAMAGE) > 0 ? kCriticalDamageBonus : 0;
    for (const ITEM_ABILITY rate : {DODGE, HIT, CRI_RATE}) bonus += value(rate) > 0 ? kRateBonus : 0;
    return TruncToInt(value(ATTACK) * kWeight + value(HP) * kWeight + value(DEFENCE) * kWeight + bonus);
}

}  // namespace vorlane
