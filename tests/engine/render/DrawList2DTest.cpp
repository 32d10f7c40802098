#include "engine/render/DrawList2D.h"

#include <gtest/gtest.h>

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

TEST(DrawList2D, BatchesSpritesWithTextButKeepsLargeShapesOnTheCheapShader) {
    const Texture atlas(1, 1), otherAtlas(1, 1), glyphs(1, 1, Texture::Format::Alpha);
    const Paint2D text{.texture = &glyphs, .distanceRange = 8};
    DrawList2D list;
    for (const Paint2D& paint :
         {Paint2D{&atlas}, text, Paint2D{}, Paint2D{.texture = &atlas, .additive = true}, text}) {
        list.AddRect(paint, kSmall, {}, Color::White);
    }
    EXPECT_EQ(list.Batches().size(), 1U);

    list.AddRect({&atlas}, {{0, 0}, {800, 600}}, {}, Color::White);
    list.AddRect(text, kSmall, {}, Color::White);
    list.AddRect({&atlas}, kSmall, {}, Color::White);
    list.AddRect({&otherAtlas}, kSmall, {}, Color::White);
    ASSERT_EQ(list.Batches().size(), 4U);
    EXPECT_EQ(list.Batches()[1].glyphs, nullptr);
    EXPECT_EQ(list.Batches()[3].picture, &otherAtlas);
}

}  // namespace
}  // namespace vorlane
