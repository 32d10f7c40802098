#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace vorlane {

class UiManager;

/// Where a banner that passes over the bare battle finds room upright, where the field between the HUD's blocks is
/// narrow and differs with the screen's shape: what it must keep off, and the free place nearest its home.
namespace BannerRoom {

/// What the player reads or taps on the bare battle, in world space: the HUD's shown texts and buttons (but the
/// announcements that pass over the field, which keep off the banners themselves, and a catcher of taps over the whole
/// screen), the field's name over its whole way in while it comes, the feed of gains at its most rows, the chat's
/// strip and the buffs' icons.
std::vector<Rect> Obstacles(const UiManager& hud);

/// The place nearest `home` (a centre, in world space) for a box of `size`, within `bounds` and `gap` clear of every
/// one of `obstacles`: at its whole width wherever that fits, else as wide as the widest room found first, down to
/// `leastWidth`. Searched in steps of `step` up and down from `home`, and along each row to the room nearest it. None
/// where nothing fits.
std::optional<Rect> Find(std::span<const Rect> obstacles, const Rect& bounds, Vec2 home, Vec2 size, float leastWidth,
                         float gap, float step);

/// The place nearest `home` for a box of `size` at its whole width, within `bounds` and `gap` clear of every one of
/// `obstacles`, as `Find` looks for it but at any height: first the nearest row up or down that holds it, then the
/// room in that row nearest `home`. None where nothing fits.
std::optional<Rect> Nearest(std::span<const Rect> obstacles, const Rect& bounds, Vec2 home, Vec2 size, float gap);

/// Whether `box` keeps `gap` clear of every one of `obstacles`.
bool Clear(std::span<const Rect> obstacles, const Rect& box, float gap);

}  // namespace BannerRoom

}  // namespace vorlane
