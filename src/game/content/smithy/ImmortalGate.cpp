/*
 * Copies a remote document into static switches, prices and rates that other code reads directly.
 * Some values reach further: party prices and limits are written into the shop table's rows, the
 * high-awakening values start a rebuild, and the mileage settings go to their own config. Apply
 * sets Enabled after all of these and raises Changed last, so a listener finds the whole document
 * in place.
 */
#include "game/content/smithy/ImmortalGate.h"

#include <map>
#include <utility>

#include "arcade/GearTuning.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Errors.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/stats/balance/ResonanceWeaponBonus.h"
#include "game/stats/power/PowerRemoteRecalc.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {

namespace {

/// Sets a product's field to its override when that lies in 1..max, else to the table's value. True on a change.
bool Override(int& field, const std::map<int, int>& overrides, int product, int tableValue) {
    const auto wanted = overrides.find(product);
    const int value = wanted != overrides.end() ? wanted->second : tableValue;
    // std::exchange hands back the old value, so a repeated document reports no change. With a
    // field at 5 and an override of 8, the first call returns true and the second false.
    return std::exchange(field, value) != value;
}

void ApplyPartyPrice(const ImmortalTuning& settings) {
    struct TableValues {
        int price;
        int limit;
    };
    // Overrides overwrite the table rows, so the values found on the first visit are noted here.
    // try_emplace never replaces a note: a price of 100 overridden to 80 reads 80 on the next
    // visit, but the note still says 100, and dropping the override brings that back.
    static std::map<int, TableValues> noted;
    [[maybe_unused]] static const bool kept = RunState::Keep(noted);

    bool changed = false;
    for (const int product : ImmortalTuning::PARTY_PRODUCTS) {
        Tables::BM* row = Tables::BM::Get(product);
        if (!row) continue;
        const TableValues table =
            noted.try_emplace(product, TableValues{row->BM_Price, row->BM_PurchaseCount}).first->second;
        // The |= runs both calls. A short-circuiting || would skip the price whenever the limit
        // had changed.
        changed |= Override(row->BM_PurchaseCount, settings.partyLimit, product, table.limit);
        changed |= Override(row->BM_Price, settings.partyPrice, product, table.price);
    }
    if (changed) ShopBlockConfig::NotifyChanged();
}

Routine RebuildAfterHiChange() {
    co_await NextFrame();
    Errors::Guard("ImmortalGate", [] { EquipBuffRebuilder::RebuildAll(); });
    ResonanceWeaponBonus::Invalidate();
    PowerRemoteRecalc::Request("immortalHi");
}

}  // namespace

void ImmortalGate::Boot() {
    // ApplyPartyPrice looks up and changes table rows, and skips a product without a row, so the
    // document has to wait until the tables are there.
    RemoteDocument::Follow("config/immortal", Apply, {.waitForTables = true});
}

void ImmortalGate::Apply(const Json& node) {
    const std::optional<ImmortalTuning> settings = ReadImmortal(node);
    if (!settings) return;

    if (!node.IsNull()) {
        PromoteDia = settings->promoteDia;
        PromoteStone = settings->promoteStone;
        EnhanceCostMul = settings->enhanceCostMul;
        StoneRate = settings->stoneRate;
    }
    // From here on a null node is applied too, with the values that ReadImmortal gives for it.
    MercPet = settings->mercPet;
    PartyCraft = settings->partyCraft;
    PartyReveal = settings->partyReveal;
    Awaken10 = settings->awaken10;
    SetHi(settings->hiStat, settings->hiSkill, settings->hiRes);

    ApplyPartyPrice(*settings);
    if (std::exchange(PartyShop, settings->partyShop) != settings->partyShop) ShopBlockConfig::NotifyChanged();
    if (!node.IsNull()) MileageStoneConfig::Apply(settings->mileageStone);

    Enabled = settings->enabled;
    Changed().Raise();
}

Event<>& ImmortalGate::Changed() {
    // Created on the first call, so a listener can register at any point of start-up.
    static Event<> changed;
    return changed;
}

bool ImmortalGate::JobOpen(int job) {
    return job == ToInt(ITEM_JOB::CHAR) || MercPet;
}

int ImmortalGate::RollSummonStones(int summonLevel, int count) {
    if (summonLevel < STONE_SUMMON_LEVEL || count <= 0 || !Open()) return 0;

    // The bounds are tested on the rate that RateEvent returns, not on the configured one. At 1 or
    // more every draw wins without a roll.
    const double rate = RateEvent::StoneRate(StoneRate);
    if (rate <= 0) return 0;
    if (rate >= 1) return count;

    int won = 0;
    for (int draw = 0; draw < count; ++draw) {
        if (Random::Value() < rate) ++won;
    }
    return won;
}

void ImmortalGate::SetHi(float stat, float skill, float resonance) {
    // Apply comes through here with each valid document, so nearly equal values must end here or
    // every document would cause a rebuild.
    if (Approximately(stat, HiStat) && Approximately(skill, HiSkill) && Approximately(resonance, HiRes)) return;
    HiStat = stat;
    HiSkill = skill;
    HiRes = resonance;

    static RoutineHandle rebuild;
    // A routine still waiting for its frame serves this change too, because the new values are
    // already stored. Several changes in one frame thus share one rebuild.
    if (!rebuild.IsRunning()) rebuild = StartGlobal(RebuildAfterHiChange());
}

}  // namespace vorlane
