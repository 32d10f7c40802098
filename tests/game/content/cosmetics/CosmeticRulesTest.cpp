/*
 * Checks what cosmetics do for the hero: the attack gained from wings held or worn, and the ice
 * dragon costume's heal and goblin timer. The wing tests put items into the account, have the
 * buffs rebuilt, and read the outcome as a factor. The costume tests add the costume to the
 * account and let time pass, because both the answer to whether it is owned and the pause between
 * heals depend on the clock.
 */
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/content/cosmetics/CostumeSpecialEffects.h"
#include "game/content/cosmetics/WingHoldBonus.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

using Passives = CostumeSpecialEffects;

class CosmeticRulesTest : public ActorTest {
protected:
    // With a base of 1 the result is the factor itself: an attack option of 10 reads as 1 + 10.
    static double Factor(Ref<ObjectControl> actor, BUFF_STAT stat) {
        return actor->BuffValueCalculation(1, stat, actor);
    }

    // Puts an item with one attack option into the account, together with its table row. Keys
    // between 80500 and 80600 become wings, others weapons. Being held does not mean being worn;
    // that takes an entry in EquipList.
    static std::shared_ptr<InvenItem> Hold(int key, int count, float attack) {
        Tables::Item& row = Tables::Item::data().Put(key);
        row.ItemType = ToInt(key > 80500 && key < 80600 ? ITEM_TYPE::WING : ITEM_TYPE::WEAPON);
        row.Job = ToInt(ITEM_JOB::CHAR);
        row.OptionCount = 1;
        const auto item = std::make_shared<InvenItem>(InvenItem{.ItemKey = key, .Count = count});
        item->OptionList = {{kAttackOption, {{BUFF_STAT::ATTACK, attack}}}};
        Account().ItemList.push_back(item);
        return item;
    }

    static void ObtainIce() {
        Account().GotCostumeList.push_back(
            std::make_shared<InvenCostume>(InvenCostume{.key = Passives::ICE_DRAGON_DARIRU, .isGet = true}));
    }

    void SetUp() override {
        Tables::BuffData& option = BuffRow(kAttackOption, BUFF_STAT::ATTACK);
        // The option applies to everyone and does not run out, so a factor changes only when buffs
        // are added or rebuilt.
        option.useType = ToInt(BUFF_USETYPE::ALL);
        option.durationType = ToInt(BUFF_DURATIONTYPE::PERMANENT);
    }

    static constexpr int kAttackOption = 20001;
    Ref<Dummy<PlayerControl>> hero = Hero();
};

TEST_F(CosmeticRulesTest, EachWingHasItsShareAndOthersTheDefault) {
    for (const auto [key, percent] : {std::pair{80506, 50}, {80516, 30}, {80526, 20}, {80536, 50}, {80546, 30}}) {
        // The rate is a fraction; rounding keeps a float such as 0.3 times 100 from missing 30.
        EXPECT_EQ(RoundToInt(WingHoldBonus::RateOf(key) * 100), percent) << key;
    }
}

TEST_F(CosmeticRulesTest, AHeldWingGivesItsShareAndAWornOneItsShareOnTop) {
    const auto angel = Hold(WingHoldBonus::WING_ANGEL, 1, 10);
    Hold(WingHoldBonus::WING_DRAGON, 0, 100);  // a count of 0 gives nothing
    Hold(10001, 1, 1000);                      // not a wing, and not worn

    EquipBuffRebuilder::RebuildAll(false);
    // The angel wing's share is a half: 10 x 0.5 = 5.
    EXPECT_DOUBLE_EQ(Factor(hero, BUFF_STAT::ATTACK), 1 + 5);

    Account().EquipList.at(ToInt(EQUIP_TYPE::WING)) = angel;
    EquipBuffRebuilder::RebuildAll(false);
    // Rebuilding twice must not add the buffs twice. Worn, the wing gives its full 10 and the held
    // share of 5 on top.
    EquipBuffRebuilder::RebuildAll(false);
    EXPECT_DOUBLE_EQ(Factor(hero, BUFF_STAT::ATTACK), 1 + 15);
    EXPECT_EQ(WingHoldBonus::OwnedWings(Account()).size(), 1U);
}

