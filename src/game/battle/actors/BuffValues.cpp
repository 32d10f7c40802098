// The formulas that turn a base stat into the value in force.

#include <algorithm>
#include <optional>

#include "base/Numbers.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/social/guild/GuildManager.h"
#include "game/stats/balance/StatExtConfig.h"
#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {
namespace {

constexpr float kBossDebuffFloor = 0.5f;
constexpr float kLeastRaidDebuffFloor = 0.05f;

/// The bonuses to one stat. Battle sums them in single precision, combat power in double.
template <class Number>
struct Bonus {
    Number flat = 0;
    Number fraction = 0;

    void Add(const Tables::BuffData& row, float amount) {
        if (IsFlat(row)) flat += amount;
        if (IsFraction(row)) fraction += amount;
    }

    void AddSockets(const ObjectControl& wearer, BUFF_STAT stat) {
        for (const auto* table : {&wearer.GemBuffList, &wearer.RuneBuffList, &wearer.JewelBuffList}) {
            const Buff::EquipItemBuff* entry = table->empty() ? nullptr : table->Find(stat);
            if (!entry) continue;
            flat += entry->constantValue;
            fraction += entry->percentageValue;
        }
    }

    /// What only the hero has: the bonuses of everything owned, talents and stat upgrades.
    template <class Filter>
    void AddHeroTerms(BUFF_STAT stat, Filter counts) {
        if (const auto* owned = PlayerControl::Instance->RetentionBuffList.Find(stat)) {
            for (const Buff::RetentionBuff& bonus : *owned) {
                const Tables::BuffData* row = Tables::BuffData::Get(bonus.buffKey);
                if (row && counts(*row)) Add(*row, bonus.offset);
            }
        }
        AddTalentsAndUpgrades(stat);
    }

    /// The same, with the bonuses of everything owned that count against `grade` added as they were read last, for
    /// as long as neither they nor the buff table have changed: the same amounts in the same order.
    void AddHeroTermsAgainst(BUFF_STAT stat, BUFF_TARGET_MONSTER grade);

    void AddTalentsAndUpgrades(BUFF_STAT stat) {
        // A term that cannot touch the stat adds +0, which leaves the sum as it is: none of the sums is ever -0.
        if (GrowthPointEffects::Raises(stat)) fraction += static_cast<Number>(GrowthPointEffects::Percent(stat));
        if (StatExtConfig::Raises(stat)) fraction += static_cast<Number>(StatExtConfig::Percent(stat));
        if (stat == BUFF_STAT::ATTACK) flat += static_cast<Number>(GrowthPointEffects::MercAttackShare());
    }

