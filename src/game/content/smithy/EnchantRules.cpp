/*
 * Works out what an enchant slot takes and what it can give. One shift, derived from the stones
 * held and the grades open, slides the slots' stone keys, and count and option grade both follow
 * from the shifted key. The option rows are gathered from the table once and filtered by grade and
 * wearer into a pool. A line drawn from it gets its values rolled here, and the same bounds later
 * decide whether a line counts as being at its maximum.
 */
#include "game/content/smithy/EnchantRules.h"

#include <cmath>

#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "game/battle/actors/ZrTargetOptions.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"

namespace vorlane {

namespace {

bool InsideNoEffect(int stat) {
    return std::ranges::find(EnchantCompanionPool::NO_EFFECT, static_cast<BUFF_STAT>(stat)) !=
           EnchantCompanionPool::NO_EFFECT.end();
}

// Use type 5 fits everyone. Otherwise jobs up to 1 take type 1, jobs 2 to 5 take type 2 and higher
// jobs type 3; the last two groups must also pass the companion filter.
bool FitsWearer(const Tables::BuffData& buff, int job) {
    if (job <= 1) return buff.useType == 1 || buff.useType == 5;
    if (job <= 5) return (buff.useType == 2 || buff.useType == 5) && EnchantCompanionPool::Allow(&buff);
    return (buff.useType == 3 || buff.useType == 5) && EnchantCompanionPool::Allow(&buff);
}

}  // namespace

// Returns 0 to 3 for the best usable stone held, from 2305 to 2308, or -1 when none of them is
// held. If 2307 is the highest open one and just 2306 is held, the result is 1. Without an account
// it is 0.
int EnchantRules::EnchantSlotShift() {
    if (!AccountManager::Instance()) return 0;
    int top = RELIC_STONE_KEY;
    // Runs from high to low, so the first open grade is the best. If none is open, top stays at
    // the relic stone.
    for (const int key : {MYTH_STONE_KEY, MYTH_STONE_KEY - 1, MYTH_STONE_KEY - 2}) {
        const Tables::Material* row = Tables::Material::Get(key);
        if (row && GradeGate::IsOpen(row->MaterialGrade)) {
            top = key;
            break;
        }
    }
    // Starts at top, so a held stone whose grade is not open yet does not count.
    for (int key = top; key >= RELIC_STONE_KEY; --key) {
        if (UIInventory::MaterialHeld(key) >= 1) return key - RELIC_STONE_KEY;
    }
    return -1;
}

// The shift is added to the table's key: 2305 with a shift of 2 becomes 2307, and with -1 it
// becomes 2304. A null cost or an index out of range gives 0.
int EnchantRules::NeedStoneKey(const Tables::EnchantCost* cost, int index) {
    if (!cost || index < 0 || index >= std::ssize(cost->NeedItemIndex)) return 0;
    return cost->NeedItemIndex.at(index) + EnchantSlotShift();
}

int EnchantRules::NeedStoneCount(const Tables::EnchantCost* cost, int index) {
    const int key = NeedStoneKey(cost, index);
    // Keys 2300 to 2308 take their count from the array, so 2301 needs 15. Other keys fall back to
    // the cost row; key 0 lands there too, and an invalid index then gives 0.
    if (key - STONE_KEY_BASE >= 0 && key - STONE_KEY_BASE < std::ssize(STONE_COUNT_BY_KEY)) {
        return STONE_COUNT_BY_KEY.at(key - STONE_KEY_BASE);
    }
    return cost && index >= 0 && index < std::ssize(cost->NeedItemCount) ? cost->NeedItemCount.at(index) : 0;
}

int EnchantRules::EnchantOptionGrade(const Tables::EnchantCost* cost, int slotGrade) {
    const Tables::Material* row = Tables::Material::Get(NeedStoneKey(cost, slotGrade - 1));
    // slotGrade counts from 1, the stone index from 0. Without a material row, slot 1 is taken as
    // grade 2, slot 2 as grade 3 and so on.
    return row ? row->MaterialGrade : slotGrade + 1;
}

// Built on first use and kept as pointers into the table. A new run empties the list, so callers
// should not hold the reference or its rows beyond that.
const std::vector<const Tables::BuffData*>& EnchantRules::EnchantBuffData() {
    static std::vector<const Tables::BuffData*> rows;
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { rows.clear(); });
    if (rows.empty()) {
        for (const Tables::BuffData& row : Tables::BuffData::data()) {
            if (row.key >= FIRST_OPTION_KEY && row.key <= LAST_OPTION_KEY) rows.push_back(&row);
        }
    }
    return rows;
}

