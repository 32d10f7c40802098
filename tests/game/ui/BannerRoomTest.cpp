#include "game/ui/hud/BannerRoom.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorlane {
namespace {

/// Two rows of cells across a screen of 400x400, with a slot of 30 between them and the open screen above.
const std::vector<Rect> kRows = {{-200, -60, 400, 40}, {-200, -130, 400, 40}};
const Rect kScreen{-200, -200, 400, 400};

// The nearest room lies in a slot between rows however closely it holds the box, which a search in steps passes over;
// else the box goes to the nearest row that holds it, and where none does within the bounds there is none.
TEST(BannerRoomTest, TheNearestRoomFitsASlotAsTightAsTheBoxAndItsGaps) {
    struct Case {
        const char* what;
        Vec2 home;
        Vec2 size;
        float gap;
        std::optional<Vec2> centre;
    };
    const std::vector<Case> cases = {
        {"home is clear", {0, 100}, {100, 20}, 2, Vec2{0, 100}},
        {"the slot, exactly", {0, -50}, {100, 26}, 2, Vec2{0, -75}},
        {"too tall for the slot: above the rows", {0, -75}, {100, 28}, 2, Vec2{0, -20 + 2 + 14}},
        {"below the rows, nearer than above", {0, -140}, {100, 28}, 2, Vec2{0, -130 - 2 - 14}},
        {"nothing fits", {0, 0}, {100, 300}, 2, std::nullopt},
    };
    for (const Case& each : cases) {
        const std::optional<Rect> room = BannerRoom::Nearest(kRows, kScreen, each.home, each.size, each.gap);
        ASSERT_EQ(room.has_value(), each.centre.has_value()) << each.what;
        if (!room) continue;
        EXPECT_NEAR(room->Center().x, each.centre->x, 0.05f) << each.what;
        EXPECT_NEAR(room->Center().y, each.centre->y, 0.05f) << each.what;
        EXPECT_TRUE(BannerRoom::Clear(kRows, *room, each.gap - 0.02f)) << each.what;
        EXPECT_EQ(kScreen.Intersection(*room), *room) << each.what;
        // The stepped search finds no room in the tight slot.
        if (each.size.y == 26) {
            const std::optional<Rect> stepped =
                BannerRoom::Find(kRows, kScreen, each.home, each.size, each.size.x, each.gap, 8);
            EXPECT_NE(stepped ? stepped->Center().y : 0, -75) << each.what;
        }
    }
}

}  // namespace
}  // namespace vorlane
