// What a companion's equipment adds up to, and its combat power. Nothing is cached: there are only a few slots.

#include <algorithm>

#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/CompanionControl.h"
#include "game/battle/actors/ZrTargetOptions.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"

namespace vorlane {
namespace {

// GetPower and GetTeamPower both weigh attack by this, so changing it moves the figures of joined
// and waiting companions alike.
constexpr double kOffenceWeight = 0.1;
constexpr double kHealthWeight = 0.1;
constexpr double kDefenceWeight = 0.4;
constexpr double kMaxCriticalTiers = 5;
constexpr double kMaxResist = 0.8;
/// The power for having any of a stat at all.
constexpr double kPresenceBonus = 10;
constexpr double kCriticalDamageBonus = 5;
constexpr float kLevelsPerGrade = 100;

/// Calls `visit(slot, stack)` for each slot that holds an item; the stack is null if the account has none of it.
template <class Visit>
void ForEachWorn(const CompanionInfo* wearer, const Visit& visit) {
    if (!wearer) return;
    for (int slot = 0; slot < std::ssize(wearer->EquipList); ++slot) {
        const int itemKey = wearer->EquipList[slot];
        // A key of 0 or less is an empty slot. The visitor is still given the real slot number,
        // because the duplicate and slot rules index EquipList by it.
        if (itemKey > 0) visit(slot, UIInventory::GetItem(itemKey));
    }
}

/// The buff that a socketed jewel gives its wearer, or null.
const Tables::BuffData* WearerBuffOf(int jewelKey) {
    const Tables::Jewel* jewel = Tables::Jewel::Get(jewelKey);
    // Jewels that ZrTargetOptions claims are left out, so GetJewelStat doesn't count them among
    // the wearer's own stats.
    return jewel && !ZrTargetOptions::IsZrJewel(jewel) ? Tables::BuffData::Get(jewel->JewelryBuff) : nullptr;
}

// A flat bonus that doesn't grow with the stat: 0.5 and 500 both give 10 by default, while zero or
// less gives nothing.
double BonusFor(double stat, double bonus = kPresenceBonus) {
    return stat > 0 ? bonus : 0;
}

// Scales raw power by grade and level, then cuts off the fraction. Level 50 with a row grade of 3
// gives 50 / 100 + 3 = 3.5, so a power of 1000 becomes 3500. A negative result is raised to 0.
std::int64_t Graded(double power, const CompanionInfo& info, const Tables::Party& row) {
    const float grade = static_cast<float>(info.Level) / kLevelsPerGrade + static_cast<float>(row.Grade);
    return std::max<std::int64_t>(TruncToInt64(power * grade), 0);
}

}  // namespace

// Level 1 is the base and adds nothing: an increase of 2 gives 20 at level 11. `info` is read
// without a check, so callers must have ruled out null first.
float CompanionControl::Subject::Growth(float increase) const {
    return increase * static_cast<float>(std::max(info->Level - 1, 0));
}

// Picks the record and the row that a stat is worked out from. The joined form is used for
// kJoined, and also for attack when asked by the joined companion's own key. Other stats asked by
// that key get the plain form, which GetStat may work out differently, as it does for HIT. Either
// pointer in the result can be null.
CompanionControl::Subject CompanionControl::SubjectOf(STAT stat, int key) const {
    if (key == kJoined || (stat == STAT::ATTACK && key == JoinedKey())) {
        const int joinedKey = JoinedKey();
        // `Stat` lags behind a change of the party until the next Init.
        return {joinedKey, Joined(), Stat && Stat->key == joinedKey ? Stat : Tables::Party::Get(joinedKey), true};
    }
    return {key, Owned(key), Tables::Party::Get(key), false};
}

double CompanionControl::GetEquipAbility(int key, ITEM_ABILITY type) {
    const CompanionInfo* wearer = key == JoinedKey() ? Joined() : Owned(key);
    double sum = 0;
    ForEachWorn(wearer, [&](int slot, const std::shared_ptr<InvenItem>& item) {
        if (!item) return;
        // This has to come before the search below, since an item whose list lacks the ability is
        // passed over and adds nothing.
        if (item->AbilityList.empty()) AccountManager::EnsureEquipAbilities(item);
        if (std::ranges::find(item->AbilityList, ToInt(type)) == item->AbilityList.end()) return;
        sum += EquipDupRule::AbilityForSlot(item, type, EquipDupRule::SlotScale(wearer->EquipList, slot, this));
    });
    return sum;
}

// Adds up one option over the worn items, then the jewels. Each item's lines are first added in
// full to a trial total, and the item's scale then decides how much of that gain is kept.
float CompanionControl::GetEquipOption(int key, BUFF_STAT option) {
    const CompanionInfo* wearer = Owned(key);
    float total = 0;
    ForEachWorn(wearer, [&](int slot, const std::shared_ptr<InvenItem>& stack) {
        const std::shared_ptr<InvenItem> item = EquipSlotMods::ItemForCalc(wearer->EquipList, slot, stack);
        if (!item) return;
        float withItem = AddOptionValues(total, item->OptionList, option, false);
        withItem = AddOptionValues(withItem, item->RuneOptionList, option, false);
        withItem = AddOptionValues(withItem, item->GemOptionList, option, true);

        const float scale = EquipDupRule::SlotScale(wearer->EquipList, slot, this);
        // Only the gain from this item is scaled. With a total of 0.2, a trial total of 0.5 and a
        // scale of 0.5, the new total is 0.35. A scale of 1 or more counts the item in full and
        // never magnifies it.
        total = scale < 1 ? total + (withItem - total) * scale : withItem;
    });
    // Jewels are added outside the loop because GetJewelStat applies the slot scale itself;
    // inside, they would be scaled twice.
    return total + GetJewelStat(key, option);
}

// Returns the running total plus the matching lines. Lines that ZrTargetOptions says leave the
// wearer are skipped in every list, and lines aimed at enemies are skipped in gem lists only.
float CompanionControl::AddOptionValues(float totalValue, const std::vector<OptionData>& optionList, BUFF_STAT option,
                                        bool gemList) {
    for (const OptionData& line : optionList) {
        const float value = DicVal(line.OptionDic, option);
        if (value == 0 || (gemList && IsEnemyTargetGemOption(line)) || ZrTargetOptions::LeavesWearer(line)) continue;
        totalValue += value;
    }
    return totalValue;
}

float CompanionControl::GetJewelStat(int key, BUFF_STAT stat) {
    const CompanionInfo* wearer = Owned(key);
    float sum = 0;
    ForEachWorn(wearer, [&](int slot, const std::shared_ptr<InvenItem>& stack) {
        const std::shared_ptr<InvenItem> item = EquipSlotMods::ItemForCalc(wearer->EquipList, slot, stack);
        if (!item) return;
        if (item->SocketList.empty()) AccountManager::EnsureEquipAbilities(item);

        for (const int jewelKey : item->SocketList) {
            const Tables::BuffData* buff = WearerBuffOf(jewelKey);
            // The buff's stats and coefficients are parallel lists, so index `i` must be the same
            // in both. A buff that names the stat twice counts twice.
            for (std::size_t i = 0; buff && i < buff->referenceStat.size(); ++i) {
                if (buff->referenceStat[i] != ToInt(stat)) continue;
                sum += EntryOf(buff->coefficientMax, i) * EquipDupRule::SlotScale(wearer->EquipList, slot, this);
            }
        }
    });
    return sum;
}

// Power of the joined companion, from stats passed through the permanent buff calculation. It is
// offence plus toughness, guard and small bonuses for having dodge or hit at all. Without a record
// or a row it is 0.
std::int64_t CompanionControl::GetPower() {
    const Subject who = SubjectOf(STAT::ATTACK, kJoined);
    if (!who.info || !who.row) return 0;

    const auto permanent = [this](STAT stat, BUFF_STAT buffStat) {
        return PermanenceBuffValueCalculation(GetStat(stat), buffStat, this);
    };
    const double attack = permanent(STAT::ATTACK, BUFF_STAT::ATTACK);
    const double criticalTiers = std::min(permanent(STAT::CRI_RATE, BUFF_STAT::CRITICAL_RATE) / 100, kMaxCriticalTiers);
    // Each 100 of critical rate is one tier, up to 5, and each tier adds a further blow with
    // critical damage on top. Attack 1000, critical damage 500 and rate 250 give 1000 + 2.5 * 1500
    // = 4750.
    const double meanBlow = attack + criticalTiers * (attack + permanent(STAT::CRI_DMG, BUFF_STAT::CRITICAL_DAMAGE));
    const double speed = permanent(STAT::ATTACK_SPD, BUFF_STAT::ATTACK_SPEED);
    const double offence = GemExclusiveBuffValue(1, BUFF_STAT::TOTAL_DMG) * meanBlow * (speed > 0 ? speed : 1) *
                           PowerSpeedFactor() * kOffenceWeight;

    // The buff value starts from 1, so 1.3 means a resistance of 0.3. The cap of 0.8 keeps the
    // divisor below from reaching zero and limits the gain in toughness to fivefold.
    const double resist = Clamp(GemExclusiveBuffValue(1, BUFF_STAT::DMG_RESIST) - 1, 0.0, kMaxResist);
    const double toughness = permanent(STAT::HP, BUFF_STAT::HP_MAX) * kHealthWeight / (1 - resist);
    const double guard = permanent(STAT::DEFENSE, BUFF_STAT::DEFENSE) * kDefenceWeight;
    const double presence =
        BonusFor(permanent(STAT::DODGE, BUFF_STAT::DODGE)) + BonusFor(permanent(STAT::HIT, BUFF_STAT::HIT));
    return Graded(offence + toughness + guard + presence, *who.info, *who.row);
}

// The joined companion gets the full GetPower figure. Others get a simpler sum without health,
// defence, speed or permanent buffs, so the two kinds of figure aren't built from the same parts.
std::int64_t CompanionControl::GetTeamPower(int key) {
    if (Joined() && key == JoinedKey()) return GetPower();
    const CompanionInfo* info = Owned(key);
    const Tables::Party* row = Tables::Party::Get(key);
    if (!info || !row) return 0;

    const double power = GetStat(STAT::ATTACK, key) * kOffenceWeight + BonusFor(GetStat(STAT::HIT, key)) +
                         BonusFor(GetStat(STAT::CRI_RATE, key)) +
                         BonusFor(GetStat(STAT::CRI_DMG, key), kCriticalDamageBonus);
    return Graded(power, *info, *row);
}

}  // namespace vorlane
