/*
 * Tests the derby's stadium from its model files to its live scenery. Model bytes are built in
 * memory, read by ReadModel, written back by WriteModel and merged with Append. The placard
 * windows, board digits and terrace hits are then checked as plain geometry. Last, a whole stadium
 * is built on a stage once the art and assets are installed, and Tick moves it to given times to
 * show its fireworks, fans and placards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "art/Art.h"
#include "engine/Node.h"
#include "engine/render/Camera.h"
#include "game/modes/arcade/homerun/HomerunAssets.h"
#include "game/modes/arcade/homerun/HomerunStadium.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Stadium = HomerunStadium;

/// A model file of `vertices` vertices whose triangles all name `index`.
std::string ModelBytes(std::int32_t vertices, std::int32_t triangles, std::int32_t index = 0,
                       std::uint32_t magic = Stadium::Magic) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value) {
        // Writes the low byte first, so 3 becomes the bytes 3, 0, 0, 0 on any machine.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xff));
    };
    put(magic);
    put(static_cast<std::uint32_t>(vertices));
    put(static_cast<std::uint32_t>(triangles));
    // Eight floats for each vertex, the same for all of them: 0, 0.1, 0.2 and so on to 0.7. That
    // is why the second vertex has a y of 0.1 in the test below.
    for (std::int32_t v = 0; v < vertices * 8; ++v) {
        const float value = static_cast<float>(v % 8) * 0.1f;
        std::uint32_t raw = 0;
        // Copies the float's bits unchanged, so that put can write them like any other 32-bit
        // value.
        std::memcpy(&raw, &value, sizeof raw);
        put(raw);
    }
    // Every triangle is 0, 1 and then `index`, so a single argument decides whether the indices
    // are valid. A negative one wraps to a huge unsigned value.
    for (std::int32_t i = 0; i < triangles * 3; ++i) put(static_cast<std::uint32_t>(i % 3 == 2 ? index : i % 3));
    return bytes;
}

TEST(HomerunStadiumModelTest, AFileIsReadOnlyWhenItsCountsMagicAndEveryIndexHold) {
    const Stadium::Geometry read = Stadium::ReadModel(ModelBytes(3, 1, 2), "fence");
    EXPECT_EQ(read.VertexCount(), 3u);
    EXPECT_EQ(read.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(read.positions[1].y, 0.1f);
    EXPECT_EQ(read.colors[0], Color::White);
    // Both counts at their limit and the highest index those vertices allow; the cases below go
    // one past each.
    EXPECT_NO_THROW(Stadium::ReadModel(ModelBytes(60000, 20000, 59999), "tower"));
    // Bytes after the last index are ignored.
    EXPECT_NO_THROW(Stadium::ReadModel(ModelBytes(3, 1, 2) + "tail", "fence"));

    struct Bad {
        std::string bytes;
        const char* why;
    };
    const std::vector<Bad> invalid{
        {ModelBytes(2, 1, 1), "two vertices"},
        {ModelBytes(3, 0), "no triangle"},
        {ModelBytes(60001, 1), "too many vertices"},
        {ModelBytes(3, 20001), "too many triangles"},
        {ModelBytes(3, 1, 2, 0x31535248), "the magic in the other byte order"},
        // An index outside the model's own vertices would read another model's, or past them all, once merged.
        {ModelBytes(3, 1, 3), "an index at the vertex count"},
        {ModelBytes(3, 1, -1), "a negative index"},
    };
    for (const Bad& bad : invalid) {
        // Caught by hand because the message matters too: it must be the name of the model that
        // was refused.
        try {
            Stadium::ReadModel(bad.bytes, "bleacher");
            ADD_FAILURE() << bad.why << " was read";
        } catch (const StadiumDataError& error) {
            EXPECT_STREQ(error.what(), "bleacher") << bad.why;
        }
    }
    const std::string whole = ModelBytes(3, 1, 2);
    // The whole file is 12 bytes of header, 96 of vertices and 12 of indices, 120 in all. One byte
    // less cuts the last index, and 8 bytes end before the triangle count. Both are reported as an
    // end of data, not as bad data.
    EXPECT_THROW(Stadium::ReadModel(whole.substr(0, whole.size() - 1), "fence"), StadiumEndOfData);
    EXPECT_THROW(Stadium::ReadModel(whole.substr(0, 8), "fence"), StadiumEndOfData);
}

TEST(HomerunStadiumModelTest, WhatTheBuildWritesReadsBackAndMergesWithinItsOwnVertices) {
    Stadium::Geometry box;
    box.Box({0, 0.5f, 0}, {1, 1, 1}, Quat::Identity, Color::White);
    const Stadium::Geometry read = Stadium::ReadModel(Stadium::WriteModel(box), "box");
    EXPECT_EQ(read.positions, box.positions);
    EXPECT_EQ(read.indices, box.indices);

    Stadium::Geometry merged;
    merged.Append(read, Mat4::Translate({5, 0, 0}));
    merged.Append(read, Mat4::TRS({0, 0, 0}, Quat::AngleAxis(90, Vec3::Up), {2, 1, 1}));
    EXPECT_EQ(merged.VertexCount(), 2 * box.VertexCount());
    // Append must shift the second copy's indices by the vertices already there. Unshifted, the
    // largest would stop at the last vertex of the first copy.
    EXPECT_EQ(*std::max_element(merged.indices.begin(), merged.indices.end()), merged.VertexCount() - 1);
    EXPECT_NEAR(merged.positions[0].x, box.positions[0].x + 5, 1e-5f);
    // Every face of a box points out of it, however it is placed.
    for (std::size_t i = 0; i < merged.VertexCount(); ++i) {
        // The centre of the box each vertex belongs to. The first copy is moved to x = 5; the
        // second is turned and stretched about the origin, which leaves its centre where it was.
        const Vec3 middle = i < box.VertexCount() ? Vec3(5, 0.5f, 0) : Vec3(0, 0.5f, 0);
        EXPECT_GT(Vec3::Dot(merged.normals[i], merged.positions[i] - middle), 0) << i;
    }
}

TEST(HomerunStadiumTest, PlacardWindowsAndTheLedBoard) {
    const std::array<float, 3> angles{-56, 0, 56};
    EXPECT_TRUE(Stadium::InWindow(0, 10, 2.94f, angles, 1.1f, 2.94f, 8.94f)) << "the bottom of the band is inside";
    EXPECT_TRUE(Stadium::InWindow(0, 10, 8.94f, angles, 1.1f, 2.94f, 8.94f)) << "and its top";
    EXPECT_FALSE(Stadium::InWindow(0, 10, 5, {}, 1.1f, 2.94f, 8.94f)) << "no board, no window";
    const float radians = 57.1f * Math::kDegToRad;
    // The edge of the window belongs to it: 57.1 degrees is the last board's 56 plus the
    // half-width of 1.1. Angles are measured from the z axis, so x takes the sine and z the
    // cosine.
    EXPECT_TRUE(Stadium::InWindow(std::sin(radians), std::cos(radians), 5, angles, 1.1f, 2.94f, 8.94f));
    for (float height = 2.94f; height <= 8.94f; height += 0.5f) EXPECT_TRUE(Stadium::FencePlacardHit(0, 100, height));
    EXPECT_FALSE(Stadium::FencePlacardHit(0, 100, 2.93f));
    const float off = 1.2f * Math::kDegToRad;
    EXPECT_FALSE(Stadium::FencePlacardHit(std::sin(off) * 100, std::cos(off) * 100, 5));
    EXPECT_TRUE(Stadium::OutfieldPlacardHit(-std::sin(40 * Math::kDegToRad), std::cos(40 * Math::kDegToRad), 1));

    // The board shows 0 to 160: anything below reads 000 and anything above reads 160.
    EXPECT_EQ(Stadium::BoardDigits(-5), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Stadium::BoardDigits(7), (std::array<int, 3>{0, 0, 7}));
    EXPECT_EQ(Stadium::BoardDigits(100), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(Stadium::BoardDigits(160), (std::array<int, 3>{1, 6, 0}));
    EXPECT_EQ(Stadium::BoardDigits(480), (std::array<int, 3>{1, 6, 0}));
}

TEST(HomerunStadiumTest, TheSeatsStopASegmentAtTheirNearestTerrace) {
    const Stadium::Terraces seats = Stadium::MakeTerraces();
    ASSERT_EQ(seats.seatFrames.size(), 49u);
    Vec3 point;
    // Straight to centre field, the lowest row of the middle module faces home plate at 83 - 8.75 scenery units.
    EXPECT_TRUE(seats.Hit({0, 2, 100}, {0, 2, 130}, point));
    // Scenery units are scaled by 1.5 here, so the front of the lowest row lies at 74.25 × 1.5 =
    // 111.375.
    EXPECT_NEAR(point.z, (83 - 8.75f) * 1.5f, 0.01f);
    EXPECT_NEAR(point.y, 2, 1e-4f);
    // Starting inside a terrace, the contact is the start.
    const Vec3 inside{0, 1, 83 * 1.5f};
    EXPECT_TRUE(seats.Hit(inside, {0, 1, 200}, point));
    EXPECT_EQ(point, inside);
    // Over the stands and away, or short of them: nothing, and the end.
    EXPECT_FALSE(seats.Hit({0, 40, 100}, {0, 40, 130}, point));
    // A miss still writes the point, setting it to the end of the segment.
    EXPECT_EQ(point, Vec3(0, 40, 130));
    EXPECT_FALSE(seats.Hit({0, 2, 10}, {0, 2, 20}, point));
    // At 5.5 high the rows from the fourth up stand in the way; the nearest of them stops it.
    EXPECT_TRUE(seats.Hit({0, 5.5f, 100}, {0, 5.5f, 160}, point));
    // The contact lies at 84.75 × 1.5 = 127.125, which is 10.5 scenery units behind the front of
    // the lowest row, because the lower rows do not reach this height.
    EXPECT_NEAR(point.z, (83 + 1.75f) * 1.5f, 0.01f);
}

class HomerunStadiumSceneTest : public GameTest {};

TEST_F(HomerunStadiumSceneTest, TheStadiumIsBuiltFromTheModelFilesInNineteenDrawsAndAnimatesItsCrowdAndFireworks) {
    art::InstallArt();
    HomerunAssets::Install();
    const Ref<Node> stage = Node::Create("Stage");
    stage->SetPosition({24000, 12000, 24000});
    const Ref<Camera> camera = stage->AddChild<Camera>("Camera");
    auto stadium = std::make_unique<Stadium>(stage, camera);
    EXPECT_EQ(stadium->SceneryDraws, 19);
    EXPECT_GT(stadium->SceneryTriangles, 126 * 10);
    EXPECT_EQ(stadium->ShownDistance(), 0);

    stadium->SetDistance(137);
    EXPECT_EQ(stadium->ShownDistance(), 137);

    // Fireworks for 2.1 s after a celebration, the last burst alone at 1.9 s; the fans near the point hop.
    const Vec3 seat = Stadium::Arc(0, 83 * 1.5f, 5);
    // Times are absolute and passed in by the caller. The fan's resting place is taken at 10,
    // before the celebration starts at that same time, to compare with the hop at 10.3.
    stadium->Tick(10);
    const Vec3 resting = stadium->FanPosition(56);
    stadium->Celebrate(10, seat);
    stadium->Tick(10.3f);
    EXPECT_TRUE(stadium->FireworksShown());
    EXPECT_NE(stadium->FanPosition(56), resting);
    // 12.1 is exactly 2.1 s after the start, and the fireworks must already be gone.
    stadium->Tick(12.1f);
    EXPECT_FALSE(stadium->FireworksShown());

    // A placard that the ball passes glows brighter than white for 0.7 s.
    stadium->PlacardPassed(true, 20);
    stadium->Tick(20.1f);
    EXPECT_GT(stadium->PlacardColor(true).r, 1.5f);
    stadium->Tick(21);
    EXPECT_LT(stadium->PlacardColor(true).r, 1.01f);

    stadium->Celebrate(30, seat);
    stadium->Tick(30.2f);
    // At 0.2 s the fireworks would still be running; the reset has to hide them without waiting
    // for another Tick.
    stadium->ResetPresentation();
    EXPECT_FALSE(stadium->FireworksShown());

    stadium->Dispose();
    // A second Dispose must do no harm, and neither may the calls after it: the board keeps 137,
    // and the last Tick only has to return.
    stadium->Dispose();
    stadium->SetDistance(50);
    EXPECT_EQ(stadium->ShownDistance(), 137) << "a disposed board shows nothing new";
    stadium->Tick(40);
}

}  // namespace
}  // namespace vorlane
