/*
 * Feeds balance documents to static configuration classes and checks the damage, multipliers, caps
 * and refunds that come out. The battle tests apply a parsed document, then pass hits from dormant
 * actors through OnHit, which reads the current parameters. Configuration, damage pool, account
 * and tables are shared state, so the order of steps within a test matters: a document stays in
 * force until the next one, and what a companion puts into the pool waits for the hero. Skill
 * resets are also tested for being saved whole when the game is killed midway.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Enum.h"
#include "base/Json.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/ResonanceWeaponBonus.h"
#include "game/stats/balance/SkillCoefRemote.h"
#include "game/stats/balance/StatExtConfig.h"
#include "game/stats/balance/StatusEnchantMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/RaidDamageTotal.h"
#include "game/stats/talents/SkillLevelExt.h"
#include "game/stats/talents/SkillReset.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using Config = ZrBalanceConfig;
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

Json Parse(std::string_view text) {
    return Json::Parse(text).value();
}

class BalanceTest : public GameTest {
protected:
    /// An actor that never starts: enough for the rules, which read only its kind, health and buffs.
    template <class Actor = ObjectControl>
    static Ref<Actor> Dormant(OBJ_TYPE type) {
        const Ref<Node> node = Node::Create("actor");
        // Must come before the component is added; on an active node it could start and ask for
        // the rest of a battle.
        node->SetActive(false);
        const Ref<Actor> actor = node->Add<Actor>();
        actor->ObjectType = type;
        return actor;
    }

    // Also becomes the global player instance, through which calls without an actor argument, such
    // as ConvMul, reach the hero's stats.
    static Ref<PlayerControl> MakeHero() { return PlayerControl::Instance = Dormant<PlayerControl>(OBJ_TYPE::PLAYER); }

    // OnHit changes damage through a reference; the parameter here is a local copy, and its final
    // value is the result.
    static std::int64_t Hit(Ref<ObjectControl> attacker, std::int64_t damage, Ref<ObjectControl> victim, bool isSkill) {
        Config::OnHit(attacker, damage, victim, isSkill);
        return damage;
    }
};

TEST_F(BalanceTest, TheBuiltInLayerScalesTheHerosHits) {
    const auto hero = MakeHero();
    // With no document applied, skills are scaled by 0.55 and normal hits by 4.4. The largest
    // value times 4.4 does not fit into 64 bits and has to stop at the limit instead of wrapping
    // round.
    EXPECT_EQ(Hit(hero, 1000, nullptr, true), 550);
    EXPECT_EQ(Hit(hero, 1000, nullptr, false), 4400);
    EXPECT_EQ(Hit(hero, kLargest, nullptr, false), kLargest);
}

TEST_F(BalanceTest, ValuesAreClampedAndBadOnesKeepTheirDefaults) {
    // Numbers are brought into range: 50 is cut to 20, 1.7 loses its fraction and 0 is raised to
    // 1. Text in place of a number or a bool leaves the default. With no enabled field the layer
    // stays inactive, although its values can be read.
    Config::ApplyRemote(
        Parse(R"({"zrEquipCap": 50, "convMode": 1.7, "resT": "x", "critDmgRef": 0, "cdrLinear": "1"})"));
    EXPECT_FALSE(Config::Active());
    EXPECT_EQ(Config::Cur().equipCap, 20);
    EXPECT_EQ(Config::Cur().convMode, 1);
    EXPECT_EQ(Config::Cur().resT, 0);
    EXPECT_EQ(Config::Cur().critDmgRef, 1);
    EXPECT_FALSE(Config::Cur().cdrLinear);
}

TEST_F(BalanceTest, AStartUsesTheStoredCopyAndAFailedReadLeavesItAlone) {
    const std::string stored = R"({"enabled":true,"resT":0.5})";
    Preferences::SetString(Config::CACHE_KEY, stored);
    // The fault hits the first attempt; after two seconds the stored 0.5 must still rule and the
    // copy be untouched. A later attempt succeeds, and its data brings resT back to 0.
    Cloud::Faults().Add({.target = Config::PATH, .code = CloudErrorCode::PermissionDenied});
    SignInAsGuest();
    Config::EnsureSubscribed();
    RunSeconds(2);
    EXPECT_EQ(Config::Cur().resT, 0.5f);
    EXPECT_EQ(Preferences::GetString(Config::CACHE_KEY), stored);

    ASSERT_TRUE(RunUntil([] { return Config::RemoteLoaded; }, 15));
    EXPECT_EQ(Config::Cur().resT, 0);

    Cloud::Client().OperatorSet(Config::PATH, Json());
    ASSERT_TRUE(RunUntil([] { return !Config::Active(); }));
    EXPECT_EQ(Preferences::GetString(Config::CACHE_KEY), Config::CACHE_OFF);
}

TEST_F(BalanceTest, AReadStandsInForAListenerThatStaysSilent) {
    // The first listener fails; the one that follows it ten seconds later is never answered.
    Cloud::Faults().Add({.operation = "db.listen", .target = Config::PATH});
    // The delay outlasts the test, so the value 0.5 can only have come from the plain read.
    Cloud::Faults().Add(
        {.operation = "db.listen", .target = Config::PATH, .effect = CloudFault::Effect::Delay, .seconds = 600});
    SignInAsGuest();
    Cloud::Client().OperatorSet(Config::PATH, Parse(R"({"enabled": true, "resT": 0.5})"));
    // Repeated calls must not restart the wait. The second listener begins at about 10 seconds, so
    // the read is due at about 25: not loaded at 23, loaded by 27. Counted from the first listener
    // it would have come at 15.
    const auto hitFor = [](int seconds) {
        for (int second = 0; second < seconds; ++second) {
            Config::EnsureSubscribed();
            RunSeconds(1);
        }
    };

    // The read waits for fifteen seconds after the second listener, not after the first.
    hitFor(23);
    EXPECT_FALSE(Config::RemoteLoaded);
    hitFor(4);
    EXPECT_TRUE(Config::RemoteLoaded);
    EXPECT_EQ(Config::Cur().resT, 0.5f);
}

TEST_F(BalanceTest, TheSecondLayerIsPreviewedUntilItIsSwitchedOn) {
    // The second layer takes effect when it is on and the app has reached minVer. Switched off, it
    // is pending with resK 2 while the current value stays 1; with a minVer of 99.0.0 it is
    // neither pending nor in force.
    Config::ApplyRemote(Parse(R"({"enabled": true, "next2": {"minVer": "0.0.1", "on": false, "resK": 2}})"));
    ASSERT_NE(Config::PendingNext2(), nullptr);
    EXPECT_EQ(Config::PendingNext2()->resK, 2);
    EXPECT_EQ(Config::Cur().resK, 1);

    Config::ApplyRemote(Parse(R"({"enabled": true, "next2": {"minVer": "0.0.1", "on": true, "resK": 2}})"));
    EXPECT_EQ(Config::PendingNext2(), nullptr);
    EXPECT_EQ(Config::Cur().resK, 2);

    Config::ApplyRemote(Parse(R"({"enabled": true, "next2": {"minVer": "99.0.0", "on": true, "resK": 2}})"));
    EXPECT_EQ(Config::PendingNext2(), nullptr);
    EXPECT_EQ(Config::Cur().resK, 1);
}

TEST_F(BalanceTest, CompanionsFillThePoolAndTheHeroDrawsFromIt) {
    const auto hero = MakeHero();
    const auto mercenary = Dormant(OBJ_TYPE::MERCENARY);
    const auto monster = Dormant(OBJ_TYPE::MONSTER);
    monster->HealthPoint = 3000;

    // The mercenary's 40'000 puts a quarter, 10'000, into the pool, and the hero's 1000 draws it
    // for 11'000. With resKeepMerc false the mercenary loses that quarter. With resCapHp the hit
    // stops at the 3000 health: 2000 drawn, 8000 left. With resKeep 0.5 the first 2000 fill the
    // health and half of the other 8000 stays, so 6000 are drawn and 4000 left.
    const struct {
        const char* document;
        std::int64_t mercenaryHit, heroHit, leftInPool;
    } cases[] = {
        {R"({"enabled": true, "resT": 0.25})", 40'000, 11'000, 0},
        {R"({"enabled": true, "resT": 0.25, "resKeepMerc": false})", 30'000, 11'000, 0},
        {R"({"enabled": true, "resT": 0.25, "resCapHp": true})", 40'000, 3000, 8000},
        {R"({"enabled": true, "resT": 0.25, "resKeep": 0.5})", 40'000, 7000, 4000},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.document);
        Config::ApplyRemote(Parse(expected.document));
        EXPECT_EQ(Hit(mercenary, 40'000, monster, false), expected.mercenaryHit);
        EXPECT_EQ(Hit(hero, 1000, monster, false), expected.heroHit);
        // With no victim there is no health to limit the draw, so a hit of 1 brings out the whole
        // rest. It also leaves the pool empty for the next case.
        EXPECT_EQ(Hit(hero, 1, nullptr, false) - 1, expected.leftInPool);
    }
}

TEST_F(BalanceTest, EachDocumentSetsTheNeighbouringRulesAndOnlyASwitchEmptiesThePool) {
    const auto hero = MakeHero();
    const auto mercenary = Dormant(OBJ_TYPE::MERCENARY);
    const auto fillPool = [&] { Hit(mercenary, 1000, nullptr, false); };
    const auto drawPool = [&] { return Hit(hero, 1, nullptr, false) - 1; };

    Config::ApplyRemote(
        Parse(R"({"enabled": true, "resT": 0.5, "dupEquipCoef": 1.5, "statusResistBoss": 2, "dmgDouble": false})"));
    EXPECT_EQ(EquipDupRule::RemoteBase, 1);
    EXPECT_FLOAT_EQ(BossStatusResist::Boss, 0.8f);
    EXPECT_FLOAT_EQ(BossStatusResist::Elite, 0.25f);
    EXPECT_FALSE(ObjectControl::DmgDouble);
    fillPool();

    // Fields that a document omits return to their built-in values instead of keeping the last
    // ones. The layer was on before and stays on, so the 500 in the pool, half of the 1000 hit,
    // survive.
    Config::ApplyRemote(Parse(R"({"enabled": true, "resT": 0.5})"));
    EXPECT_EQ(EquipDupRule::RemoteBase, -1);
    EXPECT_FLOAT_EQ(BossStatusResist::Boss, 0.5f);
    EXPECT_TRUE(ObjectControl::DmgDouble);
    EXPECT_EQ(drawPool(), 500);

    fillPool();
    // Without enabled the layer switches off, and that empties the pool; switching it on again
    // does not bring the 500 back.
    Config::ApplyRemote(Parse(R"({"resT": 0.5})"));
    Config::ApplyRemote(Parse(R"({"enabled": true, "resT": 0.5})"));
    EXPECT_EQ(drawPool(), 0);
}

TEST_F(BalanceTest, WornAttackLinesRaiseTheHerosHitsUpToTheCap) {
    OptionData enchant{.OptionKey = 1};
    enchant.OptionDic[BUFF_STAT::ATTACK] = 1;
    OptionData rune = enchant;
    rune.OptionDic[BUFF_STAT::ATTACK] = 0.5f;
    Account().EquipList[0] =
        std::make_shared<InvenItem>(InvenItem{.ItemKey = 10001, .OptionList = {enchant}, .RuneOptionList = {rune}});

    Config::ApplyRemote(Parse(R"({"enabled": true, "zrEquipW": 2, "zrEquipCap": 20, "zrSkillMul": 1.5})"));
    // Enchant 1 plus rune 0.5 make 1.5, times the weight 2 is 3, so a hit grows to 1 + 3 = 4 times
    // its size; skills take another 1.5. The cap bounds the whole factor, not the bonus: a cap of
    // 3 gives 300, not 400.
    EXPECT_DOUBLE_EQ(Config::ApplyAutoD(100), 400);
    EXPECT_DOUBLE_EQ(Config::ApplySkillD(100), 600);
    Config::ApplyRemote(Parse(R"({"enabled": true, "zrEquipW": 2, "zrEquipCap": 3})"));
    EXPECT_DOUBLE_EQ(Config::ApplyAutoD(100), 300);
    Config::ApplyRemote(Parse(R"({"zrEquipW": 2})"));
    EXPECT_DOUBLE_EQ(Config::ApplyAutoD(100), 100);
}

TEST_F(BalanceTest, StatsBeyondTheirCapsConvertOnTheChosenCurve) {
    const auto hero = MakeHero();
    // A copy, so the table keeps its row, and static, because hero->Stat holds its address.
    static Tables::Character row = *Tables::Character::data().begin();
    hero->Stat = &row;
    // Adding the difference to what GetStat reports brings the final value to 1000, whatever other
    // sources contribute. Both stats then stand at twice their caps of 500 and 9.3.
    row.CriticalRate += 1000 - hero->GetStat(STAT::CRI_RATE);
    row.AttackSpeed += 18.6f - hero->GetStat(STAT::ATTACK_SPD);

    // Mode 2 adds the weight once for the doubling: 1 + 0.2 and 1 + 0.9, where convLinCap 0.5
    // limits the second to 1.5 and leaves the first alone. Mode 1 multiplies the plain ratios, 2
    // by 2, and mode 0 grows with a logarithm.
    const struct {
        const char* document;
        float conversion;
    } cases[] = {
        {R"({"convMode": 2, "convK2": 0.2, "convK2As": 0.9})", 1.2f * 1.9f},
        {R"({"convMode": 2, "convK2": 0.2, "convK2As": 0.9, "convLinCap": 0.5})", 1.2f * 1.5f},
        {R"({"convMode": 1})", 2 * 2},
        {R"({"convMode": 0})", (1 + 0.15f * std::log10(6.0f)) * (1 + 0.15f * std::log10(2.0f))},
    };
    for (const auto& [document, conversion] : cases) {
        SCOPED_TRACE(document);
        Json map = Parse(document);
        map.Set("enabled", true);
        map.Set("convOn", true);
        Config::ApplyRemote(map);
        EXPECT_NEAR(Config::ConvMul(), conversion, 1e-4);
        EXPECT_NEAR(Config::LastCrit, 1000, 1e-3);
        EXPECT_NEAR(Config::LastAs, 18.6, 1e-4);
        EXPECT_EQ(Config::ConvCdrMul, 1);
    }
    Config::ApplyRemote(Parse(R"({"enabled": true, "convMode": 1})"));
    EXPECT_EQ(Config::ConvMul(), 1);
}

TEST_F(BalanceTest, EachDoublingOverACapAddsItsWeight) {
    const Config::Params& p = Config::Cur();
    // Values exactly at their caps add nothing; the next line doubles two of them and gets both
    // weights in full.
    EXPECT_EQ(Config::OcBonusProfile(p, {.crit = 500, .aspd = 9.3f, .cdr = 0.7f, .res = 0.8f}), 0);
    EXPECT_NEAR(Config::OcBonusProfile(p, {.crit = 1000, .aspd = 18.6f}), 0.2 + 0.9, 1e-6);
    EXPECT_NEAR(Config::OcBonusProfile(p, {.hpMax = 9000, .defV = 6300}), 0.1, 1e-6);
    EXPECT_NEAR(Config::OcBonusProfile(p, {.cdm = 1e8, .gemAtkRaw = 0.85f}), 0.03 + 0.25, 1e-6);
}

TEST_F(BalanceTest, ImmortalWeaponsGrowMoreSlowlyAboveTheFifthAwakening) {
    // Above five an awakening adds 0.025, so 7 gives 0.25 + 0.05 = 0.30. Twelve gives 0.375, which
    // is five such steps and not seven.
    for (const auto& [awaken, rate] : {std::pair{0, 0.05f}, {5, 0.25f}, {7, 0.30f}, {12, 0.375f}}) {
        EXPECT_FLOAT_EQ(ResonanceWeaponBonus::ImmortalPctFor(awaken), rate);
    }
}

TEST_F(BalanceTest, OwnedTopWeaponsRaiseTheResonanceRateAndTheItemSaysByHowMuch) {
    const auto weaponOf = [](int grade, int quality) {
        const auto row = std::ranges::find_if(Tables::Item::data(), [&](const Tables::Item& item) {
            return item.ItemGrade == grade && (quality == 0 || item.Quality_Grade == quality) &&
                   item.ItemType == ToInt(ITEM_TYPE::WEAPON) && item.Job == ToInt(ITEM_JOB::CHAR);
        });
        return row->key;
    };
    const auto own = [](int key, int awaken) {
        Account().ItemList.push_back(
            std::make_shared<InvenItem>(InvenItem{.ItemKey = key, .Count = 1, .AwakenCount = awaken}));
        return Account().ItemList.back();
    };
    const auto immortal = own(weaponOf(10, 0), 7);
    own(weaponOf(10, 0), 2);
    own(weaponOf(9, 6), 3);
    // The items went straight into the list, so the rate has to be worked out anew.
    ResonanceWeaponBonus::Invalidate();
    // The better of the two immortal weapons, and the mythic S one beside it.
    EXPECT_FLOAT_EQ(ResonanceWeaponBonus::Rate(), 0.30f + 0.06f);

    const Ref<Label> line = Node::Create("Holding")->Add<Label>();
    // The line shows the item's own 30%, not the total of 36%. A closing colour tag stays last, so
    // the new text goes in before it.
    for (const auto& [before, after] :
         {std::pair{"[ffffff]Attack +5%[-]", "[ffffff]Attack +5% · Resonance Rate [71f33e]+30%[-][-]"},
          {"Attack +5%", "Attack +5% · Resonance Rate [71f33e]+30%[-]"}}) {
        line->SetText(before);
        ResonanceWeaponBonus::AppendToRetentionLine(line, immortal);
        EXPECT_EQ(line->Text(), after);
    }

    Config::ApplyRemote(Parse(R"({"enabled": false})"));
    line->SetText("Attack +5%");
    ResonanceWeaponBonus::AppendToRetentionLine(line, immortal);
    EXPECT_EQ(line->Text(), "Attack +5%");
}

TEST_F(BalanceTest, ModifierLinesStrengthenDamageOverTimeAndNeverFire) {
    // Changed in the table itself, because the worn line refers to the row by its key.
    Tables::BuffData& bleed = *Tables::BuffData::data().begin();
    bleed.Buff_List = {ToInt(ITEM_OPTION::BLEEDING)};
    bleed.targetType = ToInt(BUFF_TARGET_TYPE::ENEMY_ONE);
    bleed.durationType = ToInt(BUFF_DURATIONTYPE::TICK);
    bleed.chanceActivation = 1;
    OptionData line{.OptionKey = bleed.key};
    line.OptionDic[BUFF_STAT::ATTACK] = 0.5f;
    Account().EquipList[0] = std::make_shared<InvenItem>(InvenItem{.OptionList = {line}});

    const auto hero = MakeHero();
    // Damage is negative here. Half as much again makes -7.5 and -4.5, and ties go to the even
    // number, hence -8 and -4. The largest value stays at its limit, and for an actor other than
    // the hero nothing is added.
    EXPECT_EQ(StatusEnchantMods::ApplyDotBonus(-5, &bleed, hero), -8);
    EXPECT_EQ(StatusEnchantMods::ApplyDotBonus(-3, &bleed, hero), -4);
    EXPECT_EQ(StatusEnchantMods::ApplyDotBonus(-kLargest, &bleed, hero), -kLargest);
    EXPECT_EQ(StatusEnchantMods::ApplyDotBonus(-5, &bleed, Dormant(OBJ_TYPE::BOSS)), -5);
    EXPECT_FALSE(StatusEnchantMods::TryProc(&bleed, hero));
}

TEST_F(BalanceTest, ASkillGetsItsOwnCoefficientBackWhenTheOverrideGoes) {
    const Tables::Skill& skill = *Tables::Skill::Get(1010101);
    const float own = skill.DamageCoefficient;
    Spawn<SkillCoefRemote>();
    // The order matters: the text "4" is refused while 88 is in force, so getting own back shows
    // that the first value was remembered, not the last override.
    for (const auto& [node, expected] : {std::pair{R"({"1010101": 77.5})", 77.5f},
                                         {R"({"1010101": 88})", 88.0f},
                                         {R"({"1010101": "4"})", own},
                                         {R"({"1010101": 2000000})", own}}) {
        SkillCoefRemote::OnChanged(Parse(node));
        RunFrames(2);
        EXPECT_EQ(skill.DamageCoefficient, expected) << node;
    }
}

TEST_F(BalanceTest, TheStatExtensionSkipsBadEntries) {
    Tables::StatReinforce attack = *Tables::StatReinforce::Get(1);
    attack.MaxLv = 50'000;
    StatExtConfig::Apply(R"({"enabled": "true", "maxLv": {"1": 80000}})");
    EXPECT_EQ(StatExtConfig::EffMaxLv(&attack), 50'000);

    // The cap of 80000 is held at 75'000. Tiers may come unsorted, and those with a negative level
    // or a factor below 1 are skipped. A tier applies strictly above its level: 50'000 keeps the
    // fallback 7, 60'000 gets 100, and 60'001 gets 2, the whole part of 2.7.
    StatExtConfig::Apply(R"({"enabled": true, "maxLv": {"1": 80000, "99": 5}, "pctPerLv": {"1": 0.2, "2": 0.02},
                             "goldTiers": [[60000, 2.7], [50000, 100], [-5, 10], [55000, 0.5]]})");
    EXPECT_EQ(StatExtConfig::EffMaxLv(&attack), 75'000);
    EXPECT_DOUBLE_EQ(StatExtConfig::PercentOfLv(0, 90'000), 3);
    EXPECT_DOUBLE_EQ(StatExtConfig::PercentOfLv(1, 60'000), 2);
    EXPECT_EQ(StatExtConfig::TierMul(&attack, 50'000, 7), 7);
    EXPECT_EQ(StatExtConfig::TierMul(&attack, 60'000, 7), 100);
    EXPECT_EQ(StatExtConfig::TierMul(&attack, 60'001, 7), 2);
}

TEST_F(BalanceTest, HeroSkillsGrowMoreSlowlyAfterTheOldCap) {
    // Of 51 steps the first 49 grow by 5% and the last two by 3%. A rate of 2% is already below
    // that and runs on unchanged.
    EXPECT_NEAR(SkillLevelExt::Growth(1, 0.05f, 51), std::pow(1.05, 49) * 1.03 * 1.03, 1e-3);
    EXPECT_NEAR(SkillLevelExt::Growth(1, 0.02f, 51), std::pow(1.02, 51), 1e-3);
}

TEST_F(BalanceTest, ARefusedSkillResetChangesNothing) {
    const auto skill = Account().GetSkillInfo(1010101);
    skill->level = 5;
    // One short of the price, so ResetAll has to refuse before it touches the level.
    Account().AddMaterial(Tables::Material::Get(SkillReset::ITEM_KEY), SkillReset::COST_ALL - 1);

    int count = 0;
    std::int64_t refund = 0;
    std::string message;
    EXPECT_FALSE(SkillReset::ResetAll(count, refund, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(skill->level, 5);

    SkillResetRemote::Apply(Parse(R"({"refundRate": 0.0001})"));
    SkillResetRemote::Apply(Parse(R"({"refundRate": "abc"})"));
    EXPECT_TRUE(SkillReset::ResetOne(skill, refund, message));
    EXPECT_EQ(skill->level, 1);
    EXPECT_EQ(refund, 1);
}

TEST_F(BalanceTest, AKillKeepsASkillResetWholeOrNotAtAll) {
    const auto held = [](int key) {
        const auto stack = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
        return stack ? std::int64_t{stack->Count} : 0;
    };
    // Gathers the level, the reset items and the books in one value, so a half-saved reset, such
    // as a lowered level without its books, shows up as a state that is neither the old nor the
    // new one.
    const auto state = [&] {
        return std::vector<std::int64_t>{Account().GetSkillInfo(1010101)->level, held(SkillReset::ITEM_KEY),
                                         held(SkillReset::BOOK_KEY)};
    };
    // Has to give the same start after a finished or broken attempt, so it sets exact counts
    // instead of adding to them, and creates a stack that is no longer there.
    const auto prepare = [&] {
        Account().GetSkillInfo(1010101)->level = 6;
        for (const int key : {SkillReset::ITEM_KEY, SkillReset::BOOK_KEY}) {
            if (const auto stack = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key)) {
                stack->Count = 3;
            } else {
                Account().AddMaterial(Tables::Material::Get(key), 3);
            }
        }
    };
    std::int64_t refund = 0;
    std::string message;
    SweepKills(
        "a skill reset", prepare,
        [&] { ASSERT_TRUE(SkillReset::ResetOne(Account().GetSkillInfo(1010101), refund, message)); }, state);
}

TEST(RaidDamageTotalTest, RunsPastTheCounterAndStartsAgainWithIt) {
    // The second call starts from a counter already at the 64-bit limit, which cannot rise
    // further, yet its damage counts: the double holds twice kLargest. When the counter is back at
    // 0, the total is too.
    RaidDamageTotal::Add(0, kLargest, kLargest);
    RaidDamageTotal::Add(kLargest, kLargest, kLargest);
    EXPECT_DOUBLE_EQ(RaidDamageTotal::Max(kLargest), 2.0 * static_cast<double>(kLargest));
    EXPECT_EQ(RaidDamageTotal::Max(0), 0);
}

}  // namespace
}  // namespace vorlane
