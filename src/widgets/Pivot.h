#pragma once

#include "engine/Math.h"

namespace vorlane {

/// One of the nine points of a box.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Where the point lies: (0, 0) at the bottom left, (1, 1) at the top right.
constexpr Vec2 FractionOf(Pivot pivot) {
    const int column = static_cast<int>(pivot) % 3;
    const int row = static_cast<int>(pivot) / 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

constexpr Vec2 PointOf(const Rect& box, Pivot pivot) {
    return box.Min() + box.Size() * FractionOf(pivot);
}

/// The box of that size whose pivot is the origin.
constexpr Rect BoxAround(Pivot pivot, Vec2 size) {
    const Vec2 low = -size * FractionOf(pivot);
    return {low.x, low.y, size.x, size.y};
}

}  // namespace vorlane
