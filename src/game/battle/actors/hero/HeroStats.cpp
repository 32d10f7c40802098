/*
 * Works out the hero's stats and its power rating, and sends the scores that depend on them.
 * GetStat joins the table's base value, the upgrade levels and, for most stats, the abilities of
 * equipment, costume and wings; buffs are laid over that by its callers. GetPower condenses the
 * stats into one whole number, and SetBeforeTeamPower keeps the team's figure and passes changes
 * on to the display and the ranking. SubmitInitialScores sends the first set of scores after a
 * short wait.
 */
#include <algorithm>
#include <cmath>

#include "game/actions/NetworkManager.h"
#include "game/app/services/MilestoneEvents.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/WingHoldBonus.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// What a fever multiplies experience and gold by, before the upgrades.
constexpr float kFeverGain = 1.3f;
constexpr float kInitialScoreDelay = 0.5f;
constexpr const char* kPowerBoard = "POWER";

/// The level of a stat upgrade.
int LevelOf(UPGRADE_TYPE type) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account && ToInt(type) >= 0 ? ValueAt(account->StatList, ToInt(type)) : 0;
}

const Tables::StatReinforce* UpgradeRow(UPGRADE_TYPE type) {
    // The rows are keyed from one, while the upgrade types count from zero.
    return Tables::StatReinforce::Get(ToInt(type) + 1);
}

float ValueOf(UPGRADE_TYPE type) {
    const Tables::StatReinforce* row = UpgradeRow(type);
    return row ? row->StatValue : 0;
}

float CoefOf(UPGRADE_TYPE type) {
    const Tables::StatReinforce* row = UpgradeRow(type);
    return row ? row->StatCoefficient : 0;
}

float UpgradeGain(UPGRADE_TYPE type) {
    return ValueOf(type) * static_cast<float>(LevelOf(type));
}

float FractionalStat(UPGRADE_TYPE upgrade, ITEM_ABILITY ability, float base) {
    return UpgradeGain(upgrade) + static_cast<float>(PlayerControl::GetEquipAbility(ability)) + base;
}

// Rounds the sum to a whole number, with halves going to the even neighbour: a bonus of 2.5 on a
// base of 10 makes 12.5 and gives 12, while 13.5 would give 14.
float WholeStat(UPGRADE_TYPE upgrade, ITEM_ABILITY ability, int base) {
    const float gain = LevelOf(upgrade) > 0 ? UpgradeGain(upgrade) : 0;
    const float bonus = gain + static_cast<float>(PlayerControl::GetEquipAbility(ability));
    return static_cast<float>(RoundHalfEven(static_cast<double>(bonus) + base));
}

/// The experience and gold upgrades work only during a fever.
float FeverFactor(UPGRADE_TYPE upgrade) {
    if (!GameManager::Instance || !GameManager::Instance->isFever) return 1;
    // A coefficient of 0.01 at level 20 gives 0.2 + 1.3 = 1.5. At level zero the fever's own 1.3
    // remains.
    return CoefOf(upgrade) * static_cast<float>(LevelOf(upgrade)) + kFeverGain;
}

double CostumeAbility(const AccountManager& account, int ability) {
    if (account.equippedCostume <= 0) return 0;
    const auto costume = FindRecord(account.GotCostumeList, &InvenCostume::key, account.equippedCostume);
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(account.equippedCostume);
    if (!costume || !row) return 0;
    // An ability that the costume's row lists twice counts double. Both the owned record and the
    // table row are needed, so a costume missing from either adds nothing.
    return static_cast<double>(std::ranges::count(row->Ability, ability)) * costume->GetAbility(ability);
}

/// The factor on the hero's power, which grows by one over the whole range of levels.
float PowerGrade() {
    constexpr std::size_t kAssumedMaxLevel = 1000;
    const std::size_t levels = Tables::Exp::data().size();
    // An empty level table falls back to the assumed count, which keeps the division away from
    // zero.
    const auto maxLevel = static_cast<float>(levels > 0 ? levels : kAssumedMaxLevel);
    return static_cast<float>(AccountManager::Instance()->Level) / maxLevel + PlayerControl::PLAYER_POWER_GRADE;
}

void ShowOwnRank(const std::shared_ptr<RankerInfo>& ranker) {
    const Ref<UiManager> hud = UiManager::Instance;
    // This runs as the reply to a request, when the display may be gone or no entry may have come
    // back.
    if (!hud || !ranker) return;
    hud->Score = ranker->score;
    hud->Rank = ranker->rank;
    hud->SetPlayerRankPower();
}

}  // namespace

