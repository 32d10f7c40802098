#pragma once

#include "engine/Math.h"

namespace vorlane {

/// The space that widgets live in. Their world positions are design units from the screen's centre, y up.
///
/// A landscape window shows at least 1280 x 720 units, and more along the side that is longer than that shape.
/// A portrait window is 720 units wide, and at least 960 high: one squarer than 3:4 shows more units across instead,
/// as the upright HUD is drawn for no shorter a screen.
namespace UiScreen {

inline constexpr Vec2 kDesignSize{1280, 720};
inline constexpr float kLeastPortraitHeight = 960;

/// How many units the window shows now.
Vec2 Size();
/// The same as a box in world space.
Rect Box();
bool IsPortrait();
float PixelsPerUnit();

/// Pixels count from the window's bottom left.
Vec2 ToPixels(Vec2 world);
Vec2 FromPixels(Vec2 pixels);
/// A viewport point runs from (0, 0) to (1, 1), as cameras give it: this is how a widget follows a 3D object.
Vec2 FromViewport(Vec2 viewport);

}  // namespace UiScreen
}  // namespace vorlane
