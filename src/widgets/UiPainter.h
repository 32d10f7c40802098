#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList2D.h"

namespace vorlane {

/// What a widget draws with: it takes shapes in the widget's own space, and adds the inherited alpha.
class UiPainter {
public:
    /// `pixelOrigin`, `pixelRight` and `pixelUp` are the widget's origin and unit axes on the screen.
    UiPainter(DrawList2D& target, Vec2 pixelOrigin, Vec2 pixelRight, Vec2 pixelUp, float finalAlpha)
        : list(target), origin(pixelOrigin), right(pixelRight), up(pixelUp), alpha(finalAlpha) {}

    /// A negative width or height of `uv` flips the picture. `opaque`, a part of `box`, is where the picture has only
    /// opaque pixels to show.
    void DrawRect(const Paint2D& paint, const Rect& box, const Rect& uv, Color color, const Rect& opaque = {});
    /// A convex quad; repeat a corner for a triangle.
    void DrawQuad(const Paint2D& paint, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                  Color color);

    /// Every three corners are a triangle, each corner with its texture coordinates.
    void DrawTriangles(const Paint2D& paint, std::span<const Vec2> corners, std::span<const Vec2> uvs, Color color);

    float PixelsPerUnit() const { return up.Length(); }

private:
    DrawList2D& list;
    Vec2 origin;
    Vec2 right;
    Vec2 up;
    float alpha;
    std::vector<Vertex2D> vertices;
};

/// Bottom left, top left, top right, bottom right.
constexpr std::array<Vec2, 4> CornersOf(const Rect& box) {
    return {box.Min(), Vec2(box.x, box.y + box.height), box.Max(), Vec2(box.x + box.width, box.y)};
}

}  // namespace vorlane
