/*
 * Checks that a road of overlapping flat discs can be cut so that less of it is drawn twice and no
 * gap opens. FlatLayers takes a mesh apart into layers with outlines, SharedCut turns the crossing
 * of two outlines into a pair of planes, and AppendMesh adds only what lies on the kept side of
 * the planes it is given. The helpers work on the ground plane and count by brute force how many
 * triangles lie over a point. The last test runs the whole path and compares the cut road with the
 * uncut one point by point.
 */
#include "art/maps/FlatCuts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "art/kit/ShapeRecipe.h"
#include "engine/render/StaticBatch.h"

namespace vorlane::art {
namespace {

/// A road's disc as the maps draw it: two rough layers, the wider one lower.
MeshPtr Track() {
    // The tiny y scale presses each disc flat, so a layer's height comes from its group's place,
    // 0.014 or 0.02. Ten and nine sides let the tests tell the layers apart by their outlines.
    const RecipeBook book(
        Recipe::Parse("shape track\n"
                      "  group scale=1,0.001,1 at=0,0.014,0 color=#a9ad5c rough=0.12\n"
                      "    disc r=1.5 sides=10\n"
                      "  group scale=1,0.001,1 at=0,0.02,0 color=#c9a671 rough=0.12\n"
                      "    disc r=1.2 sides=9\n",
                      "test"));
    return ShapeRecipe(book, {}).Build(*book.Find("shape", "track"));
}

// The negative angle makes the corners run clockwise: four sides of radius 1 around 0,0 give 1,0,
// then 0,-1, then -1,0, then 0,1.
std::vector<Vec2> Regular(Vec2 center, float radius, int sides) {
    std::vector<Vec2> corners;
    for (int i = 0; i < sides; ++i) {
        const float angle = -2 * Math::kPi * static_cast<float>(i) / static_cast<float>(sides);
        corners.push_back(center + Vec2(std::cos(angle), std::sin(angle)) * radius);
    }
    return corners;
}

// The y of a Vec2 stands for the world's z: each corner is placed at height 0 and the height
// dropped again.
std::vector<Vec2> OnGround(std::span<const Vec2> outline, const Mat4& placement) {
    std::vector<Vec2> placed;
    for (const Vec2 corner : outline) {
        const Vec3 point = placement.Point({corner.x, 0, corner.y});
        placed.emplace_back(point.x, point.z);
    }
    return placed;
}

/// How many of the triangles hold the point, at least `margin` inside their edges (a negative margin takes in points
/// that close outside).
int Covering(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices, Vec2 point,
             float margin) {
    int count = 0;
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        bool inside = true;
        float turn = 0;
        for (int k = 0; k < 3 && inside; ++k) {
            const Vec3 a = vertices[indices[i + k]].position, b = vertices[indices[i + (k + 1) % 3]].position;
            const Vec2 edge(b.x - a.x, b.z - a.z);
            const float length = edge.Length();
            // An edge without length has no direction to measure from, so it neither settles the
            // turn nor rules the point out.
            if (length < 1e-9f) continue;
            const float side = (edge.x * (point.y - a.z) - edge.y * (point.x - a.x)) / length;
            // The first usable edge settles which way the triangle turns and the others must
            // agree, so both windings count. Dividing by the length above makes side a distance
            // that can be compared with the margin.
            if (turn == 0) turn = side < 0 ? -1.0f : 1.0f;
            inside = side * turn >= margin;
        }
        count += inside ? 1 : 0;
    }
    return count;
}

TEST(FlatCuts, AFlatMeshComesApartInItsLayersEachWithItsOutline) {
    const MeshPtr track = Track();
    const std::vector<FlatLayer> layers = FlatLayers(*track);
    ASSERT_EQ(layers.size(), 2U);
    EXPECT_EQ(layers[0].outline.size(), 10U);
    EXPECT_EQ(layers[1].outline.size(), 9U);
    // Together with the outlines this shows that no triangle is lost or doubled between the
    // layers.
    EXPECT_EQ(layers[0].mesh->TriangleCount() + layers[1].mesh->TriangleCount(), track->TriangleCount());
    EXPECT_LT(layers[0].mesh->Vertices().front().position.y, layers[1].mesh->Vertices().front().position.y);

    // What stands up is left whole.
    const RecipeBook book(Recipe::Parse("shape post\n  box size=1,2,1\n", "test"));
    // An upright mesh still comes back as one layer, and its empty outline is the sign that there
    // is nothing to cut along.
    const std::vector<FlatLayer> post = FlatLayers(*ShapeRecipe(book, {}).Build(*book.Find("shape", "post")));
    ASSERT_EQ(post.size(), 1U);
    EXPECT_TRUE(post[0].outline.empty());
}

TEST(FlatCuts, OnlyPolygonsWhoseEdgesCrossTwiceShareACut) {
    const std::vector<Vec2> disc = Regular({0, 0}, 1.5f, 10);
    // The middles are 4 apart and the radii add up to 3, so the discs do not touch.
    EXPECT_FALSE(SharedCut(disc, Regular({4, 0}, 1.5f, 10)));
    // The small disc reaches at most 1.0 from the middle, while the big one's edges stay about
    // 1.43 away, so it lies wholly inside and no edges cross.
    EXPECT_FALSE(SharedCut(disc, Regular({0.2f, 0}, 0.8f, 9)));
    const auto cut = SharedCut(disc, Regular({1.1f, 0.3f}, 1.3f, 9));
    ASSERT_TRUE(cut);
    // Each keeps its own middle and leaves the other's.
    const auto side = [](Vec4 plane, Vec2 point) { return plane.x * point.x + plane.z * point.y + plane.w; };
    EXPECT_GT(side(cut->first, {0, 0}), 0);
    EXPECT_LT(side(cut->first, {1.1f, 0.3f}), 0);
    EXPECT_GT(side(cut->second, {1.1f, 0.3f}), 0);
    EXPECT_LT(side(cut->second, {0, 0}), 0);
}

TEST(FlatCuts, ARoadCutAlongItsSharedLinesCoversWhatItDidOnceInEachLayer) {
    const MeshPtr track = Track();
    const std::vector<FlatLayer> layers = FlatLayers(*track);
    ASSERT_EQ(layers.size(), 2U);

    // A road's discs as the maps lay them: a step of 1.1 along a bend, each turned and sized its own way.
    std::vector<Mat4> placements;
    // Neighbours lie a little over 1.1 apart, less than one radius, so a disc overlaps more than
    // the next one. The turns run 0, 137, 274, 51 and so on, and the sizes grow from 1 to 1.24.
    for (int i = 0; i < 9; ++i) {
        const float along = 1.1f * static_cast<float>(i);
        placements.push_back(Mat4::TRS(
            {2.6f * std::sin(along * 0.17f), 0, along}, Quat::Euler(0, static_cast<float>((i * 137) % 360), 0),
            {1 + 0.03f * static_cast<float>(i % 9), 1, 1 + 0.03f * static_cast<float>(i % 9)}));
    }
    int cuts = 0;
    for (const FlatLayer& layer : layers) {
        ASSERT_FALSE(layer.outline.empty());
        std::vector<MeshVertex> wholeVertices, cutVertices;
        std::vector<std::uint32_t> wholeIndices, cutIndices;
        for (std::size_t i = 0; i < placements.size(); ++i) {
            std::vector<Vec4> keep;
            // For the first disc i - 1 wraps round to the largest size_t, which the range check
            // drops just as it drops the index past the last disc.
            for (const std::size_t beside : {i - 1, i + 1}) {
                if (beside >= placements.size()) continue;
                const auto cut =
                    SharedCut(OnGround(layer.outline, placements[i]), OnGround(layer.outline, placements[beside]));
                // Each pair is cut twice, once from either disc, and each time only the plane of
                // disc i is used. Both must lie on one line, or neighbours would leave a gap or
                // still overlap.
                if (cut) keep.push_back(cut->first);
            }
            cuts += static_cast<int>(keep.size());
            AppendMesh(wholeVertices, wholeIndices, *layer.mesh, placements[i]);
            AppendMesh(cutVertices, cutIndices, *layer.mesh, placements[i], Color::White, keep);
        }

        constexpr float kMargin = 1e-4f;
        long wholeCover = 0, cutCover = 0;
        for (float x = -4.0037f; x < 6; x += 0.05f) {
            for (float z = -2.0071f; z < 11; z += 0.047f) {
                const Vec2 point(x, z);
                const int whole = Covering(wholeVertices, wholeIndices, point, kMargin);
                const int cut = Covering(cutVertices, cutIndices, point, kMargin);
                wholeCover += whole;
                cutCover += cut;
                // The margins have opposite signs: a point well inside one road need only be close
                // to the other. A point right on a cut is well inside neither half and would fail
                // with one margin for both.
                if (whole > 0) {
                    ASSERT_GT(Covering(cutVertices, cutIndices, point, -kMargin), 0) << x << ", " << z;
                }
                if (cut > 0) {
                    ASSERT_GT(Covering(wholeVertices, wholeIndices, point, -kMargin), 0) << x << ", " << z;
                }
            }
        }
        // The road lay two to three deep in each layer; what is left are the overlaps of discs that are not neighbours.
        EXPECT_LT(static_cast<double>(cutCover), 0.7 * static_cast<double>(wholeCover));
        // Cutting can split a triangle into several, so the index count may grow although the area
        // shrinks.
        EXPECT_LT(cutIndices.size(), 2 * wholeIndices.size());
    }
    // Nine discs make 8 neighbouring pairs, cut from both sides in 2 layers: 32 cuts. Four may be
    // missing, since rough outlines that cross more than twice share none.
    EXPECT_GE(cuts, 2 * 2 * 8 - 4);
}

}  // namespace
}  // namespace vorlane::art
