/*
 * Works out and pays what a monster's death is worth. GetMonsterKillReward covers experience,
 * gold, diamonds and drops, and PayStonesOrSoul, a separate entry, covers the fever. In both, the
 * monster's type picks the stage table's values; upgrades or stats, then buffs and, for most
 * gains, the growth boost are applied on top. Buffs are read through PlayerControl::Instance, so
 * the hero must exist while rewards are paid.
 */
#include <cmath>

#include "base/Format.h"
#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/monsters/KillDrops.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/stages/RestDropReward.h"
#include "game/content/stages/RestHuntBonus.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// A kill's gold strays from the table's by up to this share.
constexpr float kGoldSpread = 0.05f;
// Bounds the divisor in DropRoll away from zero, so that a buff value of 0 or less can neither
// divide by zero nor turn the roll negative.
constexpr float kMinDropFactor = 0.01f;
/// A dungeon's score is its floor plus its type times this.
constexpr int kDungeonScoreStep = 1000;

/// The columns of the stage table that belong to one kind of monster.
struct KillColumns {
    int Tables::Stage::* exp;
    int Tables::Stage::* gold;
    // The two lists run in parallel: rate i decides group i.
    std::vector<int> Tables::Stage::* dropGroups;
    std::vector<float> Tables::Stage::* dropRates;
};

/// Null for the treasure goblin, which has a reward of its own.
const KillColumns* ColumnsOf(OBJ_TYPE type) {
    using Tables::Stage;
    static constexpr KillColumns kMonster{&Stage::MonsterExp, &Stage::MonsterGold, &Stage::DropItem,
                                          &Stage::DropItemRate};
    static constexpr KillColumns kElite{&Stage::EliteMonsterExp, &Stage::EliteMonsterGold, &Stage::EliteMonsterDrop,
                                        &Stage::EliteMonsterDropRate};
    static constexpr KillColumns kBoss{&Stage::BossExp, &Stage::BossGold, &Stage::BossDropItem,
                                       &Stage::BossDropItemRate};
    switch (type) {
        case OBJ_TYPE::MONSTER: return &kMonster;
        case OBJ_TYPE::ELITE: return &kElite;
        case OBJ_TYPE::BOSS: return &kBoss;
        default: return nullptr;
    }
}

/// How one kind of monster feeds the fever.
struct SoulKind {
    std::size_t index;  ///< In the stage's lists of three.
    UPGRADE_TYPE upgrade;
    BUFF_TARGET_MONSTER grade;
};

SoulKind SoulKindOf(OBJ_TYPE type) {
    if (type == OBJ_TYPE::BOSS) return {2, UPGRADE_TYPE::GET_SOUL_BOSS, BUFF_TARGET_MONSTER::BOSS};
    if (type == OBJ_TYPE::ELITE) return {1, UPGRADE_TYPE::GET_SOUL_ELITE, BUFF_TARGET_MONSTER::ELITE};
    // Any other type, the treasure goblin included, counts as a common monster.
    return {0, UPGRADE_TYPE::GET_SOUL_NORMAL, BUFF_TARGET_MONSTER::COMMON};
}

double WithHeroBuffs(double value, BUFF_STAT stat, BUFF_TARGET_MONSTER grade = BUFF_TARGET_MONSTER::ALL) {
    return PlayerControl::Instance->BuffValueCalculation(value, stat, PlayerControl::Instance, grade);
}

void PayFeverStones(int baseStones) {
    const float upgraded =
        MonsterControl::GetUpgradeStatValue(UPGRADE_TYPE::GET_PURIFIED_STONE, static_cast<float>(baseStones));
    // The inner buff is applied first and the second works on its result. Rounding waits until
    // both are done, so that fractions are not lost in between.
    const double buffed =
        WithHeroBuffs(WithHeroBuffs(upgraded, BUFF_STAT::GET_PURIFICATION_STONE), BUFF_STAT::PURIFICATION_STONE);
    const int stones = RoundToInt(static_cast<float>(buffed));
    const int granted = GrowthBoost::Apply(GrowthBoost::Src::HuntStone, stones, 0);
    AccountManager::Instance()->AddGoods(GOODS_TYPE::PURIFIED_STONE, granted);
    TallyHunted(ToInt(GOODS_TYPE::PURIFIED_STONE), granted);
    // The rest bonus receives the count before the growth boost, while the goods and the hunting
    // log take the boosted one.
    RestHuntBonus::AddStone(stones);
}

void PayDungeonClear() {
    const Tables::Dungeon* dungeon = GameManager::Instance->CurrentDungeonTb;
    const Tables::Reward* reward = dungeon ? GameManager::Instance->GetDungeonClear() : nullptr;
    if (!reward) return;

    // Type and floor are copied, so that the score is booked for the dungeon that was cleared even
    // if CurrentDungeonTb has changed when the result arrives. Floor 37 of type 2 is sent to
    // DUNGEON_2 as 37 + 2 * 1000 = 2037.
    const auto showResult = [reward, type = dungeon->Type, floor = dungeon->Floor](const OrderedMap<int, int>& items) {
        NetworkManager::Instance()->RenewalScore(Format("DUNGEON_{0}", type), floor + type * kDungeonScoreStep);
        UiManager::Instance->SetDungeonReward(reward, items, false, 1);
    };
    NetworkManager::Instance()->DungeonClear(dungeon->Type - 1, dungeon->Floor, reward->key, 1, showResult);
}

