// The numbers of the arena opponent's hero: the snapshot's, or the tables' where the snapshot has none.

#include <cmath>
#include <limits>

#include "base/Numbers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/ArenaEnemyControl.h"

namespace vorlane {
namespace {

/// Where a stat comes from in the tables.
struct StatSource {
    // Zero-based place in EnemyStatList; the matching StatReinforce row has the key one higher.
    // HP, for example, reads level 1 of the list and row 2 of the table.
    int upgradeIndex;
    ITEM_ABILITY ability;
    ITEM_OPTION jewel;
};

std::optional<StatSource> SourceOf(STAT stat) {
    using A = ITEM_ABILITY;
    using O = ITEM_OPTION;
    switch (stat) {
        case STAT::ATTACK: return StatSource{0, A::ATTACK, O::ATTACK_UP};
        case STAT::DEFENSE: return StatSource{5, A::DEFENCE, O::DEFENCE};
        case STAT::HP: return StatSource{1, A::HP, O::HP_MAX};
        case STAT::MP: return StatSource{3, A::MP, O::MANA_UP};
        case STAT::HP_GEN: return StatSource{2, A::HP_REGEN, O::HP_GEN};
        case STAT::MP_GEN: return StatSource{4, A::MP_REGEN, O::MP_GEN};
        case STAT::HIT: return StatSource{9, A::HIT, O::HIT_RATE};
        case STAT::DODGE: return StatSource{8, A::DODGE, O::DODGE};
        case STAT::ATTACK_SPD: return StatSource{6, A::ATTACK_SPEED, O::ATTACK_SPEED_UP};
        case STAT::MOVE_SPD: return StatSource{7, A::NONE, O::MOVE_SPEED_UP};
        case STAT::CRI_RATE: return StatSource{11, A::CRI_RATE, O::CRIRATE_UP};
        case STAT::CRI_DMG: return StatSource{10, A::CRI_DAMAGE, O::CRIDAM_UP};
        default: return std::nullopt;
    }
}

double BaseOf(const Tables::Character* row, STAT stat) {
    // A missing row counts as 0, so the upgrade and the worn items still make up a value.
    if (!row) return 0;
    switch (stat) {
        case STAT::ATTACK: return row->Attack;
        case STAT::DEFENSE: return row->DefencePoint;
        case STAT::HP: return row->HealthPoint;
        case STAT::MP: return row->ManaPoint;
        case STAT::HP_GEN: return row->HealthPointRegen;
        case STAT::MP_GEN: return row->ManaPointRegen;
        case STAT::HIT: return row->Hit;
        case STAT::DODGE: return row->Dodge;
        case STAT::ATTACK_SPD: return row->AttackSpeed;
        case STAT::MOVE_SPD: return row->MoveSpeed;
        case STAT::CRI_RATE: return row->CriticalRate;
        case STAT::CRI_DMG: return row->CriticalDamage;
        default: return 0;
    }
}

// These four are rounded to whole numbers at the end of GetStat; the other stats keep their
// fraction.
bool IsWholeStat(STAT stat) {
    return stat == STAT::ATTACK || stat == STAT::DEFENSE || stat == STAT::HP || stat == STAT::MP;
}

}  // namespace

// Sources are tried in order: the snapshot's own dodge, then the snapshot's final stats, then a
// sum from the tables. A value from the snapshot is returned as it is, with no upgrade, item or
// jewel added.
float ArenaEnemyControl::GetStat(STAT stat) {
    // A negative SnapDodge means that there is none, while 0 is a real value and is returned.
    if (stat == STAT::DODGE && SnapDodge >= 0) return SnapDodge;
    if (_finalStat) {
        if (const float* value = _finalStat->Find(ToInt(stat))) return *value;
    }

    const std::optional<StatSource> source = SourceOf(stat);
    if (!source) return static_cast<float>(std::trunc(GetEquipAbility(ITEM_ABILITY::NONE)));

    const auto index = static_cast<std::size_t>(source->upgradeIndex);
    // A list too short for this stat counts as level 0, so a partly filled list is fine.
    const int level = index < EnemyStatList.size() ? EnemyStatList[index] : 0;
    const Tables::StatReinforce* upgradeRow = Tables::StatReinforce::Get(source->upgradeIndex + 1);
    double upgrade = upgradeRow ? static_cast<double>(upgradeRow->StatValue) * level : 0;
    // Level 0 already gives 0, so this matters for a negative level, which would otherwise take
    // away from a whole stat.
    if (IsWholeStat(stat) && level < 1) upgrade = 0;
    const double worn = std::trunc(GetEquipAbility(source->ability));
    const double jewel = GetJewelStat(ToInt(source->jewel));
    // Jewels multiply the whole sum, not just the base. With a base of 1000, ten levels of 20,
    // worn items of 300.7 cut to 300 and jewels of 0.25, the result is 1.25 * (1000 + 200 + 300) =
    // 1875.
    const double value = (1 + jewel) * (BaseOf(Stat, stat) + upgrade + worn);
    return static_cast<float>(IsWholeStat(stat) ? RoundHalfEven(value) : value);
}

// Adds the ability over all worn items, skipping empty slots, and leaves the fraction in; GetStat
// cuts it after the sum, so two items of 1.5 count as 3 and not 2.
double ArenaEnemyControl::GetEquipAbility(ITEM_ABILITY type) const {
    double sum = 0;
    for (const std::shared_ptr<InvenItem>& item : EnemyEquipList) {
        if (item) sum += item->GetAbility(ToInt(type));
    }
    return sum;
}

// Gives a fraction that GetStat adds to 1. Only the first entry of a buff's list is compared with
// the code and only its first coefficient is added: two matching jewels of 0.25 and 0.5 give 0.75.
// Keys without a jewel or buff row add nothing.
float ArenaEnemyControl::GetJewelStat(int code) const {
    float sum = 0;
    for (const std::shared_ptr<InvenItem>& item : EnemyEquipList) {
        if (!item) continue;
        for (const int jewelKey : item->SocketList) {
            const Tables::Jewel* jewel = Tables::Jewel::Get(jewelKey);
            const Tables::BuffData* buff = jewel ? Tables::BuffData::Get(jewel->JewelryBuff) : nullptr;
            if (!buff || buff->Buff_List.empty() || buff->Buff_List.front() != code || buff->coefficientMax.empty()) {
                continue;
            }
            sum += buff->coefficientMax.front();
        }
    }
    return sum;
}

double ArenaEnemyControl::GetMaxHealthPoint() {
    return BuffValueCalculation(GetStat(STAT::HP), BUFF_STAT::HP_MAX, this, BUFF_TARGET_MONSTER::ALL);
}

std::int64_t ArenaEnemyControl::MaxHealthPointForHeal() {
    const double max = GetMaxHealthPoint();
    if (std::isinf(max)) return std::numeric_limits<std::int64_t>::min();
    return SaturatingCast<std::int64_t>(max);
}

// The way through a 64-bit integer leaves a whole number before the result becomes a float again.
float ArenaEnemyControl::MaxMana() {
    const double max = BuffValueCalculation(GetStat(STAT::MP), BUFF_STAT::MP_MAX, this, BUFF_TARGET_MONSTER::ALL);
    return static_cast<float>(SaturatingCast<std::int64_t>(max));
}

// Fills both pools to the maxima of this moment, buffs included. A later change of stats or buffs
// does not refill them, so call it once those are set.
void ArenaEnemyControl::SetMaxHpMp() {
    HealthPoint = MaxHealthPointForHeal();
    ManaPoint = MaxMana();
    isEnoughMana = true;
}

double ArenaEnemyControl::ArenaPctBase(BUFF_STAT stat, double value) {
    // Stands in for whichever of the two maps the snapshot lacks, so that SnapPctBase gets a map
    // in either place.
    static const StatMap kNone;
    return SnapPctBase(_finalStat ? *_finalStat : kNone, _baseStat ? *_baseStat : kNone, stat, value);
}

// Each positive rate becomes the pair {0, rate}, and the rest are dropped: {3: 0.2, 5: 0} gives
// {3: {0, 0.2}}. When nothing is left the result is nullopt, not an empty map.
std::optional<OrderedMap<int, std::vector<float>>> ArenaEnemyControl::RateToExtraPermBuff(const StatMap& rates) {
    OrderedMap<int, std::vector<float>> buffs;
    for (const auto& [stat, rate] : rates) {
        if (rate > 0) buffs[stat] = {0, rate};
    }
    if (buffs.empty()) return std::nullopt;
    return buffs;
}

}  // namespace vorlane