TEST_F(CosmeticRulesTest, SavingRebuildsOnlyWhereAWingIsConcerned) {
    const auto sword = Hold(10001, 1, 7);
    // Adds the buff of a sword nobody wears. It serves as a marker: a rebuild removes it, so as
    // long as the factor is above 1 none has run.
    const auto stray = [&] {
        hero->AddEnchantBuff(sword, hero);
        return Factor(hero, BUFF_STAT::ATTACK) > 1;
    };
    ASSERT_TRUE(stray());

    // A rebuild drops the stray buff, since the sword is not worn.
    WingHoldBonus::OnWingChanged(sword->ItemKey);
    // The account holds no wing yet, so a change of equipment has nothing to rebuild for.
    WingHoldBonus::OnEquipListChanged();
    EXPECT_GT(Factor(hero, BUFF_STAT::ATTACK), 1) << "no wing is concerned";

    const auto demon = Hold(WingHoldBonus::WING_DEMON, 1, 10);
    EXPECT_TRUE(WingHoldBonus::RebuildsOnSave(demon));
    EXPECT_FALSE(WingHoldBonus::RebuildsOnSave(sword));
    WingHoldBonus::OnEquipListChanged();
    // Holding a wing makes the same call rebuild: the sword's 7 is gone and the demon wing's 10 x
    // 0.3 = 3 is left.
    EXPECT_DOUBLE_EQ(Factor(hero, BUFF_STAT::ATTACK), 1 + 3);

    ASSERT_TRUE(stray());
    WingHoldBonus::OnWingChanged(demon->ItemKey);
    EXPECT_DOUBLE_EQ(Factor(hero, BUFF_STAT::ATTACK), 1 + 3);
}

TEST_F(CosmeticRulesTest, TheIceDragonHealsAHitOnceInFiveSeconds) {
    ObtainIce();
    struct Case {
        double max;
        std::int64_t health;
        std::int64_t healed;
    };
    // The heal is a hundredth of the maximum, at least 1, and never past the maximum.
    for (const Case c : {Case{10000, 9000, 100}, {10000, 9905, 95}, {50, 40, 1}, {10000, 10000, 0}}) {
        // Lets the pause from the case before run out, so that each case starts ready to heal.
        RunSeconds(Passives::DRAIN_INTERVAL);
        hero->stats[STAT::HP] = c.max;
        hero->HealthPoint = c.health;
        Passives::OnPlayerDealt(10);
        // A hundredth of 10000 is 100, cut to 95 at 9905; a hundredth of 50 is 0.5 and is raised
        // to 1; at full health nothing is added.
        EXPECT_EQ(hero->HealthPoint - c.health, c.healed) << c.max << " " << c.health;
    }

    // At full health the window did not start: the next hit heals.
    hero->HealthPoint = 5000;
    Passives::OnPlayerDealt(10);
    EXPECT_EQ(hero->HealthPoint, 5100);
    Passives::OnPlayerDealt(10);
    // 4.5 seconds after the heal, so the next hit gives nothing; the 0.6 below brings it to 5.1,
    // past the pause.
    RunSeconds(Passives::DRAIN_INTERVAL - 0.5);
    Passives::OnPlayerDealt(10);
    EXPECT_EQ(hero->HealthPoint, 5100);
    RunSeconds(0.6);
    Passives::OnPlayerDealt(0);
    EXPECT_EQ(hero->HealthPoint, 5100) << "no damage, no heal";
    Passives::OnPlayerDealt(1);
    // The zero hit did not start a pause, and one point of damage heals the full 100: the heal
    // follows the maximum health, not the damage.
    EXPECT_EQ(hero->HealthPoint, 5200);
}

TEST_F(CosmeticRulesTest, TheArenaStopsTheHealButNotTheGoblin) {
    ObtainIce();
    Session().CurrentGameMode = GAME_MODE::ARENA;
    hero->HealthPoint = 500;
    Passives::OnPlayerDealt(10);
    EXPECT_EQ(hero->HealthPoint, 500);
    // The multiplier also shows that the costume counts as owned here, so it is the mode that held
    // back the heal.
    EXPECT_FLOAT_EQ(Passives::GoblinTimerMul(), Passives::GOBLIN_MUL);
}

TEST_F(CosmeticRulesTest, ObtainingTheIceDragonTellsWithinASecond) {
    // Asks before the costume is there, and that answer is kept for a second, which is why OwnsIce
    // is still false right after obtaining it.
    EXPECT_FLOAT_EQ(Passives::GoblinTimerMul(), 1);
    EXPECT_TRUE(Passives::Lines(810312).empty());
    // The ice dragon's lines are there before it is owned.
    ASSERT_EQ(Passives::Lines(Passives::ICE_DRAGON_DARIRU).size(), 2U);

    ObtainIce();
    EXPECT_FALSE(Passives::OwnsIce()) << "asked again only after a second";
    RunSeconds(1);
    EXPECT_TRUE(Passives::OwnsIce());
}

}  // namespace
}  // namespace vorlane
