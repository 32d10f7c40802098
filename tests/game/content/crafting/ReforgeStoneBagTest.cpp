/*
 * Runs the expiry of reforge stones with the bag open on screen and a usage counter running, to
 * show that the removal refreshes the list, tells the player and is not booked as spending.
 */
#include <gmock/gmock.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/content/crafting/ReforgeJewel.h"
#include "game/content/crafting/ReforgeStoneExpiry.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/content/inventory/BagTest.h"
#include "game/foundation/clock/ServerClock.h"

namespace vorlane {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using ReforgeStoneBagTest = BagTest;

TEST_F(ReforgeStoneBagTest, ExpiredStonesLeaveTheOpenBagAndCountAsNoSpending) {
    OpsEventService::SetCountWindows({{.id = "spend", .start = 1, .end = 0}});
    Give(ReforgeJewel::STONE_KEY, 12);
    OpenBag(false);
    player.Tap("ConsumeTab");
    // The stones must be listed first, or their absence later would prove nothing.
    ASSERT_THAT(Listed(), Contains(ReforgeJewel::STONE_KEY));

    ReforgeGate::Apply(Json::Parse(Concat(R"({"enabled": true, "end": )", ServerClock::UtcNowMs(), "}")).value());
    EXPECT_EQ(ReforgeStoneExpiry::Check(), 12);
    EXPECT_THAT(Listed(), Not(Contains(ReforgeJewel::STONE_KEY)));
    EXPECT_EQ(ReforgeJewel::OwnedStone(), 0);
    const std::string stones[] = {"m2503"};
    EXPECT_EQ(UsageCounter::Get("spend", stones), 0);
    // The check must leave the suppression as it found it, at zero.
    EXPECT_EQ(UsageCounter::Suppress, 0);
    EXPECT_THAT(LastToast(), HasSubstr("12"));
}

}  // namespace
}  // namespace vorlane
