#include "engine/render/LayerTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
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

    // Moved two tiles on: the cells that it left and those that it took, and nothing else.
    const std::vector<Box2D> moved = frame({230, 10});
    EXPECT_TRUE(Covers(moved, {20, 20}));
    EXPECT_TRUE(Covers(moved, {240, 20}));
    EXPECT_FALSE(Covers(moved, {100, 20}));
    EXPECT_FALSE(Covers(moved, {210, 160}));
    EXPECT_EQ(AreaOf(moved), 24 * 24 + 32 * 24);

    // New pixels in a picture, or another picture in the same place.
    picture.SetPixel(0, 0, Color32(1, 2, 3, 4));
    const std::vector<Box2D> repainted = frame({230, 10});
    EXPECT_TRUE(Covers(repainted, {240, 20}));
    EXPECT_FALSE(Covers(repainted, {20, 20}));
    const std::vector<Box2D> swapped = frame({230, 10}, &other);
    EXPECT_TRUE(Covers(swapped, {210, 160}));
    EXPECT_FALSE(Covers(swapped, {240, 20}));

    // Another size, or a layer that was lost, starts again.
    EXPECT_EQ(AreaOf(ChangedAfter(tiles, [](DrawList2D&) {}, 320)), 320 * kHeight);
    tiles.Forget();
    EXPECT_EQ(AreaOf(ChangedAfter(tiles, [](DrawList2D&) {}, 320)), 320 * kHeight);
}

/// The shapes of `tiles`' batches after the clearing one, each as its corners' places and colours, with its batch's
/// rectangle.
struct Picked {
    std::vector<DrawList2D::PackedVertex> corners;
    Box2D within;
};

std::vector<Picked> PickedShapes(const LayerTiles& tiles) {
    std::vector<Picked> picked;
    const auto vertices = tiles.Vertices();
    const auto indices = tiles.Indices();
    for (std::size_t at = 1; at < tiles.Batches().size(); ++at) {
        const DrawList2D::Batch& batch = tiles.Batches()[at];
        for (std::uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
            picked.push_back(
                {{vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]}, tiles.Scissors()[at]});
        }
    }
    return picked;
}

bool SameCorner(const DrawList2D::PackedVertex& a, const DrawList2D::PackedVertex& b) {
    return a.corner.position == b.corner.position && a.corner.uv == b.corner.uv && a.corner.color == b.corner.color;
}

TEST(LayerTiles, ClearsTheChangedRectanglesThenDrawsTheWholeShapesThatMeetEachInOrder) {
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
    ASSERT_TRUE(Same(changed, {{{96, 96}, {112, 112}}}));

    const auto batches = tiles.Batches();
    ASSERT_GE(batches.size(), 2U);
    ASSERT_EQ(tiles.Scissors().size(), batches.size());
    EXPECT_FALSE(batches[0].picture);
    EXPECT_EQ(batches[0].indexCount, 6U);
    EXPECT_EQ(batches[0].firstIndex, 0U);

    // The large quad whole, both halves, with its corners and texture coordinates as the list has them; the small one
    // last; each within the changed rectangle.
    DrawList2D list;
    paint(Color::Green)(list);
    const std::vector<Picked> picked = PickedShapes(tiles);
    ASSERT_EQ(picked.size(), 4U);
    for (std::size_t i = 0; i < picked.size(); ++i) {
        EXPECT_TRUE(Same({picked[i].within}, changed));
        for (std::size_t corner = 0; corner < 3; ++corner) {
            EXPECT_TRUE(SameCorner(picked[i].corners[corner], list.Vertices()[list.Indices()[3 * i + corner]]))
                << "shape " << i << ", corner " << corner;
        }
    }
    EXPECT_EQ(picked.back().corners[0].corner.color, Color32(Color::Green));
}

