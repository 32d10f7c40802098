/*
 * Adds up one stat of the hero as a flat part and a percent part and writes both into a row. The
 * caller makes the row, sets BuffList, Option and TargetMonster, and then calls SetStat, which
 * names the row, works out the parts and writes them. Each part starts from the worn equipment,
 * takes the bought upgrade and then adds the hero's buffs. BasesOf says which ability and upgrade
 * feed each part, and a stat without an entry there has no upgrade to add.
 */
#include "game/content/hero/character/DetailStatSlot.h"

#include "base/Format.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using Ability = ITEM_ABILITY;
using Upgrade = UPGRADE_TYPE;

/// What a fever adds to the gold and the experience gained.
constexpr double kFeverBonus = 0.3;

/// A row's text runs between 8 units inside its two ends: the name from the left, as long as the longest, and the
/// value from the right, into what the name leaves.
constexpr float kTextInset = 8;
// 472 less 8 at each end gives 456. The longest name of 280 and the value's 172 fill 452 of it, so
// the two cannot overlap at their starting widths.
constexpr float kTextWidth = DetailStatSlot::kCellSize.x - 2 * kTextInset;
constexpr float kLongestName = 280;
constexpr float kValueWidth = 172;

/// Where one part of a stat starts from, before buffs.
struct Base {
    // An upgrade of NONE has no row, so the value passes through the upgrade step unchanged.
    Ability ability = Ability::NONE;
    Upgrade upgrade = Upgrade::NONE;
};

struct Bases {
    Base flat;
    Base percent;
};

// A grade outside these three has no soul upgrade of its own and gets none.
Upgrade SoulUpgrade(BUFF_TARGET_MONSTER grade) {
    switch (grade) {
        case BUFF_TARGET_MONSTER::COMMON: return Upgrade::GET_SOUL_NORMAL;
        case BUFF_TARGET_MONSTER::ELITE: return Upgrade::GET_SOUL_ELITE;
        case BUFF_TARGET_MONSTER::BOSS: return Upgrade::GET_SOUL_BOSS;
        default: return Upgrade::NONE;
    }
}

// Outside a fever the upgrade is left out, so bought gold and experience levels show in the row
// only while a fever runs.
Base DuringFever(Upgrade upgrade) {
    return {.upgrade = GameManager::Instance->isFever ? upgrade : Upgrade::NONE};
}

// Entries without field names are read in order: flat part first, then percent, and in each the
// ability before the upgrade. Attack names only a flat part, for example. Hit names the same pair
// for both parts, and the upgrade's row decides in which of them it pays.
Bases BasesOf(BUFF_STAT stat, BUFF_TARGET_MONSTER grade) {
    switch (stat) {
        case BUFF_STAT::ATTACK: return {.flat = {Ability::ATTACK, Upgrade::ATTACK}};
        case BUFF_STAT::DEFENSE: return {.flat = {Ability::DEFENCE, Upgrade::DEFENSE}};
        case BUFF_STAT::HP_MAX: return {.flat = {Ability::HP, Upgrade::HP}};
        case BUFF_STAT::MP_MAX: return {.flat = {Ability::MP, Upgrade::MP}};
        case BUFF_STAT::HP_REGEN: return {.flat = {Ability::HP_REGEN, Upgrade::HP_GEN}};
        case BUFF_STAT::MP_REGEN: return {.flat = {Ability::MP_REGEN, Upgrade::MP_GEN}};
        case BUFF_STAT::HIT: return {{Ability::HIT, Upgrade::HIT}, {Ability::HIT, Upgrade::HIT}};
        case BUFF_STAT::DODGE: return {{Ability::DODGE, Upgrade::DODGE}, {Ability::DODGE, Upgrade::DODGE}};
        case BUFF_STAT::ATTACK_SPEED: return {.percent = {Ability::ATTACK_SPEED, Upgrade::ATTACK_SPD}};
        case BUFF_STAT::MOVE_SPEED: return {.percent = {.upgrade = Upgrade::MOVE_SPD}};
        case BUFF_STAT::CRITICAL_RATE: return {{Ability::CRI_RATE, Upgrade::CRI_RATE}, {.upgrade = Upgrade::CRI_RATE}};
        case BUFF_STAT::CRITICAL_DAMAGE: return {.flat = {Ability::CRI_DAMAGE, Upgrade::CRI_DMG}};
        case BUFF_STAT::GOLD: return {.percent = DuringFever(Upgrade::GET_GOLD)};
        case BUFF_STAT::EXP: return {.percent = DuringFever(Upgrade::GET_EXP)};
        case BUFF_STAT::PURIFICATION_STONE: return {.flat = {.upgrade = SoulUpgrade(grade)}};
        case BUFF_STAT::FEVERTIME: return {{.upgrade = Upgrade::PURIFIED_TIME}, {.upgrade = Upgrade::PURIFIED_TIME}};
        case BUFF_STAT::GET_PURIFICATION_STONE: return {.flat = {.upgrade = Upgrade::GET_PURIFIED_STONE}};
        default: return {};
    }
}

