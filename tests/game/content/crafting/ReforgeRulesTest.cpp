/*
 * Checks the rules for reforging jewels, for expiring reforge stones and for free jewel removal,
 * using real account records and price tables. Settings go in as JSON nodes through the Apply of a
 * gate, and the gate keeps them as shared state, so a node has to be applied before the limit,
 * plan or price that depends on it is read. Items are added through NetworkManager and read back
 * through ReforgeJewel, which sets what an operation reports against what it took and gave. Window
 * bounds are computed from ServerClock, a known distance from the present.
 */
#include <gmock/gmock.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/actions/NetworkManager.h"
#include "game/content/crafting/ReforgeJewel.h"
#include "game/content/crafting/ReforgeStoneExpiry.h"
#include "game/content/crafting/UnsocketFreeGate.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using RJ = ReforgeJewel;

// Common jewels: a ruby and a sapphire, two gems of the ally family and one of the enemy family.
constexpr int kRuby = 101, kSapphire = 102, kTopaz = 103, kAllyGem = 133, kEnemyGem = 136;

// The result is unwrapped without a check, so the text passed in must be valid JSON.
Json Parsed(std::string_view text) {
    return Json::Parse(text).value();
}

// The constructor applies an enabled node without bounds or options, so a test starts with an open
// gate whatever node was applied before it.
class ReforgeRulesTest : public GameTest {
protected:
    ReforgeRulesTest() { Open(); }

    // The extra text is pasted in after the enabled member, so it has to begin with a comma, as in
    // the needCount calls below.
    static void Open(std::string_view extra = "") {
        ReforgeGate::Apply(Parsed(Concat(R"({"enabled": true)", extra, "}")));
    }
    static void Give(int key, int count) { NetworkManager::Instance()->AddJewel({key}, {count}); }
    static void GiveStones(int count) { NetworkManager::Instance()->AddMaterial({RJ::STONE_KEY}, {count}); }
    static int Stones() { return RJ::OwnedStone(); }
};

// Zero bounds mean no limit, and the number 1 counts as enabled. The end is exclusive: a window
// whose end equals the present is already shut. A bound that is not a number, or a node that is
// not an object, shuts the gate instead of falling back to a default.
TEST_F(ReforgeRulesTest, TheGateFollowsItsSwitchWindowAndCount) {
    const std::int64_t now = ServerClock::UtcNowMs();
    const std::pair<std::string, bool> cases[] = {
        {R"({"enabled": true})", true},
        {R"({"enabled": 1, "start": 0, "end": 0})", true},
        {R"({"enabled": false})", false},
        {Concat(R"({"enabled": true, "start": )", now + 1000, "}"), false},
        {Concat(R"({"enabled": true, "end": )", now, "}"), false},
        {R"({"enabled": true, "start": "soon"})", false},
        {R"("on")", false},
    };
    for (const auto& [node, open] : cases) {
        ReforgeGate::Apply(Parsed(node));
        EXPECT_EQ(ReforgeGate::Open(), open) << node;
    }

    // The last node of the loop left the gate shut, so it is opened again together with the count.
    Open(R"(, "needCount": 3)");
    EXPECT_EQ(RJ::NeedCount(), 3);
    Open(R"(, "needCount": -4)");
    EXPECT_EQ(RJ::NeedCount(), 1) << "a negative count stands for none";
    const int stones[] = {0, 3, 3, 3, 4, 4, 5, 5, 8, 10, 10};
    for (int grade = 0; grade <= 10; ++grade) EXPECT_EQ(RJ::StoneCount(grade), stones[grade]) << grade;
}

