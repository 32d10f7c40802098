#include "engine/render/LayerTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

/// The changed rectangles after a frame drawn by `paint`.
std::vector<Box2D> ChangedAfter(LayerTiles& tiles, const std::function<void(DrawList2D&)>& paint, int width = kWidth) {
    DrawList2D list;
    paint(list);
    tiles.Update(list, width, kHeight);
    return tiles.Changed();
}

float AreaOf(const std::vector<Box2D>& boxes) {
    float area = 0;
    for (const Box2D& box : boxes) area += (box.max.x - box.min.x) * (box.max.y - box.min.y);
    return area;
}

bool Same(const std::vector<Box2D>& boxes, const std::vector<Box2D>& expected) {
    return std::ranges::equal(boxes, expected, [](const Box2D& a, const Box2D& b) {
        return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
    });
}

bool Covers(const std::vector<Box2D>& boxes, Vec2 point) {
    return std::ranges::any_of(boxes, [&](const Box2D& box) {
        return point.x >= box.min.x && point.x < box.max.x && point.y >= box.min.y && point.y < box.max.y;
    });
}

TEST(LayerTiles, ChangesOnlyWhereTheListOrItsPicturesChanged) {
    Texture picture(8, 8);
    const Texture other(8, 8);
    LayerTiles tiles;
    const auto frame = [&](Vec2 at, const Texture* second = nullptr) {
        return ChangedAfter(tiles, [&](DrawList2D& list) {
            list.AddRect({&picture}, {at, at + Vec2(20, 20)}, {}, Color::White);
            list.AddRect({second}, {{200, 150}, {230, 180}}, {}, Color::Red);
        });
    };

    EXPECT_EQ(AreaOf(frame({10, 10})), kWidth * kHeight) << "the first frame draws everything";
    EXPECT_TRUE(frame({10, 10}).empty());
    EXPECT_TRUE(tiles.Batches().empty());

    // Moved into the next tile: both tiles, and nothing else.
    const std::vector<Box2D> moved = frame({70, 10});
    EXPECT_TRUE(Covers(moved, {20, 20}));
    EXPECT_TRUE(Covers(moved, {80, 20}));
    EXPECT_FALSE(Covers(moved, {210, 160}));
    EXPECT_EQ(AreaOf(moved), 2 * LayerTiles::kTile * LayerTiles::kTile);

    // New pixels in a picture, or another picture in the same place.
    picture.SetPixel(0, 0, Color32(1, 2, 3, 4));
    const std::vector<Box2D> repainted = frame({70, 10});
    EXPECT_TRUE(Covers(repainted, {80, 20}));
    EXPECT_FALSE(Covers(repainted, {20, 20}));
    const std::vector<Box2D> swapped = frame({70, 10}, &other);
    EXPECT_TRUE(Covers(swapped, {210, 160}));
    EXPECT_FALSE(Covers(swapped, {80, 20}));

    // Another size, or a layer that was lost, starts again.
    EXPECT_EQ(AreaOf(ChangedAfter(tiles, [](DrawList2D&) {}, 320)), 320 * kHeight);
    tiles.Forget();
    EXPECT_EQ(AreaOf(ChangedAfter(tiles, [](DrawList2D&) {}, 320)), 320 * kHeight);
}

TEST(LayerTiles, ClearsTheChangedRectanglesThenDrawsWhatLiesInThemInOrder) {
    LayerTiles tiles;
    const auto paint = [](Color32 last) {
        return [last](DrawList2D& list) {
            // A quad over the whole screen with its texture coordinates running across it, then a small one.
            list.AddRect({Texture::White().get()}, {{0, 0}, {kWidth, kHeight}}, {{0, 0}, {1, 1}}, Color::White);
            list.AddRect({}, {{100, 100}, {110, 110}}, {}, last);
        };
    };
    ChangedAfter(tiles, paint(Color::Red));
    const std::vector<Box2D> changed = ChangedAfter(tiles, paint(Color::Green));
    ASSERT_TRUE(Same(changed, {{{64, 64}, {128, 128}}}));

    const auto batches = tiles.Batches();
    ASSERT_GE(batches.size(), 2U);
    EXPECT_FALSE(batches[0].picture);
    EXPECT_EQ(batches[0].indexCount, 6U);
    EXPECT_EQ(batches[0].firstIndex, 0U);

    // The large quad is cut to the changed tile, keeping its texture coordinates where they were; the small one comes
    // last.
    const auto vertices = tiles.Vertices();
    const auto indices = tiles.Indices();
    float area = 0;
    for (std::size_t i = batches[0].indexCount; i < indices.size(); i += 3) {
        const auto& a = vertices[indices[i]].corner;
        const auto& b = vertices[indices[i + 1]].corner;
        const auto& c = vertices[indices[i + 2]].corner;
        if (a.color != Color32(Color::White)) continue;
        area += std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                         (c.position.x - a.position.x) * (b.position.y - a.position.y)) /
                2;
        for (const auto* corner : {&a, &b, &c}) {
            EXPECT_TRUE(Covers(changed, corner->position) || corner->position.x == 128 || corner->position.y == 128);
            EXPECT_NEAR(corner->uv.x, corner->position.x / kWidth, 1e-5);
            EXPECT_NEAR(corner->uv.y, corner->position.y / kHeight, 1e-5);
        }
    }
    EXPECT_NEAR(area, 64 * 64, 1e-2);
    EXPECT_EQ(vertices[indices.back()].corner.color, Color32(Color::Green));
}

}  // namespace
}  // namespace vorlane
