/*
 * Draws a guild's emblem from four numbers: shape, shape colour, symbol and symbol colour. Parse
 * reads them from a document unchecked, and Set brings them into range, picks the sprites through
 * SpriteNames, tints them and places the symbol by the shape's width. Create builds the three
 * sprites and must assign them before calling Set, which skips those it does not find.
 */
#include "game/social/guild/GuildEmblem.h"

#include <cmath>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/social/guild/GuildManager.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Indexed by shape, like the two tables below: the symbol's offset and size as fractions of the
// shape's width, since the shapes differ in where a symbol fits.
constexpr std::array<float, GuildEmblem::SHAPES> SymX = {0, 0, 0, 0, 0, -0.09F, 0.06F, 0, 0, 0, 0, 0};
constexpr std::array<float, GuildEmblem::SHAPES> SymY = {0.1F,   0, 0.05F, 0.03F, 0.125F, 0.07F,
                                                         0.015F, 0, 0.06F, 0,     0.03F,  0.03F};
constexpr std::array<float, GuildEmblem::SHAPES> SymScale = {0.56F, 0.6F,  0.44F, 0.46F, 0.44F, 0.3F,
                                                             0.42F, 0.56F, 0.5F,  0.42F, 0.5F,  0.42F};
/// The trim lies under the shape, a little larger: its outline.
constexpr float kTrimScale = 1.1F;

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
float RoundEven(float value) {
    return static_cast<float>(RoundHalfEven(static_cast<double>(value)));
}

std::string Two(int n) {
    return Format("{0:00}", n);
}

}  // namespace

// The position in this table is the colour number that documents carry, so reordering entries
// would recolour existing emblems.
const std::array<Color, GuildEmblem::COLOURS> GuildEmblem::Palette = {{
    {0.68F, 0.11F, 0.13F, 1},
    {0.93F, 0.74F, 0.27F, 1},
    {0.94F, 0.92F, 0.86F, 1},
    {0.15F, 0.14F, 0.17F, 1},
    {0.15F, 0.32F, 0.70F, 1},
    {0.13F, 0.46F, 0.25F, 1},
    {0.43F, 0.20F, 0.60F, 1},
    {0.82F, 0.43F, 0.12F, 1},
    {0.12F, 0.50F, 0.53F, 1},
    {0.64F, 0.17F, 0.37F, 1},
    {0.46F, 0.29F, 0.16F, 1},
    {0.56F, 0.60F, 0.66F, 1},
    {0.10F, 0.15F, 0.33F, 1},
    {0.41F, 0.08F, 0.15F, 1},
    {0.36F, 0.41F, 0.18F, 1},
    {0.71F, 0.44F, 0.25F, 1},
}};

Ref<GuildEmblem> GuildEmblem::Create(Ref<Node> parent, const std::string& name, Vec2 position, float size) {
    const auto root = Theme::Group(parent, name, position);
    const Ref<GuildEmblem> emblem = root->node->Add<GuildEmblem>();
    // Made before the shape so that it lies beneath it and shows only as a rim.
    emblem->trim = Theme::Image(root, "Trim", "guild_emblem_trim_00", {0, 0, size * kTrimScale, size * kTrimScale});
    emblem->shape = Theme::Image(root, "Shape", "guild_emblem_shape_00", {0, 0, size, size});
    emblem->symbol = Theme::Image(root, "Symbol", "guild_emblem_sym_00", {0, 0, size / 2, size / 2});
    emblem->Set(DEFAULT);
    return emblem;
}

std::array<int, 4> GuildEmblem::Parse(const Json& value) {
    if (!value.IsObject()) return DEFAULT;
    const auto read = [&](const char* key, std::int64_t fallback) {
        return static_cast<int>(GuildManager::ToLong(value[key], fallback));
    };
    return {read("s", 0), read("sc", 0), read("y", 0), read("yc", 1)};
}

// Flags share the symbol numbering but have sprite numbers of their own from zero: symbol 30
// becomes guild_emblem_flag_06. A number out of range falls back to 0, not to the nearest valid
// one.
std::array<std::string, 3> GuildEmblem::SpriteNames(const std::array<int, 4>& emblem) {
    const int s = Clamp(emblem[0], SHAPES);
    const int y = Clamp(emblem[2], SYMBOLS);
    return {"guild_emblem_shape_" + Two(s), "guild_emblem_trim_" + Two(s),
            IsFlag(y) ? "guild_emblem_flag_" + Two(y - FLAG_START) : "guild_emblem_sym_" + Two(y)};
}

// Clamping comes first because the numbers index Palette and the symbol tables below.
void GuildEmblem::Set(int s, int sc, int y, int yc) {
    S = Clamp(s, SHAPES);
    SC = Clamp(sc, COLOURS);
    Y = Clamp(y, SYMBOLS);
    YC = Clamp(yc, COLOURS);
    const std::array<std::string, 3> names = SpriteNames(Get());
    float width = 0;
    if (shape) {
        shape->SetSprite(names[0]);
        shape->SetColor(Palette[SC]);
        width = shape->Width();
    }
    if (trim) {
        trim->SetSprite(names[1]);
        trim->SetColor(Color::White);
    }
    if (symbol) {
        symbol->SetSprite(names[2]);
        // A flag is left untinted, so its symbol colour is stored but has no visible effect.
        symbol->SetColor(IsFlag(Y) ? Color::White : Palette[YC]);
        // Without a usable shape width the symbol keeps its earlier size and place. For shape 5 at
        // a width of 100 the symbol is 30 wide, 9 to the left and 7 up.
        if (width >= 1) {
            const float side = std::max(2.0F, RoundEven(SymScale[S] * width));
            symbol->SetSize(side, side);
            symbol->node->SetLocalPosition({RoundEven(SymX[S] * width), RoundEven(SymY[S] * width), 0});
        }
    }
}

}  // namespace vorlane
