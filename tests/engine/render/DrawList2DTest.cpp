#include "engine/render/DrawList2D.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/Texture.h"

namespace vorlane {
namespace {

constexpr Box2D kSmall{{0, 0}, {40, 40}};

TEST(DrawList2D, ClipsPositionsAndTextureCoordinatesTogether) {
    DrawList2D list;
    list.SetClip(Box2D{{10, -5}, {100, 30}});
    list.AddRect({}, {{200, 0}, {240, 40}}, {}, Color::White);
    EXPECT_TRUE(list.Batches().empty());

    list.AddRect({}, kSmall, {}, Color::White);
    ASSERT_EQ(list.Indices().size(), 6U);
    for (const auto& vertex : list.Vertices()) {
        EXPECT_GE(vertex.corner.position.x, 10);
        EXPECT_LE(vertex.corner.position.y, 30);
        EXPECT_LT(Vec2::Distance(vertex.corner.uv * 40, vertex.corner.position), 1e-4);
    }
}

/// The shape of each triangle in drawing order, by the number that its colour carries.
std::vector<int> DrawnShapes(const DrawList2D& list) {
    std::vector<int> drawn;
    for (std::size_t i = 0; i < list.Indices().size(); i += 3) {
        const Color32 color = list.Vertices()[list.Indices()[i]].corner.color;
        drawn.push_back(color.r << 8 | color.g);
    }
    return drawn;
}

Color32 Numbered(int shape) {
    return {static_cast<std::uint8_t>(shape >> 8), static_cast<std::uint8_t>(shape & 255), 0, 255};
}

TEST(DrawList2D, GathersPicturesAndTextApartWhereNothingBetweenMeetsThem) {
    const Texture atlas(1, 1), glyphs(1, 1, Texture::Format::Alpha);
    const Paint2D picture{&atlas}, text{.texture = &glyphs, .distanceRange = 8};
    DrawList2D list;
    // A row of buttons with labels, then a badge over the third label.
    for (int i = 0; i < 6; ++i) {
        const float x = 100.0f * static_cast<float>(i);
        list.AddRect(picture, {{x, 0}, {x + 90, 40}}, {}, Numbered(2 * i));
        list.AddRect(text, {{x + 10, 10}, {x + 80, 30}}, {}, Numbered(2 * i + 1));
    }
    list.AddRect(picture, {{270, 20}, {290, 35}}, {}, Numbered(12));

    ASSERT_EQ(list.Batches().size(), 3U);
    EXPECT_EQ(list.Batches()[0].picture, &atlas);
    EXPECT_EQ(list.Batches()[1].glyphs, &glyphs);
    EXPECT_EQ(list.Batches()[2].picture, &atlas);
    const std::vector<int> drawn = DrawnShapes(list);
    EXPECT_EQ(drawn.back(), 12);
    EXPECT_EQ(drawn.front(), 0);
}

TEST(DrawList2D, EachBatchSamplesOneTextureAndShapesThatMeetKeepTheirOrder) {
    const Texture atlas(1, 1), otherAtlas(1, 1), glyphs(1, 1, Texture::Format::Alpha);
    const Paint2D paints[] = {
        {&atlas}, {&otherAtlas}, {.texture = &glyphs, .distanceRange = 8}, {}, {.texture = &atlas, .additive = true}};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0, 600), size(4, 120);
    DrawList2D list;
    std::vector<Box2D> boxes;
    for (int shape = 0; shape < 400; ++shape) {
        const Vec2 corner(along(random), along(random) / 2);
        // Every twentieth is a dimmer, whose batch must stay without a texture.
        const Vec2 extent = shape % 20 == 0 ? Vec2(300, 200) : Vec2(size(random), size(random) / 3);
        boxes.push_back({corner, corner + extent});
        const Paint2D& paint = shape % 20 == 0 ? paints[3] : paints[random() % std::size(paints)];
        list.AddRect(paint, boxes.back(), {}, Numbered(shape));
    }

    for (const DrawList2D::Batch& batch : list.Batches()) {
        EXPECT_FALSE(batch.picture && batch.glyphs);
        if (batch.large) EXPECT_FALSE(batch.picture || batch.glyphs);
    }
    EXPECT_LT(list.Batches().size(), 200U);

    std::vector<std::size_t> position(boxes.size());
    const std::vector<int> drawn = DrawnShapes(list);
    for (std::size_t i = drawn.size(); i-- > 0;) position[drawn[i]] = i;
    for (std::size_t later = 0; later < boxes.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const Box2D& a = boxes[earlier];
            const Box2D& b = boxes[later];
            const bool meet = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
            if (meet) EXPECT_LT(position[earlier], position[later]) << earlier << " under " << later;
        }
    }

    // The list is sorted anew after a change, and a cleared one starts empty.
    list.AddRect(paints[2], {{0, 0}, {600, 300}}, {}, Numbered(400));
    EXPECT_EQ(DrawnShapes(list).back(), 400);
    list.Clear();
    EXPECT_TRUE(list.Batches().empty());
    EXPECT_TRUE(list.Indices().empty());
}

}  // namespace
}  // namespace vorlane