    /// For the formulas in which nothing can lower a stat by a fraction.
    double Raise(double value) const { return (value + flat) * (std::max<double>(0, fraction) + 1); }
};

bool IsTheHero(const Ref<ObjectControl>& actor) {
    return actor && actor == PlayerControl::Instance;
}

bool CountsAgainst(const Tables::BuffData& row, BUFF_TARGET_MONSTER grade) {
    const auto rank = static_cast<BUFF_TARGET_MONSTER>(row.targetMonRank);
    return rank == grade || rank > BUFF_TARGET_MONSTER::BOSS ||
           (rank > BUFF_TARGET_MONSTER::NONE && ObjectControl::AllMonRanksNow());
}

template <class Number>
void Bonus<Number>::AddHeroTermsAgainst(BUFF_STAT stat, BUFF_TARGET_MONSTER grade) {
    const OwnedBonuses& owned = PlayerControl::Instance->RetentionBuffList;
    const bool allRanks = ObjectControl::AllMonRanksNow();
    const int gradeNumber = ToInt(grade);
    OwnedBonuses::Terms* kept =
        gradeNumber < 0 ? nullptr : owned.Kept(stat, static_cast<std::size_t>(gradeNumber) * 2 + (allRanks ? 1 : 0));
    if (!kept) {
        AddHeroTerms(stat, [grade](const Tables::BuffData& row) { return CountsAgainst(row, grade); });
        return;
    }
    const void* rows = &Tables::BuffData::data();
    if (kept->changes != owned.Changes() || kept->rows != rows) {
        kept->flat.clear();
        kept->fraction.clear();
        if (const auto* bonuses = owned.Find(stat)) {
            for (const Buff::RetentionBuff& bonus : *bonuses) {
                const Tables::BuffData* row = Tables::BuffData::Get(bonus.buffKey);
                if (!row || !CountsAgainst(*row, grade)) continue;
                if (IsFlat(*row)) kept->flat.push_back(bonus.offset);
                if (IsFraction(*row)) kept->fraction.push_back(bonus.offset);
            }
        }
        kept->changes = owned.Changes();
        kept->rows = rows;
    }
    for (const float amount : kept->flat) flat += amount;
    for (const float amount : kept->fraction) fraction += amount;
    AddTalentsAndUpgrades(stat);
}

/// The state's row, unless the sampling switches leave the state out.
const Tables::BuffData* SampledRow(const Buff::State& state) {
    if (ObjectControl::PowerSkipAdBuffs && state.SenderKey < 0) return nullptr;
    const Tables::BuffData* row = Tables::BuffData::Get(state.buffKey);
    return row && (!ObjectControl::SnapshotPermOnly || IsPermanent(*row)) ? row : nullptr;
}

/// A state's offset, grown by the awakening and level of its sender. Most rows do not grow, and looking a level up
/// is the dearest part of the sum, so that is done only where it counts.
float GrownAmount(const Tables::BuffData& row, const Buff::State& state, BUFF_STAT stat, ObjectControl& holder) {
    ObjectControl& sender = state.SenderObj ? *state.SenderObj : holder;
    const float perAwakening = IsFraction(row)
                                   ? ObjectControl::AwakeCoefAt(row.AwakeningCoefficient, row.targetStat, ToInt(stat))
                                   : static_cast<float>(EntryOf(row.AwakeningcoefficientValue));
    float amount = state.Offset;
    if (perAwakening != 0) amount += sender.SenderSkillAwake(state.SenderKey) * perAwakening;

    if (IsFraction(row)) {
        const float perLevel = EntryOf(row.AddCoefficient);
        if (perLevel != 0) amount += perLevel * static_cast<float>(sender.SenderSkillLevel(state.SenderKey));
    } else if (const int perLevel = EntryOf(row.AddcoefficientValue)) {
        amount += static_cast<float>(SaturatingMul(sender.SenderSkillLevel(state.SenderKey), perLevel));
    }
    return amount;
}

/// A talent strengthens what the pet gives the hero.
float PetTalentFactor(const Buff::State& state, bool onHero) {
    const bool fromPet = state.SenderObj && state.SenderObj->ObjectType == OBJ_TYPE::PET;
    return onHero && fromPet ? GrowthPointEffects::PetBuffMul() : 1;
}

std::optional<STAT> BaseStatOf(BUFF_STAT stat) {
    switch (stat) {
        case BUFF_STAT::ATTACK: return STAT::ATTACK;
        case BUFF_STAT::DEFENSE: return STAT::DEFENSE;
        case BUFF_STAT::HP_MAX: return STAT::HP;
        case BUFF_STAT::MP_MAX: return STAT::MP;
        case BUFF_STAT::HP_REGEN: return STAT::HP_GEN;
        case BUFF_STAT::MP_REGEN: return STAT::MP_GEN;
        case BUFF_STAT::HIT: return STAT::HIT;
        case BUFF_STAT::DODGE: return STAT::DODGE;
        case BUFF_STAT::ATTACK_SPEED: return STAT::ATTACK_SPD;
        case BUFF_STAT::MOVE_SPEED: return STAT::MOVE_SPD;
        case BUFF_STAT::CRITICAL_RATE: return STAT::CRI_RATE;
        case BUFF_STAT::CRITICAL_DAMAGE: return STAT::CRI_DMG;
        case BUFF_STAT::GOLD: return STAT::ADD_GOLD;
        case BUFF_STAT::EXP: return STAT::ADD_EXP;
        default: return std::nullopt;
    }
}

/// Whose stat a buff's amount is a share of: a debuff's sender, a helping companion, or else the receiver.
Ref<ObjectControl> StatOwner(Ref<ObjectControl> receiver, Ref<ObjectControl> sender, bool isDebuff) {
    if (isDebuff) return sender;
    if (!ObjectControl::IsArenaAlly(sender)) return receiver;
    const bool sameSide = sender->IsAlly() ? receiver->ObjectType == OBJ_TYPE::PLAYER : receiver->IsArenaSide();
    return sameSide ? sender : receiver;
}

}  // namespace

