#pragma once

// Small rules about what an equipment item is worth and what may be done with it.

#include <cstdint>

#include "engine/render/Color.h"

namespace vorlane {

namespace Tables {
struct EnhancementData;
struct Item;
struct Party;
}  // namespace Tables

/// Finds the rows of an item's enhancement levels.
class EnhanceKeyUtil {
public:
    /// Levels below this one have rows.
    static constexpr int MaxEnhanceIndex = 200;

    /// The row of a level, counted from 0, or null. `baseKey` is the item's `Enhancement`.
    static const Tables::EnhancementData* Get(int baseKey, int level);
};

/// The awakening steps of equipment, their costs and their effect.
class EquipAwaken {
public:
    static constexpr int MAX_STEP = 5;
    static constexpr int MATERIAL_COUNT = 5;
    static constexpr int POWER_BONUS_MULT = 2;
    static constexpr int IMMORTAL_GRADE = 10;
    static constexpr int IMMORTAL_MAX_STEP = 10;
    static constexpr int IMMORTAL_BASE_MAX_STEP = 5;
    static constexpr int IMMORTAL_MATERIAL_COUNT = 2;
    static constexpr int AWAKEN_FOSSIL_KEY = 2504;

    static bool IsImmortal(int itemKey);

    /// An immortal item of the hero.
    static bool IsZrImmortal(int itemKey);

    /// The highest step of a companion's immortal item, which the operators can raise.
    static int ImmortalMaxStep();

    static int GetMaxStep(int itemKey);

    /// The copies of the item that one step consumes.
    static int GetMaterialCount(int itemKey);

    /// The purified stones that reaching a step costs; 0 for a step that the item does not have.
    static std::int64_t GetCost(int itemKey, int step);

    /// The fossils that reaching a step costs. Only immortal items need any.
    static int GetFossilCost(int itemKey, int step);

    /// The factor on the item's abilities at a step.
    static float AwakenMul(int itemKey, int step);
};

/// Keeps the best items from being sold or combined. Every test is false for a null row.
class ItemProtect {
public:
    static constexpr int IMMORTAL_GRADE = 10;
    static constexpr int GOLDEN_GRADE = 11;
    static constexpr int WING_ITEM_TYPE = 7;

    static bool IsWing(const Tables::Item* row);

    /// Grade 9 in quality S: the best that combining gives.
    static bool IsMythicS(const Tables::Item* row);

    /// Cannot be sold.
    static bool IsTopGrade(const Tables::Item* row);

    /// Cannot go into a combination.
    static bool IsCombineBlocked(const Tables::Item* row);

    /// Cannot come out of a combination.
    static bool IsCombineOutputBlocked(const Tables::Item* row);
};

/// The item grades that the operators have released so far.
class GradeGate {
public:
    static int MAX_OPEN_GRADE();
    static bool IsOpen(int grade) { return grade <= MAX_OPEN_GRADE(); }
};

/// The colours of the five gem families.
class GemTint {
public:
    /// White for a key that is no gem's.
    static Color Of(int jewelKey);
};

/// Makes the combat power of mercenaries with different attack speeds comparable.
class MercPowerNormalize {
public:
    static constexpr double NORMALIZE_SPD = 1.2;

    /// The factor on a mercenary's power; 1 for a null row or one without a speed.
    static double SpeedFactor(const Tables::Party* row);
};

}  // namespace vorlane
