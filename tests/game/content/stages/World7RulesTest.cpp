/*
 * Checks the stage formulas without a battle, on hand-built stages and tuning passed in as JSON.
 * Tuning is shared state that outlives a call, and each new document replaces the previous one
 * whole, so the order of the tuning steps matters.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/content/stages/World7Curse.h"
#include "game/content/stages/World7Icons.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/tables/StageTables.h"

namespace vorlane {
namespace {

Tables::Stage StageAt(int chapter, int zone) {
    Tables::Stage stage;
    stage.key = 7'000'000 + chapter * 10'000 + 100 + zone;
    stage.Chapter = chapter;
    stage.Zone = zone;
    return stage;
}

// One point of damage makes the result the stage's own factor; null target and attacker leave
// fighters out.
double TakenAt(int chapter, int zone) {
    const Tables::Stage stage = StageAt(chapter, zone);
    return World7Rules::ApplyMonsterTakenD(1, &stage, nullptr, nullptr);
}

void Tune(std::string_view json) {
    World7Rules::ApplyRemote(Json::Parse(json).value());
}

TEST(World7RulesTest, MonstersToughenWithEveryZone) {
    EXPECT_NEAR(TakenAt(41, 1), 0.9, 1e-9);
    // Growth is 2.75 per chapter, spread over 200 zones: 0.9 / 2.75^(199/200) = 0.32893.
    EXPECT_NEAR(TakenAt(41, 200), 0.32893, 1e-5);
    EXPECT_NEAR(TakenAt(43, 101), 0.071765, 1e-6);
    EXPECT_NEAR(TakenAt(50, 1), 0.00010006, 1e-8);
}

TEST(World7RulesTest, TuningTakesOnlyNumbersAndForgetsWhatDisappears) {
    Tune(R"({"enabled": "false", "baseResist": "0.5", "growthAll": 3, "growth": {"42": 5}})");
    // Quoted values are ignored, so 0.9 stays; key 42 replaces only the middle of three chapter
    // steps.
    EXPECT_NEAR(TakenAt(44, 1), 0.9 / (3 * 5 * 3), 1e-9);
    Tune(R"({"growth": [0.5, 200]})");
    // List entries start at chapter 41 and are clamped: 0.5 rises to 1, 200 drops to 100.
    EXPECT_NEAR(TakenAt(44, 1), 0.9 / (1 * 100 * 2.75), 1e-9);
    Tune(R"({"enabled": false})");
    EXPECT_EQ(TakenAt(44, 1), 1);
    Tune("null");
    EXPECT_NEAR(TakenAt(42, 1), 0.9 / 2.75, 1e-9);
}

TEST(World7RulesTest, TheCurseGrowsByChapterUpToItsCap) {
    // From 42 on the rate gains 0.05 per chapter until 0.5.
    for (const auto& [chapter, rate] : {std::pair{41, 0.0}, {42, 0.2}, {43, 0.25}, {60, 0.5}}) {
        EXPECT_NEAR(World7Curse::RateOfChapter(chapter), rate, 1e-9) << chapter;
    }
    Tune(R"({"curse": {"baseRate": 7, "capRate": 7}})");
    EXPECT_NEAR(World7Curse::RateOfChapter(47), 0.95, 1e-9);
}

TEST(World7RulesTest, NamesAndFactorsAreShortened) {
    EXPECT_EQ(World7Rules::FxBaseName("Mon_Wolf_Abyss"), "Mon_Wolf");
    EXPECT_EQ(World7Rules::FxBaseName("_Abyss"), "_Abyss");
    EXPECT_EQ(World7BossIcons::FormatMul(12.34), "12");
    EXPECT_EQ(World7BossIcons::FormatMul(3.375), "3.4");
}

}  // namespace
}  // namespace vorlane