// Over shapes of every kind moving about, each changed rectangle gets every shape of the list whose bounds meet it, in
// the list's order, whole, and no other: drawn within it, each of its pixels is what drawing the whole list gives. The
// rectangles lie apart and cover every cell that changed, and those far apart stay apart.
TEST(LayerTiles, EachChangedRectangleGetsTheWholeShapesOfTheListThatMeetItInOrder) {
    const Texture picture(8, 8);
    const Texture other(8, 8);
    const auto paint = [&](int frame) {
        return [&, frame](DrawList2D& list) {
            const auto step = static_cast<float>(frame * 7);
            list.AddRect({}, {{0, 0}, {kWidth, kHeight}}, {}, Color32(0, 0, 0, 100));
            list.AddRect({&picture}, {{10 + step, 12}, {40 + step, 31.5f}}, {{0, 0}, {1, 1}}, Color::White);
            list.AddTriangles({&other}, std::vector<Vertex2D>{{{200, 100 + step}, {}, Color32(Color::White)},
                                                              {{263.5f, 110}, {1, 0}, Color32(Color::Red)},
                                                              {{205, 170.25f}, {0, 1}, Color32(Color::Blue)}});
            list.AddRect({&picture}, {{245, 145}, {259, 159 - step}}, {}, Color32(0, 255, 0, 200));
            list.AddRect({}, {{-30, 60 + step}, {330, 64 + step}}, {}, Color32(255, 255, 0, 90));
        };
    };
    LayerTiles tiles;
    ChangedAfter(tiles, paint(0));
    for (int frame = 1; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        DrawList2D list;
        paint(frame)(list);
        tiles.Update(list, kWidth, kHeight);
        const std::vector<Box2D>& changed = tiles.Changed();
        ASSERT_FALSE(changed.empty());
        for (std::size_t i = 0; i < changed.size(); ++i) {
            for (std::size_t j = i + 1; j < changed.size(); ++j) {
                EXPECT_FALSE(changed[i].min.x < changed[j].max.x && changed[j].min.x < changed[i].max.x &&
                             changed[i].min.y < changed[j].max.y && changed[j].min.y < changed[i].max.y);
            }
        }
        // The moving bar's rows and the far triangle's corner both changed, and are in rectangles of their own.
        EXPECT_TRUE(Covers(changed, {150, 62.5f + static_cast<float>(frame * 7)}));
        EXPECT_TRUE(Covers(changed, {201, 101 + static_cast<float>(frame * 7)}));
        EXPECT_FALSE(Covers(changed, {120, 180}));
        EXPECT_GE(changed.size(), 2U);

        // What each rectangle is to draw, beside what the list holds that meets it.
        const std::vector<Picked> picked = PickedShapes(tiles);
        for (const Box2D& box : changed) {
            std::vector<const DrawList2D::PackedVertex*> expected;
            for (const DrawList2D::Batch& batch : list.Batches()) {
                for (std::uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
                    // A quad's halves go together, by the bounds of both.
                    const bool quad = i + 5 < batch.firstIndex + batch.indexCount &&
                                      list.Indices()[i + 3] == list.Indices()[i] &&
                                      list.Indices()[i + 4] == list.Indices()[i + 2];
                    Box2D bounds{list.Vertices()[list.Indices()[i]].corner.position,
                                 list.Vertices()[list.Indices()[i]].corner.position};
                    for (std::uint32_t corner = i; corner < i + (quad ? 6 : 3); ++corner) {
                        const Vec2 at = list.Vertices()[list.Indices()[corner]].corner.position;
                        bounds = {{std::min(bounds.min.x, at.x), std::min(bounds.min.y, at.y)},
                                  {std::max(bounds.max.x, at.x), std::max(bounds.max.y, at.y)}};
                    }
                    const bool meets = bounds.min.x < box.max.x && box.min.x < bounds.max.x &&
                                       bounds.min.y < box.max.y && box.min.y < bounds.max.y;
                    for (std::uint32_t corner = i; corner < i + (quad ? 6 : 3) && meets; ++corner)
                        expected.push_back(&list.Vertices()[list.Indices()[corner]]);
                    if (quad) i += 3;
                }
            }
            std::vector<const DrawList2D::PackedVertex*> got;
            for (const Picked& shape : picked) {
                if (!Same({shape.within}, {box})) continue;
                for (const auto& corner : shape.corners) got.push_back(&corner);
            }
            ASSERT_EQ(got.size(), expected.size()) << box.min.x << ", " << box.min.y;
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SameCorner(*got[i], *expected[i])) << i;
        }
    }
}

