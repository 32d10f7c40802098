#include "engine/render/StaticBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

/// Two units wide on the ground, red at x = -1 and blue at x = 1, facing up.
MeshPtr Square() {
    std::vector<MeshVertex> vertices;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        vertices.push_back({.position = {corner.x, 0, corner.y},
                            .uv = (corner + Vec2::One) / 2,
                            .color = corner.x < 0 ? Color::Red : Color::Blue});
    }
    return std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

float Area(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    float area = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vec3 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                   c = vertices[indices[i + 2]].position;
        // Positive for the square's own winding, seen from above.
        area += Vec3::Cross(b - a, c - a).y / 2;
    }
    return area;
}

TEST(AppendMesh, KeepsOnlyWhatLiesOnThePlanesSideWithTheTrianglesWindingAndValuesBetweenItsCorners) {
    const MeshPtr square = Square();
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    AppendMesh(vertices, indices, *square, Mat4::Identity);
    const float whole = Area(vertices, indices);
    ASSERT_NE(whole, 0);

    struct Case {
        std::vector<Vec4> keep;
        float share;
    };
    const Case cases[] = {
        {{}, 1},
        {{Vec4(1, 0, 0, 0)}, 0.5f},                           // x >= 0
        {{Vec4(-1, 0, 0, 0.5f)}, 0.75f},                      // x <= 0.5
        {{Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0)}, 0.25f},        // one quarter
        {{Vec4(1, 0, 1, 0)}, 0.5f},                           // along the diagonal that the triangles share
        {{Vec4(1, 0, 0, 2)}, 1},                              // wholly on the kept side
        {{Vec4(1, 0, 0, -2)}, 0},                             // wholly beyond
        {{Vec4(1, 0, 0, 0.5f), Vec4(-1, 0, 0, 0.5f)}, 0.5f},  // a band across both triangles
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.keep.size() << " planes, " << test.share);
        // Given in the space that the square is moved to.
        std::vector<Vec4> keep;
        for (const Vec4 plane : test.keep) keep.push_back(plane - Vec4(0, 0, 0, 5 * plane.x));
        vertices.clear();
        indices.clear();
        AppendMesh(vertices, indices, *square, Mat4::Translate({5, 0, 0}), Color::White, keep);
        EXPECT_NEAR(Area(vertices, indices), test.share * whole, 1e-4f);
        for (const std::uint32_t index : indices) {
            const MeshVertex& corner = vertices[index];
            for (const Vec4 plane : keep) EXPECT_GE(Vec3::Dot(plane.XYZ(), corner.position) + plane.w, -1e-5f);
            // Colour and picture follow the place across the square.
            const float across = (corner.position.x - 5 + 1) / 2;
            EXPECT_NEAR(corner.color.r, 255 * (1 - across), 1.01f);
            EXPECT_NEAR(corner.color.b, 255 * across, 1.01f);
            EXPECT_NEAR(corner.uv.x, across, 1e-5f);
            EXPECT_NEAR(corner.normal.y, 1, 1e-5f);
        }
    }
}

TEST(AppendMesh, CutsAMirroredPlacementWithItsWindingTurned) {
    const MeshPtr square = Square();
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const Mat4 mirrored = Mat4::TRS({}, Quat::Identity, {-1, 1, 1});
    AppendMesh(vertices, indices, *square, mirrored);
    const float whole = Area(vertices, indices);
    vertices.clear();
    indices.clear();
    AppendMesh(vertices, indices, *square, mirrored, Color::White, std::vector<Vec4>{Vec4(1, 0, 0, 0)});
    EXPECT_NEAR(Area(vertices, indices), whole / 2, 1e-4f);
}

