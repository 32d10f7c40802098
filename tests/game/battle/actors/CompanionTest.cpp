/*
 * Plays a mercenary and a pet beside the hero and checks how they join, choose targets, work out
 * stats and use their skills. EnterWith joins both, starts the battle, clears the field and
 * silences the hero, so that damage comes from the companions alone. Tests then add monsters at
 * offsets and read their health, or call the spear and pillar helpers directly. Companions follow
 * the hero's target when he has one, which lets a test steer them by setting that field.
 */
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/companions/MercSpearAoe.h"
#include "game/battle/actors/companions/VivuziPillarSkill.h"
#include "game/battle/actors/visuals/FallingPillar.h"
#include "game/battle/actors/visuals/ResonanceFx.h"
#include "game/battle/actors/visuals/VivuziPillarScale.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/content/hero/UICharInfo.h"
#include "support/DuelTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// The mercenary whose spear and pillars the skill tests below use.
constexpr int kVivuzi = MercSkillScale::VIVUZI_KEY;
constexpr int kArcher = 101001;
// A pet's key; no mercenary answers to it.
constexpr int kChick = 201001;

class CompanionTest : public DuelTest {
protected:
    // Dereferences the shared instance, so it may be called only while the battle has built one.
    static MercenaryControl& Mercenary() { return *MercenaryControl::Instance; }
    static PetControl& Pet() { return *PetControl::Instance; }

    /// Starts again with that mercenary and a pet on an empty field, beside a hero who only stands.
    static void EnterWith(int mercenaryKey) {
        // The party has to be joined before the battle is entered, so that it starts with both of
        // them.
        JoinCompanion(mercenaryKey);
        JoinCompanion(kChick);
        EnterBattle();
        FinishSetUp();
        // Clears the monsters of the stage; the frames that follow let the field settle before a
        // test adds its own.
        MonsterManager::Instance->DestroyAll();
        RunFrames();
        Hero().SetEnabled(false);
        // Companions prefer the hero's target, so a leftover one would override their own choice.
        Hero().m_TargetObject = nullptr;
        // Puts the mercenary on the hero's spot, so that the offsets of added monsters are
        // distances from both.
        Mercenary().node->SetPosition(Hero().node->Position());
    }

    static Ref<MonsterControl> AddWall(Vec3 offset) {
        const Ref<MonsterControl> monster = AddTarget(offset);
        monster->HealthPoint = kWallHealth;
        return monster;
    }

    /// Gives the wearer an item without abilities that has one enchant line.
    static void Enchant(CompanionInfo& wearer, BUFF_STAT stat, float value) {
        const auto item = std::make_shared<InvenItem>();
        // The list grows by one with each call, so two enchanted items never share a key.
        item->ItemKey = 99000 + static_cast<int>(Account().ItemList.size());
        item->Count = 1;
        item->AbilityList = {ToInt(ITEM_ABILITY::MP)};
        item->SocketList = {kEmptySlot};
        item->OptionList.emplace_back().OptionDic[stat] = value;
        // Slots hold item keys, so the item joins the account's list before its key goes into the
        // wearer's first slot that holds 0. The wearer must have such a slot left.
        Account().ItemList.push_back(item);
        *std::ranges::find(wearer.EquipList, 0) = item->ItemKey;
    }

    static int ShownPillars() {
        // Counts active pillars alone, since finished ones may be kept hidden for reuse.
        return static_cast<int>(Session().EffectTrans->GetAllInChildren<FallingPillar>(Search::ActiveOnly).size());
    }

    // Far above what the companions deal here, so a monster survives the whole test and each hit
    // still shows as health below this number.
    static constexpr std::int64_t kWallHealth = 1'000'000'000'000'000;
};

TEST_F(CompanionTest, AnEmptyPartyHasNoStatsOrPower) {
    EXPECT_EQ(Mercenary().GetPower() + Pet().GetPower(), 0);
    EXPECT_EQ(Mercenary().GetStat(STAT::ATTACK) + Pet().GetStat(STAT::ATTACK), 0);
    // Gold rests at 1, not 0, when nobody has joined.
    EXPECT_EQ(Mercenary().GetStat(STAT::ADD_GOLD), 1);
    EXPECT_EQ(Mercenary().GetStat(STAT::ADD_GOLD, kChick), 0) << "no mercenary has that key";
    EXPECT_FALSE(Pet().petBuff->ActiveSelf());
}