TEST(LayerTiles, BatchesThatDrawAlikeJoinWithinARectangleWhereTheOneBetweenThemMeetsItNot) {
    const Texture picture(8, 8);
    const Texture other(8, 8);
    // Two quads of one picture in one rectangle, and between them a triangle of another, whose bounds meet the second
    // quad's, so that the list keeps three batches, but which itself reaches none of the rectangle's pixels; and a
    // third quad of the picture far away, in a rectangle of its own.
    const auto paint = [&](Color color) {
        return [&, color](DrawList2D& list) {
            list.AddRect({&picture}, {{10, 10}, {30, 30}}, {}, color);
            list.AddTriangles({&other}, std::vector<Vertex2D>{{{16, 60}, {}, Color32(Color::White)},
                                                              {{44, 60}, {}, Color32(Color::White)},
                                                              {{44, 20}, {}, Color32(Color::White)}});
            list.AddRect({&picture}, {{12, 14}, {20, 24}}, {}, color);
            list.AddRect({&picture}, {{245, 145}, {259, 159}}, {}, color);
        };
    };
    for (const std::size_t split : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(split == 0 ? "no split" : "split at the second quad");
        LayerTiles tiles;
        DrawList2D first;
        paint(Color::Red)(first);
        ASSERT_EQ(first.Batches().size(), 3U);
        tiles.Update(first, kWidth, kHeight, SIZE_MAX, split);
        DrawList2D second;
        paint(Color::Green)(second);
        tiles.Update(second, kWidth, kHeight, SIZE_MAX, split);
        ASSERT_EQ(tiles.Changed().size(), 2U);

        // The clearing batch, then in each rectangle its quads in painting order in one batch of their picture;
        // across the split each stays in its own, the split's own batch first for every rectangle.
        const auto batches = tiles.Batches();
        ASSERT_EQ(batches.size(), split == 0 ? 3U : 4U);
        for (const DrawList2D::Batch& batch : batches.subspan(1)) EXPECT_EQ(batch.picture, &picture);
        const std::vector<Picked> picked = PickedShapes(tiles);
        ASSERT_EQ(picked.size(), 6U);
        EXPECT_EQ(picked[0].corners[0].corner.position.x, 10);
        EXPECT_EQ(picked[2].corners[0].corner.position.x, 12);
        if (split == 0) {
            EXPECT_EQ(batches[1].indexCount, 12U);
        } else {
            EXPECT_EQ(tiles.Split(), 2U);
            EXPECT_EQ(tiles.SplitsAtItsOwn(), 2U);
        }
    }
}

