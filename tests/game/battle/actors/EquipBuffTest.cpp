/*
 * Checks how options and jewels on equipment become buffs on the hero or the mercenary, and how
 * they come off again. The fixture shares one item between the account and the tests; a test fills
 * its option or socket list, applies it directly or through a rebuild, and reads the outcome with
 * Factor. Who wears an item and who profits from it can differ, so several tests look at both
 * actors.
 */
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercenaryControl.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

class EquipBuffTest : public ActorTest {
protected:
    // The actors and the item declared further down are already initialised when this body runs,
    // because member initialisers come before it.
    EquipBuffTest() {
        MercenaryControl::Instance = mercenary;
        Tables::Item::data().Put(item->ItemKey).Job = ToInt(ITEM_JOB::MER_ALL);
        Account().ItemList = {item};
    }

    static Tables::BuffData& Option(int key, BUFF_STAT stat) {
        Tables::BuffData& row = BuffRow(key, stat);
        row.useType = ToInt(BUFF_USETYPE::ALL);
        row.durationType = ToInt(BUFF_DURATIONTYPE::PERMANENT);
        return row;
    }
    // Starts from a value of 1, so the result is 1 plus the bonuses and exactly 1 means that no
    // bonus applies.
    static double Factor(Ref<ObjectControl> actor, BUFF_STAT stat) {
        return actor->BuffValueCalculation(1, stat, actor);
    }

    Ref<ObjectControl> hero = Hero();
    Ref<MercenaryControl> mercenary = Actor<MercenaryControl>(OBJ_TYPE::MERCENARY);
    std::shared_ptr<InvenItem> item = std::make_shared<InvenItem>(InvenItem{.ItemKey = 10001, .Count = 1});
};

TEST_F(EquipBuffTest, RepeatedOptionsAddUpAndEachStatKeepsItsOwnValue) {
    Tables::BuffData& option = Option(20001, BUFF_STAT::ATTACK);
    option.referenceStat = option.targetStat = {ToInt(BUFF_STAT::ATTACK), ToInt(BUFF_STAT::HIT)};
    item->OptionList = {{20001, {{BUFF_STAT::ATTACK, 5}, {BUFF_STAT::HIT, 1}}},
                        {20001, {{BUFF_STAT::ATTACK, 7}, {BUFF_STAT::HIT, 2}}}};

    mercenary->AddEnchantBuff(item, mercenary);
    // The same option twice adds up: 1 + 5 + 7 is 13, and for HIT 1 + 1 + 2 is 4.
    EXPECT_EQ(Factor(mercenary, BUFF_STAT::ATTACK), 13);
    EXPECT_EQ(Factor(mercenary, BUFF_STAT::HIT), 4);
    EXPECT_EQ(Factor(hero, BUFF_STAT::ATTACK), 1);

    // The second argument is the position in OptionList. Taking off the first leaves 1 + 7, and
    // the mercenary loses it although the call goes through the hero.
    hero->RemoveEnchantBuff(item, 0);
    EXPECT_EQ(Factor(mercenary, BUFF_STAT::ATTACK), 8);
    hero->RemoveEnchantBuff(item, 1);
    EXPECT_TRUE(mercenary->StatesOn(BUFF_STAT::ATTACK).empty());
}

TEST_F(EquipBuffTest, AJewelOfSeveralStatsComesOutAsItWentIn) {
    Tables::BuffData& bonus = Option(1, BUFF_STAT::ATTACK);
    bonus.referenceStat.push_back(ToInt(BUFF_STAT::DMG_RESIST));
    // The appended stat comes out at 1.25, which is 1 plus the first coefficient and not the
    // second.
    bonus.coefficientMax = {0.25f, 0.5f};
    Tables::Jewel& jewel = Tables::Jewel::data().Put(101);
    jewel.JewelryBuff = bonus.key;
    item->SocketList = {jewel.key};

    // Use type 1 marks a jewel that serves the hero whoever wears it.
    for (const auto& [useType, served] : {std::pair<int, Ref<ObjectControl>>(4, mercenary), {1, hero}}) {
        jewel.UseType = useType;
        mercenary->AddJewelBuff(item, 0);
        EXPECT_EQ(Factor(served, BUFF_STAT::DMG_RESIST), 1.25);
        mercenary->RemoveJewelBuff(jewel.key);
        EXPECT_TRUE(served->JewelBuffList.empty());
    }
}

TEST_F(EquipBuffTest, ARebuildRoutesSharedOptionsAndNeverAccumulates) {
    Option(20001, BUFF_STAT::GOLD).nameKey = "Option10004_n";
    Option(20002, BUFF_STAT::DEFENSE).nameKey = "Option10505_n";
    item->OptionList = {{20001, {{BUFF_STAT::GOLD, 1}}}, {20002, {{BUFF_STAT::DEFENSE, 1}}}};
    Account().Mercenary = std::make_shared<MercenaryInfo>();
    Account().Mercenary->EquipList[0] = item->ItemKey;

    EquipBuffRebuilder::RebuildAll(false);
    // A second rebuild must replace the first; if it added to it, the gold factor would be 3
    // instead of 2.
    EquipBuffRebuilder::RebuildAll(false);
    EXPECT_EQ(Factor(hero, BUFF_STAT::GOLD), 2);
    EXPECT_EQ(Factor(mercenary, BUFF_STAT::GOLD), 2);
    // The mercenary wears the item, but this option serves the hero alone, while the gold option
    // serves both.
    EXPECT_EQ(Factor(hero, BUFF_STAT::DEFENSE), 2);
    EXPECT_EQ(Factor(mercenary, BUFF_STAT::DEFENSE), 1);

    Account().Mercenary = nullptr;
    // With no mercenary left, the rebuild must also take back the gold bonus that the hero got
    // through its equipment.
    EquipBuffRebuilder::RebuildAll(false);
    EXPECT_EQ(Factor(hero, BUFF_STAT::GOLD), 1);
}

TEST_F(EquipBuffTest, AnOnHitOptionDebuffsWhatItsWearerHits) {
    Tables::BuffData& slow = BuffRow(20001, BUFF_STAT::MOVE_SPEED);
    slow.targetType = ToInt(BUFF_TARGET_TYPE::ENEMY_ONE);
    item->OptionList = {{20001, {{BUFF_STAT::MOVE_SPEED, 0.25f}}}};
    Account().EquipList[0] = item;
    const auto monster = Monster();

    monster->SetDamage(mercenary);
    EXPECT_EQ(monster->MoveSpeed(), 4);
    // The item is in the hero's own equipment, so only the hero's blow slows the monster: a
    // quarter off 4 leaves 3.
    monster->SetDamage(hero);
    EXPECT_EQ(monster->MoveSpeed(), 3);
}

}  // namespace
}  // namespace vorlane
