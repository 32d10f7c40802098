// What a skill or a buff is worth at its owner's level and awakening.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/Format.h"
#include "base/Strings.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/talents/SkillLevelExt.h"

namespace vorlane {

namespace {

// Texts show percentages, so a coefficient of 0.25 reads as 25.
float TextScale(bool isText) {
    return isText ? 100.0F : 1.0F;
}

// Mercenaries are searched before pets, so a key present in both lists means the mercenary. The
// pointer is borrowed from the account's record and must not be kept beyond it; it is null when
// neither list has the key.
const CompanionInfo* FindCompanion(const AccountManager& account, int key) {
    if (const auto mercenary = FindRecord(account.MercenaryList, &MercenaryInfo::MercenaryKey, key)) {
        return mercenary.get();
    }
    return FindRecord(account.PetList, &PetInfo::PetKey, key).get();
}

bool GrowsByCompounding(const Tables::BuffData& row) {
    return row.durationType == ToInt(BUFF_DURATIONTYPE::ONCE) || row.durationType == ToInt(BUFF_DURATIONTYPE::TICK);
}

// An index outside targetStat falls back to the row's first awakening coefficient; otherwise the
// coefficient is looked up by the stat at that index.
float RatioPerAwakening(const Tables::BuffData& row, int index) {
    if (index < 0 || index >= std::ssize(row.targetStat)) return ValueAt(row.AwakeningCoefficient, 0);
    return ObjectControl::AwakeCoefAt(row.AwakeningCoefficient, row.targetStat, row.targetStat[index]);
}

}  // namespace

// Gives the number of growth steps, not the displayed level. Companions and skills count levels
// from 1, so level 5 means 4 steps, while relics and items already store a count of enhancements.
// The first list that knows the key decides, and an unknown key has 0 steps.
int AccountManager::GetSkillLevel(int key) const {
    if (const CompanionInfo* companion = FindCompanion(*this, key)) return companion->Level - 1;
    if (const auto skill = GetSkillInfo(key)) return skill->level - 1;
    if (const auto relic = FindRecord(RelicList, &InvenRelic::RelicKey, key)) return relic->EnhancementCount;
    if (const auto item = FindRecord(ItemList, &InvenItem::ItemKey, key)) return item->EnhanceCount;
    return 0;
}

// Only companions and skills carry awakenings here; a relic's or item's key gives 0.
float AccountManager::GetSkillAwakeOffsetInfo(int key) const {
    if (const CompanionInfo* companion = FindCompanion(*this, key)) return static_cast<float>(companion->AwakenCount);
    const auto skill = GetSkillInfo(key);
    return skill ? static_cast<float>(skill->AwakenCount) : 0;
}

// Goes from a skill key back to the first owned pet whose table row names that skill.
// GetBuffCoefficient needs this when it is given the skill's key instead of the pet's.
float AccountManager::PetSkillAwakeForText(int skillKey) const {
    if (skillKey == 0) return 0;
    for (const auto& pet : PetList) {
        const Tables::Party* row = Tables::Party::Get(pet->PetKey);
        if (row && row->skill == skillKey) return static_cast<float>(pet->AwakenCount);
    }
    return 0;
}

// Compounds value by add once per whole level: 100 with 0.1 over 2 levels goes to 110 and then
// about 121. A count of zero or below leaves the value as it is, and an infinite one is returned
// early because it has no usable number of steps.
float AccountManager::ReturnValue(float value, float add, float levelCount) {
    if (std::isinf(levelCount)) return value;

    // Step by step rather than by a power: every step rounds to single precision.
    for (int steps = FloorToInt(levelCount); steps > 0; --steps) value += value * add;
    return value;
}

// ---- Skills ----

float AccountManager::GetSkillCoefficient(const Tables::Skill* skill, int ownerKey, bool isText,
                                          bool isNextLevel) const {
    if (!skill) return 0;
    // The level belongs to the skill's own key, while the awakenings below are looked up under
    // ownerKey.
    const int level = GetSkillLevel(skill->key) + (isNextLevel ? 1 : 0);
    const float grown = SkillLevelExt::Growth(skill, static_cast<float>(level));
    return (grown + GetAwakeSkillCoefficient(skill, ownerKey)) * TextScale(isText);
}

float AccountManager::GetSkillCoefficient(float offset, float addOffset, int senderKey) const {
    return GetBuffGrowthByLevel(offset, addOffset, GetSkillLevel(senderKey));
}

// Takes level and awakening from the caller instead of the account. The level is the zero-based
// count that GetSkillLevel gives, since both end in the same Growth call. A null skill gives 1
// here, where the account's version gives 0.
float AccountManager::GetSkillCoefficientByLevel(const Tables::Skill* skill, int level, float awaken) {
    if (!skill) return 1;
    const float grown = SkillLevelExt::Growth(skill, static_cast<float>(level));
    return grown + skill->DamageCoefficient * skill->AwakeningCoefficient * awaken;
}

float AccountManager::GetAwakeSkillCoefficient(const Tables::Skill* skill, int ownerKey) const {
    // Awakenings add a share of the base damage: a coefficient of 2 with 0.1 per awakening and 3
    // awakenings adds 0.6.
    return skill ? skill->DamageCoefficient * skill->AwakeningCoefficient * GetSkillAwakeOffsetInfo(ownerKey) : 0;
}

// ---- Buffs ----

float AccountManager::GetBuffGrowthByLevel(float offset, float addOffset, int level) {
    return ReturnValue(offset, addOffset, static_cast<float>(level));
}

// Uses one of three growth rules, chosen by the row's duration type and then its value type. The
// base depends on index, but the growth per level is the row's first entry for all indexes.
float AccountManager::GetBuffCoefficient(const Tables::BuffData* row, int index, int ownerKey, bool isText,
                                         bool isNextLevel) const {
    if (!row) return 0;
    const auto level = static_cast<float>(GetSkillLevel(ownerKey) + (isNextLevel ? 1 : 0));
    const float base = ValueAt(row->coefficientMax, index);
    const float ratioPerLevel = ValueAt(row->AddCoefficient, 0);
    const float scale = TextScale(isText);
    float awakenings = GetSkillAwakeOffsetInfo(ownerKey);

    if (GrowsByCompounding(*row)) {
        // Awakenings raise the base before the levels compound it. A base of 10 with 2 awakenings
        // of 1 each and a ratio of 0.5 over 2 levels goes 12, 18, 27.
        return scale * ReturnValue(base + awakenings * ValueAt(row->AwakeningCoefficient, 0), ratioPerLevel, level);
    }
    if (row->valueType != 0) {
        // The key may be a pet's skill, which has no awakenings of its own; the pet's are then
        // used.
        if (awakenings == 0) awakenings = PetSkillAwakeForText(ownerKey);
        // Linear growth: 0.2 with 3 awakenings of 0.05 and 10 levels of 0.01 gives 0.45.
        return scale * (awakenings * RatioPerAwakening(*row, index) + base + ratioPerLevel * level);
    }
    // Flat buffs also grow linearly, but by the separate value columns instead of the ratios.
    const auto flatPerAwakening = static_cast<float>(ValueAt(row->AwakeningcoefficientValue, 0));
    const auto flatPerLevel = static_cast<float>(ValueAt(row->AddcoefficientValue, 0));
    return scale * (base + awakenings * flatPerAwakening + level * flatPerLevel);
}

float AccountManager::GetAwakeBuffCoefficient(const Tables::BuffData* row, int ownerKey) const {
    if (!row) return 0;
    const float perAwakening =
        std::accumulate(row->AwakeningCoefficient.begin(), row->AwakeningCoefficient.end(), 0.0F);
    return perAwakening * GetSkillAwakeOffsetInfo(ownerKey);
}

std::string AccountManager::MultiStatBuffText(const std::string& format, const Tables::BuffData* row,
                                              int ownerKey) const {
    // An empty result means that this text does not apply. The search is for "{1" without the
    // closing brace, so that a second placeholder with a number format also counts.
    if (!row || row->referenceStat.size() < 2 || row->coefficientMax.empty() || !Contains(format, "{1")) return {};
    if (row->durationType != ToInt(BUFF_DURATIONTYPE::PERMANENT) || row->retentionTime > 0) return {};

    // Bounded by the shorter list, so each line has both a stat and a base value.
    const auto lines = static_cast<int>(std::min(row->referenceStat.size(), row->coefficientMax.size()));
    std::vector<std::string> values;
    for (int line = 0; line < lines; ++line) {
        values.push_back(Format("{0:#,0.##}", GetBuffCoefficient(row, line, ownerKey, true, false)));
    }
    return FormatList(format, std::vector<FormatArg>(values.begin(), values.end()));
}

}  // namespace vorlane