// Triangles are paired with identical ones of the frame before in painting order: what changed its place in the order,
// what came or went and what has a twin is painted again where it lies, and the rest of its tiles stay.
TEST(LayerTiles, PaintsAgainWhereTrianglesWithoutAnIdenticalOneInTheSameOrderLie) {
    struct Shape {
        Box2D box;
        Color32 color;
    };
    // Translucent, so that none hides another.
    const Shape a{{{10, 10}, {30, 30}}, Color32(255, 0, 0, 200)};
    const Shape b{{{20, 20}, {50, 40}}, Color32(0, 255, 0, 200)};
    const Shape c{{{130, 10}, {150, 30}}, Color32(0, 0, 255, 200)};
    const Shape far{{{200, 100}, {290, 190}}, Color32(255, 255, 255, 200)};
    const auto paint = [](std::vector<Shape> shapes) {
        return [shapes = std::move(shapes)](DrawList2D& list) {
            for (const Shape& shape : shapes) list.AddRect({}, shape.box, {}, shape.color);
        };
    };
    const struct {
        const char* what;
        std::vector<Shape> before;
        std::vector<Shape> after;
        std::vector<Vec2> changed;
        std::vector<Vec2> kept;
    } cases[] = {
        {"the same", {a, b, c, far}, {a, b, c, far}, {}, {{15, 15}, {25, 25}, {140, 20}, {250, 150}}},
        {"two in turn", {a, b, c, far}, {b, a, c, far}, {{25, 25}}, {{140, 20}, {250, 150}, {60, 20}}},
        {"one gone", {a, b, c, far}, {a, c, far}, {{40, 30}}, {{15, 15}, {140, 20}, {250, 150}}},
        // Paired in turn, the first of the two takes the partner of the one that came, and what lies between them is
        // painted again where its tile changed too.
        {"one come before", {a, c, far}, {c, a, c, far}, {{140, 20}}, {{15, 15}, {250, 150}, {60, 20}}},
        {"a twin gone", {a, a, c, far}, {a, c, far}, {{15, 15}}, {{140, 20}, {250, 150}}},
        {"one more of many", {}, {a, b, c, far}, {{15, 15}, {40, 30}, {140, 20}, {250, 150}}, {{100, 100}}},
    };
    for (const auto& [what, before, after, changed, kept] : cases) {
        LayerTiles tiles;
        ChangedAfter(tiles, paint(before));
        const std::vector<Box2D> boxes = ChangedAfter(tiles, paint(after));
        for (const Vec2 point : changed)
            EXPECT_TRUE(Covers(boxes, point)) << what << " at " << point.x << ", " << point.y;
        for (const Vec2 point : kept)
            EXPECT_FALSE(Covers(boxes, point)) << what << " at " << point.x << ", " << point.y;
    }
}

// A shape that turns under a later opaque panel changes only the cells outside the panel: within it the panel and what
// lies over it show, whatever lies under. Where the panel comes first, is translucent, moves, comes or goes, the cells
// under it change.
TEST(LayerTiles, WhatChangesUnderALaterOpaquePartLeavesItsCellsAlone) {
    const auto turned = [](float degrees) {
        return [degrees](DrawList2D& list) {
            const float turn = degrees * Math::kDegToRad;
            std::array<Vertex2D, 4> corners;
            for (int i = 0; i < 4; ++i) {
                const float angle = turn + static_cast<float>(i) * Math::kPi / 2;
                corners[i] = {
                    Vec2(150, 100) + Vec2(std::cos(angle), std::sin(angle)) * 90, {}, Color32(255, 200, 0, 160)};
            }
            list.AddQuad({.additive = true}, corners);
        };
    };
    const Box2D panel{{64, 32}, {240, 104}};
    const Box2D moved{{64, 40}, {240, 112}};
    const auto frame = [&](float degrees, std::optional<Box2D> over, Color32 color, bool first = false) {
        return [=](DrawList2D& list) {
            list.AddRect({}, {{0, 0}, {kWidth, kHeight}}, {}, Color32(20, 20, 40, 255));
            if (over && first) list.AddRect({}, *over, {}, color);
            turned(degrees)(list);
            if (over && !first) list.AddRect({}, *over, {}, color);
            list.AddRect({}, {{140, 60}, {160, 70}}, {}, Color32(255, 255, 255, 200));
        };
    };
    const Color32 opaque(90, 60, 30, 255);
    const Color32 translucent(90, 60, 30, 254);
    const Vec2 under{100, 50};
    const Vec2 above{150, 150};
    const struct {
        const char* what;
        std::function<void(DrawList2D&)> before;
        std::function<void(DrawList2D&)> after;
        bool underChanges;
    } cases[] = {
        {"under an opaque panel", frame(0, panel, opaque), frame(10, panel, opaque), false},
        {"over it", frame(0, panel, opaque, true), frame(10, panel, opaque, true), true},
        {"under a translucent one", frame(0, panel, translucent), frame(10, panel, translucent), true},
        {"under one that moved", frame(0, panel, opaque), frame(10, moved, opaque), true},
        {"under one that came", frame(0, {}, opaque), frame(10, panel, opaque), true},
        {"under one that went", frame(0, panel, opaque), frame(10, {}, opaque), true},
    };
    for (const auto& [what, before, after, underChanges] : cases) {
        LayerTiles tiles;
        ChangedAfter(tiles, before);
        const std::vector<Box2D> changed = ChangedAfter(tiles, after);
        EXPECT_EQ(Covers(changed, under), underChanges) << what;
        EXPECT_TRUE(Covers(changed, above)) << what;
        // The panel's edge cells, which it does not paint whole, change with what lies under them.
        EXPECT_TRUE(Covers(changed, {150, 108})) << what;
    }
}

