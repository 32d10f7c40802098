/*
 * Tests path finding over a grid of walkable cells, with physics boxes as obstacles. The fixture
 * fills the grid and hands it over before a test body runs. Cells are then blocked either by a box
 * on the obstacle layer followed by a scan, or by writing Moveable directly. Routes come back with
 * the destination first, so a walker reads them from the end.
 */
#include "game/battle/field/Navigation.h"

#include "engine/physics/Physics.h"
#include "game/battle/field/MapPrefabs.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

/// An open grid of 20 by 20 cells around the origin.
class NavigationTest : public EngineTest {
protected:
    static constexpr int kSize = 20;

    NavigationTest() {
        map.MapNode = std::make_shared<NodeGrid>(kSize, kSize);
        for (int i = 0; i < kSize * kSize; ++i) map.MapNode->Place(i / kSize, i % kSize, true);
        navigation->CreateMap(map);
    }

    Ref<BoxCollider> AddObstacle(Vec3 center, Vec2 size) {
        const Ref<BoxCollider> box = Spawn<BoxCollider>(Vec3(size.x, 8, size.y));
        box->node->SetLayer(Layer::Obstacle);
        box->node->SetPosition(center);
        navigation->SetMoveableMapNode();
        return box;
    }

    GridNode& Cell(int x, int y) { return *map.MapNode->At(x, y); }

    Map map;
    Ref<Navigation> navigation = Spawn<Navigation>();
};

TEST_F(NavigationTest, FindsTheCellUnderAPointOnTheTurnedGrid) {
    // The grid is turned by 45 degrees, so the centre of the first cell past the origin lies half
    // a diagonal, 0.7071, along x.
    EXPECT_THAT(Cell(10, 10).GroundPoint(), IsNear({0.7071F, 0, 0}));
    for (const Navigation::Index index : {Navigation::Index{0, 0}, {19, 3}, {7, 12}}) {
        // The shift of 0.2 on x and z is 0.28 along one side of the turned cell, less than the
        // half cell of 0.5. The height of 5 must not matter.
        EXPECT_EQ(navigation->FindIndex(Cell(index.x, index.y).GroundPoint() + Vec3(0.2F, 5, 0.2F)), index);
    }
    EXPECT_EQ(navigation->FindIndex({500, 0, 0}), (Navigation::Index{19, 19}));
}

TEST_F(NavigationTest, OnlyAnEnabledObstacleBlocksCellsAndPushesPointsOut) {
    const Vec3 center = Cell(10, 10).GroundPoint();
    const Ref<BoxCollider> rock = AddObstacle(center, {2, 2});
    EXPECT_FALSE(Cell(10, 10).Moveable);

    // The second ring is the first with room, and each of its columns offers only its lowest free cell.
    EXPECT_EQ(navigation->NearNodePos(center + Vec3(0.3F, 3, 0)), Cell(11, 8).GroundPoint().WithY(3));

    rock->SetEnabled(false);
    navigation->SetMoveableMapNode();
    EXPECT_TRUE(Cell(10, 10).Moveable);
}

TEST_F(NavigationTest, AnOpenWayIsOnlyItsDestination) {
    // The first start is the destination itself, which still gives one node and not an empty
    // route.
    for (const Vec2 from : {Cell(15, 4).Position, Cell(2, 17).Position}) {
        const std::vector<GridNode> route = navigation->FindPath(from, Cell(15, 4).Position);
        ASSERT_EQ(route.size(), 1U);
        EXPECT_EQ(route[0].Position, Cell(15, 4).Position);
    }
}

TEST_F(NavigationTest, GoesRoundAWallInAFewStraightLegs) {
    AddObstacle({}, {1, 10});
    const std::vector<GridNode> route = navigation->FindPath({-5, 0}, {5, 0});

    ASSERT_GE(route.size(), 2U);
    EXPECT_LE(route.size(), 4U);
    Vec3 walker{-5, 0, 0};
    for (auto next = route.rbegin(); next != route.rend(); ++next) {
        const Vec3 leg = next->GroundPoint() - walker;
        EXPECT_FALSE(Physics::RayCast(walker, leg, leg.Length()));
        walker += leg;
    }
    // The last node is a cell's centre, which can lie up to 0.7071 from the point asked for.
    EXPECT_LT(Vec3::Distance(walker, {5, 0, 0}), 0.75F);
}

TEST_F(NavigationTest, AWalledOffPlaceHasNoRouteUntilACornerOpens) {
    // Blocks two neighbouring diagonals, x + y = 19 and x + y = 18, since a single one could be
    // crossed by a diagonal step. At i = 19 the max keeps the second index from falling to -1.
    for (int i = 0; i < kSize; ++i)
        Cell(i, kSize - 1 - i).Moveable = Cell(i, std::max(kSize - 2 - i, 0)).Moveable = false;
    EXPECT_TRUE(navigation->FindPath(Cell(2, 2).Position, Cell(17, 17).Position).empty());

    // A diagonal step may squeeze between two blocked cells.
    Cell(9, 9).Moveable = true;
    // The way now leads from (9, 9) to (10, 10), between (9, 10) and (10, 9), which stay blocked.
    EXPECT_FALSE(navigation->FindPath(Cell(2, 2).Position, Cell(17, 17).Position).empty());
}

TEST_F(NavigationTest, WithoutAGridEveryPointIsWalkableAndThereAreNoRoutes) {
    navigation->CreateManualMap(Map{});
    EXPECT_EQ(navigation->NearNodePos({3, 1, 4}), Vec3(3, 1, 4));
    EXPECT_TRUE(navigation->FindPath({0, 0}, {5, 5}).empty());
}

}  // namespace
}  // namespace vorlane