const Tables::StatReinforce* UpgradeRow(Upgrade upgrade) {
    // The rows are keyed one above the enum's value: an upgrade of value 4 is found in row 5.
    return upgrade == Upgrade::NONE ? nullptr : Tables::StatReinforce::Get(ToInt(upgrade) + 1);
}

/// Adds the upgrade, if its row pays in that column.
double WithUpgrade(double value, Upgrade upgrade, float Tables::StatReinforce::* column) {
    const Tables::StatReinforce* row = UpgradeRow(upgrade);
    // A zero in the column means that the upgrade does not pay in this part. Without that test an
    // upgrade named for both parts could be counted twice.
    return row && row->*column != 0 ? GameManager::Instance->GetUpgradeStatValue(upgrade, value) : value;
}

/// The percent part takes its upgrade where the row pays a rate, and also where the row pays its gain as the
/// hero's own stat (attack and move speed) and no flat part of the row counts it: else bought levels showed nowhere.
double WithPercentUpgrade(double value, const Bases& bases) {
    const Tables::StatReinforce* row = UpgradeRow(bases.percent.upgrade);
    if (!row) return value;
    // Move speed names its upgrade only in the percent part, so a gain in StatValue is counted
    // here. Hit names the same upgrade in both parts, so its StatValue is left to the flat one.
    const bool asOwnStat = row->StatValue != 0 && bases.flat.upgrade != bases.percent.upgrade;
    return row->StatCoefficient != 0 || asOwnStat
               ? GameManager::Instance->GetUpgradeStatValue(bases.percent.upgrade, value)
               : value;
}

/// The flat offsets of the hero's buffs on a stat, or else their fractions.
double BuffTotal(BUFF_STAT stat, BUFF_TARGET_MONSTER grade, bool flat) {
    // A buff counts if it is of the asked kind, flat or fraction, and fits the grade. A rank above
    // BOSS fits whatever grade is asked, while an ELITE buff adds to the elite row alone.
    const auto counts = [&](int buffKey) {
        const Tables::BuffData* buff = Tables::BuffData::Get(buffKey);
        return buff && (flat ? IsFlat(*buff) : IsFraction(*buff)) &&
               (buff->targetMonRank > ToInt(BUFF_TARGET_MONSTER::BOSS) || buff->targetMonRank == ToInt(grade));
    };

    // The hero has to exist by now. SetStat returns before it asks for the parts when there is
    // none.
    const PlayerControl& hero = *PlayerControl::Instance;
    double total = 0;
    for (const auto& state : hero.StatesOn(stat)) {
        if (counts(state->buffKey)) total += state->Offset;
    }
    for (const Buff::RetentionBuff& held : hero.RetentionBuffList.ValueOr(stat)) {
        if (counts(held.buffKey)) total += held.offset;
    }
    // These tables already keep constant and percentage sums apart, so neither the buff's kind nor
    // the monster's grade is tested for them.
    for (const auto* table : {&hero.JewelBuffList, &hero.GemBuffList, &hero.RuneBuffList, &hero.EnchantBuffList}) {
        const Buff::EquipItemBuff worn = table->ValueOr(stat);
        total += flat ? worn.constantValue : worn.percentageValue;
    }
    return total;
}

}  // namespace