// A tile that plain rectangles cover, each of one colour, and that nothing else reaches, holds the same levels in every
// pixel: it is plain, not held. Anything else in it, a rectangle short of it, two triangles that do not make a
// rectangle, more rectangles than are looked at, or other levels elsewhere, leaves it held.
TEST(LayerTiles, PlainRectanglesAloneOverATileMakeItPlain) {
    // Five columns and four rows of tiles.
    const Color32 dim(5, 7, 13, 90);
    const Color32 other(40, 7, 13, 90);
    const Box2D screen{{-10, -10}, {310, 210}};
    const Texture picture(8, 8);
    const auto triangles = [](DrawList2D& list, std::initializer_list<Vec2> corners, Color32 color) {
        std::vector<Vertex2D> vertices;
        for (const Vec2 at : corners) vertices.push_back({at, {}, color});
        list.AddTriangles({}, vertices);
    };
    const struct {
        const char* what;
        std::function<void(DrawList2D&)> paint;
        int plainTiles;
        /// A tile that is not plain, by column and row.
        std::optional<std::pair<int, int>> held = std::nullopt;
    } cases[] = {
        {"a dimmer over the screen", [&](DrawList2D& list) { list.AddRect({}, screen, {}, dim); }, 20},
        {"a label under it",
         [&](DrawList2D& list) {
             list.AddRect({&picture}, {{10, 10}, {30, 30}}, {}, Color::White);
             list.AddRect({}, screen, {}, dim);
         },
         19, std::pair(0, 0)},
        {"a shade under it",
         [&](DrawList2D& list) {
             list.AddRect({}, screen, {}, other);
             list.AddRect({}, screen, {}, dim);
         },
         20},
        {"four of them",
         [&](DrawList2D& list) {
             for (int i = 0; i < 4; ++i) list.AddRect({}, screen, {}, dim);
         },
         0},
        {"a shade under a part",
         [&](DrawList2D& list) {
             list.AddRect({}, {{0, 0}, {128, 200}}, {}, other);
             list.AddRect({}, screen, {}, dim);
         },
         8, std::pair(3, 0)},
        {"short of the tiles it reaches", [&](DrawList2D& list) { list.AddRect({}, {{0, 0}, {100, 100}}, {}, dim); }, 1,
         std::pair(1, 1)},
        {"two colours side by side",
         [&](DrawList2D& list) {
             list.AddRect({}, {{0, 0}, {128, 200}}, {}, dim);
             list.AddRect({}, {{128, 0}, {300, 200}}, {}, other);
         },
         8, std::pair(3, 0)},
        {"two triangles that overlap",
         [&](DrawList2D& list) {
             triangles(list, {{-10, -10}, {310, -10}, {310, 210}}, dim);
             triangles(list, {{310, -10}, {310, 210}, {-10, 210}}, dim);
         },
         0},
        {"the two halves of a rectangle",
         [&](DrawList2D& list) {
             triangles(list, {{-10, -10}, {310, -10}, {310, 210}}, dim);
             triangles(list, {{-10, -10}, {310, 210}, {-10, 210}}, dim);
         },
         20},
    };
    for (const auto& [what, paint, plainTiles, held] : cases) {
        SCOPED_TRACE(what);
        LayerTiles tiles;
        DrawList2D list;
        paint(list);
        tiles.Update(list, kWidth, kHeight, SIZE_MAX, 0, true);
        int plain = 0;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 5; ++column) {
                const Vec2 centre(static_cast<float>(column * 64 + 2), static_cast<float>(row * 64 + 2));
                const bool isPlain = Covers(tiles.Plain(), centre);
                ASSERT_FALSE(isPlain && Covers(tiles.Held(), centre)) << what << " " << column << ", " << row;
                plain += isPlain ? 1 : 0;
                if (held && *held == std::pair(column, row)) EXPECT_FALSE(isPlain) << what;
            }
        }
        EXPECT_EQ(plain, plainTiles) << what;
        EXPECT_EQ(tiles.PlainLevels().has_value(), plainTiles > 0) << what;
        EXPECT_EQ(AreaOf(tiles.Held()) + AreaOf(tiles.Bare()) + AreaOf(tiles.Plain()), kWidth * kHeight) << what;
        // Painted all the same: the first frame paints every tile.
        EXPECT_EQ(AreaOf(tiles.Changed()), kWidth * kHeight) << what;
    }
}