/// A flat grid of cells one unit wide, `cells` of them each way around the origin, as the ground is made.
MeshPtr Grid(int cells) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const auto across = static_cast<std::uint32_t>(cells);
    for (std::uint32_t row = 0; row <= across; ++row) {
        for (std::uint32_t column = 0; column <= across; ++column) {
            const auto here = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({.position = {static_cast<float>(column) - static_cast<float>(cells) / 2, 0,
                                             static_cast<float>(row) - static_cast<float>(cells) / 2}});
            if (row == across || column == across) continue;
            const std::uint32_t above = here + across + 1;
            indices.insert(indices.end(), {here, above, above + 1, here, above + 1, here + 1});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

using Triangle = std::array<std::uint32_t, 3>;

/// Each triangle turned to start at its lowest index, which keeps its winding.
std::vector<Triangle> Triangles(std::span<const std::uint32_t> indices) {
    std::vector<Triangle> found;
    for (std::size_t at = 0; at + 3 <= indices.size(); at += 3) {
        Triangle triangle{indices[at], indices[at + 1], indices[at + 2]};
        std::ranges::rotate(triangle, std::ranges::min_element(triangle));
        found.push_back(triangle);
    }
    return found;
}

TEST(SortIntoSquares, GroupsEachTriangleWithItsSquaresOwnInTheirOrderAndKeepsEveryOneWithItsWinding) {
    const MeshPtr grid = Grid(16);
    const std::vector<MeshVertex> vertices(grid->Vertices().begin(), grid->Vertices().end());
    const std::vector<Triangle> before = Triangles(grid->Indices());
    const auto squares = SortIntoSquares(*grid, 4);

    ASSERT_EQ(squares.size(), 16U);
    EXPECT_EQ(grid->Parts().size(), 1U);
    const std::vector<Triangle> after = Triangles(grid->Indices());
    EXPECT_TRUE(std::ranges::is_permutation(after, before));

    std::uint32_t next = 0;
    std::vector<Vec2> middles;
    for (const BatchRenderer::Square& square : squares) {
        SCOPED_TRACE(testing::Message() << "square from index " << square.indices.firstIndex);
        // One after another, 32 triangles each, as the grid's cells fall four by four.
        EXPECT_EQ(square.indices.firstIndex, next);
        EXPECT_EQ(square.indices.indexCount, 3U * 32);
        next += square.indices.indexCount;
        const auto mine = Triangles(grid->Indices().subspan(square.indices.firstIndex, square.indices.indexCount));
        // Within a square, in the order they had.
        std::vector<std::size_t> places;
        for (const Triangle& triangle : mine) {
            places.push_back(static_cast<std::size_t>(std::ranges::find(before, triangle) - before.begin()));
        }
        EXPECT_TRUE(std::ranges::is_sorted(places));
        const Vec3 low = square.bounds.Min(), high = square.bounds.Max();
        EXPECT_NEAR(high.x - low.x, 4, 1e-5f);
        EXPECT_NEAR(high.z - low.z, 4, 1e-5f);
        for (const Triangle& triangle : mine) {
            for (const std::uint32_t corner : triangle) EXPECT_TRUE(square.bounds.Contains(vertices[corner].position));
        }
        middles.emplace_back(square.bounds.center.x, square.bounds.center.z);
        // Its pieces share out its indices in their order, each box holding its own triangles' corners.
        std::uint32_t piece = square.indices.firstIndex;
        for (const BatchRenderer::Piece& part : square.pieces) {
            EXPECT_EQ(part.indices.firstIndex, piece);
            EXPECT_GT(part.indices.indexCount, 0U);
            for (std::uint32_t at = part.indices.firstIndex; at < part.indices.firstIndex + part.indices.indexCount;
                 ++at)
                EXPECT_TRUE(part.bounds.Contains(vertices[grid->Indices()[at]].position));
            piece += part.indices.indexCount;
        }
        if (!square.pieces.empty()) EXPECT_EQ(piece, next);
    }
    EXPECT_EQ(next, grid->Indices().size());
    // Rows back and forth: each square lies beside the one before it.
    for (std::size_t at = 1; at < middles.size(); ++at) EXPECT_NEAR((middles[at] - middles[at - 1]).Length(), 4, 1e-4f);
}

class SquaresInViewTest : public EngineTest {
protected:
    SquaresInViewTest() {
        Screen::SetSize(100, 100);
        camera->orthographic = true;
        camera->node->SetRotation(Quat::Euler(90, 0, 0));
    }

    int TrianglesDrawn() {
        queue.Collect(*camera);
        int triangles = 0;
        for (const RenderQueue::Item& item : queue.Items()) triangles += static_cast<int>(item.indexCount / 3);
        return triangles;
    }

    Ref<Camera> camera = Spawn<Camera>();
    RenderQueue queue;
};

// The props' shadows were one mesh a piece: a camera that saw a corner of it drew all of them.
TEST_F(SquaresInViewTest, AMeshInSquaresIsDrawnWhereTheCameraSeesIt) {
    const MeshPtr grid = Grid(32);
    const Ref<BatchRenderer> drawn = Spawn<BatchRenderer>(grid, std::make_shared<Material>(Shader::Unlit()));
    drawn->squares = SortIntoSquares(*grid, 4);
    const int whole = static_cast<int>(grid->TriangleCount());

    camera->orthographicSize = 20;
    camera->node->SetPosition({0, 10, 0});
    EXPECT_EQ(TrianglesDrawn(), whole);

    // Three units either way around a corner: its square and the run of squares beside it that one call draws.
    camera->orthographicSize = 3;
    camera->node->SetPosition({-14, 10, -14});
    const int seen = TrianglesDrawn();
    EXPECT_GE(seen, 32);
    EXPECT_LE(seen, whole / 4);
}

// Things merged by squares, a quarter of a square wide each: a view of a corner draws, in one call, the things that it
// may see on the squares that it may see, each from the batch's own indices in their order.
TEST_F(SquaresInViewTest, ABatchDrawsTheThingsSeenOnTheSquaresSeenInOneCall) {
    const MeshPtr square = Square();
    StaticBatch batch(4);
    const auto material = std::make_shared<Material>(Shader::Unlit());
    std::vector<Bounds> things;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const Vec3 at(static_cast<float>(column) * 2 - 15, 0, static_cast<float>(row) * 2 - 15);
            batch.Add(*square, material, Mat4::Translate(at) * Mat4::Scale(Vec3::One * 0.4f));
            things.push_back({at, {0.4f, 0, 0.4f}});
        }
    }
    const Ref<Node> root = Node::Create("Batch");
    batch.Build(root, "Props");
    const Ref<BatchRenderer> drawn = root->GetAllInChildren<BatchRenderer>().at(0);

    camera->orthographicSize = 3;
    camera->node->SetPosition({-12.5f, 10, -12.5f});
    queue.Collect(*camera);
    ASSERT_EQ(queue.Items().size(), 1U);
    const RenderQueue::Item& item = queue.Items().front();
    EXPECT_TRUE(item.picked);
    const int seen = static_cast<int>(
        std::ranges::count_if(things, [&](const Bounds& box) { return queue.Sees(box, Mat4::Identity); }));
    // Three by three, of the sixteen that the four squares seen hold.
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(static_cast<int>(item.indexCount / 3), 2 * seen);
    // Each triangle as the batch holds it, in the batch's order.
    const auto indices = queue.IndicesOf(item);
    const auto own = drawn->mesh->Indices();
    std::size_t from = 0;
    for (std::size_t at = 0; at < indices.size(); at += 3) {
        while (from + 2 < own.size() && !std::equal(own.begin() + from, own.begin() + from + 3, indices.begin() + at))
            from += 3;
        ASSERT_LT(from + 2, own.size()) << at;
        from += 3;
    }
}