int RollGoblinCount(int key, int quantity) {
    const float spread = GameManager::Instance->GoblinReward_MInMax_Value;
    // With a spread of 0.2 and a quantity of 50, the count lies between 40 and 60; a roll of 0.1
    // gives 55, and a talent of 1.2 then makes it 66. A talent of 1 or less changes nothing, so it
    // cannot shrink the reward.
    int count = SaturatingAdd(quantity, RoundToInt(Random::Range(-spread, spread) * static_cast<float>(quantity)));
    if (const double talent = GrowthPointEffects::GoblinRewardMul(); talent > 1) {
        count = GameManager::ClampRewardCount(RoundToInt64(count * talent), Concat("고블린 보상 성장 ", key));
    }
    return GrowthBoost::Apply(GrowthBoost::Src::Goblin, count, key);
}

void PayGoblinReward(const Tables::Stage& stage) {
    if (const Tables::Reward* reward = Tables::Reward::Get(stage.GoblinReward)) {
        std::vector<int> counts;
        std::string summary;
        for (std::size_t i = 0; i < reward->ItemKey.size(); ++i) {
            const int quantity = ValueAt(reward->ItemQty, i);
            counts.push_back(RollGoblinCount(reward->ItemKey[i], quantity));
            // The log carries the table's quantity, not the rolled count, in the form 101_5,
            // 102_3.
            summary += Concat(i > 0 ? ", " : "", reward->ItemKey[i], '_', quantity);
        }
        FirebaseManager::LogEvent("Treasure", "result", summary);
        GameManager::GetReward(reward->ItemKey, counts, "보물 고블린 보상");
    }
    FirebaseManager::LogEvent("Treasure", "place", Concat("goblin_", stage.key));
}

std::vector<const Tables::Drops*> RollDropGroups(const Tables::Stage& stage, OBJ_TYPE type, Ref<ObjectControl> killer) {
    std::vector<const Tables::Drops*> groups;
    const KillColumns* columns = ColumnsOf(type);
    if (!columns) return groups;

    const std::vector<float>& rates = stage.*columns->dropRates;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const Tables::Drops* group = Tables::Drops::Get(ValueAt(stage.*columns->dropGroups, i));
        // Each group is rolled separately, so one kill can pass several. The killer's roll is
        // compared with the rate as a percentage, and a key without a row adds nothing.
        if (MonsterControl::DropRoll(killer) <= rates[i] && group) groups.push_back(group);
    }
    return groups;
}

/// The table's gold after the killer's own gold stat and a little luck.
double GoldByKiller(int baseGold, ObjectControl& killer) {
    // An attacker that is not an ally earns the plain table value, without stat or luck.
    if (!killer.IsAlly()) return baseGold;
    const float luck = Random::Range(-kGoldSpread, kGoldSpread);
    const double factor = killer.StatOf(STAT::ADD_GOLD);
    // Luck is added to the factor, not multiplied with it: 1.25 plus 0.03125 on a base of 1000
    // gives 1281.25, paid as 1281. A mercenary's product is made in double and narrowed at the
    // end, the other in float throughout, so large amounts can differ between the two; merging the
    // branches would change payouts.
    if (killer.ObjectType == OBJ_TYPE::MERCENARY) return std::floor(static_cast<float>((factor + luck) * baseGold));
    return std::floor((luck + static_cast<float>(factor)) * static_cast<float>(baseGold));
}

}  // namespace

float MonsterControl::GetUpgradeStatValue(UPGRADE_TYPE upgradeType, float baseStat) {
    // The table's keys start at 1 and StatList at 0, so upgrade 4 reads row 5 and entry 4. At
    // level 10 with a StatValue of 0.5, a base of 3 becomes 8. Without a row the base is returned
    // unchanged.
    const Tables::StatReinforce* row = Tables::StatReinforce::Get(ToInt(upgradeType) + 1);
    const int level = ValueAt(AccountManager::Instance()->StatList, ToInt(upgradeType));
    return row ? baseStat + static_cast<float>(level) * row->StatValue : baseStat;
}

void MonsterControl::PayStonesOrSoul(const Tables::Stage& stage) {
    const SaveTransaction::Outside loot("battle loot");
    const SoulKind kind = SoulKindOf(ObjectType);
    // During a fever every kill pays stones without a roll, and the gauge is not fed.
    if (GameManager::Instance->isFever) {
        PayFeverStones(ValueAt(stage.GetPurifiedStone, kind.index));
        return;
    }

    const bool isBoss = ObjectType == OBJ_TYPE::BOSS;
    const float chance = ValueAt(stage.SoulGaugeProb, kind.index);
    // A boss is rolled in whole numbers and must stay below the chance, so a chance of 0 gives no
    // soul; other monsters are rolled in fractions and may equal it.
    const bool givesSoul =
        isBoss ? static_cast<float>(Random::Range(0, 100)) < chance : Random::Range(0.0f, 100.0f) <= chance;
    if (!givesSoul) return;

    const float soul = GetUpgradeStatValue(kind.upgrade, ValueAt(stage.SoulGauge, kind.index));
    AccountManager::Instance()->AddFever(
        static_cast<float>(WithHeroBuffs(soul, BUFF_STAT::PURIFICATION_STONE, kind.grade)));
    // Only the visible soul depends on this test; the gauge has already been fed.
    if (!isBoss && BattleState::EffectsOn()) MonsterManager::Instance->FeverSoul(node);
}

