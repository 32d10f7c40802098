#include "engine/render/DrawList2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

Color32 Numbered(int shape, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(shape >> 8), static_cast<std::uint8_t>(shape & 255), 0, alpha};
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

TEST(DrawList2D, ABatchIsGreyOnlyWhereAPictureOrAPlainShapeInItIs) {
    const Texture atlas(1, 1), glyphs(1, 1, Texture::Format::Alpha);
    struct Case {
        const char* what;
        Paint2D paint;
        bool grey;
    };
    const Case cases[] = {
        {"a picture", {.texture = &atlas}, false},
        {"a grey picture", {.texture = &atlas, .grayscale = true}, true},
        {"a grey plain shape", {.grayscale = true}, true},
        // A glyph's colour comes from its field alone.
        {"a grey glyph", {.texture = &glyphs, .grayscale = true, .distanceRange = 8}, false},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.what);
        DrawList2D list;
        list.AddRect(shown.paint, kSmall, {}, Color::White);
        // A shape of the same kind after it, apart, joins its batch and keeps what it is.
        Paint2D plain = shown.paint;
        plain.grayscale = false;
        list.AddRect(plain, {{50, 0}, {90, 40}}, {}, Color::White);
        ASSERT_EQ(list.Batches().size(), 1U);
        EXPECT_EQ(list.Batches()[0].grey, shown.grey);
    }
    // Cleared, the list forgets it.
    DrawList2D list;
    list.AddRect({.texture = &atlas, .grayscale = true}, kSmall, {}, Color::White);
    list.Clear();
    list.AddRect({.texture = &atlas}, kSmall, {}, Color::White);
    EXPECT_FALSE(list.Batches()[0].grey);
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
        // Translucent, so that every shape is drawn.
        list.AddRect(paint, boxes.back(), {}, Numbered(shape, 200));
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

/// How many of the triangles of the shape numbered `shape` contain the point.
int TimesDrawn(const DrawList2D& list, int shape, Vec2 point) {
    int times = 0;
    const auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (std::size_t i = 0; i < list.Indices().size(); i += 3) {
        const auto& a = list.Vertices()[list.Indices()[i]].corner;
        const auto& b = list.Vertices()[list.Indices()[i + 1]].corner;
        const auto& c = list.Vertices()[list.Indices()[i + 2]].corner;
        if ((a.color.r << 8 | a.color.g) != shape) continue;
        const float ab = cross(a.position, b.position, point);
        const float bc = cross(b.position, c.position, point);
        const float ca = cross(c.position, a.position, point);
        if ((ab > 0 && bc > 0 && ca > 0) || (ab < 0 && bc < 0 && ca < 0)) ++times;
    }
    return times;
}

bool Inside(const Box2D& box, Vec2 point) {
    return point.x > box.min.x && point.x < box.max.x && point.y > box.min.y && point.y < box.max.y;
}

TEST(DrawList2D, APanelLeavesOutTheBlocksThatOpaqueSlotsOverItHide) {
    const Texture atlas(64, 64);
    const Paint2D picture{&atlas};
    DrawList2D list;
    const Box2D panel{{722, 42}, {1254, 94}};
    list.AddRect(picture, panel, {{0.25f, 0.25f}, {0.75f, 0.75f}}, Numbered(0));
    std::vector<Box2D> slots;
    for (int i = 0; i < 6; ++i) {
        const float x = 727 + 78.0f * static_cast<float>(i);
        slots.push_back({{x, 46}, {x + 44, 90}});
        // The middle of a slot's picture is opaque, its rim not.
        list.AddRect(picture, slots.back(), {}, Numbered(1 + i), Box2D{{x + 3, 49}, {x + 41, 87}});
    }
    // Translucent, so it hides nothing.
    list.AddRect(picture, {{740, 50}, {800, 80}}, {}, Color32(0, 9, 0, 200), Box2D{{740, 50}, {800, 80}});

    int hidden = 0;
    for (float y = 42.5f; y < 94; ++y) {
        for (float x = 722.5f; x < 1254; ++x) {
            const Vec2 point(x, y);
            const int times = TimesDrawn(list, 0, point);
            ASSERT_LE(times, 1) << x << ", " << y;
            if (times == 1) continue;
            ++hidden;
            // Only whole blocks of 4 by 4 that lie under a slot's opaque middle are left out.
            const Vec2 block(std::floor(x / 4) * 4, std::floor(y / 4) * 4);
            EXPECT_TRUE(std::ranges::any_of(
                slots,
                [&](const Box2D& slot) {
                    return Inside({{slot.min.x + 3, slot.min.y + 3}, {slot.max.x - 3, slot.max.y - 3}},
                                  block + Vec2(0.5f, 0.5f)) &&
                           Inside({{slot.min.x + 3, slot.min.y + 3}, {slot.max.x - 3, slot.max.y - 3}},
                                  block + Vec2(3.5f, 3.5f));
                }))
                << x << ", " << y;
        }
    }
    EXPECT_GT(hidden, 6 * 32 * 32);

    // Texture coordinates run on across the pieces as over the whole.
    for (const auto& vertex : list.Vertices()) {
        if ((vertex.corner.color.r << 8 | vertex.corner.color.g) != 0) continue;
        const Vec2 along = vertex.corner.position - panel.min;
        const Vec2 expected(0.25f + along.x / 532 * 0.5f, 0.25f + along.y / 52 * 0.5f);
        EXPECT_LT(Vec2::Distance(vertex.corner.uv, expected), 1e-6f);
    }
}

