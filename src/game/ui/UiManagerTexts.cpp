// Text lookup, grade colours, and the lines that describe what owning a thing grants.
#include <array>

#include "base/Strings.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// Indexed by grade minus one: grade 1 is b29378 and grade 11 is ffd45a. GradeHex takes its upper
// bound from the array's size, so a colour added at the end admits one more grade.
constexpr std::array kGradeColors = {"b29378", "60c550", "5b92f3", "a188da", "f4d83d", "fa5d18",
                                     "fef9d6", "ff59f1", "ff9333", "ff4d4d", "ffd45a"};

// BuffData::valueType
constexpr int kFlatValue = 0;
constexpr int kRatioValue = 1;

/// How far an owned thing has been raised.
struct Growth {
    int level = 0;
    int awakening = 0;
    // Scales the whole sum in StatLine, the minimum included. Only equipment sets it; everything
    // else keeps 1.
    float multiplier = 1;
};

bool HasRow(const Tables::BuffData* buff) {
    if (!buff) Debug::LogError("Buff Table is Null (_buffTb == null)");
    return buff != nullptr;
}

// The value is multiplier * (minimum + perLevel * level + perAwakening * awakening). A ratio row
// with minimum 0.05 and 0.01 per level gives 0.08 at level 3 and is written as 8 through
// PercentText; a flat row writes its value as it is.
std::string StatLine(const Tables::BuffData& buff, std::size_t index, const Growth& growth) {
    // Any type but flat counts as a ratio here. FirstStatLine turns unknown types away before this
    // point, while CompanionLines passes them on.
    const bool isRatio = buff.valueType != kFlatValue;
    const float perLevel =
        isRatio ? ValueAt(buff.AddCoefficient, index) : static_cast<float>(ValueAt(buff.AddcoefficientValue, index));
    const float perAwakening = isRatio ? ValueAt(buff.AwakeningCoefficient, index)
                                       : static_cast<float>(ValueAt(buff.AwakeningcoefficientValue, index));
    const float value =
        growth.multiplier * (ValueAt(buff.coefficientMin, index) + perLevel * static_cast<float>(growth.level) +
                             perAwakening * static_cast<float>(growth.awakening));

    const std::string name = UiManager::GetText(Format("StatIndex_{0}", buff.referenceStat.at(index)));
    return isRatio ? Format("{0} {1}", name, Utility::PercentText(Format("[71f33e]{0:#,0.##}[-]", value * 100)))
                   : Format("{0} [71f33e]{1:#,0.##}[-]", name, value);
}

// An unknown value type or a row without stats gives an empty line rather than an error.
std::string FirstStatLine(const Tables::BuffData& buff, const Growth& growth) {
    const bool knownType = buff.valueType == kFlatValue || buff.valueType == kRatioValue;
    return knownType && !buff.referenceStat.empty() ? StatLine(buff, 0, growth) : std::string();
}

// Rows with two or more stats give nothing at all here, whereas skills go straight to
// FirstStatLine and show the first of several.
std::string OnlyStatLine(const Tables::BuffData* buff, const Growth& growth) {
    return HasRow(buff) && buff->referenceStat.size() == 1 ? FirstStatLine(*buff, growth) : std::string();
}

std::string CompanionLines(const CompanionInfo& owned, const Tables::BuffData* buff) {
    if (!HasRow(buff)) return {};

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < buff->referenceStat.size(); ++i) {
        lines.push_back(StatLine(*buff, i, {owned.Level, owned.AwakenCount}));
    }
    return Join(lines, "\n");
}

}  // namespace

// An empty key and "0" both mean no text. With isLog the row is read directly, and a key without a
// row gives an empty string.
std::string UiManager::GetText(std::string_view key, bool isLog) {
    if (key.empty() || key == "0") return {};
    if (!isLog) return Utility::GetText(key);

    const Tables::TextKey* row = Tables::TextKey::Get(key);
    return row ? row->Description.str() : std::string();
}

// The argument comes back unchanged when it has no row, and also when its row yields an empty
// text.
std::string UiManager::GetTextOrLiteral(std::string_view keyOrText) {
    std::string text = Tables::TextKey::Get(keyOrText) ? GetText(keyOrText) : std::string();
    return text.empty() ? std::string(keyOrText) : text;
}

// A grade outside the table loses the target text too: the result is empty, not uncoloured.
std::string UiManager::GetGradeColor(int grade, std::string_view target) {
    const std::string_view hex = GradeHex(grade);
    return hex.empty() ? std::string() : Format("[{0}]{1}[-]", hex, target);
}

std::string_view UiManager::GradeHex(int grade) {
    return grade < 1 || grade > std::ssize(kGradeColors) ? std::string_view() : kGradeColors.at(grade - 1);
}

std::string UiManager::ReturnRetentionOptionTxt(const InvenItem& owned, const Tables::BuffData* buffTb) {
    // Awakening enters equipment through the multiplier, so the awakening count of Growth stays 0
    // and is not counted twice.
    return OnlyStatLine(
        buffTb, {.level = owned.EnhanceCount, .multiplier = EquipAwaken::AwakenMul(owned.ItemKey, owned.AwakenCount)});
}

std::string UiManager::ReturnRetentionOptionTxt(const InvenCostume& owned, const Tables::BuffData* buffTb) {
    return OnlyStatLine(buffTb, {.level = owned.enhanceCount});
}

std::string UiManager::ReturnRetentionOptionTxt(const SkillInfo& owned, const Tables::BuffData* buffTb) {
    return HasRow(buffTb) ? FirstStatLine(*buffTb, {owned.level, owned.AwakenCount}) : std::string();
}

std::string UiManager::ReturnRetentionOptionTxt(const MercenaryInfo& owned, const Tables::BuffData* buffTb) {
    return CompanionLines(owned, buffTb);
}

std::string UiManager::ReturnRetentionOptionTxt(const PetInfo& owned, const Tables::BuffData* buffTb) {
    return CompanionLines(owned, buffTb);
}

}  // namespace vorlane