void MonsterControl::GetMonsterKillReward(Ref<ObjectControl> attacker) {
    // A kill's gains are saved with the next goods save: a kill of the power loses at most the last seconds' loot.
    const SaveTransaction::Outside loot("battle loot");
    const bool isBoss = ObjectType == OBJ_TYPE::BOSS;
    // Outside the normal mode only a boss's death pays, and it pays the dungeon's reward in place
    // of the stage's.
    if (GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) {
        if (isBoss) PayDungeonClear();
        return;
    }
    AccountManager& account = *AccountManager::Instance();
    const Tables::Stage* stage = BattleState::Stage();
    if (!stage) {
        Debug::LogError("{0} is not exist in Stage Table", account.GameStage);
        return;
    }
    // A kill without an attacker is credited to the hero, so the gold calculation below can rely
    // on a killer.
    const Ref<ObjectControl> killer = attacker ? attacker : Ref<ObjectControl>(PlayerControl::Instance);
    RestDropReward::AddKill(ObjectType);

    // The goblin goes on through the steps below, but as it has no columns, its drop list is empty
    // and its base experience and gold are 0.
    if (ObjectType == OBJ_TYPE::TREASURE_GOBLIN) PayGoblinReward(*stage);
    std::vector<const Tables::Drops*> groups = RollDropGroups(*stage, ObjectType, killer);
    // Has to come before the loop, which rolls a group once for each place it holds in the list.
    GrowthBoost::MultiplyDrops(groups);
    KillDrops drops(node, isBoss);
    for (const Tables::Drops* group : groups) drops.Roll(*group);

    const int exp = CalcurateExp(*stage);
    // With 200 rows in the experience table, level 199 still gains and level 200 does not. The
    // boss's result shows the amount either way.
    if (account.GetPlayerLevel() < std::ssize(Tables::Exp::data())) account.AddExp(exp);
    const std::int64_t gold = CalcurateGold(*stage, killer);
    if (isBoss) {
        UIStageReward::Instance->SetRewardExp(exp);
        UIStageReward::Instance->_bossGold = gold;
    }
    account.AddGoods(GOODS_TYPE::GOLD, gold);
    // Despite its name, the column is paid for every kill.
    if (stage->BossDia > 0) account.AddGoods(GOODS_TYPE::DIA, stage->BossDia);
    drops.Grant();
}

int MonsterControl::CalcurateExp(const Tables::Stage& stage) const {
    const KillColumns* columns = ColumnsOf(ObjectType);
    const auto baseExp = static_cast<float>(columns ? stage.*columns->exp : 0);
    // Rounded down after the stat and again after the buffs: a stat of 1.5 on a base of 15 gives
    // 22, and a buff of a tenth makes 24.2, hence 24. The growth boost comes last.
    const int exp = FloorToInt(PlayerControl::Instance->GetStat(STAT::ADD_EXP) * baseExp);
    return GrowthBoost::Apply(GrowthBoost::Src::HuntExp, FloorToInt(WithHeroBuffs(exp, BUFF_STAT::EXP)), 0);
}

std::int64_t MonsterControl::CalcurateGold(const Tables::Stage& stage, Ref<ObjectControl> killer) const {
    const KillColumns* columns = ColumnsOf(ObjectType);
    const double unbuffed = GoldByKiller(columns ? stage.*columns->gold : 0, *killer);
    // Gold takes the killer's own buffs, while experience takes the hero's.
    const std::int64_t gold = FloorToInt64(killer->BuffValueCalculation(unbuffed, BUFF_STAT::GOLD, killer));
    const std::int64_t granted = GrowthBoost::Apply(GrowthBoost::Src::HuntGold, gold, 0);
    // The boosted amount is tallied and returned for the caller to pay, and the rest bonus gets
    // the unboosted one. Because of these two entries the method may run only once for a kill.
    TallyHunted(ToInt(GOODS_TYPE::GOLD), granted);
    RestHuntBonus::AddGold(gold);
    return granted;
}

float MonsterControl::DropRoll(Ref<ObjectControl> killer) {
    const float roll = Random::Range(0.0f, 100.0f);
    if (!killer || !PlayerControl::Instance) return roll;
    // A lower roll is better, so a higher drop rate divides it: 30 at a factor of 1.5 becomes 20
    // and passes a rate of 25. The buffs are the hero's, whoever made the kill; the killer is only
    // tested for null.
    return roll / std::max(static_cast<float>(WithHeroBuffs(1, BUFF_STAT::DROPRATE)), kMinDropFactor);
}

}  // namespace vorlane