// Under a window that covers the screen opaquely, the HUD below it shows nowhere: it is not drawn, so that its moving
// numbers neither cost pixels nor change the layer's tiles.
/// The shapes that each batch paints over the layer's copy, batch after batch.
std::vector<int> PaintedOver(const DrawList2D& list) {
    std::vector<int> over;
    for (const DrawList2D::Batch& batch : list.Batches()) {
        for (std::uint32_t i = batch.firstIndex + batch.indexCount - batch.overCount;
             i < batch.firstIndex + batch.indexCount; i += 3) {
            const Color32 color = list.Vertices()[list.Indices()[i]].corner.color;
            over.push_back(color.r << 8 | color.g);
        }
    }
    over.erase(std::unique(over.begin(), over.end()), over.end());
    return over;
}

// An effect that moves in every frame goes over the layer's copy with what is painted over it, so that it still lies
// under that; the rest stays in the layer. Unless what lies over it would cost more pixels than it does.
TEST(DrawList2D, MovingShapesArePaintedOverTheCopyWithWhatLiesOverThem) {
    const Texture atlas(64, 64), glyphs(1, 1, Texture::Format::Alpha);
    const Paint2D picture{&atlas}, text{.texture = &glyphs, .distanceRange = 8},
        additive{.texture = &atlas, .additive = true};
    struct Case {
        const char* what;
        std::vector<int> over;
        std::vector<int> drawn;
        std::function<void(DrawList2D&)> more;
    };
    const std::vector<int> mine{1, 2, 3, 4, 5, 6, 7};
    const std::vector<int> more{1, 2, 3, 4, 5, 6, 7, 10};
    const Case cases[] = {
        {"a burst under its title", {3, 4, 5, 6}, mine, {}},
        {"and a small badge over the title",
         {3, 4, 5, 6, 10},
         more,
         [&](DrawList2D& list) { list.AddRect(picture, {{280, 290}, {300, 310}}, {}, Numbered(10)); }},
        {"and a window over both",
         {},
         more,
         [&](DrawList2D& list) { list.AddRect(picture, {{50, 50}, {450, 450}}, {}, Numbered(10, 200)); }},
        {"and an opaque window that hides all",
         {},
         {10},
         [&](DrawList2D& list) { list.AddRect({}, {{0, 0}, {600, 600}}, {}, Numbered(10)); }},
    };
    for (const Case& c : cases) {
        DrawList2D list;
        list.AddRect(picture, {{0, 0}, {100, 40}}, {}, Numbered(1));
        list.AddRect(text, {{10, 10}, {90, 30}}, {}, Numbered(2));
        list.SetMoving(true);
        list.AddQuad(additive, {{{{150, 150}, {0, 0}, Numbered(3)},
                                 {{200, 350}, {0, 1}, Numbered(3)},
                                 {{350, 300}, {1, 1}, Numbered(3)},
                                 {{300, 100}, {1, 0}, Numbered(3)}}});
        list.AddRect(additive, {{220, 220}, {260, 260}}, {}, Numbered(4));
        list.SetMoving(false);
        // The title over the burst, a label that meets the title alone, and one apart from all of them.
        list.AddRect(text, {{180, 280}, {320, 320}}, {}, Numbered(5));
        list.AddRect(picture, {{310, 300}, {330, 330}}, {}, Numbered(6));
        list.AddRect(picture, {{500, 0}, {540, 40}}, {}, Numbered(7));
        if (c.more) c.more(list);

        EXPECT_EQ(PaintedOver(list), c.over) << c.what;
        // Every shape that is seen is drawn once, in the layer or over its copy.
        std::vector<int> drawn = DrawnShapes(list);
        drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
        std::ranges::sort(drawn);
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}

TEST(DrawList2D, LeavesOutWhatALaterOpaquePartHidesWhole) {
    const Texture atlas(64, 64), glyphs(1, 1, Texture::Format::Alpha);
    const Paint2D picture{&atlas}, text{.texture = &glyphs, .distanceRange = 8};
    DrawList2D list;
    list.AddRect(picture, {{100, 100}, {140, 140}}, {}, Numbered(1));
    list.AddRect(text, {{105, 110}, {135, 125}}, {}, Numbered(2));
    list.AddRect({}, {{300, 300}, {310, 305}}, {}, Numbered(3));
    // Partly beyond the window's opaque middle, and under its frame's translucent rim.
    list.AddRect(picture, {{10, 200}, {60, 240}}, {}, Numbered(4));
    // A window whose picture is opaque inside a rim of 20 pixels, in three slices that meet edge to edge.
    for (const auto& [slice, number] :
         {std::pair(Box2D{{0, 0}, {400, 200}}, 5), std::pair(Box2D{{0, 200}, {400, 400}}, 6),
          std::pair(Box2D{{0, 400}, {400, 720}}, 7)}) {
        const Box2D opaque{{20, std::max(slice.min.y, 20.f)}, {380, std::min(slice.max.y, 700.f)}};
        list.AddRect(picture, slice, {}, Numbered(number), opaque);
    }
    // Over the window, so seen; and under a translucent panel, so seen through it.
    list.AddRect(text, {{110, 110}, {130, 120}}, {}, Numbered(8));
    list.AddRect(picture, {{200, 500}, {220, 520}}, {}, Numbered(9));
    list.AddRect(picture, {{190, 490}, {230, 530}}, {}, Numbered(10, 200), Box2D{{190, 490}, {230, 530}});

    const std::vector<int> drawn = DrawnShapes(list);
    const auto shown = [&](int shape) { return std::ranges::find(drawn, shape) != drawn.end(); };
    for (const int hidden : {1, 2, 3}) EXPECT_FALSE(shown(hidden)) << hidden;
    for (const int seen : {4, 5, 6, 7, 8, 9, 10}) EXPECT_TRUE(shown(seen)) << seen;
}

// The layer's opaque parts are those of shapes painted into it, before the batch given and none of them over the
// layer's copy: a moving shape over a panel keeps the panel out, since it leaves out what it hides of it.
TEST(DrawList2D, FindsWhereTheLayerIsOpaqueOnlyFromShapesPaintedIntoIt) {
    const Texture atlas(64, 64);
    const Paint2D picture{&atlas};
    const Box2D panel{{100, 100}, {400, 300}}, window{{500, 100}, {900, 500}}, middle{{520, 120}, {880, 480}};
    struct Case {
        const char* what;
        std::function<void(DrawList2D&)> more;
        std::size_t before;
        std::vector<Box2D> opaque;
    };
    const std::vector<Case> cases{
        {"a plain panel and a window's opaque middle", {}, SIZE_MAX, {panel, middle}},
        {"a translucent shape over them changes nothing",
         [&](DrawList2D& list) { list.AddRect({}, {{350, 250}, {600, 400}}, {}, Numbered(3, 128)); },
         SIZE_MAX,
         {panel, middle}},
        {"the window's batch painted over the copy", {}, 1, {panel}},
        {"a moving shape over the window",
         [&](DrawList2D& list) {
             list.SetMoving(true);
             list.AddRect({}, {{600, 200}, {640, 240}}, {}, Numbered(3));
             list.SetMoving(false);
         },
         SIZE_MAX,
         {panel}},
    };
    for (const Case& c : cases) {
        DrawList2D list;
        list.AddRect({}, panel, {}, Numbered(1));
        list.AddRect(picture, window, {}, Numbered(2), middle);
        if (c.more) c.more(list);
        std::vector<Box2D> opaque;
        list.OpaqueBefore(c.before, opaque);
        ASSERT_EQ(opaque.size(), c.opaque.size()) << c.what;
        for (std::size_t i = 0; i < opaque.size(); ++i) {
            EXPECT_EQ(opaque[i].min, c.opaque[i].min) << c.what;
            EXPECT_EQ(opaque[i].max, c.opaque[i].max) << c.what;
        }
    }
}

// Streamed for a draw without indices, each upright quad on whole pixels is the two halves of six corners from a
// multiple of six, which a software device draws as one rectangle; a quad whose edges fall between pixels never is, and
// every triangle comes in its batch's order, with only triangles without area between them.
TEST(DrawList2D, StreamsEachUprightQuadOnWholePixelsAsTheHalvesOfSixCorners) {
    DrawList2D list;
    Texture picture(4, 4);
    const auto corner = [](float x, float y) { return Vertex2D{{x, y}, {x / 64, y / 64}, Color32(Color::White)}; };
    list.AddRect({}, {{0, 0}, {10, 10}}, {}, Color::Red);
    // One triangle, then a quad: the quad would fall on the triangle's end.
    list.AddTriangles({}, std::array{corner(20, 0), corner(30, 0), corner(20, 10)});
    list.AddRect({}, {{40, 0}, {50, 10}}, {}, Color::Red);
    // Between pixels, then on them again.
    list.AddRect({}, {{60.5f, 0}, {70, 10}}, {}, Color::Red);
    list.AddRect({}, {{80, 0}, {90, 10}}, {}, Color::Red);
    // A turned quad cut to a clip: a polygon of five corners, three triangles.
    list.SetClip(Box2D{{100, 0}, {200, 8}});
    list.AddQuad({}, {corner(110, 0), corner(120, 5), corner(110, 10), corner(100, 5)});
    list.SetClip(std::nullopt);
    list.AddRect({}, {{130, 0}, {140, 10}}, {}, Color::Red);
    // Pictures, with those places' shares of the texture.
    list.AddRect({&picture}, {{0, 20}, {10, 30}}, {{0, 0}, {1, 1}}, Color::White);
    list.AddRect({&picture}, {{20.25f, 20}, {30, 30.5f}}, {{0, 0}, {1, 1}}, Color::White);

    std::vector<DrawList2D::PackedVertex> corners;
    std::vector<DrawList2D::Streamed> placed;
    DrawList2D::Stream(list.Vertices(), list.Indices(), list.Batches(), corners, placed);
    ASSERT_EQ(placed.size(), list.Batches().size());
    const auto at = [&](std::size_t index) { return corners[index].corner.position; };
    const auto area = [&](std::size_t first) {
        const Vec2 a = at(first + 1) - at(first), b = at(first + 2) - at(first);
        return a.x * b.y - a.y * b.x;
    };
    // The halves of an upright rectangle, as the device knows them.
    const auto halves = [&](std::size_t first) {
        const Vec2 a = at(first), b = at(first + 1), c = at(first + 2), d = at(first + 5);
        const bool upright = (a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x) ||
                             (a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y);
        return a == at(first + 3) && c == at(first + 4) && area(first) != 0 && area(first + 3) != 0 && upright;
    };
    std::vector<Box2D> rectangles;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const DrawList2D::Batch& batch = list.Batches()[i];
        const DrawList2D::Streamed& streamed = placed[i];
        EXPECT_EQ(streamed.firstIndex, batch.firstIndex);
        EXPECT_EQ(streamed.firstCorner % 6, 0U);
        EXPECT_EQ(streamed.cornerCount % 6, 0U);
        // The batch's triangles in order, and the others without area.
        std::size_t index = batch.firstIndex;
        for (std::size_t first = streamed.firstCorner; first < streamed.firstCorner + streamed.cornerCount;
             first += 3) {
            if (area(first) == 0) continue;
            ASSERT_LT(index + 2, batch.firstIndex + batch.indexCount + 0U);
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(at(first + k), list.Vertices()[list.Indices()[index + k]].corner.position);
                EXPECT_EQ(corners[first + k].corner.uv, list.Vertices()[list.Indices()[index + k]].corner.uv);
            }
            index += 3;
        }
        EXPECT_EQ(index, batch.firstIndex + batch.indexCount);
        for (std::size_t first = streamed.firstCorner; first < streamed.firstCorner + streamed.cornerCount;
             first += 6) {
            if (halves(first)) {
                const Vec2 a = at(first), c = at(first + 2);
                rectangles.push_back(
                    {{std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)}});
            }
        }
    }
    // A list that begins with a quad between pixels.
    DrawList2D between;
    between.AddRect({}, {{0.5f, 0}, {10, 10}}, {}, Color::Red);
    DrawList2D::Stream(between.Vertices(), between.Indices(), between.Batches(), corners, placed);
    ASSERT_EQ(placed.size(), 1U);
    EXPECT_EQ(placed[0].cornerCount, 12U);
    EXPECT_EQ(area(0), 0);
    EXPECT_FALSE(halves(0) || halves(6));

    // Every quad on whole pixels, and none of the others.
    const std::vector<Box2D> expected{
        {{0, 0}, {10, 10}}, {{40, 0}, {50, 10}}, {{80, 0}, {90, 10}}, {{130, 0}, {140, 10}}, {{0, 20}, {10, 30}}};
    ASSERT_EQ(rectangles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rectangles[i].min, expected[i].min) << i;
        EXPECT_EQ(rectangles[i].max, expected[i].max) << i;
    }
}

}  // namespace
}  // namespace vorlane