// A large thing alone on its square, such as a cliff, seen at a corner: the view draws each of its triangles that it
// may see, in the batch's order, and few of those that it cannot.
TEST_F(SquaresInViewTest, ALargeThingIsDrawnByThePiecesOfItThatTheViewMaySee) {
    const MeshPtr grid = Grid(16);
    StaticBatch batch(64);
    batch.Add(*grid, std::make_shared<Material>(Shader::Unlit()), Mat4::Identity);
    const Ref<Node> root = Node::Create("Batch");
    batch.Build(root, "Props");
    const Ref<BatchRenderer> drawn = root->GetAllInChildren<BatchRenderer>().at(0);
    const int whole = static_cast<int>(grid->TriangleCount());

    for (const Vec3 place : {Vec3(-6.5f, 10, -6.5f), Vec3(3.2f, 10, -7.9f), Vec3(0, 10, 0), Vec3(30, 10, 30)}) {
        SCOPED_TRACE(testing::Message() << "seen from " << place.x << ", " << place.z);
        camera->orthographicSize = 2;
        camera->node->SetPosition(place);
        queue.Collect(*camera);
        std::vector<Triangle> sent;
        for (const RenderQueue::Item& item : queue.Items()) {
            const std::vector<Triangle> more = Triangles(queue.IndicesOf(item));
            sent.insert(sent.end(), more.begin(), more.end());
        }
        const auto own = drawn->mesh->Indices();
        const auto vertices = drawn->mesh->Vertices();
        int mayBeSeen = 0;
        for (std::size_t at = 0; at + 3 <= own.size(); at += 3) {
            Bounds box{vertices[own[at]].position, Vec3::Zero};
            box.Include(vertices[own[at + 1]].position);
            box.Include(vertices[own[at + 2]].position);
            if (!queue.Sees(box, Mat4::Identity)) continue;
            ++mayBeSeen;
            const std::vector<Triangle> one = Triangles(own.subspan(at, 3));
            EXPECT_NE(std::ranges::find(sent, one.front()), sent.end()) << "triangle " << at / 3;
        }
        const int count = static_cast<int>(sent.size());
        EXPECT_GE(count, mayBeSeen);
        EXPECT_LE(count, std::max(2 * mayBeSeen, 16));
        EXPECT_LT(count, whole / 4);
        // In the batch's order.
        const std::vector<Triangle> all = Triangles(own);
        std::vector<std::size_t> places;
        for (const Triangle& triangle : sent)
            places.push_back(static_cast<std::size_t>(std::ranges::find(all, triangle) - all.begin()));
        EXPECT_TRUE(std::ranges::is_sorted(places));
    }

    // Seen whole, and from just within its edge: every triangle, as the batch holds them, in one range.
    for (const float size : {20.0f, 8.02f}) {
        SCOPED_TRACE(testing::Message() << "a view " << size << " either way");
        camera->orthographicSize = size;
        camera->node->SetPosition({0, 10, 0});
        queue.Collect(*camera);
        ASSERT_EQ(queue.Items().size(), 1U);
        const auto sent = queue.IndicesOf(queue.Items().front());
        EXPECT_TRUE(std::ranges::equal(sent, drawn->mesh->Indices()));
        EXPECT_TRUE(queue.Contains(drawn->mesh->LocalBounds(), Mat4::Identity));
    }
    // A view that reaches all but its rim holds none of it wholly.
    camera->orthographicSize = 7.9f;
    queue.Collect(*camera);
    EXPECT_FALSE(queue.Contains(drawn->mesh->LocalBounds(), Mat4::Identity));
    EXPECT_TRUE(queue.Sees(drawn->mesh->LocalBounds(), Mat4::Identity));
}

}  // namespace
}  // namespace vorlane
