#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/battle/hud/CharacterInfoTagManager.h"

namespace vorlane {
namespace {

// The cells only spare comparisons: every answer is the one that comparing with every place seen would give, for
// places on and beside the cells' edges, far out, of every sign, and of no finite value.
TEST(PlaceSearchTest, APlaceIsSeenExactlyWhenOneSeenLiesNearerThanAsked) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    std::mt19937 random(7);
    const auto coordinate = [&](int kind) {
        std::uniform_real_distribution<float> unit(-1, 1);
        switch (kind) {
            case 0: return std::round(unit(random) * 40) * 0.25f;                         // on the edges of cells
            case 1: return std::round(unit(random) * 40) * 0.25f + unit(random) * 1e-5f;  // beside them
            case 2: return unit(random) * 12;
            case 3: return unit(random) * 3e9f;  // beyond the cells, which merge there
            default: return std::array{kInf, -kInf, kNaN, 0.0f}[random() % 4];
        }
    };
    PlaceSearch search;
    for (int round = 0; round < 200; ++round) {
        search.Begin();
        const int kind = round % 5;
        const float near = round % 3 == 0 ? PlaceSearch::kCell : 0.3f;
        std::vector<Vec2> seen;
        for (int i = 0; i < 300; ++i) {
            const Vec2 place{coordinate(kind == 4 && i % 3 ? 0 : kind), coordinate(kind)};
            bool expected = false;
            for (const Vec2 other : seen) expected = expected || (other - place).SqrLength() < near * near;
            ASSERT_EQ(search.Seen(place, near), expected) << "round " << round << ", place " << i;
            if (i % 4 != 3) {
                search.MarkSeen(place);
                seen.push_back(place);
            }
        }
        ASSERT_EQ(search.seen.size(), seen.size());
    }
}

TEST(PlaceSearchTest, ANewSearchForgetsThePlacesOfTheLast) {
    PlaceSearch search;
    search.Begin();
    search.MarkSeen({1, 1});
    ASSERT_TRUE(search.Seen({1.2f, 1}, PlaceSearch::kCell));
    search.Begin();
    EXPECT_FALSE(search.Seen({1.2f, 1}, PlaceSearch::kCell));
    EXPECT_TRUE(search.seen.empty());
}

}  // namespace
}  // namespace vorlane
