#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "art/maps/MapTheme.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vorlane::art {

/// A theme's ground: a small pattern that repeats, under broad patches of tone in the vertex colours. The patches fade
/// out towards the map's edge, where a plain skirt in the same material carries the pattern on.
class Ground {
public:
    explicit Ground(const MapTheme& theme);

    /// Named after the theme.
    MaterialPtr MakeMaterial() const;
    /// The rectangle of ground around `center`, with its origin there.
    MeshPtr MakeMesh(Vec2 center, Vec2 size) const;
    /// The same drawn by strips one cell deep that follow one another along `across`, a unit vector in its plane, so
    /// that a camera looking that way can give each strip one level of the texture.
    void AddTo(Node& node, Vec2 center, Vec2 size, Vec2 across, MaterialPtr material) const;

private:
    /// Cells in rows along x; with `cells`, each cell's column and row there, in the order of the indices.
    MeshPtr MakeGrid(Vec2 center, Vec2 size, std::vector<std::array<std::uint32_t, 2>>* cells) const;
    Color ToneAt(Vec2 point, Color mottle) const;

    const MapTheme& theme;
    const Recipe& recipe;
};

}  // namespace vorlane::art