// The pet waits hidden while the party has none; one that joins during a fight comes on at once, with its tags, and
// one that joins during a set-up comes out of the portal with the hero.
TEST_F(CompanionTest, APetThatJoinsMidFightStepsOnAtOnce) {
    // The pet is owned but not yet in the party.
    Account().AddPet(kChick, 1, false);
    // One click puts the chosen pet in the party or takes it out again, so calling this twice
    // undoes it. The mercenary choice is cleared so that the click acts on the pet.
    const auto join = [] {
        UICharInfo::Instance->targetMer = nullptr;
        UICharInfo::Instance->targetPet = Account().GetPetInfo(kChick);
        UICharInfo::Instance->OnClickEquipColleague();
    };
    const auto isOnTheField = [] {
        const Ref<CharacterInfoTag> name = Pet().tagControl.nicknameTag;
        return Pet().node->ActiveInHierarchy() && name && name->infoText->IsVisible();
    };
    for (const int dungeon : {0, 1001}) {
        SCOPED_TRACE(dungeon);
        ChangeMode(dungeon);
        join();
        EXPECT_TRUE(isOnTheField());

        join();  // and it leaves
        // Begins the mode change by hand and stops short of finishing it, which leaves the game in
        // its set-up while the pet joins.
        Session().CurrentDungeonTb = Tables::Dungeon::Get(dungeon);
        Session().ChangeGameMode();
        RunSeconds(0.5);
        join();
        // The pet is already in the party here but must stay hidden until the hero comes out too.
        EXPECT_FALSE(Pet().node->ActiveInHierarchy());
        FinishSetUp();
        EXPECT_TRUE(isOnTheField());
        // Takes the pet out again, so the next dungeon also starts without one.
        join();
    }
}

