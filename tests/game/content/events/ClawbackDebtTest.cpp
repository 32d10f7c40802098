/*
 * Checks a table of debts, kept by item key as JSON text under one preference key, which later
 * gains repay before the player receives anything. PayFrom takes a gain and returns what is left
 * of it, and Get tells what is still owed. The account's own gains go through the same table.
 */
#include <gtest/gtest.h>

#include "game/content/events/ClawbackDebt.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class ClawbackDebtTest : public GameTest {};

TEST_F(ClawbackDebtTest, GainsRepayTheDebtFirstAndTheEmptyTableLeavesNoKey) {
    ASSERT_TRUE(ClawbackDebt::SetAll({{"g2", 80}, {"t3001", 2}}));

    // The debt of 80 swallows the whole 50 and stands at 30. The second gain of 50 below pays
    // those 30 and passes on 20.
    EXPECT_EQ(ClawbackDebt::PayFrom("g2", std::int64_t{50}), 0);
    EXPECT_EQ(ClawbackDebt::Get("g2"), 30);
    EXPECT_EQ(ClawbackDebt::PayFrom("g2", std::int64_t{-40}), -40) << "a spending never touches the debt";
    EXPECT_EQ(ClawbackDebt::Get("g2"), 30);
    EXPECT_EQ(ClawbackDebt::PayFrom("g2", std::int64_t{50}), 20);
    EXPECT_EQ(ClawbackDebt::PayFromDurable("t3001", 5), 3);
    EXPECT_FALSE(Preferences::HasKey(ClawbackDebt::PREF_KEY));

    // Through the account, as every gain goes.
    ASSERT_TRUE(ClawbackDebt::SetAll({{"g3", 100}}));
    const std::int64_t before = Account().PurifiedStone;
    // Goods number 3 meets the debt kept as "g3": 100 of the 130 repay it and 30 reach the
    // account.
    AsSetup([&] { Account().AddGoods(3, 130); });
    EXPECT_EQ(Account().PurifiedStone, before + 30);
    EXPECT_EQ(ClawbackDebt::Get("g3"), 0);
}

TEST_F(ClawbackDebtTest, TheStoredTextIsReadAgainWhenAnotherHandChangesIt) {
    struct Case {
        const char* stored;
        std::int64_t dia;
        bool corrupt;
    };
    // A zero or negative debt reads as none without counting as corrupt. A list, broken text or a
    // value that is no number also reads as none, but is flagged.
    for (const Case& c :
         {Case{R"({"g2":300})", 300, false}, Case{R"({"g2":0,"g3":5})", 0, false}, Case{R"({"g2":-7})", 0, false},
          Case{"[1,2]", 0, true}, Case{"{broken", 0, true}, Case{R"({"g2":"x"})", 0, true}}) {
        Preferences::SetString(ClawbackDebt::PREF_KEY, c.stored);
        EXPECT_EQ(ClawbackDebt::Get("g2"), c.dia) << c.stored;
        EXPECT_EQ(ClawbackDebt::Corrupt(), c.corrupt) << c.stored;
    }
}

TEST_F(ClawbackDebtTest, LabelsShowTheDebtInRedOnlyWhenNothingIsHeld) {
    ASSERT_TRUE(ClawbackDebt::SetAll({{"g3", 1200}}));
    EXPECT_EQ(ClawbackDebt::Display("g3", 0), "[ff5a5a]-1,200[-]");
    EXPECT_EQ(ClawbackDebt::Display("g3", 5), "5");
    EXPECT_EQ(ClawbackDebt::Display("", 0), "0");
    EXPECT_EQ(ClawbackDebt::Display("g2", 0), "0");
}

TEST_F(ClawbackDebtTest, ForgiveAndAddSaturate) {
    EXPECT_EQ(ClawbackDebt::Forgive("g2", 10), 0);
    // The maximum less one, plus 5, would overflow a signed 64-bit number, so the sum has to stop
    // at the maximum.
    ASSERT_TRUE(ClawbackDebt::Add("g2", std::numeric_limits<std::int64_t>::max() - 1));
    ASSERT_TRUE(ClawbackDebt::Add("g2", 5));
    EXPECT_EQ(ClawbackDebt::Get("g2"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ClawbackDebt::Forgive("g2", std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(ClawbackDebt::All().empty());
}

}  // namespace
}  // namespace vorlane