// A null row, one without stats, the two special kinds and target type 2 pass unchecked. For the
// rest, one stat outside NO_EFFECT is enough: defense with cooltime is refused, defense with some
// other stat is allowed.
bool EnchantCompanionPool::Allow(const Tables::BuffData* b) {
    if (!b || b->referenceStat.empty() || ZrTargetOptions::IsZrEnchant(b) || ZrTargetOptions::IsTeamGold(b) ||
        b->targetType == 2) {
        return true;
    }
    return !std::ranges::all_of(b->referenceStat, InsideNoEffect);
}

std::vector<const Tables::BuffData*> EnchantRules::Pool(const std::vector<const Tables::BuffData*>& rows, int grade,
                                                        int job, bool rollableOnly) {
    std::vector<const Tables::BuffData*> pool;
    for (const Tables::BuffData* row : rows) {
        if (row->buffGrade == grade && (!rollableOnly || row->useBuff == 1) && FitsWearer(*row, job)) {
            pool.push_back(row);
        }
    }
    return pool;
}

// A missing minimum counts as 0 and a missing maximum as the minimum, so short coefficient lists
// do not fail.
float EnchantRules::RollEnchantValue(const Tables::BuffData& _buff, int _i) {
    const float min = _i < std::ssize(_buff.coefficientMin) ? _buff.coefficientMin.at(_i) : 0;
    const float max = _i < std::ssize(_buff.coefficientMax) ? _buff.coefficientMax.at(_i) : min;
    // The bonus is drawn first and raises the upper bound, not the result: a row of 10 to 20 rolls
    // between 10 and a top of 20 to 25. High values are therefore rarer than in one even roll up
    // to 25.
    if (_buff.valueType == 0) return Random::Range(min, max + static_cast<float>(Random::Range(0, 6)));
    if (_buff.valueType == 1) return static_cast<float>(RoundHalfEven(Random::Range(min, max) * 1000.0) / 1000);
    return min;
}

OptionData EnchantRules::RollLine(const Tables::BuffData& buff) {
    OptionData line;
    line.OptionKey = buff.key;
    for (int i = 0; i < std::ssize(buff.referenceStat); ++i) {
        // Adds rather than assigns, so a stat listed twice keeps both rolls.
        line.OptionDic[static_cast<BUFF_STAT>(buff.referenceStat.at(i))] += RollEnchantValue(buff, i);
    }
    return line;
}

// One stat at its top is enough. For a flat row with maximum 20 the target is 25, and 24.6 rounds
// to it. Rates are compared in whole thousandths, as they are rolled, which keeps float error out
// of the comparison.
bool EnchantRules::OptionAtMax(const OptionData* _opt) {
    const OptionData* option = _opt;
    const Tables::BuffData* buff = option ? Tables::BuffData::Get(option->OptionKey) : nullptr;
    if (!buff || option->OptionDic.empty() || buff->referenceStat.empty() || buff->coefficientMax.empty()) return false;
    // The two lists can differ in length; stats without a maximum are not judged.
    const std::size_t count = std::min(buff->referenceStat.size(), buff->coefficientMax.size());
    for (std::size_t i = 0; i < count; ++i) {
        const float* value = option->OptionDic.Find(static_cast<BUFF_STAT>(buff->referenceStat.at(i)));
        if (!value) continue;
        const float max = buff->coefficientMax.at(i);
        if (buff->valueType == 0 && RoundHalfEven(static_cast<double>(*value)) == std::trunc(max) + 5) return true;
        if (buff->valueType == 1 && RoundHalfEven(*value * 1000.0) == RoundHalfEven(max * 1000.0)) return true;
    }
    return false;
}

}  // namespace vorlane