float PlayerControl::GetStat(STAT stat) const {
    using Upgrade = UPGRADE_TYPE;
    using Ability = ITEM_ABILITY;
    // The two fever factors do not use the stat row, so they are answered before the test for it.
    // The remaining stats are zero until the row is there.
    if (stat == STAT::ADD_EXP) return FeverFactor(Upgrade::GET_EXP);
    if (stat == STAT::ADD_GOLD) return FeverFactor(Upgrade::GET_GOLD);
    if (!Stat) return 0;

    switch (stat) {
        case STAT::ATTACK: return WholeStat(Upgrade::ATTACK, Ability::ATTACK, Stat->Attack);
        case STAT::DEFENSE: return WholeStat(Upgrade::DEFENSE, Ability::DEFENCE, Stat->DefencePoint);
        case STAT::HP: return WholeStat(Upgrade::HP, Ability::HP, Stat->HealthPoint);
        case STAT::MP: return WholeStat(Upgrade::MP, Ability::MP, Stat->ManaPoint);
        case STAT::HP_GEN: return FractionalStat(Upgrade::HP_GEN, Ability::HP_REGEN, Stat->HealthPointRegen);
        case STAT::MP_GEN: return FractionalStat(Upgrade::MP_GEN, Ability::MP_REGEN, Stat->ManaPointRegen);
        case STAT::HIT: return FractionalStat(Upgrade::HIT, Ability::HIT, Stat->Hit);
        case STAT::DODGE: return FractionalStat(Upgrade::DODGE, Ability::DODGE, Stat->Dodge);
        case STAT::ATTACK_SPD: return FractionalStat(Upgrade::ATTACK_SPD, Ability::ATTACK_SPEED, Stat->AttackSpeed);
        // Movement speed takes no share from equipment.
        case STAT::MOVE_SPD: return UpgradeGain(Upgrade::MOVE_SPD) + Stat->MoveSpeed;
        case STAT::CRI_RATE: return FractionalStat(Upgrade::CRI_RATE, Ability::CRI_RATE, Stat->CriticalRate);
        case STAT::CRI_DMG:
            return FractionalStat(Upgrade::CRI_DMG, Ability::CRI_DAMAGE, static_cast<float>(Stat->CriticalDamage));
        default: return 0;
    }
}

double PlayerControl::GetEquipAbility(ITEM_ABILITY type) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const int ability = ToInt(type);

    double sum = 0;
    for (const std::shared_ptr<InvenItem>& item : account->EquipList) {
        if (!item) continue;
        // An item whose ability list is still empty is given the chance to fill it before the
        // search, or its bonus would be missed.
        if (item->AbilityList.empty()) AccountManager::EnsureEquipAbilities(item);
        // Each item adds its value once, however often its list names the ability, unlike the
        // costume's.
        if (std::ranges::find(item->AbilityList, ability) != item->AbilityList.end()) sum += item->GetAbility(ability);
    }
    return sum + CostumeAbility(*account, ability) + WingHoldBonus::Ability(type);
}

double PlayerControl::GetMaxHealthPoint() {
    return BuffedStat(STAT::HP, BUFF_STAT::HP_MAX);
}

