#include "engine/render/StaticBatch.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace vorlane
