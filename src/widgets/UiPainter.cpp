/*
 * Maps shapes from a widget's space to the screen through an origin and two axes, multiplies their
 * alpha by the inherited one and adds them to the draw list.
 */
#include "widgets/UiPainter.h"

namespace vorlane {

void UiPainter::DrawRect(const Paint2D& paint, const Rect& box, const Rect& uv, Color color, const Rect& opaque) {
    if (box.IsEmpty()) return;
    // Turned, skewed or mirrored axes need the quad, which carries no opaque part.
    const bool upright = right.y == 0 && up.x == 0 && right.x > 0 && up.y > 0;
    if (!upright) return DrawQuad(paint, CornersOf(box), CornersOf(uv), color);

    const Vec2 scale(right.x, up.y);
    // With origin (100, 50) and both axes 2 long, a part from (0, 0) to (10, 5) becomes (100, 50)
    // to (120, 60).
    const auto onScreen = [&](const Rect& part) {
        return Box2D{origin + part.Min() * scale, origin + part.Max() * scale};
    };
    list.AddRect(paint, onScreen(box), {uv.Min(), uv.Max()}, color.WithAlpha(color.a * alpha),
                 opaque.IsEmpty() ? std::nullopt : std::optional(onScreen(opaque)));
}

void UiPainter::DrawQuad(const Paint2D& paint, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                         Color color) {
    std::array<Vertex2D, 4> vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {origin + right * corners[i].x + up * corners[i].y, uvs[i], color.WithAlpha(color.a * alpha)};
    }
    list.AddQuad(paint, vertices);
}

void UiPainter::DrawTriangles(const Paint2D& paint, std::span<const Vec2> corners, std::span<const Vec2> uvs,
                              Color color) {
    // The buffer is a member, so its memory is reused between calls.
    vertices.clear();
    const Color32 painted = color.WithAlpha(color.a * alpha);
    // Stops at the shorter list, so corners without texture coordinates are left out.
    for (std::size_t i = 0; i < corners.size() && i < uvs.size(); ++i) {
        vertices.push_back({origin + right * corners[i].x + up * corners[i].y, uvs[i], painted});
    }
    list.AddTriangles(paint, vertices);
}

}  // namespace vorlane