double ObjectControl::BuffValueCalculation(double value, BUFF_STAT stat, Ref<ObjectControl> holder,
                                           BUFF_TARGET_MONSTER grade) {
    // The bonuses lie in the order in which they came, which a start and a rebuild in play do not share. The battle
    // adds them in single precision; a snapshot of the permanent ones, as the power shown, in double, where the sum of
    // the same bonuses is the same in any order.
    return SnapshotPermOnly ? BuffValueIn<double>(value, stat, holder, grade)
                            : BuffValueIn<float>(value, stat, holder, grade);
}

template <class Number>
double ObjectControl::BuffValueIn(double value, BUFF_STAT stat, Ref<ObjectControl> holder, BUFF_TARGET_MONSTER grade) {
    ObjectControl& owner = holder ? *holder : *this;
    const bool isHero = IsTheHero(holder);
    Bonus<Number> bonus;
    Number arenaDebuffs = 0;

    for (const auto& state : owner.StatesOn(stat)) {
        const Tables::BuffData* row = SampledRow(*state);
        if (!row || !CountsAgainst(*row, grade)) continue;

        const float amount = GrownAmount(*row, *state, stat, owner) * PetTalentFactor(*state, isHero);
        if (!IsDebuff(*row)) {
            bonus.Add(*row, amount);
        } else if (IsFraction(*row) && ArenaFlowRules::DebuffMulNow()) {
            arenaDebuffs += amount;
        } else {
            bonus.Add(*row, -amount);
        }
    }

    if (holder) bonus.AddSockets(owner, stat);
    if (isHero) bonus.AddHeroTermsAgainst(stat, grade);
    // The pass, the guild and the collections touch a few stats; for the rest they would add +0 and multiply by 1.
    if (MonthlyPassManager::Raises(stat)) {
        bonus.fraction += static_cast<Number>(MonthlyPassManager::Percent(stat, holder));
    }
    if (GuildManager::Raises(stat)) {
        bonus.fraction += static_cast<Number>(ArenaFlowRules::GuildPercent(GuildManager::Percent(stat, holder)));
    }
    if (holder && !owner.ExtraPermBuff.empty()) {
        if (const auto* extra = owner.ExtraPermBuff.Find(ToInt(stat)); extra && extra->size() >= 2) {
            bonus.flat += (*extra)[0];
            bonus.fraction += (*extra)[1];
        }
    }

    const double flat = bonus.flat;
    const double fraction = bonus.fraction;
    const double kept = ArenaFlowRules::DebuffKeep(static_cast<float>(arenaDebuffs));
    if (holder && (flat != 0 || fraction != 0)) {
        // A snapshot's value holds its permanent bonuses already, so new ones must not multiply those.
        const double snapshotBase = owner.ArenaPctBase(stat, value);
        if (snapshotBase > 0) return ((snapshotBase + flat) * fraction + value + value * flat / snapshotBase) * kept;
    }

    const double base = value + flat == 0 && fraction > 0 ? 1 : value;
    const double raised = (base + flat) * (1 + fraction) * kept;
    return CollectionBonus::Multiplies(stat) ? raised * CollectionBonus::StatMul(stat, holder) : raised;
}

double ObjectControl::PermanenceBuffValueCalculation(double value, BUFF_STAT stat, Ref<ObjectControl> holder) {
    ObjectControl& owner = holder ? *holder : *this;
    const bool isHero = IsTheHero(holder);
    Bonus<double> bonus;

    for (const auto& state : owner.StatesOn(stat)) {
        const Tables::BuffData* row = Tables::BuffData::Get(state->buffKey);
        if (!row || !IsPermanent(*row)) continue;

        float amount = state->Offset;
        const float perAwakening = AwakeCoefAt(row->AwakeningCoefficient, row->targetStat, ToInt(stat));
        if (IsFraction(*row) && perAwakening != 0) {
            amount += perAwakening * (state->SenderObj ? *state->SenderObj : owner).SenderSkillAwake(state->SenderKey);
        }
        bonus.Add(*row, amount * PetTalentFactor(*state, isHero));
    }

    if (isHero) {
        bonus.AddSockets(owner, stat);
        bonus.AddHeroTerms(stat, [](const Tables::BuffData&) { return true; });
        bonus.fraction += MonthlyPassManager::Percent(stat, holder);
        bonus.fraction += ArenaFlowRules::GuildPercentPerm(GuildManager::Percent(stat, holder));
    }
    return bonus.Raise(value);
}

