/*
 * Checks the bonuses an operator can lay over the reward table, from reading the document to the
 * goods a purchase grants. Apply changes the live reward rows, and a new document replaces the one
 * before it, so a bonus it no longer names comes off. A document that changes something is
 * announced through ShopBlockConfig, and the fixture counts those announcements.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMRewardRemote.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;

class RewardOverrideTest : public GameTest {
protected:
    int changes = 0;
    RewardOverrideTest() {
        // R2 has a rate and a type beside its item, so an added item must lengthen those lists too
        // or they would no longer match. Shared is used by two products.
        SetTable("Reward", R"({"R1": {"ItemKey": [1001], "ItemQty": [100]},
                               "R2": {"ItemKey": [1], "ItemQty": [10], "ItemRate": [50], "Reward_Types": [2]},
                               "Shared": {"ItemKey": [1], "ItemQty": [1]},
                               "R5": {"ItemKey": [1], "ItemQty": [10]},
                               "BMReward_800832": {"ItemKey": [3001], "ItemQty": [1]}})");
        SetTable("BM", R"({"800701": {"BM_Rewards": ["R1"]}, "800702": {"BM_Rewards": ["R2"]},
                           "800703": {"BM_Rewards": ["Shared"]}, "800704": {"BM_Rewards": ["X", "Shared"]},
                           "800705": {"BMFree_PriceType": 2, "BM_Price": 1, "BM_Rewards": ["R5"]},
                           "800832": {"BM_Rewards": ["BMReward_800832"]}})");
        ShopBlockConfig::Changed().Add([this] { ++changes; });
    }
    // The listener holds a pointer to this fixture, so it must be gone before the fixture is. The
    // assignment drops the other listeners as well.
    ~RewardOverrideTest() override { ShopBlockConfig::Changed() = {}; }
    static void Apply(std::string_view text) { BMRewardRemote::Apply(*Json::Parse(text)); }
    static const Tables::Reward& Row(std::string_view key) { return *Tables::Reward::Get(key); }
};

TEST_F(RewardOverrideTest, BonusesAddToTheTableValuesOnceAndComeOffExactly) {
    // Both forms are accepted, an object of item and quantity or a list of pairs. Item 1001 is in
    // its row already, so 100 + 50 = 150; item 2001 is new there and is appended with rate 100 and
    // type 1.
    Apply(R"({"800701": {"1001": 50}, "800702": [[2001, 5]]})");
    EXPECT_THAT(Row("R1").ItemQty, ElementsAre(150));
    EXPECT_THAT(Row("R2").ItemKey, ElementsAre(1, 2001));
    EXPECT_THAT(Row("R2").ItemRate, ElementsAre(50, 100));
    EXPECT_THAT(Row("R2").Reward_Types, ElementsAre(2, 1));
    EXPECT_EQ(changes, 1);

    // Adding to the patched value instead of the table's would give 200 here.
    Apply(R"({"800701": {"1001": 50}, "800702": [[2001, 5]]})");
    EXPECT_THAT(Row("R1").ItemQty, ElementsAre(150));
    EXPECT_EQ(changes, 1) << "the same document changes nothing";

    Apply(R"({"800701": {"1001": 50}})");
    EXPECT_THAT(Row("R2").ItemKey, ElementsAre(1));
    EXPECT_THAT(Row("R2").ItemRate, ElementsAre(50));
    EXPECT_THAT(Row("R2").Reward_Types, ElementsAre(2));
    EXPECT_EQ(changes, 2);
    // An empty document takes off the bonuses that are left.
    BMRewardRemote::Apply(Json());
    EXPECT_THAT(Row("R1").ItemQty, ElementsAre(100));
}

TEST_F(RewardOverrideTest, OnlyWholeQuantitiesInRangeCountAndSharedRowsStayAlone) {
    const auto lines = BMRewardRemote::ParseLines(
        *Json::Parse(R"([[1, 0], [2, 1.5], [3, -3], [4, 200000000], [5, "7"], [6, 7.0], [0, 1], [7], "x"])"));
    // A number as text and 7.0 count as whole. Zero, a fraction, a negative or too large quantity,
    // item 0, a pair without a quantity and an entry that is no pair are dropped one by one,
    // without losing the rest.
    EXPECT_THAT(lines, ElementsAre(BMRewardRemote::Line{5, 7}, BMRewardRemote::Line{6, 7}));

    // A bonus on Shared would also reach the buyers of 800704, so it is not applied. 800832 keeps
    // its quantity too, and "nope" is no product.
    Apply(R"({"800703": {"items": {"1": 5}}, "800832": {"3001": 9}, "nope": {"1": 1}})");
    EXPECT_THAT(Row("Shared").ItemQty, ElementsAre(1));
    EXPECT_THAT(Row("BMReward_800832").ItemQty, ElementsAre(1));
}

TEST_F(RewardOverrideTest, DescriptionsFollowTheLanguageAndAreCutOnACharacter) {
    std::string longKorean;
    for (int i = 0; i < 210; ++i) longKorean += "가";
    Apply(R"({"800701": {"desc": {"en": " Bonus! ", "ko": ")" + longKorean + R"("}}})");
    // There is no Italian text, so the English one is used, without the spaces around it.
    Utility::langForNotice = "it";
    EXPECT_EQ(BMRewardRemote::DescLine(800701), "Bonus!");
    EXPECT_EQ(BMRewardRemote::BuyDesc(800701, "Pack"), "Pack\n[FFD27A]Bonus![-]");
    EXPECT_EQ(BMRewardRemote::SlotDesc(800701, ""), "Bonus!");
    Utility::langForNotice = "ko";
    // 210 characters are cut to 200. Each takes three bytes in UTF-8, so a cut by bytes could
    // split one.
    EXPECT_EQ(BMRewardRemote::DescLine(800701)->size(), 200U * 3);
    EXPECT_EQ(BMRewardRemote::SlotDesc(800702, "Text"), "Text");
}

TEST_F(RewardOverrideTest, APurchaseGrantsThePatchedBonusOncePerUnit) {
    Cloud::Open();
    // Has to be on the server before Boot, which fetches it.
    Cloud::Client().OperatorSet(BMRewardRemote::FB_PATH, *Json::Parse(R"({"800705": {"1": 5, "3": 2}})"));
    BMRewardRemote::Boot();
    RunSeconds(1);
    ASSERT_THAT(Row("R5").ItemQty, ElementsAre(15, 2));

    Account().Dia = 10;
    // Taken after the bonus is in place and before the purchase, so the differences are what the
    // three units grant.
    const std::uint64_t gold = Account().Gold;
    const std::int64_t stones = Account().PurifiedStone;
    BMManager::BuyPaidProduct(800705, 3);
    RunFrames(2);
    ASSERT_EQ(BMManager::BoughtCountOf(800705), 3);
    EXPECT_EQ(Account().Gold, gold + 15 * 3) << "the table's ten and the bonus's five, for each unit";
    EXPECT_EQ(Account().PurifiedStone, stones + 2 * 3);
    EXPECT_EQ(Account().Dia, 10 - 3);
    EXPECT_THAT(Row("R5").ItemQty, ElementsAre(15, 2)) << "applied again before the grant, but not on top of itself";
}

}  // namespace
}  // namespace vorlane