TEST_F(CompanionTest, StatsComeFromRowLevelAndEquipment) {
    for (const int key : {kArcher, kChick}) {
        // Refers to the table's own row, so these values are in place before EnterWith reads them
        // for the party.
        Tables::Party& row = *Tables::Party::Get(key);
        row.Attack = 8;
        row.AttackIncrease = 1;
        row.Hit = 100;
        row.CriticalDamage = 10;
        row.CriticalDamageIncrease = 0.5f;
        row.AddGold = 2;
        row.AddExp = 0;
    }
    EnterWith(kArcher);
    for (CompanionInfo* info : std::initializer_list<CompanionInfo*>{Account().Mercenary.get(), Account().Pet.get()}) {
        // Level 3 adds two steps of increase: attack becomes 8 + 2 x 1 = 10 and critical damage 10
        // + 2 x 0.5 = 11.
        info->Level = 3;
        Enchant(*info, BUFF_STAT::ATTACK, 0.25f);
        Enchant(*info, BUFF_STAT::HIT, 0.5f);
        Enchant(*info, BUFF_STAT::GOLD, 1);
    }

    // Each companion is asked twice, without and with its key, because the two ways can differ. A
    // hit of 100 with the 0.5 enchant gives the mercenary 100 x 1.5 = 150, or 100 by key; the pet
    // gives 100 + 0.5, or 150 by key.
    const struct {
        STAT stat;
        double mercenary, mercenaryByKey, pet, petByKey;
    } cases[] = {
        {STAT::ATTACK, 12, 12, 12, 12},  // 12.5 goes to the even side.
        {STAT::HIT, 150, 100, 100.5, 150}, {STAT::CRI_DMG, 110, 110, 11, 11},
        {STAT::ADD_GOLD, 2, 2, 12, 12},    {STAT::ADD_EXP, 0, 0, 1, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(ToInt(each.stat));
        EXPECT_EQ(Mercenary().GetStat(each.stat), each.mercenary);
        EXPECT_EQ(Mercenary().GetStat(each.stat, kArcher), each.mercenaryByKey);
        EXPECT_EQ(Pet().GetStat(each.stat), each.pet);
        EXPECT_EQ(Pet().GetStat(each.stat, kChick), each.petByKey);
    }

    EXPECT_GT(Pet().GetPower(), 0);
    EXPECT_EQ(Pet().GetTeamPower(Account().Pet), Pet().GetPower());
    // At home: (12 x 0.1 + 10 + 10 + 5) x 1.03.
    EXPECT_EQ(Pet().GetTeamPower(std::exchange(Account().Pet, nullptr)), 26);
}

TEST_F(CompanionTest, BothTakeTheNearestMonsterUnlessTheHeroHasOne) {
    EnterWith(kArcher);
    const Ref<MonsterControl> near = AddWall({0, 0, 4});
    const Ref<MonsterControl> far = AddWall({0, 0, 12});
    // The hero has no target yet, so each companion has to find the near monster by itself.
    EXPECT_TRUE(RunUntil([&] { return near->HealthPoint < kWallHealth; }, 5));
    EXPECT_EQ(Mercenary().m_TargetObject, near);
    EXPECT_EQ(Pet().m_TargetObject, near);

    // The hero's choice wins although it is three times as far away.
    Hero().m_TargetObject = far;
    RunSeconds(0.1f);
    EXPECT_EQ(Mercenary().m_TargetObject, far);
    EXPECT_EQ(Pet().m_TargetObject, far);
}

TEST_F(CompanionTest, TheSkillStartsOnCooldownAndWaitsOutSilence) {
    EnterWith(kVivuzi);
    Hero().m_TargetObject = AddWall({0, 0, 4});
    // Sets the cooldown to its full length, so the skill cannot open the fight.
    Mercenary().ResetTag();
    // At double speed, 1 s of running takes 2 s off the cooldown.
    Session().m_gameSpeed = 2 * ObjectControl::kStandardGameSpeed;
    RunSeconds(1);
    EXPECT_NEAR(Mercenary().CoolTime, MercSkillScale::VIVUZI_COOL - 2, 0.1);

    // Keeps the skill back for longer than the test runs; the cooldown goes on falling meanwhile,
    // so it is spent when the silence is lifted.
    Mercenary().Silence(100);
    RunSeconds(2.5f);
    EXPECT_LE(Mercenary().CoolTime, 0);
    Mercenary().ClearStatusEffects();
    EXPECT_TRUE(RunUntil([] { return Mercenary().m_ObjectState == OBJ_STATE::SKILL1; }, 0.2f));
    // The cast has put the cooldown back up.
    EXPECT_GT(Mercenary().CoolTime, 5);
}

TEST_F(CompanionTest, TheyKeepToTheirSpotsUntilAnArenaMatchBegins) {
    EnterWith(kArcher);
    Session().CurrentGameMode = GAME_MODE::ARENA;
    // The mode is already the arena, but the match has not begun, which keeps both at the hero's
    // side.
    Hero().isBattleStart = false;
    Pet().node->Move({40, 0, 0});
    Mercenary().node->Move({10, 0, 0});
    RunSeconds(0.1f);
    // The pet covers 40 within 0.1 s, so it is set on its spot, whereas the mercenary has to walk
    // her 10.
    EXPECT_LT(Vec3::Distance(Pet().node->Position(), Hero().PetPosition->Position()), 0.01f);
    EXPECT_EQ(Mercenary().m_ObjectState, OBJ_STATE::MOVE);
    RunSeconds(2);
    EXPECT_LT(Vec3::Distance(Mercenary().node->Position(), Hero().MercenaryPosition->Position()), 0.3f);
}

TEST_F(CompanionTest, TheSpearSplashesAndGrowsBack) {
    EnterWith(kVivuzi);
    const Ref<MonsterControl> primary = AddWall({0, 0, 5});
    // Sits 2.5 to the side and 9 up: the splash must reach it, so height does not count. The one
    // at 2.7 is just too far.
    const Ref<MonsterControl> beside = AddWall({2.5f, 9, 5});
    const Ref<MonsterControl> outside = AddWall({-2.7f, 0, 5});
    // The pet is not the spear's owner, so this impact must splash nobody.
    MercSpearAoe::OnImpact(&Pet(), primary, primary->node->Position());
    EXPECT_EQ(beside->HealthPoint, kWallHealth);
    MercSpearAoe::OnImpact(&Mercenary(), primary, primary->node->Position());
    EXPECT_LT(beside->HealthPoint, kWallHealth);
    // The splash leaves out the monster the spear itself hit.
    EXPECT_EQ(primary->HealthPoint, kWallHealth);
    EXPECT_EQ(outside->HealthPoint, kWallHealth);

    const Ref<Node> spear = Mercenary().listener->node->Find("Spear");
    ASSERT_TRUE(RunUntil([&] { return !spear->ActiveSelf(); }, 3));
    // The stun stops the mercenary from acting, yet the thrown spear must still come back to her
    // hand.
    Mercenary().Stun(10);
    EXPECT_TRUE(RunUntil([&] { return spear->ActiveSelf(); }, 0.4f));
}

TEST_F(CompanionTest, PillarsGoToTheGreatestFoesInRangeAndFillTheRest) {
    EnterWith(kVivuzi);
    const Ref<MonsterControl> first = AddWall({0, 2, 3});
    // Stands 1 from the first monster, so the first one's pillar covers it and it gets none of its
    // own.
    const Ref<MonsterControl> crowded = AddWall({1, 2, 3});
    // An elite with ordinary health, three times as far off as the walls: grade must outrank both
    // health and distance.
    const Ref<MonsterControl> elite = AddMonster({0, 0, -9}, OBJ_TYPE::ELITE);
    const Ref<MonsterControl> distant = AddWall({30, 0, 0});
    const Vec3 origin = Mercenary().node->Position();

    std::vector<Vec3> points = VivuziPillarSkill::Points(&Mercenary(), Vec3::Forward);
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0], elite->node->Position());
    // Points are brought down to the caster's height, although the monster stands 2 higher.
    EXPECT_EQ(points[1], first->node->Position().WithY(origin.y));
    // With no foe left in range, the remaining pillars fill in around the caster, here 3 behind
    // her.
    EXPECT_LT(Vec3::Distance(points[2], origin + Vec3::Back * 3), 0.001f);
    // Pillars may overlap, but each monster is listed once, in the order of the field and not of
    // the points.
    EXPECT_THAT(VivuziPillarSkill::HitsAt(&Mercenary(), points, 2.5f), testing::ElementsAre(first, crowded, elite));

    // At this awakening there are ten pillars, and the range now takes in the monster at 30.
    Account().Mercenary->AwakenCount = 5;
    points = VivuziPillarSkill::Points(&Mercenary(), Vec3::Forward);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points[2], distant->node->Position());
}

