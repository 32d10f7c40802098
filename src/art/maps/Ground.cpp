/*
 * Paints a square texture whose pattern repeats, and lays grids of ground that carry it.
 * MakeMaterial fills a Lattice with random numbers and runs the chosen pattern function for each
 * pixel; MakeGrid takes texture coordinates and tones from positions on the map, so that
 * separately made pieces agree where they meet. AddTo sorts a grid's cells into strips and passes
 * them to a GroundRenderer. A Ground keeps references to the theme and to a line of its recipe, so
 * the theme must outlive it.
 */
#include "art/maps/Ground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

#include "art/kit/Dice.h"
#include "base/Numbers.h"

namespace vorlane::art {
namespace {

constexpr float kDefaultRepeat = 5;
constexpr float kCellSize = 1.5625f;
constexpr float kFadeWidth = 4;

/// What a pattern has at one point. All are in 0..1.
struct Sample {
    /// Between the ground's two colours.
    float tone = 0;
    /// How much of the line colour lies over that.
    float line = 0;
    /// A lit edge beside a line.
    float bevel = 0;
};

/// 1 below `edge`, 0 above it, and soft over `softness`.
float Below(float value, float edge, float softness) {
    // The ramp is centred on the edge: with edge 0.02 and softness 0.015, it is 1 up to 0.0125, a
    // half at 0.02 and 0 from 0.0275.
    return Math::Clamp01((edge - value) / softness + 0.5f);
}

/// Random numbers for the cells of a square that wraps around. Points are given in cells.
class Lattice {
public:
    Lattice(int cellsAcross, Dice& dice) : cells(cellsAcross) {
        // Three numbers for each cell, row by row; another order would give the same theme another
        // ground.
        for (int i = 0; i < cells * cells; ++i) values.push_back({dice.Next(), dice.Next(), dice.Next()});
    }

    float Cells() const { return static_cast<float>(cells); }

    Vec3 At(Vec2 point) const {
        // Truncating rounds towards zero, so four whole squares are added to keep the value
        // positive: with 4 cells, -0.5 becomes 15.5 and wraps to cell 3. Points must lie above -4
        // times the cells.
        const auto wrap = [&](float value) { return TruncToInt(value + 4 * Cells()) % cells; };
        return values[wrap(point.y) * cells + wrap(point.x)];
    }

    // Blends the first number of the four cells around the point. The cells wrap, so it repeats
    // with the square, also for a point multiplied by a whole number.
    float Noise(Vec2 point) const {
        const Vec2 within = Fraction(point);
        const auto row = [&](float up) {
            return Math::SmoothStep(At(point + Vec2(0, up)).x, At(point + Vec2(1, up)).x, within.x);
        };
        return Math::SmoothStep(row(0), row(1), within.y);
    }