// Leaves the new row with empty texts and its default fields. The solid back is 4 units lower than
// the cell, 32 of 36, which keeps a gap between neighbouring rows.
Ref<DetailStatSlot> DetailStatSlot::Create(Ref<Node> parent, std::string name) {
    const auto row =
        Theme::Solid(parent, std::move(name), Color::White.WithAlpha(0.04f), {Vec2::Zero, kCellSize - Vec2(0, 4)});
    const Ref<DetailStatSlot> slot = row->node->Add<DetailStatSlot>();
    // Positions are centres measured from the middle of the row. The text runs from -228 to 228,
    // so the name is centred at -88 and the value at 142.
    constexpr float kLeft = -kTextWidth / 2;
    constexpr float kRight = kTextWidth / 2;
    slot->StatName =
        Theme::Body(row, "Name", "", {kLeft + kLongestName / 2, 0, kLongestName, 28}).Left().Font(18).Lines(1);
    slot->StatValue =
        Theme::Body(row, "Value", "", {kRight - kValueWidth / 2, 0, kValueWidth, 28}).Right().Font(18).Lines(1);
    return slot;
}

const char* DetailStatSlot::ValueColor(double value, double cap) {
    // Sums of floating-point buffs can land a hair above the cap. The tolerance keeps a value that
    // in effect equals its cap in the normal colour.
    constexpr double kTolerance = 0.000001;
    return value > cap + kTolerance ? "FF9A3C" : "D2C09A";
}

void DetailStatSlot::SetName(std::string_view name) {
    // The value takes what the name leaves of the row: a hero in the top gear has nine digits and a percentage.
    constexpr float kGap = 12;
    const std::string text = Format("[A38260]▶ {0}[-]", name);
    StatName->SetText(text);
    // A name that measures 200 takes 212 with the gap and leaves 244 for the value. A longer name
    // counts as 280 at most, so the value keeps at least 176.
    UiElement::Of(StatValue->node)->SetWidth(kTextWidth - std::min(kLongestName, StatName->Measure(text).x + kGap));
}

// The fraction is turned into a percentage only here: 1234.5 and 0.125 are written as 1,234.5 and
// 12.5 percent.
void DetailStatSlot::SetParts(double flat, double fraction) {
    StatValue->SetText(Format("[D2C09A]{0:#,0.##}/{1}[-]", flat, Utility::PercentText(fraction * 100)));
}

void DetailStatSlot::SetStat() {
    SetName(UiManager::GetText(Format("Retenion_Effect_{0}", ToInt(BuffList))));
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // The name is already set, so without a hero or his stats the row still reads properly, with
    // zeros.
    if (!hero || !hero->Stat) return SetParts(0, 0);

    double fraction = GetDetailStatPercentValue();
    // Here the sum is measured against the hero's own speed: 0.5 on a MoveSpeed of 5 becomes 0.1,
    // shown as 10%. The choice goes by BuffList and not by Option.
    if (BuffList == ITEM_OPTION::MOVE_SPEED_UP || BuffList == ITEM_OPTION::MOVE_SPEED_DOWN) {
        fraction /= hero->Stat->MoveSpeed;
    } else if (BuffList == ITEM_OPTION::PURIFIED_TIME) {
        // Turns the sum into a share of the fever's maximum, so 6 of 60 gives 0.1. The lower bound
        // of 1 prevents a division by zero.
        fraction /= std::max(GameManager::Instance->MaxFever, 1);
    }
    SetParts(GetDetailStatContantValue(), fraction);
}

// The upgrade works on the worn value alone, and the buffs are added after it: 100 worn, raised to
// 150 by the upgrade, with 20 from buffs gives 170.
double DetailStatSlot::GetDetailStatContantValue() const {
    if (Option == BUFF_STAT::NONE) return 0;
    const Base base = BasesOf(Option, TargetMonster).flat;
    const double worn = PlayerControl::GetEquipAbility(base.ability);
    return WithUpgrade(worn, base.upgrade, &Tables::StatReinforce::StatValue) + BuffTotal(Option, TargetMonster, true);
}

double DetailStatSlot::GetDetailStatPercentValue() const {
    if (Option == BUFF_STAT::NONE) return 0;
    const Bases bases = BasesOf(Option, TargetMonster);
    // Worn abilities are in percent points and buffs in fractions, so 12 becomes 0.12 before the
    // two are added.
    const double worn = PlayerControl::GetEquipAbility(bases.percent.ability) * 0.01f;
    // In a fever, gold with 0.2 from buffs and nothing else comes to 0.5 with the fever's own
    // share. Other stats never take it.
    const bool hasFeverBonus =
        GameManager::Instance->isFever && (Option == BUFF_STAT::GOLD || Option == BUFF_STAT::EXP);
    return WithPercentUpgrade(worn, bases) + BuffTotal(Option, TargetMonster, false) +
           (hasFeverBonus ? kFeverBonus : 0);
}

}  // namespace vorlane
