#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace vorlane {

class Atlas;
class Texture;

/// One named picture of an atlas.
struct AtlasSprite {
    std::string name;
    const Atlas* atlas = nullptr;
    std::size_t page = 0;
    Rect pixels;  ///< On its page, from the top left.
    float pixelsPerUnit = 1;
    Vec4 border;  ///< Left, top, right and bottom, in pixels: the parts that do not stretch.
    Rect opaque;  ///< On its page, from the top left: a part where every pixel is opaque, or nothing.
    /// Every pixel is opaque white, so that it paints its tint alone: drawn as plain colour, it reads no texture.
    bool plain = false;
    /// Triangles, every three corners, in shares of its size from the top left, that cover every pixel of it that is
    /// not clear; empty when it has none to spare drawing all of its rectangle.
    std::vector<Vec2> reach;
    /// Of a page that the device never holds whole: the number of the file that holds this sprite alone, or -1.
    int piece = -1;

    Vec2 NativeSize() const { return pixels.Size() / pixelsPerUnit; }
    /// Loads the page on first use; null if it cannot be read. For a sprite of the page that a battle draws, it is the
    /// picture into which the sprites drawn lately are packed, where this one is placed on its first draw.
    const Texture* Page() const;
    /// Its texture coordinates on that page, which must be readable.
    Rect Uv() const;
    /// The texture coordinates at which a filtered read finds only opaque pixels; empty where there are none.
    Rect OpaqueUv() const;

    /// The page with both sets of coordinates, placed once: what `Page`, `Uv` and `OpaqueUv` give one after another.
    struct Placed {
        const Texture* page = nullptr;
        Rect uv;
        Rect opaque;
    };
    /// Nothing where the page cannot be read.
    Placed Place() const;
};

/// A named set of sprites. Sprite names are unique over all atlases, so a name alone finds a sprite, and a Sprite
/// changes its atlas simply by being given another name. Atlases and sprites live as long as the process.
class Atlas {
public:
    /// Takes a name, or a path that ends in one. Null if there is none.
    static const Atlas* Find(std::string_view atlasName);
    static std::vector<const Atlas*> All();
    /// Looks in every atlas. Null if there is none.
    static const AtlasSprite* FindSprite(std::string_view spriteName);

    bool Has(std::string_view spriteName) const;

    std::string name;
    std::vector<std::string> spriteNames;
};

}  // namespace vorlane
