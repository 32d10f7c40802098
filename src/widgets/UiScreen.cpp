/*
 * Converts between window pixels and centred widget units, with the scale and sizes worked out
 * afresh from the current Screen on each call.
 */
#include "widgets/UiScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

namespace vorlane {

bool UiScreen::IsPortrait() {
    return Screen::IsPortrait();
}

float UiScreen::PixelsPerUnit() {
    const Vec2 pixels = Screen::Size();
    // A portrait window of 900 x 960 pixels gives min(900 / 720, 960 / 960) = 1, so it shows 900
    // units across.
    if (IsPortrait()) return std::min(pixels.x / kDesignSize.y, pixels.y / kLeastPortraitHeight);
    return std::min(pixels.x / kDesignSize.x, pixels.y / kDesignSize.y);
}

Vec2 UiScreen::Size() {
    const Vec2 units = Screen::Size() / PixelsPerUnit();
    return {std::nearbyint(units.x), std::nearbyint(units.y)};
}

Rect UiScreen::Box() {
    return Rect::FromCenter(Vec2::Zero, Size());
}

Vec2 UiScreen::ToPixels(Vec2 world) {
    return Screen::Size() / 2 + world * PixelsPerUnit();
}

Vec2 UiScreen::FromPixels(Vec2 pixels) {
    return (pixels - Screen::Size() / 2) / PixelsPerUnit();
}

Vec2 UiScreen::FromViewport(Vec2 viewport) {
    return FromPixels(viewport * Screen::Size());
}

}  // namespace vorlane