TEST_F(ReforgeRulesTest, TheEnemyGemsJoinTheAllyFamilyOnlyWhileMerged) {
    EXPECT_EQ(RJ::PoolOf(kRuby), RJ::POOL_JEWEL);
    EXPECT_EQ(RJ::PoolOf(120), RJ::POOL_RUNE);
    EXPECT_EQ(RJ::PoolOf(kEnemyGem), RJ::POOL_GEM_ALLY);
    EXPECT_EQ(RJ::PoolOf(99999), RJ::POOL_NONE);
    EXPECT_THAT(RJ::ResultList(RJ::POOL_GEM_ALLY, 1), testing::SizeIs(5));

    // The five results of the merged family split into three for the allies and two for the
    // enemies, so no gem is lost or listed twice.
    Open(R"(, "gemMerge": false)");
    EXPECT_EQ(RJ::PoolOf(kEnemyGem), RJ::POOL_GEM_ENEMY);
    EXPECT_THAT(RJ::ResultList(RJ::POOL_GEM_ALLY, 1), testing::SizeIs(3));
    EXPECT_THAT(RJ::ResultList(RJ::POOL_GEM_ENEMY, 1), testing::SizeIs(2));
    EXPECT_EQ(RJ::CheckBlock(kAllyGem, kEnemyGem, 1), "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
}

TEST_F(ReforgeRulesTest, ASingleReforgeSpendsItsMaterialAndStonesForOneResultEach) {
    Open(R"(, "needCount": 3)");
    Give(kSapphire, 7);
    GiveStones(100);
    // Three sapphires go into each ruby here, and 7 / 3 rounds down to 2.
    EXPECT_EQ(RJ::MaxCount(kSapphire, 1), 2) << "seven make two, and one stays";
    EXPECT_EQ(RJ::DefaultMaterialKey(kRuby), kSapphire);
    EXPECT_EQ(RJ::CheckBlock(kRuby, kRuby, 1), "UI_Reforge_SameKind");
    // Three reforges would take nine sapphires, and seven are held.
    EXPECT_EQ(RJ::CheckBlock(kRuby, kSapphire, 3), "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");

    std::string answer = "none";
    // The callback has to run before Execute returns, since the answer is read on the next line; a
    // callback that never ran would leave "none".
    RJ::Execute(kRuby, kSapphire, 2, [&](bool ok, const std::string& failKey) { answer = ok ? "ok" : failKey; });
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(RJ::OwnedCount(kSapphire), 1);
    EXPECT_EQ(RJ::OwnedCount(kRuby), 2);
    // Each of the two reforges costs three stones, so 100 - 6 = 94.
    EXPECT_EQ(Stones(), 94);

    ReforgeGate::Apply(Parsed(R"({"enabled": false})"));
    // Execute has to look at the gate itself, because a player may still have the screen up when
    // the window shuts. The unchanged ruby count shows that nothing was made.
    RJ::Execute(kRuby, kSapphire, 1, [&](bool ok, const std::string& failKey) { answer = ok ? "ok" : failKey; });
    EXPECT_EQ(answer, "UI_Reforge_Closed");
    EXPECT_EQ(RJ::OwnedCount(kRuby), 2);
}

TEST_F(ReforgeRulesTest, ABatchMeltsTheIncludedKindsLargestFirst) {
    Open(R"(, "needCount": 2)");
    Give(kSapphire, 5);
    Give(kTopaz, 9);
    Give(104, 1);
    Give(105, 4);
    GiveStones(100);
    const std::set<int> excluded = {105};
    // At two per reforge, nine topazes make four rubies and five sapphires make two, hence the
    // order. The single 104 makes none, and 105 is left out although it could make two.
    const RJ::Plan plan = RJ::BatchPlan(kRuby, &excluded);
    ASSERT_THAT(plan, testing::SizeIs(2)) << "kinds short of one reforge and excluded kinds stay";
    EXPECT_EQ(plan[0].materialKey, kTopaz);
    EXPECT_EQ(plan[0].count, 4);
    EXPECT_EQ(plan[1].materialKey, kSapphire);
    EXPECT_EQ(RJ::BatchResultTotal(plan), 6);
    EXPECT_EQ(RJ::BatchMaterialTotal(plan), 12);
    // Six results at three stones each. The twelve materials play no part in the stone price.
    EXPECT_EQ(RJ::BatchStoneNeed(kRuby, plan), 18);

    bool done = false;
    RJ::ExecuteBatch(kRuby, plan, [&](bool ok, const std::string&) { done = ok; });
    EXPECT_TRUE(done);
    EXPECT_EQ(RJ::OwnedCount(kRuby), 6);
    EXPECT_EQ(RJ::OwnedCount(kTopaz), 1);
    EXPECT_EQ(RJ::OwnedCount(kSapphire), 1);
    EXPECT_EQ(RJ::OwnedCount(105), 4);
    EXPECT_EQ(Stones(), 82);
    // A null plan counts as nothing to melt, even though four of jewel 105 are still held.
    EXPECT_EQ(RJ::CheckBatchBlock(kRuby, nullptr), "UI_Reforge_BatchNone");
}

// Without a needCount one jewel makes one result, so the plan reaches 1,200,000. Its 3,600,000
// stones are well covered by the two billion held, which leaves the size of the batch as the
// reason for the refusal.
TEST_F(ReforgeRulesTest, AHugeBatchIsRefused) {
    Give(kSapphire, 600'000);
    Give(kTopaz, 600'000);
    GiveStones(2'000'000'000);
    const RJ::Plan plan = RJ::BatchPlan(kRuby, nullptr);
    EXPECT_EQ(RJ::BatchResultTotal(plan), 1'200'000);
    EXPECT_EQ(RJ::CheckBatchBlock(kRuby, &plan), "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
}

// The switch is off in all three nodes, and still the end of the window alone decides. Check
// returns how many stones it removed, so it gives 0 before the end, 12 once the end is reached,
// and 0 again when none are left.
TEST_F(ReforgeRulesTest, TheStonesExpireWhenTheWindowEndsWhateverTheSwitch) {
    const std::int64_t now = ServerClock::UtcNowMs();
    GiveStones(12);
    // 26 hours, 3 minutes and 4 seconds read as one day and 02:03:04; below a day, as in the next
    // case, the day part is dropped.
    ReforgeGate::Apply(Parsed(Concat(R"({"enabled": false, "end": )", now + (26 * 3600 + 3 * 60 + 4) * 1000LL, "}")));
    EXPECT_EQ(ReforgeStoneExpiry::RemainText(), "[ff8251]Expires in 1d 02:03:04[-]");
    EXPECT_EQ(ReforgeStoneExpiry::Check(), 0);

    ReforgeGate::Apply(Parsed(Concat(R"({"enabled": false, "end": )", now + (5 * 3600 + 6 * 60 + 7) * 1000LL, "}")));
    EXPECT_EQ(ReforgeStoneExpiry::RemainText(), "[ff8251]Expires in 05:06:07[-]");

    ReforgeGate::Apply(Parsed(Concat(R"({"enabled": false, "end": )", now, "}")));
    EXPECT_EQ(ReforgeStoneExpiry::RemainText(), std::nullopt);
    EXPECT_EQ(ReforgeStoneExpiry::Check(), 12);
    EXPECT_EQ(Stones(), 0);
    EXPECT_EQ(ReforgeStoneExpiry::Check(), 0);
}

TEST_F(ReforgeRulesTest, RemovalIsFreeOnlyWhileTheWindowIsOpen) {
    SetTable("InGamePrice", R"({"JewelClearCost_1": {"demandGoodsQty": 100}, "RunClearCost_1": {"demandGoodsQty": 0},
                                "JamClearCost_2": {"demandGoodsQty": 300}, "JewelMountCost_1": {"demandGoodsQty": 50}})");
    // The price is looked up anew on each call, so it shows what the gate has done to the table by
    // then.
    const auto qty = [](std::string_view key) { return Tables::InGamePrice::Get(key)->demandGoodsQty; };
    const std::int64_t now = ServerClock::UtcNowMs();

    UnsocketFreeGate::Apply(Parsed(Concat(R"({"enabled": true, "start": )", now + 60'000, "}")));
    EXPECT_EQ(qty("JewelClearCost_1"), 100) << "not before the start";
    UnsocketFreeGate::Apply(Parsed(R"({"enabled": true, "start": 0, "end": 0})"));
    EXPECT_EQ(qty("JewelClearCost_1"), 0);
    EXPECT_EQ(qty("JamClearCost_2"), 0);
    EXPECT_EQ(qty("JewelMountCost_1"), 50) << "other prices are never touched";

    // A price that changes while the window is open must be zeroed again by Tick, and the new
    // value becomes the one to give back: after the close the price is 350, not the earlier 300.
    Tables::InGamePrice::Get("JamClearCost_2")->SetQtyOverride(350);  // as after a reload of the table
    UnsocketFreeGate::Tick();
    EXPECT_EQ(qty("JamClearCost_2"), 0);
    // An end that cannot be read as a time shuts the gate, which must put the prices back. The
    // price that was 0 from the start stays 0.
    UnsocketFreeGate::Apply(Parsed(R"({"enabled": true, "end": "later"})"));
    EXPECT_EQ(qty("JewelClearCost_1"), 100);
    EXPECT_EQ(qty("JamClearCost_2"), 350);
    EXPECT_EQ(qty("RunClearCost_1"), 0);
}

}  // namespace
}  // namespace vorlane
