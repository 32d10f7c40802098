/*
 * Checks the power number from its formula up to what a running game shows. The formula tests feed
 * tuning documents through Tune and compare PowerModel and PowerV2 with worked values; the battle
 * tests change the live hero, account or configuration and watch which changes reach the power.
 * The last two fixtures compare the power after play with the one that a fresh calculation or a
 * real restart gives, so an effect that is missed, left behind or summed in another order shows up
 * as a difference. Tuning, hero and account are global state, which is why some tests put back
 * what they replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "arcade/CombatTuning.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/ScopeGuard.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/hero/ColleagueSlot.h"
#include "game/content/hero/SkillGrowth.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/EnchantRules.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/HoldingKeys.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/MercSkillHitLearn.h"
#include "game/stats/power/PowerHeal.h"
#include "game/stats/power/PowerModel.h"
#include "game/stats/power/PowerPreview.h"
#include "game/stats/power/PowerV2.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "support/GameTest.h"
#include "widgets/Grid.h"
#include "widgets/UiInput.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

// Wraps the document under the powerV2 key, as a combat configuration carries it. The text must be
// valid JSON, since value() is taken without a check.
void Tune(std::string_view document) {
    PowerV2::ApplyFromCombat(Json::Object({{"powerV2", Json::Parse(document).value()}}));
}

/// A monster that never starts: enough to be a target.
Ref<ObjectControl> Dummy() {
    const Ref<Node> node = Node::Create("dummy");
    // The node is switched off before the component is added; the other way round, the component
    // would join an active node.
    node->SetActive(false);
    const Ref<ObjectControl> actor = node->Add<ObjectControl>();
    actor->ObjectType = OBJ_TYPE::MONSTER;
    return actor;
}

using PowerTuningTest = BareGameTest;
using PowerFormulaTest = GameTest;
using PowerTest = BattleTest;

TEST_F(PowerTuningTest, TheStoredDocumentTunesTheModelButOnlyTheServerTurnsItOff) {
    // The stored text is put in place before the first call of Cur(), so that the tuning is read
    // from it.
    Preferences::SetString(PowerTuning::CACHE_KEY, R"({"official": false, "kappa": 2})");
    EXPECT_EQ(PowerTuning::Cur().kappa, 2);
    EXPECT_TRUE(PowerV2::Official());

    Tune(R"({"official": false})");
    EXPECT_FALSE(PowerV2::Official());
    // The default of 1 makes sure that the 0 was really written. The next line shows that kappa of
    // the stored document is gone: the new document does not mention it, so it is back at 1.
    EXPECT_EQ(Preferences::GetInt(PowerTuning::OFFICIAL_KEY, 1), 0);
    EXPECT_EQ(PowerTuning::Cur().kappa, 1);
}

TEST_F(PowerFormulaTest, BlendsDamageAndHealthAndSaturates) {
    // Expected values pin the built-in tuning, in which unitExp has no effect on the result. With
    // unitExp at 3 below, the same input is shown in thousands: 344'037 becomes 344.
    EXPECT_EQ(PowerModel().Power(1e6, 1e7, 1), 344'037);
    EXPECT_EQ(PowerModel().Power(1e300, 1e300, 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(PowerModel().Power(1e-3, 1, 1), 0);
    Tune(R"({"unitExp": 3})");
    EXPECT_EQ(PowerModel().Power(1e6, 1e7, 1), 344);
    // The same tiny input that gave 0 without a unit gives 1 with one.
    EXPECT_EQ(PowerModel().Power(1e-3, 1, 1), 1);
}

TEST_F(PowerFormulaTest, EveryDocumentStartsFromTheBuiltInValues) {
    const std::string builtIn = PowerV2::FormulaTag();
    // Four of these values are not taken as written: 2.5 becomes 2, and stunCap, clipMerc and pMul
    // come back as 0.9, 1.5 and 12.17.
    Tune(R"({"unitExp": 2.5, "stunCap": 1, "clipMerc": 0.01, "pMul": -1, "kappa": 2})");
    EXPECT_EQ(PowerV2::UnitExp(), 2);
    EXPECT_EQ(PowerTuning::Cur().stunCap, 0.9);
    EXPECT_EQ(PowerTuning::Cur().clipMerc, 1.5);
    EXPECT_EQ(PowerTuning::Cur().pMul, 12.17);
    EXPECT_NE(PowerV2::FormulaTag(), builtIn);
    // An empty document must bring back the built-in tag, which proves that nothing of the
    // document before it lingers.
    Tune("{}");
    EXPECT_EQ(PowerV2::FormulaTag(), builtIn);
    EXPECT_EQ(builtIn.size(), 8U);
}

TEST_F(PowerFormulaTest, DefenceAndResistanceHaveTheirLimits) {
    // A resistance of 0.9 counts as 0.8: 1000 / (1 - 0.8) = 5000. However high the defence, 0.3 of
    // the damage still comes through, which gives 1000 / 0.3. DefMul likewise treats 0.95 as no
    // better than 0.5.
    EXPECT_NEAR(PowerModel().EhpCore(1000, 0, 0.9, 0), 5000, 1e-6);
    EXPECT_NEAR(PowerModel().EhpCore(1000, 1e6, 0, 0), 1000 / 0.3, 1e-6);
    EXPECT_EQ(PowerModel().DefMul(0.95, 2), PowerModel().DefMul(0.5, 2));
}

TEST_F(PowerFormulaTest, SumsSaturateOnlyUpwardsAndRanksWeighTogether) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // The plain sum would overflow a signed 64-bit integer, which is undefined behaviour in C++. A
    // sum below zero is left as it is.
    EXPECT_EQ(PowerV2::SatAdd(kLargest - 7, 100), kLargest);
    EXPECT_EQ(PowerV2::SatAdd(-5, 3), -2);
    // The first pair spells out its type so that the bare braces after it can take the same one.
    // Values that a cast to an integer could not represent, such as 1e19 or not-a-number, need an
    // answer of their own; 2.9 shows that fractions are cut off, not rounded.
    for (const auto& [value, expected] : {std::pair{std::nan(""), std::int64_t{0}},
                                          {-1.0, 0},
                                          {1e19, kLargest},
                                          {std::numeric_limits<double>::infinity(), kLargest},
                                          {2.9, 2}}) {
        EXPECT_EQ(PowerV2::SatLong(value), expected) << value;
    }

    // Weights are shares of their sum. With all three at zero that sum would be a division by
    // zero, so the ranks count equally instead; 2, 1 and 1 add up to 4 and give 0.5, 0.25 and
    // 0.25.
    Tune(R"({"wCommon": 0, "wElite": 0, "wBoss": 0})");
    EXPECT_EQ(PowerModel().Weights(), (PowerModel::ByRank{1.0 / 3, 1.0 / 3, 1.0 / 3}));
    Tune(R"({"wCommon": 2, "wElite": 1, "wBoss": 1})");
    EXPECT_EQ(PowerModel().Weights(), (PowerModel::ByRank{0.5, 0.25, 0.25}));

    // Recommended powers saturate a little below the largest value, where the team power does not yet.
    Tune(R"({"recPow": 1.5, "recMul": 1000000})");
    // The smallest power comes back as 1 even with a recMul of a million.
    EXPECT_EQ(PowerV2::RecommendScaled(1), 1);
    EXPECT_EQ(PowerV2::RecommendScaled(1'000'000'000), kLargest);
    EXPECT_LT(PowerV2::RecommendScaled(1'000'000), kLargest);
}

TEST_F(PowerFormulaTest, AStunIsResistedTwiceByRankAndStunsCombineAsAUnion) {
    // The row is changed in the table itself because AddStun is given a skill, which refers to its
    // buff by key. The skill is a copy, and its second buff key is cleared so that this stun is
    // its sole effect.
    Tables::BuffData& stun = *Tables::BuffData::data().begin();
    stun.Buff_List = {ToInt(ITEM_OPTION::STUN)};
    stun.targetType = ToInt(BUFF_TARGET_TYPE::ENEMY_ONE);
    stun.retentionTime = 2;
    stun.chanceActivation = 1;
    Tables::Skill skill = *Tables::Skill::data().begin();
    skill.BuffKey = stun.key;
    skill.BuffKey2 = 0;

    // Once every 4 s; elites resist a quarter and bosses half.
    PowerModel::ByRank u{};
    PowerModel::AddStun(u, &skill, 0.25, 0);
    // Two seconds of stun at 0.25 casts a second cover half of the time. The rank's resistance
    // counts once for the chance and once for the duration: 0.5 * 0.75 * 0.75 = 0.28125 for elites
    // and 0.125 for bosses.
    EXPECT_NEAR(u[0], 0.5, 1e-9);
    EXPECT_NEAR(u[1], 0.5 * 0.75 * 0.75, 1e-9);
    EXPECT_NEAR(u[2], 0.5 * 0.5 * 0.5, 1e-9);
    // The second stun covers half of the time that the first leaves free: 1 - 0.5 * 0.5 = 0.75,
    // not 1.
    PowerModel::AddStun(u, &skill, 0.25, 0);
    EXPECT_NEAR(u[0], 0.75, 1e-9);

    // A duration bonus counts at most three times over; a cast rate that is not a number adds nothing.
    PowerModel::ByRank boosted{};
    // A bonus of 5 would make the stun six times as long; it is held at three times, so 3 * 2 s *
    // 0.1 casts a second = 0.6.
    PowerModel::AddStun(boosted, &skill, 0.1, 5);
    EXPECT_NEAR(boosted[0], 3 * 2 * 0.1, 1e-9);
    PowerModel::AddStun(boosted, &skill, std::numeric_limits<double>::infinity(), 0);
    EXPECT_NEAR(boosted[0], 3 * 2 * 0.1, 1e-9);
}

TEST_F(PowerFormulaTest, ARankerWithoutStatsShowsItsStoredPower) {
    RankerInfo ranker;
    ranker.xbase->Power = 77;
    EXPECT_EQ(PowerV2::ArenaPower(ranker), 77);

    ranker.xprofile->FinalStat[ToInt(STAT::ATTACK)] = 1e5;
    ranker.xprofile->FinalStat[ToInt(STAT::HP)] = 1e6;
    ranker.xprofile->FinalStat[ToInt(STAT::MP)] = 1000;
    const std::int64_t unskilled = PowerV2::ArenaPower(ranker);
    EXPECT_GT(unskilled, 77);
    // The skill lies in set 0 while SkillSetNum is 2, and it still has to raise the power.
    ranker.xprofile->SkillSet[0] = {1010101};
    ranker.xprofile->SkillSetNum = 2;
    EXPECT_GT(PowerV2::ArenaPower(ranker), unskilled);
}

TEST_F(PowerTest, ACapIsAppliedBeforeBuffsAreAveraged) {
    ExpectedStats stats(PlayerControl::Instance);
    // The source adds 20% for half of the time, so the stat is 100 in one half and 120 in the
    // other, 110 on average. Capped at 105 in each state it is (100 + 105) / 2 = 102.5; capping
    // the average would wrongly give 105.
    stats.sources = {{.stat = BUFF_STAT::HIT, .up = 0.5, .pct = 0.2}};
    EXPECT_NEAR(stats.MeanStat(100, BUFF_STAT::HIT), 110, 1e-6);
    EXPECT_NEAR(stats.CappedMean(100, BUFF_STAT::HIT, [](double x) { return std::min(x, 105.0); }), 102.5, 1e-6);
}

TEST_F(PowerTest, SkillsAndUpgradesMoveThePowerButAdBuffsDoNot) {
    const std::int64_t start = PowerV2::TeamPower();
    ASSERT_GT(start, 0);
    // The buff is put on the live hero, so an equal power means that the calculation leaves it
    // out, not that it is absent.
    Hero().AddOrRemoveADVBuff(Tables::ADBuffData::Get("BattleScenes_First_Ad_Buff")->Buff_Index, true);
    EXPECT_EQ(PowerV2::TeamPower(), start);

    Hero().Skills[0] = Tables::Skill::Get(1010101);
    Account().GetSkillInfo(1010101)->level += 20;
    const std::int64_t skilled = PowerV2::TeamPower();
    EXPECT_GT(skilled, start);
    Account().StatList.at(0) += 100;
    EXPECT_GT(PowerV2::TeamPower(), skilled);
    EXPECT_NE(PowerV2::Breakdown().find("P_team"), std::string::npos);
}

TEST_F(PowerTest, ASaveSummaryWithoutAHeroKeepsTheLastMeasuredPower) {
    const std::int64_t measured = CloudSyncManager::BuildAccountSummary().power;
    ASSERT_GT(measured, 0);
    // The hero is taken away to imitate the title screen. The guard is declared after the saved
    // reference, so it runs before that reference is released, and it puts the hero back even if
    // an ASSERT leaves the test early.
    const Ref<PlayerControl> hero = std::exchange(PlayerControl::Instance, nullptr);
    const ScopeGuard restore([&] { PlayerControl::Instance = hero; });
    EXPECT_EQ(CloudSyncManager::BuildAccountSummary().power, measured) << "the title has no hero";

    // Nor does it keep the power of a character that has left the device.
    const std::pair<const char*, std::function<void()>> departures[] = {
        {"wiped", [] { CloudSyncManager::Instance()->ClearAllSyncedPrefs(); }},
        {"restored over", [] { CloudSyncManager::ApplySnapshot({}); }},
    };
    for (const auto& [how, depart] : departures) {
        // Each departure wipes the remembered power, so it has to be measured again with the hero
        // present before the next one is tried. The hero is gone again before depart runs;
        // otherwise the summary could measure a new value instead of showing that the old one was
        // forgotten.
        PlayerControl::Instance = hero;
        ASSERT_EQ(CloudSyncManager::BuildAccountSummary().power, measured);
        PlayerControl::Instance = nullptr;
        depart();
        EXPECT_EQ(CloudSyncManager::BuildAccountSummary().power, 0) << how;
    }
}

TEST_F(PowerTest, ThePowerStandsStillInTheArena) {
    const std::int64_t before = PowerV2::TeamPower();
    Session().CurrentGameMode = GAME_MODE::ARENA;
    Account().StatList.at(0) += 100;
    // The stat upgrade would raise a newly calculated power, and the argument 5 is not handed back
    // either: the answer is the power from before the arena.
    EXPECT_EQ(PowerV2::OfficialTeam(5), before);
    Session().CurrentGameMode = GAME_MODE::NORMAL;
}

TEST_F(PowerTest, EditingTheBalanceChangesThePowerInARunningGame) {
    SignInAsGuest();
    // The guest's own configuration has to arrive first; if it came later, it could change the
    // power between the two readings.
    ASSERT_TRUE(RunUntil([] { return ZrBalanceConfig::RemoteLoaded; }, 20));
    Account().StatList.at(0) += 1000;
    const std::int64_t before = PowerV2::TeamPower();
    EXPECT_EQ(PowerPreview::Suffix(), "");

    // While the entry is off, its ocAllG of 5.5 may show up in the preview alone. The bounds lie
    // far apart, above 5 times for the preview and below 2 times for the live power, so the two
    // cannot be confused.
    Cloud::Client().OperatorSet("config/combat/next2",
                                Json::Object({{"minVer", "0.0.1"}, {"on", false}, {"ocAllG", 5.5}}));
    ASSERT_TRUE(RunUntil([&] { return PowerPreview::PendingValue() > 5 * before; }));
    EXPECT_LT(PowerV2::TeamPower(), 2 * before);

    // Writes the single flag inside the stored entry and leaves its values alone; from then on the
    // live hero's power has to follow.
    Cloud::Client().OperatorSet("config/combat/next2/on", true);
    EXPECT_TRUE(RunUntil([&] { return Hero().BeforeTeamPower() > 5 * before; }));
}

TEST_F(PowerTest, TheHealthWeightLeftBehindIsThatOfTheLastLiveCombination) {
    Tune(R"({"ehpZrPow": 1, "ehpZrMin": 0})");
    // The weight grows in step with the share under this tuning: 0.1 * 0.25 = 0.025. The hero
    // alone has the full share, hence 0.1 afterwards.
    PowerModel().Power(1e6, 1e7, 0.25);
    EXPECT_DOUBLE_EQ(PowerV2::LastEhpWEff, 0.025) << "a combination of its own, as a ranker's";
    PowerV2::HeroPower();
    EXPECT_DOUBLE_EQ(PowerV2::LastEhpWEff, 0.1);

    // Neither value can come out as -1, so the check below fails unless TeamPower writes both.
    PowerV2::LastEhpWEff = PowerV2::LastZrShare = -1;
    ASSERT_GT(PowerV2::TeamPower(), 0);
    const double team = PowerV2::LastEhpWEff;
    EXPECT_DOUBLE_EQ(team, 0.1 * PowerV2::LastZrShare);
    const BalanceParams candidate;
    ASSERT_GT(PowerV2::TeamPowerPreview(&candidate), 0);
    EXPECT_DOUBLE_EQ(PowerV2::LastEhpWEff, team) << "a preview describes no live team";
}

TEST_F(PowerTest, HealingStretchesTheEffectiveHealthUpToItsCap) {
    // Both settings are static and would carry over into other tests, so the guard resets them
    // however the test ends.
    const ScopeGuard restore([] {
        PowerHeal::On = false;
        PowerHeal::Cap = PowerHeal::kDefaultCap;
    });
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // So little health that the hero's regeneration alone covers more than any cap of what it takes in.
    ASSERT_GT(PowerHeal::HealPerSec(hero), 0.01);
    EXPECT_EQ(PowerHeal::TeamMul(hero, 10, 3000), 1);

    PowerHeal::On = true;
    // The results fit 1 / (1 - share): a share of 0.75 gives 4 and one of 0.95 gives 20. A Cap of
    // 1.5 therefore cannot be used as it stands, since a share of 1 or more would make the
    // effective health infinite or negative.
    EXPECT_NEAR(PowerHeal::TeamMul(hero, 10, 3000), 4, 1e-9);
    PowerHeal::Cap = 1.5;
    EXPECT_NEAR(PowerHeal::TeamMul(hero, 10, 3000), 20, 1e-9);
    // With no health to stretch, the multiplier stays neutral.
    EXPECT_EQ(PowerHeal::TeamMul(hero, 10, 0), 1);
}

TEST_F(PowerTest, AMercenaryCastCountsItsHitsOnItsTargetForThreeSeconds) {
    constexpr int kSkill = 1070021;
    const std::string preference = Concat(MercSkillHitLearn::PREF, kSkill);
    const Ref<ObjectControl> target = Dummy();
    const Ref<ObjectControl> bystander = Dummy();

    // Each cast counts three hits, and the bystander's hit must not make it four. A new cast
    // closes the count of the one before.
    for (int cast = 1; cast <= 4; ++cast) {
        MercSkillHitLearn::OnCast(kSkill, target);
        for (int hit = 0; hit < 3; ++hit) MercSkillHitLearn::OnHit(target);
        MercSkillHitLearn::OnHit(bystander);
    }
    // Closes the fourth count without starting one for the skill. Four finished casts are still
    // too few for anything to be stored.
    MercSkillHitLearn::OnCast(0, nullptr);
    EXPECT_FALSE(Preferences::HasKey(preference));

    // The fifth: one hit in time, and a late one that ends the count.
    MercSkillHitLearn::OnCast(kSkill, target);
    MercSkillHitLearn::OnHit(target);
    RunSeconds(MercSkillHitLearn::WINDOW + 0.5);
    // The window has passed, so this hit is not counted but closes the fifth cast with one hit,
    // and the next hit finds nothing open. The mean of 3 moves by a fifth of the difference: 3 +
    // (1 - 3) / 5 = 2.6.
    MercSkillHitLearn::OnHit(target);
    MercSkillHitLearn::OnHit(target);
    EXPECT_FLOAT_EQ(Preferences::GetFloat(preference), 3 + (1 - 3) / 5.0f);
    EXPECT_EQ(Preferences::GetInt(preference + "_n"), 5);
    // What was measured is kept, but the power still counts the skill's known hits.
    EXPECT_EQ(MercSkillHitLearn::Factor(kSkill), 8);
}

/// What a fresh start of the same account shows: every holding effect worked out from what the account holds, then the
/// party's power.
std::int64_t FreshStartPower() {
    using enum RETENTIONOPTION_TYPE;
    for (const RETENTIONOPTION_TYPE kind : {ITEM, COLLEAGUE, SKILL, RELIC, COSTUME}) {
        AccountManager::Instance()->CalculateRetentionConstantOption(kind, false);
    }
    return GameManager::CalculateTeamPower();
}

// Plays changes on a new account in a standing battle, so that the power shown can be compared
// with a fresh calculation after each of them.
class PowerFollowsPlayTest : public BareBattleTest {
protected:
    static constexpr int kMage = 101002;

    /// A hero skill that the new account lacks and whose holding grants something.
    static int UnownedSkillWithAHoldingEffect() {
        for (const Tables::Skill& row : Tables::Skill::data()) {
            const std::shared_ptr<SkillInfo> owned = Account().GetSkillInfo(row.key);
            if (row.SkillUse == ToInt(SKILL_USE::PLAYER) && !(owned && owned->isGet) &&
                Tables::BuffData::Get(row.Retenion_Effect_Index)) {
                return row.key;
            }
        }
        return 0;
    }

    // The mage is owned before the battle starts but not yet in the party. The game speed goes to
    // 0 after everything has settled, so that fighting does not move the power between two
    // readings.
    PowerFollowsPlayTest() {
        Account().AddMercenary(kMage, 1, true);
        EnterBattle();
        Settle();
        Session().SetGameSpeed(0);
    }

    void Tap(std::string_view target) {
        player.Tap(target);
        player.Run(0.35);
    }

    // Hands out far more than one level costs. A failed ASSERT here ends this helper alone; the
    // calling test goes on with the failure recorded.
    static void AffordSkillLevel(const SkillInfo& skill) {
        const Tables::InGamePrice* price = SkillGrowth::LevelPrice(skill);
        ASSERT_TRUE(price);
        for (const int key : price->demandItemKey) Account().AddMaterial(Tables::Material::Get(key), 1000);
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 100'000'000); });
    }

    void JoinTheMage() {
        Tap("Colleague");
        // The click selects the mage's card, which Join Party then acts on. Cards without a
        // mercenary are passed over.
        for (const auto& card : UICharInfo::Instance->ColleagueListGrid->node->GetAllInChildren<ColleagueSlot>()) {
            if (card->targetMercenary && card->targetMercenary->Key() == kMage) UiInput::SendClick(card->node);
        }
        player.Run(0.35);
        Tap("Join Party");
        player.Back();
        player.Run(0.35);
    }
};

// Each change is made as a player makes it; the power shown afterwards is the one that a restart would show.
TEST_F(PowerFollowsPlayTest, EveryChangeShowsThePowerThatAFreshStartComputes) {
    const int skill = UnownedSkillWithAHoldingEffect();
    ASSERT_NE(skill, 0);
    // The changes build on one another and must keep this order: the skill level-up needs the
    // skill gained just before it.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"level-up",
         [] { Account().AddExp(static_cast<int>(Tables::Exp::Get(Account().Level + 3)->NeedExp - Account().Exp)); }},
        {"stat upgrade",
         [this] {
             AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 100'000'000); });
             Open(UIUpgrade::Instance);
             player.Tap("x10");
             player.Tap("Stat1/LevelUp");
             player.Back();
         }},
        {"skill gained", [skill] { Account().AddSkill(Tables::Skill::Get(skill), 1, false); }},
        {"skill level-up",
         [this, skill] {
             AffordSkillLevel(*Account().GetSkillInfo(skill));
             Open(UISkill::Instance);
             UISkill::Instance->SetSkillInfoPanel(Account().GetSkillInfo(skill), true);
             UISkill::Instance->SkillLevelUp();
             UISkill::Instance->OnClickCloseSkillInfoPanel();
             player.Back();
         }},
        {"companion joined", [this] { JoinTheMage(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const std::int64_t before = PlayerControl::LastTeamPower();
        change();
        player.Run(0.5);
        // Read before FreshStartPower, which works out the holding effects anew and could
        // otherwise mend the very value under test.
        const std::int64_t shown = PlayerControl::LastTeamPower();
        EXPECT_EQ(shown, FreshStartPower());
        // A level-up alone is not required to move the power; each other change is, so that an
        // effect that is lost on both sides does not pass as equal.
        if (std::string_view(what) != "level-up") EXPECT_NE(shown, before);
    }
    EXPECT_TRUE(Account().IsEquipMer(kMage));
    EXPECT_EQ(Account().GetSkillInfo(skill)->level, 2);
}

// Stones put in one by one, in the player's order, and one taken out again, add up to what a start that enters the
// same stones in their worn order finds, and so does the power shown.
TEST_F(PowerFollowsPlayTest, SocketedStonesAddUpAsAStartAddsThem) {
    constexpr int kBig = 990701, kSmall = 990702, kTiny = 990703;
    // 16'777'216 is 2^24, from which a float can no longer count in ones. A running float sum that
    // starts with the big stone would stay there, while one that adds the small stones first would
    // reach 16'777'220. The exact sum is 16'777'219.75, so any dependence on the order becomes
    // visible.
    const std::pair<int, float> values[] = {{kBig, 16'777'216.0f}, {kSmall, 1.0f}, {kTiny, 0.75f}};
    for (const auto& [key, value] : values) {
        // The buff keys lie 100 above the jewel keys, so each jewel gets a row of its own in the
        // buff table.
        Tables::BuffData& buff = Tables::BuffData::data().Put(key + 100);
        buff.valueType = 0;
        buff.referenceStat = {ToInt(BUFF_STAT::ATTACK)};
        buff.coefficientMax = {value};
        Tables::Jewel& jewel = Tables::Jewel::data().Put(key);
        jewel.UseType = 1;
        jewel.JewelryBuff = buff.key;
    }
    const auto worn = std::make_shared<InvenItem>();
    worn->SocketList = {kBig, kSmall, kSmall, kTiny, kSmall};
    PlayerControl& hero = *PlayerControl::Instance;
    const auto attack = [&hero] {
        const Buff::EquipItemBuff* entry = hero.JewelBuffList.Find(BUFF_STAT::ATTACK);
        return entry ? entry->constantValue : 0.0;
    };

    hero.JewelBuffList.clear();
    // The order of a start: from socket 0 up, the big stone first.
    for (int socket = 0; socket < std::ssize(worn->SocketList); ++socket) hero.AddJewelBuff(worn, socket);
    const double atAStart = attack();
    const std::int64_t startPower = GameManager::CalculateTeamPower();

    hero.JewelBuffList.clear();
    // The small stones go in first and the big one last. The tiny stone is put in twice and taken
    // out once, so the same five stones remain as at the start, and the sums are compared exactly,
    // without a tolerance.
    for (const int socket : {1, 2, 4, 3}) hero.AddJewelBuff(worn, socket);
    hero.AddJewelBuff(worn, 3);
    hero.RemoveJewelBuff(kTiny);
    hero.AddJewelBuff(worn, 0);
    EXPECT_EQ(attack(), atAStart);
    EXPECT_EQ(GameManager::CalculateTeamPower(), startPower);
}

/// A late account: the guide passed, every equipment row held, the best of each worn with enchant lines and jewels,
/// every hero skill, a mercenary and a pet in the party.
class PowerAcrossARestartTest : public BareBattleTest {
protected:
    static constexpr int kMage = 101002;

    // Builds the account in memory, then saves and loads it again, so that the tests begin in the
    // same way as PowerAfterARestart ends.
    PowerAcrossARestartTest() {
        PassGuide();
        AsSetup([] {
            AccountManager& account = Account();
            for (const Tables::Item& row : Tables::Item::data()) {
                const auto stack = std::make_shared<InvenItem>();
                stack->ItemKey = row.key;
                stack->Count = 1;
                account.ItemList.push_back(stack);
                // Item types count from 1 and the worn slots from 0. Rows for other jobs or
                // without a slot are held but not worn.
                if (row.Job != ToInt(ITEM_JOB::CHAR) || row.ItemType < 1 ||
                    row.ItemType > std::ssize(account.EquipList)) {
                    continue;
                }
                std::shared_ptr<InvenItem>& worn = account.EquipList.at(row.ItemType - 1);
                const Tables::Item* best = worn ? Tables::Item::Get(worn->ItemKey) : nullptr;
                // Grade outweighs quality as long as quality stays below 10: grade 3 with quality
                // 2 scores 32 and beats grade 2 with quality 9 at 29. On a tie the earlier row
                // stays. The slot shares the held stack's record, so what is done to the worn item
                // below also shows in the item list.
                if (!best || row.ItemGrade * 10 + row.Quality_Grade > best->ItemGrade * 10 + best->Quality_Grade) {
                    worn = stack;
                }
            }
            std::vector<int> jewels;
            for (const Tables::Jewel& row : Tables::Jewel::data()) {
                // A jewel without a buff row would add nothing to the power.
                if (Tables::BuffData::Get(row.JewelryBuff)) jewels.push_back(row.key);
            }
            // One counter runs on over all items, lines and sockets and is wrapped to the size of
            // each pool, so that neighbouring places tend to get different entries: with five
            // jewels, a counter of 7 picks index 2.
            int line = 0;
            for (const std::shared_ptr<InvenItem>& worn : account.EquipList) {
                if (!worn) continue;
                worn->EnhanceCount = 20;
                AccountManager::EnsureEquipAbilities(worn);
                for (OptionData& option : worn->OptionList) {
                    // Goes down from the highest grade and stops at the first that offers any line
                    // for the hero; an empty pool must be skipped, since the remainder by its size
                    // would divide by zero.
                    for (int grade = 6; grade >= 1; --grade) {
                        const auto pool = EnchantRules::Pool(grade, ToInt(ITEM_JOB::CHAR));
                        if (pool.empty()) continue;
                        option = EnchantRules::RollLine(*pool.at(line++ % pool.size()));
                        break;
                    }
                }
                for (int socket = 0; socket < 3 && !jewels.empty(); ++socket) {
                    worn->SocketList.push_back(jewels.at(line++ % jewels.size()));
                }
            }
            for (const Tables::Skill& row : Tables::Skill::data()) {
                if (row.SkillUse == ToInt(SKILL_USE::PLAYER)) account.AddSkill(&row, 1, false);
            }
            // The threshold is 64 bits wide but is passed on as an int, so it is held at
            // 2'000'000'000, just under the int limit of 2'147'483'647.
            account.AddExp(static_cast<int>(std::min<std::uint64_t>(Tables::Exp::Get(60)->NeedExp, 2'000'000'000)));
        });
        JoinCompanion(kMage);
        for (const Tables::Party& row : Tables::Party::data()) {
            if (row.key >= kFirstPetKey && row.Job == ToInt(PARTY_JOB::PET)) {
                JoinCompanion(row.key);
                // One pet is enough.
                break;
            }
        }
        // Played from what a start loads.
        Store().SaveAll();
        KillAndReload();
        EnterBattle();
        Settle();
        Session().SetGameSpeed(0);
    }

    // Saves first, because the reload keeps nothing that is not stored, and then repeats the steps
    // of the constructor so that both powers are measured under the same conditions.
    static std::int64_t PowerAfterARestart() {
        Store().SaveAll();
        KillAndReload();
        EnterBattle();
        Settle();
        Session().SetGameSpeed(0);
        return GameManager::CalculateTeamPower();
    }
};

// What the game does in play puts the buffs on again in another order than a start does; the power shown stays the
// one that a restart of the same save shows.
TEST_F(PowerAcrossARestartTest, ThePowerShownIsTheOneThatARestartShows) {
    const std::int64_t atTheStart = GameManager::CalculateTeamPower();
    ASSERT_GT(atTheStart, 0);
    // As an enchantment's end, a change of gear or of the party does.
    EquipBuffRebuilder::RebuildAll(true);
    const std::int64_t inPlay = GameManager::CalculateTeamPower();
    EXPECT_EQ(inPlay, atTheStart);
    // Comes last because it replaces the running session with a loaded one.
    EXPECT_EQ(PowerAfterARestart(), inPlay);
}

// A stat's bonuses lie in the order in which they came: at a start the gear's come first, and in play a rebuild of the
// gear, as at an enchantment's end, puts them after those that came since. The power counts them alike in any order.
TEST_F(PowerFollowsPlayTest, BonusesPutOnInAnotherOrderGiveTheSamePower) {
    constexpr int kFirstBuff = 990801;
    constexpr int kRing = 70001, kNecklace = 70002, kPassive = 1010101;
    // Floats are rounded after each addition, so a sum of these shares can differ in its last bit
    // with the order in which they are added.
    const std::pair<int, float> bonuses[] = {{kRing, 0.15f}, {kNecklace, 0.35f}, {kPassive, 0.45f}};
    for (int i = 0; i < std::ssize(bonuses); ++i) {
        Tables::BuffData& buff = Tables::BuffData::data().Put(kFirstBuff + i);
        buff.valueType = 1;
        buff.durationType = ToInt(BUFF_DURATIONTYPE::PERMANENT);
        buff.targetMonRank = ToInt(BUFF_TARGET_MONSTER::ALL);
        buff.referenceStat = buff.targetStat = {ToInt(BUFF_STAT::ATTACK)};
        buff.coefficientMin = buff.coefficientMax = {bonuses[i].second};
    }
    // A late hero's attack, at which one rounding step of the bonuses moves the power shown.
    Tables::BuffData& strength = Tables::BuffData::data().Put(kFirstBuff + 9);
    strength = *Tables::BuffData::Get(kFirstBuff);
    // The copied row brought the key and type of the first bonus with it. It gets its own key back
    // and valueType 0, which makes it a flat amount and not a share.
    strength.key = kFirstBuff + 9;
    strength.valueType = 0;
    PlayerControl& hero = *PlayerControl::Instance;
    // Uses a sender of its own, so that the removals in putOn leave the large flat attack in
    // place.
    hero.AddBuff(&strength, kPassive + 1, &hero, 1e9f);
    const auto putOn = [&](std::initializer_list<int> order) {
        // All three come off before any goes on, since the list order follows the order of adding.
        // The first call finds none to remove.
        for (int i = 0; i < std::ssize(bonuses); ++i) hero.RemoveBuff(bonuses[i].first, kFirstBuff + i);
        for (const int i : order) {
            hero.AddBuff(Tables::BuffData::Get(kFirstBuff + i), bonuses[i].first, &hero, bonuses[i].second);
        }
        return GameManager::CalculateTeamPower();
    };
    const std::int64_t without = putOn({});
    const std::int64_t atAStart = putOn({0, 1, 2});
    // Without this check the equalities below would also hold if the bonuses did not count at all.
    ASSERT_GT(atAStart, without);
    EXPECT_EQ(putOn({2, 0, 1}), atAStart);
    EXPECT_EQ(putOn({1, 2, 0}), atAStart);
}

// Enchant lines taken off, as a change of them does first, take their own option's share and no other option's, and
// an option whose lines are all off leaves nothing behind, in whatever order they come off.
TEST_F(PowerFollowsPlayTest, EnchantLinesTakenOffTakeOnlyTheirOwnOptionAndLeaveNothingBehind) {
    constexpr int kTwice = 990901, kOnce = 990902;
    for (const int key : {kTwice, kOnce}) {
        Tables::BuffData& buff = Tables::BuffData::data().Put(key);
        buff.valueType = 1;
        buff.useType = ToInt(BUFF_USETYPE::CHARACTER);
        buff.durationType = ToInt(BUFF_DURATIONTYPE::PERMANENT);
        buff.targetMonRank = ToInt(BUFF_TARGET_MONSTER::ALL);
        buff.referenceStat = buff.targetStat = {ToInt(BUFF_STAT::ATTACK)};
        buff.coefficientMax = {1};
    }
    const auto lineOf = [](int key, float share) {
        OptionData line{.OptionKey = key};
        line.OptionDic[BUFF_STAT::ATTACK] = share;
        return line;
    };
    const auto worn = std::make_shared<InvenItem>();
    // Any hero item will do; the last one in the table is kept. Its key is what marks the buffs as
    // sent by this item.
    for (const Tables::Item& row : Tables::Item::data()) {
        if (row.Job == ToInt(ITEM_JOB::CHAR)) worn->ItemKey = row.key;
    }
    worn->OptionList = {lineOf(kTwice, 0.1f), lineOf(kTwice, 0.7f), lineOf(kOnce, 0.45f)};
    PlayerControl& hero = *PlayerControl::Instance;
    // Collects the offset per option for buffs that this item sent. An option that is gone has no
    // entry, which the map comparison tells apart from one left at zero.
    const auto sent = [&hero, &worn] {
        std::map<int, float> offsets;
        for (const auto& state : hero.StatesOn(BUFF_STAT::ATTACK)) {
            if (state->SenderKey == worn->ItemKey) offsets[state->buffKey] = state->Offset;
        }
        return offsets;
    };
    const auto wornAgain = [&] {
        hero.ClearEquipItemBuffs();
        hero.AddEnchantBuff(worn, &hero);
        return sent();
    };

    // The sum of 0.1 and 0.7 is read back instead of written out, because its last bit depends on
    // how it was rounded.
    const float twice = wornAgain().at(kTwice);
    hero.RemoveEnchantBuff(worn, 2);
    EXPECT_EQ(sent(), (std::map<int, float>{{kTwice, twice}}));

    wornAgain();
    // Both lines of one option come off, the later one first. Subtracting floats one by one can
    // leave a tiny remainder, so the option has to vanish entirely, while the other keeps its
    // exact 0.45.
    hero.RemoveEnchantBuff(worn, 1);
    hero.RemoveEnchantBuff(worn, 0);
    EXPECT_EQ(sent(), (std::map<int, float>{{kOnce, 0.45f}}));
}

// An item's holding effect counts while a copy is held: a sale takes it away at once, as a restart would.
TEST_F(PowerFollowsPlayTest, ASoldItemTakesItsHoldingEffectWithIt) {
    constexpr int kRing = 70001;
    // The ring must be new to the account and have a holding effect; otherwise gaining and selling
    // it would prove nothing.
    ASSERT_FALSE(UIInventory::GetItem(kRing));
    ASSERT_GT(Tables::Item::Get(kRing)->Retenion_Effect_Index, 0);
    const std::int64_t before = PlayerControl::LastTeamPower();
    NetworkManager::Instance()->AddEquipItem(kRing, 1);
    player.Run(0.5);
    ASSERT_GT(PlayerControl::LastTeamPower(), before);

    NetworkManager::Instance()->SellEquipItem({UIInventory::GetItem(kRing)}, {});
    player.Run(0.5);
    EXPECT_EQ(PlayerControl::LastTeamPower(), before);
    // An equal power could hide a leftover entry that happens not to count, so the list itself is
    // searched for the ring as sender.
    for (const auto& [stat, bonuses] : PlayerControl::Instance->RetentionBuffList) {
        for (const Buff::RetentionBuff& bonus : bonuses) EXPECT_NE(bonus.senderKey, kRing);
    }
}

}  // namespace
}  // namespace vorlane