TEST_F(CompanionTest, ACastDropsItsPillarsAndClearsThemAway) {
    EnterWith(kVivuzi);
    Hero().m_TargetObject = AddWall({0, 0, 4});
    // Not the mercenary's target, so damage to it has to come from a pillar.
    const Ref<MonsterControl> bystander = AddWall({-8, 0, 0});
    RunSeconds(0.5f);
    Shot("companions");
    // Makes the skill ready now, without waiting out the cooldown it starts with.
    Mercenary().CoolTime = 0;

    ASSERT_TRUE(RunUntil([] { return ShownPillars() > 0; }, 3));
    const Ref<Node> markers = Mercenary().node->GetInChildren<VivuziPillarScale>()->node;
    EXPECT_TRUE(markers->Find("Pillar5")->ActiveSelf());
    EXPECT_FALSE(markers->Find("Pillar6")->ActiveSelf());
    RunSeconds(0.6f);
    EXPECT_EQ(ShownPillars(), 8);
    // All eight are in the air, and nothing may be hurt before they land; the next 0.3 s bring the
    // damage.
    EXPECT_EQ(bystander->HealthPoint, kWallHealth);
    RunSeconds(0.3f);
    Shot("pillars");
    EXPECT_LT(bystander->HealthPoint, kWallHealth);
    RunSeconds(2);
    EXPECT_EQ(ShownPillars(), 0);
}

TEST_F(CompanionTest, ResonanceBeamsAreRationed) {
    const Ref<MonsterControl> victim = AddTarget({0, 0, 30});
    // Counts beams at work and not the beams that exist, since idle ones may stay under the same
    // parent.
    const auto busyBeams = [] {
        return std::ranges::count_if(Session().EffectTrans->GetAllInChildren<ResonanceFx::Beam>(),
                                     [](const auto& beam) { return beam->Busy(); });
    };
    ResonanceFx::Play(victim);
    // A second call at the same moment must not start another beam; after 0.1 s one is allowed
    // again, while the first is still busy.
    ResonanceFx::Play(victim);
    EXPECT_EQ(busyBeams(), 1);
    RunSeconds(0.1f);
    ResonanceFx::Play(victim);
    EXPECT_EQ(busyBeams(), 2);
    RunSeconds(0.5f);
    EXPECT_EQ(busyBeams(), 0);
}

}  // namespace
}  // namespace vorlane