    static Vec2 Fraction(Vec2 point) { return {point.x - std::floor(point.x), point.y - std::floor(point.y)}; }

private:
    int cells;
    std::vector<Vec3> values;
};

/// Irregular stones: each point belongs to the nearest of the cells' own points.
Sample Stones(const Lattice& lattice, Vec2 point) {
    const Vec2 corner = point - Lattice::Fraction(point);
    std::array<Vec2, 2> nearest{Vec2(9, 9), Vec2(9, 9)};
    float tone = 0;
    for (const float y : {-1.0f, 0.0f, 1.0f}) {
        for (const float x : {-1.0f, 0.0f, 1.0f}) {
            const Vec2 cell = corner + Vec2(x, y);
            const Vec3 random = lattice.At(cell + Vec2(0.5f, 0.5f));
            const Vec2 offset = cell + Vec2(0.15f, 0.15f) + random.XY() * 0.7f - point;
            if (offset.SqrLength() < nearest[0].SqrLength()) {
                nearest = {offset, nearest[0]};
                tone = random.z;
            } else if (offset.SqrLength() < nearest[1].SqrLength()) {
                nearest[1] = offset;
            }
        }
    }
    const Vec2 across = (nearest[1] - nearest[0]).Normalized();
    // Distance to the line midway between the two nearest points: offsets (-0.3, 0) and (0.5, 0)
    // have their middle at 0.1 along `across`. It is not negative, as the nearer one comes first.
    const float toEdge = Vec2::Dot((nearest[0] + nearest[1]) / 2, across);
    // The bevel shows where the neighbouring stone lies towards lower y, and weakens as the joint
    // turns sideways.
    return {tone, Below(toEdge, 0.028f, 0.02f), Below(toEdge, 0.075f, 0.02f) * std::max(-across.y, 0.0f)};
}

Sample Tiles(const Lattice& lattice, Vec2 point) {
    const Vec2 within = Lattice::Fraction(point);
    const Vec2 toSides{0.5f - std::abs(within.x - 0.5f), 0.5f - std::abs(within.y - 0.5f)};
    // The third term cuts the corners: 0.04 from both sides gives 0.08 * 0.7 - 0.04 = 0.016, which
    // falls within the line, while in the middle it exceeds the others.
    const float toEdge = std::min({toSides.x, toSides.y, (toSides.x + toSides.y) * 0.7f - 0.04f});
    return {lattice.At(point).z, Below(toEdge, 0.02f, 0.015f), Below(std::min(within.x, within.y), 0.06f, 0.015f)};
}

Sample Bricks(const Lattice& lattice, Vec2 point) {
    // Even rows move by half a tile. With an even number of cells the last row, unmoved, meets the
    // moved first row across the repeat, so the alternation goes on.
    return Tiles(lattice, point + Vec2(TruncToInt(point.y) % 2 == 0 ? 0.5f : 0, 0));
}

Sample Checks(const Lattice& lattice, Vec2 point) {
    Sample sample = Tiles(lattice, point);
    sample.tone = sample.tone * 0.2f + ((TruncToInt(point.x) + TruncToInt(point.y)) % 2 == 0 ? 0.8f : 0);
    return sample;
}

/// Flat blots of two tones, with a few small flecks.
Sample Blots(const Lattice& lattice, Vec2 point) {
    const float noise = lattice.Noise(point) * 0.65f + lattice.Noise(point * 3) * 0.35f;
    const Vec2 fine = point * 2;
    // The flecks' grid is twice as fine as the lattice, whose numbers thus come round twice.
    // Shifting the upper half by one cell keeps it from copying the lower.
    const Vec3 random = lattice.At(fine + Vec2(std::floor(fine.y / lattice.Cells()), 0));
    const Vec2 fleck = Lattice::Fraction(fine) - Vec2(0.25f, 0.25f) - random.XY() * 0.5f;
    // A slanted diamond, longer where x and y oppose. It reaches about 0.15 from its centre, which
    // keeps 0.25 from the cell's sides, so no fleck is cut off there.
    const float blade = std::abs(fleck.x + fleck.y) * 1.9f + std::abs(fleck.x - fleck.y) * 0.8f;
    // Two steps make three tones: noise of 0.5 is below 0.58 but not below 0.4, which gives a
    // half.
    return {(Below(noise, 0.58f, 0.02f) + Below(noise, 0.4f, 0.02f)) / 2,
            random.z < 0.35f ? Below(blade, 0.2f, 0.08f) : 0};
}

Sample Ripples(const Lattice& lattice, Vec2 point) {
    // Crossing the square changes `y * 2 - x` by a whole number, which Repeat drops, so the
    // ripples join up; the noise bends them.
    const float wave = Math::Repeat(point.y * 2 - point.x + lattice.Noise(point) * 1.1f, 1);
    const float strength = Math::SmoothStep(0.15f, 1, lattice.Noise(point + Vec2(2.5f, 1.5f)));
    return {wave * Below(wave, 0.95f, 0.1f) * strength, Below(std::abs(wave - 0.06f), 0.045f, 0.05f) * strength};
}

using Pattern = Sample (*)(const Lattice&, Vec2);

Pattern PatternOf(const Recipe& recipe) {
    constexpr std::pair<std::string_view, Pattern> kPatterns[] = {{"stones", Stones}, {"tiles", Tiles},
                                                                  {"bricks", Bricks}, {"checks", Checks},
                                                                  {"blots", Blots},   {"ripples", Ripples}};
    for (const auto& [name, pattern] : kPatterns) {
        if (name == recipe.Name()) return pattern;
    }
    recipe.Fail("there is no such pattern");
}

const Recipe& GroundLineOf(const MapTheme& theme) {
    const auto line = std::ranges::find(theme.recipe->children, "ground", &Recipe::kind);
    if (line == theme.recipe->children.end()) theme.recipe->Fail("the ground is missing");
    line->Expect("repeat cells pixels", 1);
    return *line;
}

Color Named(const MapTheme& theme, const char* name) {
    const auto found = theme.palette.find(name);
    if (found == theme.palette.end()) theme.recipe->Fail(std::string("the palette has no ") + name);
    return found->second;
}

}  // namespace

Ground::Ground(const MapTheme& theme) : theme(theme), recipe(GroundLineOf(theme)) {}

MaterialPtr Ground::MakeMaterial() const {
    constexpr float kBevelLight = 0.1f;
    Dice dice(theme.name);
    // At least one cell, as Lattice takes remainders by their number.
    const Lattice lattice(std::max(recipe.Integer("cells", 4), 1), dice);
    const Pattern pattern = PatternOf(recipe);
    const Color ground = Named(theme, "ground"), other = Named(theme, "ground2"), line = Named(theme, "line");

    const int pixels = recipe.Integer("pixels", 256);
    const float cellsPerPixel = lattice.Cells() / static_cast<float>(pixels);
    // With nothing drawn, only what reads the pixels paints them.
    const auto texture = Texture::Painted(pixels, pixels, Texture::Format::Rgba, [=](std::span<std::uint8_t> bytes) {
        // The painter holds copies of what it uses, so it does not depend on this Ground still
        // existing when it runs.
        for (int y = 0; y < pixels; ++y) {
            for (int x = 0; x < pixels; ++x) {
                const Sample sample =
                    pattern(lattice, Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) * cellsPerPixel);
                const Color color = Color::Lerp(ground, other, sample.tone).Shaded(1 + sample.bevel * kBevelLight);
                const Color32 pixel = Color::Lerp(color, line, sample.line);
                std::memcpy(&bytes[(static_cast<std::size_t>(y) * pixels + x) * sizeof pixel], &pixel, sizeof pixel);
            }
        }
    });
    texture->name = theme.name + "_ground";
    texture->filter = Texture::Filter::Mipmapped;
    texture->wrap = Texture::Wrap::Repeat;

