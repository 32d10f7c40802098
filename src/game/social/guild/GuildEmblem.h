#pragma once

#include <array>

#include "base/Json.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"

namespace vorlane {

class Sprite;

/// A guild's emblem: a coloured shape, its trim, and a coloured symbol or a flag, drawn from sprites.
class GuildEmblem : public Component {
public:
    static constexpr int SHAPES = 12, COLOURS = 16, SYMBOLS = 44, FLAG_START = 24;
    static constexpr std::array<int, 4> DEFAULT = {0, 0, 0, 1};
    /// The counts of choices of shape, shape colour, symbol and symbol colour.
    static constexpr std::array<int, 4> RANGES = {SHAPES, COLOURS, SYMBOLS, COLOURS};
    static const std::array<Color, COLOURS> Palette;

    /// Makes an emblem of that size under the parent.
    static Ref<GuildEmblem> Create(Ref<Node> parent, const std::string& name, Vec2 position, float size);
    /// The emblem of a document's map, {0, 0, 0, 1} for anything else; not clamped.
    static std::array<int, 4> Parse(const Json& value);
    static int Clamp(int v, int n) { return v < 0 || v >= n ? 0 : v; }
    static bool IsFlag(int y) { return y >= FLAG_START; }
    /// The sprites of an emblem: shape, trim and symbol.
    static std::array<std::string, 3> SpriteNames(const std::array<int, 4>& emblem);

    void Set(int s, int sc, int y, int yc);
    void Set(const std::array<int, 4>& emblem) { Set(emblem[0], emblem[1], emblem[2], emblem[3]); }
    std::array<int, 4> Get() const { return {S, SC, Y, YC}; }

    int S = 0, SC = 0, Y = 0, YC = 1;
    Ref<Sprite> shape, trim, symbol;
};

}  // namespace vorlane
