#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/kit/Recipe.h"

namespace vorlane::art {

/// A `theme` recipe, or one of its variants. Positions are (x, z) in the space of the map's root.
struct MapTheme {
    /// The width of a piece. A map is three by three of them; a corridor is a row.
    static constexpr float kPieceSize = 25;
    /// How far the map's root is turned about y in the world.
    static constexpr float kRootYaw = 45;

    /// The theme whose name `mapName` contains, in the variant that lists the end of that name, if any does.
    static std::optional<MapTheme> ForMap(std::string_view mapName);
    static std::optional<MapTheme> Named(std::string_view fullName);
    /// Every theme and variant.
    static std::vector<MapTheme> All();

    /// Half the size of everything that is dressed.
    Vec2 Reach() const;
    /// How far a point lies beyond the walls of the field; negative inside.
    float Outside(Vec2 point) const;
    std::vector<Vec2> SpawnPoints() const;

    const Recipe* recipe = nullptr;
    const Recipe* variant = nullptr;
    /// The theme's name, followed by the variant's.
    std::string name;
    Palette palette;
    /// Half the width of the ground that can be walked on.
    float field = 0;
    /// A single piece that repeats along x, with walls on two sides.
    bool corridor = false;
};

}  // namespace vorlane::art