    auto material = std::make_shared<Material>(Shader::Lit(), texture->name);
    material->baseMap = texture;
    material->values.color = Color::White.Shaded(theme.recipe->Number("brightness", 1));
    // After the things that stand on it, so that the pixels they cover are never textured.
    material->renderQueue = RenderQueues::kGeometry + 100;
    return material;
}

Color Ground::ToneAt(Vec2 point, Color mottle) const {
    const Vec2 reach = theme.Reach();
    // Negative outside the map. Unless the map is a corridor, the tone is plain white at the edge
    // and at half strength 2 units in.
    const float toEdge = std::min(reach.x - std::abs(point.x), reach.y - std::abs(point.y));
    const float noise = Math::Noise(point.x * 0.11f + 31.7f, point.y * 0.11f + 17.3f) * 0.7f +
                        Math::Noise(point.x * 0.29f + 7.1f, point.y * 0.29f + 53.9f) * 0.3f;
    const float beyondField = Math::InverseLerp(-5, 3, theme.Outside(point));
    // Noise of 0.55 gives a half; beyond the field the mottle takes over whatever the noise.
    const float strength = std::max(Math::InverseLerp(0.42f, 0.68f, noise), beyondField);
    // A corridor's pieces meet end to end, where only what depends on the distance from its middle is the same.
    return Color::Lerp(Color::White, mottle,
                       Math::Lerp(theme.corridor ? beyondField : 0, strength, toEdge / kFadeWidth));
}

MeshPtr Ground::MakeMesh(Vec2 center, Vec2 size) const {
    return MakeGrid(center, size, nullptr);
}