double ObjectControl::GemExclusiveBuffValue(double value, BUFF_STAT stat) const {
    Bonus<double> bonus;
    bonus.AddSockets(*this, stat);
    return bonus.Raise(value);
}

float ObjectControl::GetPermanentBuff(BUFF_STAT stat, bool /*isDebuff*/) const {
    Bonus<float> bonus;
    for (const auto& state : StatesOn(stat)) {
        const Tables::BuffData* row = Tables::BuffData::Get(state->buffKey);
        if (row && (IsPermanent(*row) || DurationOf(*row) == BUFF_DURATIONTYPE::TIME)) bonus.Add(*row, state->Offset);
    }
    return (1 + bonus.fraction) * bonus.flat;
}

double ObjectControl::GetStatWithBuff(BUFF_STAT stat, float offset, Ref<ObjectControl> sender, bool isDebuff) {
    const double share = isDebuff ? -offset : offset;
    if (stat == BUFF_STAT::HP_CURRENT) return share * static_cast<double>(HealthPoint);
    if (stat == BUFF_STAT::MP_CURRENT) return share * ManaPoint;

    const std::optional<STAT> baseStat = BaseStatOf(stat);
    const Ref<ObjectControl> owner = StatOwner(this, sender, isDebuff);
    if (!baseStat || !owner || !(owner->IsAlly() || owner->IsMonsterObjType() || owner->IsArenaSide())) return 0;

    const double value = owner->IsArenaSide() ? ArenaSnapStat(owner, *baseStat) : owner->StatOf(*baseStat);
    if (value < 0 && owner->IsArenaSide()) return 0;
    return share * owner->BuffValueCalculation(value, stat, owner);
}

float ObjectControl::StatDebuffFloorRate() const {
    if (ObjectType == OBJ_TYPE::BOSS) {
        if (!CrystalManager::IsCrystalBattle()) return kBossDebuffFloor;
        return Clamp(1 - CrystalManager::RaidDebuffCap(), kLeastRaidDebuffFloor, 1);
    }
    if (ObjectType == OBJ_TYPE::TREASURE_GOBLIN) return FLOOR_GOBLIN;
    if (BattleState::Mode() != GAME_MODE::NORMAL && !BattleState::InArena()) return FLOOR_DUNGEON;
    return ObjectType == OBJ_TYPE::ELITE ? FLOOR_ELITE : FLOOR_NORMAL;
}

bool ObjectControl::AllMonRanksNow() {
    return ForceAllMonRanks || BattleState::InArena();
}

float ObjectControl::AwakeCoefAt(std::span<const float> coef, std::span<const int> targetStat, int stat) {
    if (coef.empty()) return 0;
    const auto position = static_cast<std::size_t>(std::ranges::find(targetStat, stat) - targetStat.begin());
    return position < targetStat.size() && position < coef.size() ? coef[position] : coef[0];
}

int ObjectControl::StatAxisOf(BUFF_STAT stat) {
    const std::optional<STAT> axis = BaseStatOf(stat);
    return axis && *axis != STAT::DODGE && *axis <= STAT::CRI_DMG ? ToInt(*axis) : -1;
}

double ObjectControl::SnapPctBase(const OrderedMap<int, float>& finalStats, const OrderedMap<int, float>& baseStats,
                                  BUFF_STAT stat, double value) {
    constexpr double kAbsoluteTolerance = 0.001;
    constexpr double kRelativeTolerance = 1e-5;

    const int axis = StatAxisOf(stat);
    const float* finalValue = finalStats.Find(axis);
    const float* baseValue = baseStats.Find(axis);
    if (axis < 0 || !finalValue || !baseValue || *baseValue <= 0) return -1;

    const double tolerance = std::max(kAbsoluteTolerance, std::abs(*finalValue) * kRelativeTolerance);
    return std::abs(*finalValue - value) <= tolerance ? *baseValue : -1;
}

double ObjectControl::ArenaSnapStat(Ref<ObjectControl> actor, STAT stat) {
    if (!actor || !actor->IsArenaSide()) return -1;
    return actor->IsHeroKind() || actor->PartyRow() ? actor->StatOf(stat) : -1;
}

}  // namespace vorlane
