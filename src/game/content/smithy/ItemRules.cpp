/*
 * Works out from an item's table row what an awakening step costs and how much power it gives,
 * which items combining refuses, and a few small lookups of keys, colours and speed. The awakening
 * functions take an item key and treat immortal items apart, because those have their own step
 * limits and price lists. The ItemProtect tests take the row itself and answer false for a null
 * one. Nothing is stored here, but the step limit and the bonus of high steps follow ImmortalGate
 * as it stands at the time of the call.
 */
#include "game/foundation/records/ItemRules.h"

#include <algorithm>
#include <array>

#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {

namespace {

constexpr int kMythicGrade = 9;
constexpr int kBestQuality = 6;

/// Purified stones per awakening step of an ordinary item, by grade and quality.
constexpr std::int64_t BaseCost[kMythicGrade][kBestQuality] = {
    {3'230, 3'660, 4'090, 4'520, 4'950, 5'380},
    {7'100, 7'970, 8'830, 9'900, 10'800, 11'800},
    {22'600, 25'400, 28'200, 31'600, 34'400, 37'900},
    {94'900, 107'000, 118'000, 133'000, 145'000, 159'000},
    {494'000, 554'000, 616'000, 691'000, 752'000, 827'000},
    {987'000, 1'110'000, 1'230'000, 1'380'000, 1'500'000, 1'650'000},
    {1'970'000, 2'220'000, 2'460'000, 2'760'000, 3'010'000, 3'310'000},
    {2'980'000, 3'350'000, 3'720'000, 4'170'000, 4'550'000, 5'000'000},
    {5'970'000, 6'700'000, 7'440'000, 8'350'000, 9'090'000, 10'000'000},
};

// The whole price of one step, not multiplied by the step as BaseCost is. Entry step - 1 holds it,
// so step 7 costs 500'000'000.
constexpr std::array<std::int64_t, EquipAwaken::IMMORTAL_MAX_STEP> IMMORTAL_STONE_COST = {
    50'000'000,  100'000'000, 150'000'000, 200'000'000,   250'000'000,
    300'000'000, 500'000'000, 800'000'000, 1'000'000'000, 1'500'000'000};

constexpr std::array<int, EquipAwaken::IMMORTAL_MAX_STEP> IMMORTAL_FOSSIL_COST = {1, 1, 1, 1, 1, 2, 4, 6, 8, 10};

// Guards the step - 1 index into both immortal lists; at() would throw for a step outside them.
bool IsImmortalStep(int step) {
    return step >= 1 && step <= EquipAwaken::IMMORTAL_MAX_STEP;
}

}  // namespace

const Tables::EnhancementData* EnhanceKeyUtil::Get(int baseKey, int level) {
    // Families lie 100 keys apart, so the second hundred levels have a block of their own.
    constexpr int kLevelsPerBlock = 100;
    constexpr int kUpperBlockOffset = 199'900;

    // Level 99 reads baseKey + 99 and level 100 reads baseKey + 200'000, the first key of the
    // upper block. MaxEnhanceIndex itself is already out of range.
    if (level < 0 || level >= MaxEnhanceIndex) return nullptr;
    return Tables::EnhancementData::Get(baseKey + level + (level < kLevelsPerBlock ? 0 : kUpperBlockOffset));
}

bool EquipAwaken::IsImmortal(int itemKey) {
    const Tables::Item* row = Tables::Item::Get(itemKey);
    return row && row->ItemGrade == IMMORTAL_GRADE;
}

// The second lookup needs no null test, because IsImmortal is true only when the row exists.
bool EquipAwaken::IsZrImmortal(int itemKey) {
    return IsImmortal(itemKey) && Tables::Item::Get(itemKey)->Job == static_cast<int>(ITEM_JOB::CHAR);
}

int EquipAwaken::ImmortalMaxStep() {
    return ImmortalGate::Awaken10 ? IMMORTAL_MAX_STEP : IMMORTAL_BASE_MAX_STEP;
}

// An immortal item whose Job is CHAR gets the full limit even while Awaken10 is off.
int EquipAwaken::GetMaxStep(int itemKey) {
    if (!IsImmortal(itemKey)) return MAX_STEP;
    return IsZrImmortal(itemKey) ? IMMORTAL_MAX_STEP : ImmortalMaxStep();
}

int EquipAwaken::GetMaterialCount(int itemKey) {
    return IsImmortal(itemKey) ? IMMORTAL_MATERIAL_COUNT : MATERIAL_COUNT;
}

std::int64_t EquipAwaken::GetCost(int itemKey, int step) {
    if (IsImmortal(itemKey)) return IsImmortalStep(step) ? IMMORTAL_STONE_COST.at(step - 1) : 0;

    const Tables::Item* row = Tables::Item::Get(itemKey);
    if (!row || step < 1 || step > MAX_STEP) return 0;
    // Clamping keeps both indexes inside the table, so an ordinary item above grade 9 is priced as
    // grade 9. Grade 3, quality 2, step 4 costs 4 * 25'400 = 101'600.
    const int grade = std::clamp(row->ItemGrade, 1, kMythicGrade);
    const int quality = std::clamp(row->Quality_Grade, 1, kBestQuality);
    return step * BaseCost[grade - 1][quality - 1];
}

int EquipAwaken::GetFossilCost(int itemKey, int step) {
    return IsImmortal(itemKey) && IsImmortalStep(step) ? IMMORTAL_FOSSIL_COST.at(step - 1) : 0;
}

float EquipAwaken::AwakenMul(int itemKey, int step) {
    const auto ordinaryFactor = [](int steps) { return static_cast<float>(POWER_BONUS_MULT * steps + 1); };

    if (step < 1) return 1;
    if (step <= MAX_STEP || !IsImmortal(itemKey)) return ordinaryFactor(step);
    // Up to MAX_STEP both kinds of item share the ordinary factor. Beyond it, each step of an
    // immortal item adds HiStat instead, and steps past IMMORTAL_MAX_STEP add nothing.
    const int highSteps = std::min(step, IMMORTAL_MAX_STEP) - MAX_STEP;
    return ordinaryFactor(MAX_STEP) + ImmortalGate::HiStat * static_cast<float>(highSteps);
}

bool ItemProtect::IsWing(const Tables::Item* row) {
    return row && row->ItemType == WING_ITEM_TYPE;
}

bool ItemProtect::IsMythicS(const Tables::Item* row) {
    return row && row->ItemGrade == kMythicGrade && row->Quality_Grade >= kBestQuality;
}

bool ItemProtect::IsTopGrade(const Tables::Item* row) {
    return row && (IsWing(row) || IsMythicS(row) || row->ItemGrade == IMMORTAL_GRADE || row->ItemGrade == GOLDEN_GRADE);
}

// Stricter than the output test: a grade 9, quality 6 item is refused here, yet
// IsCombineOutputBlocked lets it through.
bool ItemProtect::IsCombineBlocked(const Tables::Item* row) {
    return IsWing(row) || IsMythicS(row) || IsCombineOutputBlocked(row);
}

bool ItemProtect::IsCombineOutputBlocked(const Tables::Item* row) {
    return row && row->ItemGrade > kMythicGrade;
}

int GradeGate::MAX_OPEN_GRADE() {
    return MythicOpenConfig::MaxGrade();
}

Color GemTint::Of(int jewelKey) {
    switch (jewelKey % 100) {
        case 33: return {0.45f, 0.8f, 1.0f};
        case 34: return {1.0f, 0.45f, 0.42f};
        case 35: return {0.5f, 0.9f, 0.55f};
        case 36: return {0.72f, 0.55f, 1.0f};
        case 37: return {1.0f, 0.72f, 0.35f};
        default: return Color::White;
    }
}

// A missing row or a speed of 0 gives the neutral factor 1, which also keeps zero out of the
// division.
double MercPowerNormalize::SpeedFactor(const Tables::Party* row) {
    return row && row->AttackSpeed > 0 ? NORMALIZE_SPD / row->AttackSpeed : 1;
}

}  // namespace vorlane
