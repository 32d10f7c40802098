/*
 * Maps option lines to and from JSON and works out what an equipment item or a costume gives for
 * one ability. Both ability getters start from the table row's base value and add the gains of the
 * enhancement levels reached. Equipment then multiplies the sum by its awakening factor, a step
 * that costumes lack.
 */
#include "game/foundation/records/ItemRecords.h"

#include <algorithm>
#include <optional>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {

namespace {

/// The table value of an ability of an item or costume row, when the row has that ability. A value list shorter
/// than the ability list gives the ability a base of 0: a short data row still counts its enhancements.
template <class Number, class Row>
std::optional<Number> BaseAbility(const Row* row, int abilityKey) {
    if (!row) return std::nullopt;
    const auto found = std::ranges::find(row->Ability, abilityKey);
    if (found == row->Ability.end()) return std::nullopt;
    // The two lists pair up by position: with abilities {1, 2} and values {50}, ability 2 sits at
    // position 1, past the values, and gets 0.
    const auto position = static_cast<std::size_t>(found - row->Ability.begin());
    return position < row->AbilityValue.size() ? static_cast<Number>(row->AbilityValue[position]) : Number{0};
}

OrderedMap<BUFF_STAT, float> ReadStatsTolerantly(const Json& json) {
    OrderedMap<BUFF_STAT, float> stats;
    for (const auto& [name, value] : json.Members()) {
        const std::optional<BUFF_STAT> stat = ParseEnum<BUFF_STAT>(name);
        if (stat) stats[*stat] = value.IsText() ? ParseFloat(value.AsText()).value_or(0) : value.AsFloat();
    }
    return stats;
}

}  // namespace

Json JsonCodec<OptionData>::Write(const OptionData& value) {
    return Json::Object({{"OptionKey", value.OptionKey}, {"OptionDic", ToJson(value.OptionDic)}});
}

bool JsonCodec<OptionData>::Read(const Json& json, OptionData& out, JsonError& error) {
    if (!json.IsObject() && !json.IsNull()) return error.Expected("an option line", json);
    // The stats are replaced before the key is read, so a bad key still leaves them changed.
    out.OptionDic = ReadStatsTolerantly(json["OptionDic"]);
    return JsonCodec<int>::Read(json["OptionKey"], out.OptionKey, error) || error.Within("OptionKey");
}

double InvenItem::GetAbility(int abilityKey) const {
    const Tables::Item* row = Tables::Item::Get(ItemKey);
    const auto base = BaseAbility<double>(row, abilityKey);
    // A null row also ends here, which lets the loop below dereference it.
    if (!base) return 0;

    double value = *base;
    // A count of 250 adds levels 0 to 199.
    const int levels = std::min(EnhanceCount, EnhanceKeyUtil::MaxEnhanceIndex);
    for (int level = 0; level < levels; ++level) {
        if (const auto* step = EnhanceKeyUtil::Get(row->Enhancement, level)) value += step->AbilityGain(abilityKey);
    }
    // Awakening scales the enhancement gains too: (100 + 20) * 1.5 gives 180.
    return value * EquipAwaken::AwakenMul(ItemKey, AwakenCount);
}

float InvenCostume::GetAbility(int abilityKey) const {
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(key);
    const auto base = BaseAbility<float>(row, abilityKey);
    if (!base) return 0;

    float gained = 0;
    for (int level = 0; level < enhanceCount; ++level) {
        const auto* step = Tables::EnhancementData::Get(row->Enhancement + level);
        // Unlike equipment, which skips a missing level, a costume stops at the first gap.
        if (!step) break;
        gained += step->AbilityGain(abilityKey);
    }
    return *base + gained;
}

}  // namespace vorlane
