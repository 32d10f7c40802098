/*
 * Reads a remote document into an on/off switch and a rate, rolls against that rate, and picks an
 * item key from the table rows that qualify. Boot registers Apply, Apply fills Enabled and Rate,
 * and Roll reads them. PickKey looks at neither, so a caller has to ask Roll first. The lists
 * behind PickKey are built on first use and hold pointers to the rows of the item table.
 */
#include "game/content/smithy/GoldenEquip.h"

#include <map>
#include <optional>

#include "arcade/TuningShapes.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {

namespace {

std::optional<SUMMON_TYPE_RENEWAL> SummonTypeOf(ITEM_TYPE part) {
    switch (part) {
        case ITEM_TYPE::WEAPON: return SUMMON_TYPE_RENEWAL::WEAPON;
        case ITEM_TYPE::ARMOR:
        case ITEM_TYPE::GLOVE:
        case ITEM_TYPE::BOOTS: return SUMMON_TYPE_RENEWAL::ARMOR;
        case ITEM_TYPE::RING:
        case ITEM_TYPE::NECKLACE: return SUMMON_TYPE_RENEWAL::ACCESSORY;
        default: return std::nullopt;
    }
}

bool IsCandidate(const Tables::Item& row, SUMMON_TYPE_RENEWAL summonType) {
    // An item type outside the switch gives nullopt, which never equals a real summon type, so
    // such rows drop out here.
    return row.ItemGrade == GoldenEquip::GRADE && row.isSummon == 1 && row.Job == ToInt(ITEM_JOB::CHAR) &&
           SummonTypeOf(static_cast<ITEM_TYPE>(row.ItemType)) == summonType;
}

}  // namespace

void GoldenEquip::Boot() {
    RemoteDocument::Follow("config/golden", Apply);
}

void GoldenEquip::Apply(const Json& node) {
    // The console checks an edit by the same reader.
    const std::optional<GoldenTuning> tuning = ReadGolden(node, DEFAULT_RATE);
    if (!tuning) return;
    Enabled = tuning->enabled;
    Rate = tuning->rate;
}

bool GoldenEquip::Roll() {
    // The switch and the rate are tested first, so a closed draw takes no number from Random.
    return Enabled && Rate > 0 && Random::Value() < static_cast<float>(Rate);
}

const std::vector<const Tables::Item*>& GoldenEquip::Candidates(SUMMON_TYPE_RENEWAL summonType) {
    static std::map<SUMMON_TYPE_RENEWAL, std::vector<const Tables::Item*>> cache;
    [[maybe_unused]] static const bool kept = RunState::Keep(cache);

    // An empty list is kept as well, so a type without candidates is not searched for again.
    const auto [entry, isNew] = cache.try_emplace(summonType);
    if (isNew) {
        for (const Tables::Item& row : Tables::Item::data()) {
            if (IsCandidate(row, summonType)) entry->second.push_back(&row);
        }
    }
    return entry->second;
}

int GoldenEquip::PickKey(SUMMON_TYPE_RENEWAL summonType) {
    const auto& candidates = Candidates(summonType);
    if (candidates.empty()) return 0;
    return candidates.at(Random::Range(0, static_cast<int>(candidates.size())))->key;
}

}  // namespace vorlane