// Adds offence, toughness and guard, with small bonuses for dodge and accuracy, and scales the sum
// by the level. Values go through PermanenceBuffValueCalculation here and not through BuffedStat
// as in battle.
std::int64_t PlayerControl::GetPower() {
    constexpr double kOffenceWeight = 0.1;
    constexpr double kHealthWeight = 0.1;
    constexpr double kDefenceWeight = 0.4;
    constexpr double kMaxCriticalTiers = 5;
    constexpr double kMaxResist = 0.8;
    /// For having any dodge, and again for having any accuracy.
    constexpr int kPresenceBonus = 10;

    const auto permanent = [this](double value, BUFF_STAT stat) {
        return PermanenceBuffValueCalculation(value, stat, this);
    };
    const double attack = permanent(GetStat(STAT::ATTACK), BUFF_STAT::ATTACK);
    const double criticalRate = permanent(GetStat(STAT::CRI_RATE), BUFF_STAT::CRITICAL_RATE);
    const double criticalDamage = permanent(GetStat(STAT::CRI_DMG), BUFF_STAT::CRITICAL_DAMAGE);
    const double speed = permanent(GetStat(STAT::ATTACK_SPD), BUFF_STAT::ATTACK_SPEED);
    // The mean of normal and critical blows. Attack 1000, a rate of 50 and critical damage 500
    // give 1000 + 0.5 * 1500 = 1750. The rate's factor stops at 5, reached at a rate of 500.
    const double meanBlow = attack + std::min(criticalRate / 100, kMaxCriticalTiers) * (attack + criticalDamage);
    const double offence = permanent(1, BUFF_STAT::TOTAL_DMG) * meanBlow * (speed > 0 ? speed : 1) * kOffenceWeight;

    // The buffs are applied to 1 and the 1 is taken off again, which leaves the resisted share. A
    // share of 0.5 doubles the toughness, and the limit of 0.8 keeps the divisor from reaching
    // zero.
    const double resist = Clamp(permanent(1, BUFF_STAT::DMG_RESIST) - 1, 0.0, kMaxResist);
    const double toughness = permanent(GetStat(STAT::HP), BUFF_STAT::HP_MAX) * kHealthWeight / (1 - resist);
    const double guard = permanent(GetStat(STAT::DEFENSE), BUFF_STAT::DEFENSE) * kDefenceWeight;

    const float grade = PowerGrade();
    // Takes in both presence bonuses and the untruncated parts, so it shows before the
    // whole-number sum is made whether the result would be too large.
    const double upperBound = (guard + offence + toughness + 2 * kPresenceBonus) * grade;
    if (upperBound >= LONG_MAX_D) return std::numeric_limits<std::int64_t>::max();
    // A NaN fails the comparison above and needs a test of its own before the conversions.
    if (std::isnan(upperBound)) return 0;

    // Each part loses its fraction before the addition: 12.9, 3.9 and 1.9 make 16, not 18.
    std::int64_t sum = TruncToInt64(offence) + TruncToInt64(toughness) + TruncToInt64(guard);
    if (permanent(GetStat(STAT::DODGE), BUFF_STAT::DODGE) > 0) sum += kPresenceBonus;
    if (permanent(GetStat(STAT::HIT), BUFF_STAT::HIT) > 0) sum += kPresenceBonus;
    return SatFromDouble(grade * static_cast<float>(sum));
}

void PlayerControl::SetBeforeTeamPower(std::int64_t power) {
    // Stores the new value and compares the old one in a single step; an unchanged power causes
    // neither a redraw nor a request.
    if (std::exchange(beforeTeamPower, power) == power) return;
    if (UiManager::Instance) UiManager::Instance->SetPlayerRankPower();
    // A held upgrade button changes the power many times a second.
    if (UIUpgrade::Instance && UIUpgrade::Instance->IsOpen()) return;
    NetworkManager::Instance()->RenewalScore(kPowerBoard, power);
}

Routine PlayerControl::SubmitInitialScores() {
    co_await RealSeconds(kInitialScoreDelay);
    co_await EndOfFrame();
    // The hero may have gone during the wait, and its power is read below.
    if (!Instance) co_return;
    GameManager::Instance->CalculateTeamPower();

    const Ref<NetworkManager> network = NetworkManager::Instance();
    // The rank is asked for in the callback, so that request is not sent before the one for the
    // score has called back.
    network->RenewalScore(kPowerBoard, Instance->beforeTeamPower, [] {
        NetworkManager::Instance()->GetRanker("world", kPowerBoard, AccountManager::Instance()->UserID, ShowOwnRank);
    });
    network->RenewalScore("STAGE", AccountManager::Instance()->BestStage());
    network->RenewalExtraRanks();
    MilestoneEvents::CheckAll();
}

// The sender is the negated buff key, so buff 105 is added and removed under -105 and the removal
// finds what was added.
void PlayerControl::AddOrRemoveADVBuff(int buffKey, bool isOn) {
    const Tables::BuffData* buff = Tables::BuffData::Get(buffKey);
    if (!buff) return;
    const int senderKey = -buffKey;
    if (!isOn) {
        RemoveBuff(senderKey, buffKey);
        return;
    }
    // One buff is added for each stat that the row refers to, so coefficientMax needs at least as
    // many entries; at() throws if it is shorter.
    for (std::size_t i = 0; i < buff->referenceStat.size(); ++i) {
        AddBuff(buff, senderKey, this, buff->coefficientMax.at(i));
    }
}

}  // namespace vorlane