MeshPtr Ground::MakeGrid(Vec2 center, Vec2 size, std::vector<std::array<std::uint32_t, 2>>* cells) const {
    const float repeat = recipe.Number("repeat", kDefaultRepeat);
    const Color mottle = Named(theme, "mottle");
    // Rounded to whole cells: 10 is 6.4 cells, so 6 are made, which span 9.375. A negative size
    // gives none rather than a huge unsigned count.
    const auto columns = static_cast<std::uint32_t>(std::max(RoundToInt(size.x / kCellSize), 0));
    const auto rows = static_cast<std::uint32_t>(std::max(RoundToInt(size.y / kCellSize), 0));

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t row = 0; row <= rows; ++row) {
        for (std::uint32_t column = 0; column <= columns; ++column) {
            const Vec2 local = Vec2(static_cast<float>(column), static_cast<float>(row)) * kCellSize - size / 2;
            const auto here = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({.position = {local.x, 0, local.y},
                                .uv = (center + local) / repeat,
                                .color = ToneAt(center + local, mottle)});
            if (row == rows || column == columns) continue;
            // The next row's corners are not there yet, but their numbers are known: with 16
            // columns, corner 0 has 17 above it.
            const std::uint32_t above = here + columns + 1;
            // AddTo relies on six indices to a cell, in the order in which `cells` is filled.
            indices.insert(indices.end(), {here, above, above + 1, here, above + 1, here + 1});
            if (cells) cells->push_back({column, row});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

void Ground::AddTo(Node& node, Vec2 center, Vec2 size, Vec2 across, MaterialPtr material) const {
    std::vector<std::array<std::uint32_t, 2>> cells;
    const MeshPtr grid = MakeGrid(center, size, &cells);
    const auto corner = [&](std::uint32_t column, std::uint32_t row) {
        return Vec2(static_cast<float>(column), static_cast<float>(row)) * kCellSize - size / 2;
    };
    const Vec2 aside{-across.y, across.x};
    // Strips one cell deep along `across`, and the cells in the order of their strips.
    std::vector<std::pair<int, std::uint32_t>> order;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [column, row] : cells) nearest = std::min(nearest, Vec2::Dot(corner(column, row), across));
    for (std::uint32_t at = 0; at < cells.size(); ++at) {
        const Vec2 middle = corner(cells[at][0], cells[at][1]) + Vec2::One * (kCellSize / 2);
        // Strips are told apart by the cells' middles. Numbers may start at -1 when `across`
        // points down an axis; their order and equality are what matters.
        order.emplace_back(FloorToInt((Vec2::Dot(middle, across) - nearest) / kCellSize), at);
    }
    std::ranges::sort(order);

    // A view into the grid, valid until Set below replaces its indices; hence the copy into a
    // vector of their own.
    const std::span<const std::uint32_t> made = grid->Indices();
    std::vector<std::uint32_t> indices;
    indices.reserve(made.size());
    std::vector<GroundRenderer::Strip> strips;
    for (std::size_t first = 0; first < order.size();) {
        GroundRenderer::Strip strip{.indices = {static_cast<std::uint32_t>(indices.size()), 0}};
        float low = std::numeric_limits<float>::max(), high = -low, left = low, right = -low;
        bool boxed = false;
        std::size_t end = first;
        for (; end < order.size() && order[end].first == order[first].first; ++end) {
            const std::uint32_t cell = order[end].second;
            indices.insert(indices.end(), made.begin() + 6 * cell, made.begin() + 6 * cell + 6);
            Bounds& box = strip.cells.emplace_back();
            for (const std::uint32_t step : {0U, 1U}) {
                for (const std::uint32_t rise : {0U, 1U}) {
                    const Vec2 point = corner(cells[cell][0] + step, cells[cell][1] + rise);
                    const Vec3 placed{point.x, 0, point.y};
                    // The first corner starts the box with no size and the others stretch it, so
                    // the origin is not drawn in.
                    boxed ? strip.bounds.Include(placed) : void(strip.bounds = {placed, {}});
                    step + rise == 0 ? void(box = {placed, {}}) : box.Include(placed);
                    boxed = true;
                    low = std::min(low, Vec2::Dot(point, across));
                    high = std::max(high, Vec2::Dot(point, across));
                    left = std::min(left, Vec2::Dot(point, aside));
                    right = std::max(right, Vec2::Dot(point, aside));
                }
            }
        }
        strip.indices.indexCount = static_cast<std::uint32_t>(indices.size()) - strip.indices.firstIndex;
        // Turns distances along the two directions back into points, which holds because they are
        // perpendicular and of length 1. For a slanted `across` the rectangle also takes in cell
        // corners that jut out of the strip.
        strip.edges = {across * low + aside * left, across * low + aside * right, across * high + aside * left,
                       across * high + aside * right};
        strips.push_back(strip);
        first = end;
    }
    // The strips' index ranges count in this new order, so the mesh must take it; the vertices
    // stay as they were.
    grid->Set({grid->Vertices().begin(), grid->Vertices().end()}, std::move(indices));
    // Only the device reads its vertices; the renderer picks the cells seen from its indices.
    grid->KeepOnDeviceOnly(true);
    const Ref<GroundRenderer> renderer = node.Add<GroundRenderer>(grid, std::move(material));
    renderer->isStatic = true;
    renderer->strips = std::move(strips);
    renderer->across = across;
    // Must be the repeat that MakeGrid used for the coordinates.
    renderer->repeat = recipe.Number("repeat", kDefaultRepeat);
}

}  // namespace vorlane::art
