/*
 * These tests feed JSON documents and small made-up tables to the remote crafting rules and check
 * which recipes are open, at what chance, and when a change is announced. The rules keep the last
 * document in static state, so each test applies its own, and RateEventTest first resets both
 * documents it relies on. Chances are percentages, where 30 means 30%, except for the stone rate,
 * which is a fraction from 0 to 1.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/Random.h"
#include "base/ScopeGuard.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/SkillCraftRemote.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/PriceTables.h"
#include "support/EngineTest.h"
#include "support/TestTables.h"

namespace vorlane {
namespace {

Json Parsed(std::string_view text) {
    return Json::Parse(text).value();
}

TEST(MythicOpenConfigTest, EachBadValueTakesItsOwnDefault) {
    int changes = 0;
    const HandlerId counting = MythicOpenConfig::Changed().Add([&] { ++changes; });
    // The count lives only as long as this test.
    const ScopeGuard stopCounting([counting] { MythicOpenConfig::Changed().Remove(counting); });

    // Only grades 8 and 9 keep a rate; the "3" given as text is accepted. Grades 0 and 12 are out
    // of range, true is no number, and -1 and 150 are no percentages.
    const Json node = Parsed(R"({"maxGradeV2": "top", "shopV2": 1,
                                 "craftRate": {"8": 12.5, "9": "3", "0": 50, "12": 40, "7": true, "6": -1, "5": 150}})");
    MythicOpenConfig::Apply(node);
    // The same document again must not be announced a second time.
    MythicOpenConfig::Apply(node);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(GradeGate::IsOpen(8));
    for (int grade = 0; grade <= 12; ++grade) {
        float rate = 0;
        EXPECT_EQ(MythicOpenConfig::TryCraftRate(grade, rate), grade == 8 || grade == 9) << grade;
    }

    // The first entry is hidden; the other two each differ from it in one respect, the key or the
    // second location, and stay visible.
    SetTable("BM", R"({"800995": {"BM_SalesLocation_Tep": [1, 7]}, "1": {"BM_SalesLocation_Tep": [1, 7]},
                       "800996": {"BM_SalesLocation_Tep": [1, 3]}})");
    EXPECT_TRUE(MythicOpenConfig::IsHiddenBM(Tables::BM::Get(800995)));
    EXPECT_FALSE(MythicOpenConfig::IsHiddenBM(Tables::BM::Get(1)));
    EXPECT_FALSE(MythicOpenConfig::IsHiddenBM(Tables::BM::Get(800996)));

    MythicOpenConfig::Apply(Parsed(R"({"maxGradeV2": 12})"));
    // A grade beyond the limit is cut to 9 and not refused, and it counts as a change.
    EXPECT_EQ(MythicOpenConfig::MaxGrade(), 9);
    EXPECT_EQ(changes, 2);
}

TEST(SkillCraftRemoteTest, LimitsOnlySkillRecipes) {
    // The only skill has tier 6. Recipe 6 names its result, while recipe 7 asks for any of grade
    // 7, which this table cannot supply.
    SetTable("Skill", R"({"1000006": {"SkillUse": 1, "SkillTier": 6}})");
    SetTable("ProductionItem", R"({"1": {"ProductionClassification": 5},
                                   "6": {"ProductionClassification": 7, "ResultItem": 430006},
                                   "7": {"ProductionClassification": 7, "ResultCategory": 3, "ResultGrade": 7}})");
    const auto allows = [](int key) { return SkillCraftRemote::Allows(Tables::ProductionItem::Get(key)); };
    EXPECT_TRUE(allows(1));

    SkillCraftRemote::Apply(Parsed(R"({"open": true})"));
    EXPECT_FALSE(allows(6));
    SkillCraftRemote::Apply(Parsed(R"({"open": true, "maxGrade": 12})"));
    SkillCraftRemote::Apply(Parsed(R"({"open": true, "maxGrade": 9})"));
    // The bad maxGrade spoils the whole document: its "open": false is not obeyed either, as
    // recipe 6 is still allowed below.
    SkillCraftRemote::Apply(Parsed(R"({"open": false, "maxGrade": "six"})"));
    EXPECT_EQ(SkillCraftRemote::Version(), 2);
    EXPECT_TRUE(allows(6));
    EXPECT_FALSE(allows(7)) << "no skill of that grade exists";
}

class RateEventTest : public EngineTest {
protected:
    RateEventTest() {
        // The documents of the last test stay in force: each test starts from none.
        RateEvent::Apply(Json());
        MythicOpenConfig::Apply(Json());
        SetTable("Jewel", R"({"108": {"JewelGrade": 8}})");
        SetTable("ProductionItem",
                 R"({"3": {"ProductionClassification": 2, "ProductionProbability": 30, "ResultItem": 108}})");
        // Looked up after the table is set, since the pointer leads into that table.
        recipe = Tables::ProductionItem::Get(3);
    }

    /// Starts an event that ends in ten seconds.
    static void StartEvent(std::string_view kind, std::string_view rules) {
        const std::int64_t now = ServerClock::UtcNowMs();
        Json event = Parsed(rules);
        event.Set("on", true).Set("start", now).Set("end", now + 10'000);
        RateEvent::Apply(Json::Object().Set(kind, event));
    }

    const Tables::ProductionItem* recipe = nullptr;
};

TEST_F(RateEventTest, TheFirstMatchingRuleSetsTheChance) {
    // The rule for the key wins over the class, and the class over "all". In the first case 30 ×
    // 1.5 = 45 is cut to 40. A cap below the recipe's own 30 acts as 30, so 45 becomes 30 in the
    // second case and 15.0125 passes in the third, kept to a thousandth. A chance set by key
    // ignores the cap of 40 but stops at 100. Unusable values leave the 30 unchanged.
    const std::pair<const char*, float> cases[] = {
        {R"({"cls": {"2": {"mul": 1.5}}, "all": {"mul": 3}, "max": 40})", 40},
        {R"({"cls": {"2": {"mul": 1.5, "max": 20}}, "max": 40})", 30},
        {R"({"cls": {"4": {"mul": 2}}, "all": {"mul": 0.5, "add": "0.0125"}, "max": 1})", 15.012F},
        {R"({"keys": [null, null, null, 120], "cls": {"2": {"mul": 2}}, "max": 40})", 100},
        {R"({"all": {"mul": -2, "add": "lots"}})", 30},
    };
    for (const auto& [rules, chance] : cases) {
        StartEvent("craft", rules);
        EXPECT_FLOAT_EQ(RateEvent::CraftProb(recipe), chance) << rules;
    }
    EXPECT_EQ(RateEvent::CraftProbText(nullptr), "0%");
}

TEST_F(RateEventTest, AClosingWindowIsAnnounced) {
    // The rate for grade 8 replaces the recipe's own 30, because its result is a jewel of that
    // grade. The event then makes 5 × 1.5 = 7.5.
    MythicOpenConfig::Apply(Parsed(R"({"craftRate": {"8": 5}})"));
    StartEvent("craft", R"({"all": {"mul": 1.5}})");
    EXPECT_EQ(RateEvent::CraftProbText(recipe), "[s]5%[/s] → [ffd54a]7.5%[-]");

    int changes = 0;
    const auto counting = RateEvent::Changed().Add([&] { ++changes; });
    RateEvent::Boot();
    // The window closes after ten seconds without a new document, so the announcement has to come
    // from the passing of time.
    RunSeconds(15);
    RateEvent::Changed().Remove(counting);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(RateEvent::CraftProbText(recipe), "5%");
}

TEST_F(RateEventTest, RollsAreExactToAThousandthOfAPercent) {
    struct Scripted : RandomStream {
        using RandomStream::Range;
        // Keeps the scripted draw below the maximum, as a real stream would, whatever range the
        // roll asks for.
        int Range(int, int max) override { return draw < max ? draw : max - 1; }
        int draw = 0;
    } dice;
    Random::SetStream(&dice);
    const auto succeeds = [&](float chance, int draw) {
        dice.draw = draw;
        return RateEvent::CraftRollAt(recipe, chance);
    };

    // A whole percentage is drawn out of 100, so 29 wins and 30 loses. 12.345% is drawn out of
    // 100,000 and wins up to 12,344. A chance of 0.0004% is less than a thousandth and loses even
    // on a draw of 0.
    EXPECT_TRUE(succeeds(30, 29));
    EXPECT_FALSE(succeeds(30, 30));
    EXPECT_TRUE(succeeds(12.345F, 12'344));
    EXPECT_FALSE(succeeds(12.345F, 12'345));
    EXPECT_FALSE(succeeds(0.0004F, 0));
    EXPECT_TRUE(succeeds(100, 99'999));
    // The stream is a local object, so it must be taken out before the test ends.
    Random::SetStream(nullptr);
}

TEST_F(RateEventTest, TheStoneEventFixesOrScalesTheRate) {
    StartEvent("stone", R"({"mul": 3})");
    EXPECT_DOUBLE_EQ(RateEvent::StoneRate(0.01), 0.03);
    // A fixed rate goes before the factor, which alone would give 0.03, and is cut from 2 to 1.
    StartEvent("stone", R"({"rate": 2, "mul": 3})");
    EXPECT_EQ(RateEvent::StoneRate(0.01), 1);
    RateEvent::Apply(Parsed(R"({"stone": {"on": true, "end": "2999-01-01", "rate": 1}})"));
    EXPECT_EQ(RateEvent::StoneRate(0.01), 0.01) << "a window needs both ends";
}

}  // namespace
}  // namespace vorlane