TEST(LayerTiles, HoldsTheCellsThatTheKeptTrianglesReachAndLeavesTheRestBare) {
    // Cells of 16 on a screen of 300 by 200: nineteen columns and thirteen rows, the last ones cut short by the screen.
    // A triangle's bounds reach the cells that they touch, an edge on a cell's line the cell beyond it too.
    const Box2D corner{{10, 10}, {30, 30}};
    const struct {
        const char* what;
        std::vector<Box2D> shapes;
        std::vector<Box2D> held;
        /// Then another picture, in a batch of its own, which the layer does not keep.
        std::optional<Box2D> left = std::nullopt;
    } cases[] = {
        {"nothing", {}, {}},
        {"inside one tile", {corner}, {{{0, 0}, {32, 32}}}},
        {"across the tiles' corner", {{{60, 60}, {70, 70}}}, {{{48, 48}, {80, 80}}}},
        {"on a cell's lines", {{{16, 32}, {32, 48}}}, {{{16, 32}, {48, 64}}}},
        {"in the cut cells", {{{290, 195}, {300, 200}}}, {{{288, 192}, {300, 200}}}},
        {"partly off the screen", {{{-20, 150}, {5, 260}}, {{400, 10}, {420, 20}}}, {{{0, 144}, {16, 200}}}},
        {"a row", {{{0, 130}, {300, 140}}}, {{{0, 128}, {300, 144}}}},
        {"two apart in one tile", {{{2, 2}, {6, 6}}, {{50, 50}, {60, 60}}}, {{{0, 0}, {16, 16}}, {{48, 48}, {64, 64}}}},
        {"a batch left out", {corner}, {{{0, 0}, {32, 32}}}, Box2D{{200, 100}, {210, 110}}},
    };
    const Texture picture(8, 8);
    const Texture other(8, 8);
    for (const auto& [what, shapes, held, left] : cases) {
        LayerTiles tiles;
        DrawList2D list;
        for (const Box2D& shape : shapes) list.AddRect({&picture}, shape, {}, Color32(255, 0, 0, 200));
        const std::size_t kept = list.Batches().size();
        if (left) list.AddRect({&other}, *left, {}, Color::White);
        tiles.Update(list, kWidth, kHeight, kept);
        // Every pixel lies in one rectangle of the two lists, held where its tile is, and none beyond the screen.
        for (const auto* boxes : {&tiles.Held(), &tiles.Bare()}) {
            for (const Box2D& box : *boxes) {
                EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max.x <= kWidth && box.max.y <= kHeight) << what;
            }
        }
        EXPECT_EQ(AreaOf(tiles.Held()) + AreaOf(tiles.Bare()), kWidth * kHeight) << what;
        for (int y = 0; y < kHeight; y += 7) {
            for (int x = 0; x < kWidth; x += 7) {
                const Vec2 point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const bool inHeld = Covers(held, point);
                ASSERT_EQ(Covers(tiles.Held(), point), inHeld) << what << " at " << x << ", " << y;
                ASSERT_NE(Covers(tiles.Bare(), point), inHeld) << what << " at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace vorlane
