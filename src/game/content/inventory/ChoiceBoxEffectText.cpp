/*
 * Writes the effect text of a choice box's cell and lays out the label that shows it. Apply picks
 * a place from the panel's orientation and its count controls, and that place's separator goes
 * into Build. Build turns the table row held by the cell into lines, drops the empty ones and
 * joins the rest. An empty result hides the label.
 */
#include "game/content/inventory/ChoiceBoxEffectText.h"

#include "base/Format.h"
#include "base/Strings.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"

namespace vorlane {
namespace {

/// An empty line is left out.
using Lines = std::vector<std::string>;

// The separator belongs to the place because it decides whether the parts stack or run on in one
// row.
struct TextPlace {
    Pivot pivot;
    float width;
    Vec3 position;
    const char* separator;
};

constexpr TextPlace kBesideCount = {Pivot::TopLeft, 270, {330, -150, 0}, "\n"};
constexpr TextPlace kUnderName = {Pivot::Top, 940, {0, -166, 0}, "   "};
// Upright the panel is narrower, and the text stays under the name with the count controls too.
constexpr TextPlace kUprightWithCount = {Pivot::Top, 640, {0, -166, 0}, "\n"};
// Differs from the place above only in its separator: without the count controls the parts share a
// row.
constexpr TextPlace kUprightUnderName = {Pivot::Top, 640, {0, -166, 0}, "   "};

std::string JoinFilled(Lines lines, std::string_view separator) {
    // An empty line left in would put two separators in a row, or one at an end.
    std::erase(lines, "");
    return Join(lines, separator);
}

/// The bonus that the thing grants while it is owned.
std::string HoldLine(int buffKey) {
    const Tables::BuffData* buff = Tables::BuffData::Get(buffKey);
    // Only a buff with exactly one reference stat gets a line; a key of 0 or less means no bonus.
    if (buffKey <= 0 || !buff || buff->referenceStat.size() != 1) return {};
    const std::string text = UiManager::ReturnRetentionOptionTxt(InvenItem(), buff);
    return text.empty() ? text : Format("[C6B4A2]▶ {0}[-]", text);
}

// Gives two entries at most: all abilities joined into one by two spaces, then the bonus for
// owning the item.
Lines EquipmentLines(const Tables::Item& row) {
    Lines abilities;
    for (std::size_t i = 0; i < row.Ability.size(); ++i) {
        abilities.push_back(
            UIInventory::AbilityLine(row.Ability[i], static_cast<double>(ValueAt(row.AbilityValue, i))));
    }
    return {JoinFilled(abilities, "  "), HoldLine(row.Retenion_Effect_Index)};
}

/// A gem's value is rolled when it is socketed, so this shows the range.
Lines GemLines(const Tables::BuffData& buff) {
    const std::string format = UiManager::GetText(buff.nameKey);
    Lines lines;
    for (std::size_t i = 0; i < buff.targetStat.size(); ++i) {
        const float low = ValueAt(buff.coefficientMin, i) * 100;
        // Coefficients are fractions, so 0.05 to 0.12 shows as "5 ~ 12". A missing maximum falls
        // back to the minimum, which shows a single number.
        const float high = i < buff.coefficientMax.size() ? buff.coefficientMax[i] * 100 : low;
        const std::string value =
            Approximately(low, high) ? Format("{0:#,0.##}", high) : Format("{0:#,0.##} ~ {1:#,0.##}", low, high);
        if (Contains(format, "{0}")) {
            // A text that has its own percent sign takes the bare value, so the sign is not
            // doubled.
            lines.push_back(
                Format(format, buff.valueType == 1 && !Contains(format, "%") ? Utility::PercentText(value) : value));
        } else {
            // Without a placeholder the value has nowhere to go in the buff's text, so the stat's
            // own name leads: stat 3 uses the text "StatIndex_3".
            lines.push_back(UiManager::GetText(Concat("StatIndex_", buff.targetStat[i])) + " +" +
                            Utility::PercentText(value));
        }
    }
    return lines;
}

// A stone other than a gem shows one value, the first maximum, so 0.15 is shown as 15 percent;
// without a buff or a maximum it has no lines.
Lines StoneLines(const Tables::Jewel& row) {
    const Tables::BuffData* buff = Tables::BuffData::Get(row.JewelryBuff);
    if (!buff) return {};
    if (row.JewelType == ToInt(JEWEL_TYPE::GEM)) return GemLines(*buff);
    if (buff->coefficientMax.empty()) return {};

    const std::string name = UiManager::GetText(buff->nameKey);
    const std::string value =
        Utility::PercentText(Format("{0}", Utility::AsWritten(buff->coefficientMax.front() * 100)));
    return {Contains(name, "{0}") ? Format(name, value) : name + " " + value};
}

std::string Description(const Tables::Material& row) {
    const std::string text = UiManager::GetText(row.MaterialDescription);
    // A text equal to its key counts as missing, and one with an open placeholder is left out
    // because nothing here fills it.
    return text == row.MaterialDescription || Contains(text, "{") ? "" : text;
}

}  // namespace

// The first row that is set decides, in this order. Mercenaries and pets share the Party table,
// and so one branch.
std::string ChoiceBoxEffectText::Build(const ItemSlot& cell, std::string_view separator) {
    if (cell.targetItem) return JoinFilled(EquipmentLines(*cell.targetItem), separator);
    if (cell.targetJewel) return JoinFilled(StoneLines(*cell.targetJewel), separator);
    if (cell.targetMaterial) return Description(*cell.targetMaterial);
    if (const Tables::Party* row = cell.targetMer ? cell.targetMer : cell.targetPet)
        return HoldLine(row->Retenion_Effect_Index);
    return cell.targetSkill ? HoldLine(cell.targetSkill->Retenion_Effect_Index) : "";
}

void ChoiceBoxEffectText::Apply(Ref<PopupChoiceItemBox> panel, Ref<ItemSlot> cell) {
    // The label must already exist under the parent of the item's name, since it is used at once.
    const Ref<Label> label = panel->ItemNameTxt->node->Parent()->Find<Label>(LABEL_NAME);
    const bool counts = panel->OpenCountSliderRoot->ActiveSelf();
    const TextPlace& place = panel->IsArrangedUpright() ? (counts ? kUprightWithCount : kUprightUnderName)
                                                        : (counts ? kBesideCount : kUnderName);
    // No cell gives an empty text, which hides the label below.
    const std::string text = cell ? Build(*cell, place.separator) : "";

    label->SetPivot(place.pivot);
    label->SetWidth(place.width);
    label->node->SetLocalPosition(place.position);
    label->SetText(text);
    label->node->SetActive(!text.empty());
}

}  // namespace vorlane
