/*
 * Checks the tower's geometry, its scene objects and its reward toast. The geometry tests call
 * pure functions of angle, slot and radius and need no scene. The fixture tests drive one Stage
 * through Build, climb, sector and camera calls, then read the resulting nodes, grid cells and
 * torch slots. Build has to come before these calls, and SnapCamera needs the main camera that the
 * fixture creates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/GridNode.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/modes/tower/InfiniteTowerRewards.h"
#include "game/modes/tower/InfiniteTowerStage.h"
#include "game/modes/tower/InfiniteTowerToast.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Stage = InfiniteTowerStage;

// A slot spans 90 degrees and rises 2.6: flat for 66 degrees, then 24 degrees of stairs. So 400
// degrees is four slots plus 40 degrees of landing, 4 × 2.6 = 10.4. HeightAt is the smooth ramp,
// while StairHeightAt jumps by 2.6 / 9 = 0.2889 as soon as 66 is passed.
TEST(TowerGeometryTest, HeightsFollowLandingsAndSteps) {
    for (const auto [angle, height] :
         {std::pair{0.0F, 0.0F}, {66.0F, 0.0F}, {78.0F, 1.3F}, {90.0F, 2.6F}, {400.0F, 10.4F}}) {
        EXPECT_NEAR(Stage::HeightAt(angle), height, 1e-5) << angle;
    }
    for (const auto [angle, height] :
         {std::pair{66.0F, 0.0F}, {66.01F, 0.28888887F}, {89.99F, 2.311111F}, {90.0F, 2.6F}, {156.01F, 2.8888888F}}) {
        EXPECT_NEAR(Stage::StairHeightAt(angle), height, 1e-5) << angle;
    }
    // UnwrapNear adds or takes whole turns until the angle lies within 180 degrees of the
    // reference; exactly 180 away stays as it is.
    EXPECT_FLOAT_EQ(Stage::UnwrapNear(-170, 170), 190);
    EXPECT_FLOAT_EQ(Stage::UnwrapNear(350, 0), -10);
    EXPECT_FLOAT_EQ(Stage::UnwrapNear(180, 0), 180);
    EXPECT_FLOAT_EQ(Stage::EntryDeg(3), 280);
    EXPECT_FLOAT_EQ(Stage::HeightOfSlot(5), 13);
}

TEST(TowerGeometryTest, SpawnPointsSpreadOverRowsAlongTheLanding) {
    const Stage stage;
    const Vec3 boss = stage.BossPoint(2);
    // AngleOf answers between -180 and 180, so slot 2's boss at 2 × 90 + 50 = 230 degrees reads as
    // -130.
    EXPECT_NEAR(Stage::AngleOf(boss), -130, 1e-3);  // 230 degrees
    EXPECT_NEAR(Stage::RadiusOf(boss), 10.5, 1e-4);

    const Vec3 single = stage.SpawnPoint(0, 0, 1);
    // Spawn points are scattered by up to 1.5 degrees and 0.2 of radius, so the tolerances here
    // are that scatter plus a rounding margin.
    EXPECT_NEAR(Stage::AngleOf(single), 46, 1.5 + 1e-3);
    EXPECT_NEAR(Stage::RadiusOf(single), 9.5, 0.2 + 1e-3);
    for (int index = 0; index < 3; ++index) {
        const Vec3 p = stage.SpawnPoint(4, index, 3);
        EXPECT_NEAR(Stage::UnwrapNear(Stage::AngleOf(p), 405), 390 + 16 * index, 1.5 + 1e-3);
        EXPECT_NEAR(Stage::RadiusOf(p), 9.5 + index, 0.2 + 1e-3);
    }
    EXPECT_NEAR(Stage::RowRadius(3, 12), 11.65, 1e-4);
    EXPECT_NEAR(Stage::RowRadius(5, 12), 10.116667, 1e-4);
    const Vec3 stair = stage.StairSpawnPoint(0, 0, 1);
    EXPECT_NEAR(Stage::AngleOf(stair), 77.75, 0.5 + 1e-3);
}

// Both quads share corners but list them in opposite directions. The builder has to order the
// triangles by the normals given, or one of the two would face down.
TEST(TowerGeometryTest, AQuadFacesItsNormalsWhicheverWayItsCornersRun) {
    Stage::MeshBuilder builder(1);
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 0, 1}, d{0, 0, 1};
    builder.Quad(0, a, b, c, d, {}, {}, {}, {}, Vec3::Up, Vec3::Up, Vec3::Up, Vec3::Up);
    builder.Quad(0, a, d, c, b, {}, {}, {}, {}, Vec3::Up, Vec3::Up, Vec3::Up, Vec3::Up);
    const std::vector<std::uint32_t>& indices = builder.Indices(0);
    const std::vector<Vec3>& v = builder.Vertices();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vec3 p = v[indices[i]], q = v[indices[i + 1]], r = v[indices[i + 2]];
        EXPECT_GT(Vec3::Dot(Vec3::Cross(q - p, r - p), Vec3::Up), 0) << i;
    }
}

// Courses are 32 pixels high and bricks 64 wide, with joints two pixels thick. Row 10 lies in the
// first course, with a joint at column 64; row 40 lies in the second, whose joints move by half a
// brick to 32 and 96.
TEST(TowerGeometryTest, GeneratedBricksShiftEveryOtherCourse) {
    const TexturePtr wall = Stage::BrickTexture("wall", 0);
    const auto brightness = [&wall](int row, int column) { return wall->GetPixel(column, row).r; };
    const std::uint8_t mortar = brightness(0, 10);
    for (const int row : {0, 1, 32, 33}) EXPECT_EQ(brightness(row, 10), mortar) << row;
    EXPECT_GT(brightness(40, 10), mortar);
    for (const int column : {32, 33, 96, 97}) EXPECT_EQ(brightness(40, column), mortar) << column;
    for (const int column : {0, 1, 64, 65}) EXPECT_GT(brightness(40, column), mortar) << column;
    EXPECT_EQ(brightness(10, 64), mortar);
}

class TowerStageTest : public GameTest {
protected:
    TowerStageTest() {
        camera = Node::Create("Camera")->Add<Camera>();
        camera->isMain = true;
    }
    // A negative entry marks a slot that holds no torch.
    static int Live(const auto& slots) {
        return static_cast<int>(std::ranges::count_if(slots, [](int torch) { return torch >= 0; }));
    }
    Ref<Camera> camera;
};

TEST_F(TowerStageTest, TheTowerIsBuiltOnceAndMovesOnlyByItsClimb) {
    Stage stage;
    stage.Dispose();  // before Build: nothing
    stage.Build();
    ASSERT_TRUE(stage.Built());
    const Mesh* mesh = stage.TowerMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(static_cast<double>(mesh->Vertices().size()), 25600, 800);
    EXPECT_EQ(mesh->Parts().size(), 3U);
    EXPECT_EQ(stage.TorchCount(), 84);
    stage.Build();
    EXPECT_EQ(stage.TowerMesh(), mesh);

    // Four slots make a full turn, after which the helix looks the same, so whole turns are
    // dropped from its offset: 10.4 gives 0, while three slots give -7.8. Shown keeps the full
    // climb.
    stage.SetClimb(10.4F);
    EXPECT_NEAR(stage.Helix()->LocalPosition().y, 0, 1e-5);
    EXPECT_FLOAT_EQ(stage.Shown, 10.4F);
    stage.SetClimb(7.8F);
    EXPECT_NEAR(stage.Helix()->LocalPosition().y, -7.8, 1e-5);

    // The camera looks at the running line from outside, one floor up.
    stage.HoldCam = true;
    stage.SnapCamera(90);
    const Vec3 eye = camera->node->Position();
    EXPECT_NEAR(Stage::AngleOf(eye), 90, 1e-3);
    EXPECT_GT(Stage::RadiusOf(eye), 10.5 + 16 - 1e-3);

    stage.Dispose();
    EXPECT_FALSE(stage.Built());
    EXPECT_EQ(stage.TowerMesh(), nullptr);
    // A frame passes before the search, so objects whose removal is put off to the end of the
    // frame are gone by then.
    RunFrames(1);
    for (const Ref<MeshRenderer>& renderer : Scene::FindAll<MeshRenderer>(Search::All)) {
        EXPECT_FALSE(renderer->mesh && renderer->mesh->name.starts_with("Tower")) << renderer->node->Path();
        EXPECT_FALSE(renderer->mesh && renderer->mesh->name == "InfiniteTower") << renderer->node->Path();
    }
}

TEST_F(TowerStageTest, OnlyTheFloorsSectorIsWalkable) {
    Stage stage;
    stage.Build();
    // The walkable range stops 1.5 degrees short of both ends: the landing of slot 0 runs 0 to 66,
    // and slot 3 with its stairs 270 to 360.
    for (const auto [slot, stairs, from, to] : {std::tuple{0, false, 1.5F, 64.5F}, {3, true, 271.5F, 358.5F}}) {
        stage.SetSector(slot, stairs);
        int walkable = 0;
        const NodeGrid& grid = *stage.Grid();
        for (int i = 0; i < Stage::GRID; ++i) {
            for (int j = 0; j < Stage::GRID; ++j) {
                const GridNode* node = grid.At(i, j);
                const Vec3 p{node->Position.x, 0, node->Position.y};
                // Unwrapping around the middle of the range makes the comparison work past 180
                // degrees: in slot 3 an angle of -45 becomes 315.
                const float angle = Stage::UnwrapNear(Stage::AngleOf(p), (from + to) / 2);
                const float r = Stage::RadiusOf(p);
                const bool inside = r >= 9 && r <= 12 && angle >= from - 1e-3F && angle <= to + 1e-3F;
                EXPECT_EQ(node->Moveable, inside) << i << "," << j;
                walkable += node->Moveable;
            }
        }
        // Guards against a sector that no grid cell falls into, for which the comparisons above
        // would pass without proving anything.
        EXPECT_GT(walkable, 10) << slot;
    }
}

TEST_F(TowerStageTest, TorchFlamesAndLightsStayWithinTheirBudget) {
    Stage stage;
    stage.Build();
    stage.HoldCam = true;
    stage.SnapCamera(45);
    EXPECT_EQ(Live(stage.FlameTorches()), 6);
    EXPECT_EQ(Live(stage.LightTorches()), 2);
    // A flame that stays among the nearest keeps its torch when the camera moves a little.
    const auto before = stage.FlameTorches();
    stage.RepickSoon();
    stage.SnapCamera(46);
    int kept = 0;
    // Compares slot by slot, so a torch that moved to another slot counts as lost.
    for (std::size_t i = 0; i < before.size(); ++i) kept += before[i] == stage.FlameTorches()[i];
    EXPECT_GE(kept, 4);

    FxBudget::LowSpec = true;
    stage.RepickSoon();
    stage.Tick(0);
    EXPECT_EQ(Live(stage.FlameTorches()), 3);
    EXPECT_EQ(Live(stage.LightTorches()), 0);

    // The budget flag is cleared first, so the drop to no flames at all comes from the stored
    // preference alone.
    FxBudget::LowSpec = false;
    Preferences::SetInt(LowSpecMode::PREF, 1);
    stage.RepickSoon();
    stage.Tick(0);
    EXPECT_EQ(Live(stage.FlameTorches()), 0);
    EXPECT_EQ(Live(stage.LightTorches()), 0);
}

TEST_F(TowerStageTest, SummonTicketsOfOneCountShareACellInTheToast) {
    // Tickets 3101 and 3102 with a count of 1 merge into one "1 ×2" cell at the place of the
    // first. The later 3101 has a count of 3 and so gets its own cell, without a multiplier.
    TowerToastItem item{"Floor 50 cleared!", {3101, 1, 3102, 3101}, {1, 2000, 1, 3}};
    const std::vector<InfiniteTowerToast::Cell> cells = InfiniteTowerToast::CellsOf(item);
    ASSERT_EQ(cells.size(), 3U);
    EXPECT_TRUE(cells[0].text.ends_with("1 ×2")) << cells[0].text;
    EXPECT_TRUE(cells[1].text.ends_with("2,000")) << cells[1].text;
    EXPECT_TRUE(cells[2].text.ends_with("3")) << cells[2].text;
    EXPECT_EQ(cells[2].text.find("×"), std::string::npos);

    EXPECT_EQ(InfiniteTowerToast::Plain({"Head", {1, 2}, {1000, 2}}), "Head\nGold +1,000 · Diamond +2");
}

}  // namespace
}  // namespace vorlane
