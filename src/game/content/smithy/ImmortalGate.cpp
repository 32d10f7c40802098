#include "game/content/smithy/ImmortalGate.h"

#include <map>
#include <utility>

#include "arcade/Tolerant.h"
#include "arcade/TuningReader.h"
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

/// The shop products of the immortal mercenary and pet.
constexpr int kPartyProducts[] = {800992, 800993};
constexpr int kMaxPartyPrice = 10'000'000;
constexpr int kMaxPartyLimit = 100;

/// The node's values, each at what a missing key stands for.
struct Settings {
    bool enabled = false;
    std::int64_t promoteDia = ImmortalGate::DEFAULT_PROMOTE_DIA;
    std::int64_t promoteStone = ImmortalGate::DEFAULT_PROMOTE_STONE;
    bool mercPet = false;
    bool partyShop = false;
    bool partyCraft = false;
    bool partyReveal = false;
    bool awaken10 = false;
    float hiStat = ImmortalGate::DEFAULT_HI_STAT;
    float hiSkill = ImmortalGate::DEFAULT_HI_SKILL;
    float hiRes = ImmortalGate::DEFAULT_HI_RES;
    float enhanceCostMul = ImmortalGate::DEFAULT_ENHANCE_COST_MUL;
    double stoneRate = ImmortalGate::DEFAULT_STONE_RATE;
};

std::optional<Settings> ReadSettings(const Json& node) {
    TuningReader read(node);
    Settings settings;
    settings.enabled = read.Bool("enabled");
    settings.promoteDia = read.Int64("promoteDia", settings.promoteDia, 0);
    settings.promoteStone = read.Int64("promoteStone", settings.promoteStone, 0);
    settings.mercPet = read.Bool("mercPet151");
    settings.partyShop = read.Bool("partyShop153");
    settings.partyCraft = read.Bool("partyCraft153");
    settings.partyReveal = read.Bool("partyReveal");
    settings.awaken10 = read.Bool("awaken10v154");
    settings.hiStat = read.Float("awakenHiStat", settings.hiStat, 0, 2);
    settings.hiSkill = read.Float("awakenHiSkill", settings.hiSkill, 0, 0.2F);
    settings.hiRes = read.Float("awakenHiRes", settings.hiRes, 0, 0.05F);
    settings.enhanceCostMul = read.Float("enhanceCostMul", settings.enhanceCostMul, 1, 100);
    settings.stoneRate = read.Double("stoneRate", settings.stoneRate, 0, 1);
    if (!read.AllValid()) return std::nullopt;
    return settings;
}

/// Sets a product's field to its override when that lies in 1..max, else to the table's value. True on a change.
bool Override(int& field, const Json& overrides, int product, int max, int tableValue) {
    const int wanted = Tolerant::Int(overrides[std::to_string(product)]).value_or(0);
    const int value = wanted >= 1 && wanted <= max ? wanted : tableValue;
    return std::exchange(field, value) != value;
}

void ApplyPartyPrice(const Json& node) {
    struct TableValues {
        int price;
        int limit;
    };
    static std::map<int, TableValues> noted;
    [[maybe_unused]] static const bool kept = RunState::Keep(noted);

    bool changed = false;
    for (const int product : kPartyProducts) {
        Tables::BM* row = Tables::BM::Get(product);
        if (!row) continue;
        const TableValues table =
            noted.try_emplace(product, TableValues{row->BM_Price, row->BM_PurchaseCount}).first->second;
        changed |= Override(row->BM_PurchaseCount, node["partyLimit"], product, kMaxPartyLimit, table.limit);
        changed |= Override(row->BM_Price, node["partyPrice"], product, kMaxPartyPrice, table.price);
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
    RemoteDocument::Follow("config/immortal", Apply, {.waitForTables = true});
}

void ImmortalGate::Apply(const Json& node) {
    const std::optional<Settings> settings = ReadSettings(node);
    if (!settings) return;

    if (!node.IsNull()) {
        PromoteDia = settings->promoteDia;
        PromoteStone = settings->promoteStone;
        EnhanceCostMul = settings->enhanceCostMul;
        StoneRate = settings->stoneRate;
    }
    MercPet = settings->mercPet;
    PartyCraft = settings->partyCraft;
    PartyReveal = settings->partyReveal;
    Awaken10 = settings->awaken10;
    SetHi(settings->hiStat, settings->hiSkill, settings->hiRes);

    ApplyPartyPrice(node);
    if (std::exchange(PartyShop, settings->partyShop) != settings->partyShop) ShopBlockConfig::NotifyChanged();
    if (!node.IsNull()) MileageStoneConfig::Apply(node);

    Enabled = settings->enabled;
    Changed().Raise();
}

Event<>& ImmortalGate::Changed() {
    static Event<> changed;
    return changed;
}

bool ImmortalGate::JobOpen(int job) {
    return job == ToInt(ITEM_JOB::CHAR) || MercPet;
}

int ImmortalGate::RollSummonStones(int summonLevel, int count) {
    if (summonLevel < STONE_SUMMON_LEVEL || count <= 0 || !Open()) return 0;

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
    if (Approximately(stat, HiStat) && Approximately(skill, HiSkill) && Approximately(resonance, HiRes)) return;
    HiStat = stat;
    HiSkill = skill;
    HiRes = resonance;

    static RoutineHandle rebuild;
    if (!rebuild.IsRunning()) rebuild = StartGlobal(RebuildAfterHiChange());
}

}  // namespace vorlane
