#pragma once

#include "art/maps/MapTheme.h"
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

private:
    Color ToneAt(Vec2 point, Color mottle) const;

    const MapTheme& theme;
    const Recipe& recipe;
};

}  // namespace vorlane::art
