/*
 * Reads themes from the maps' recipe book and works out the measures of their ground. ForMap,
 * Named and All differ in how they pick a theme and variant, but all build the result through
 * ThemeOf, which keeps pointers into the book. Reach, Outside and SpawnPoints depend only on
 * `field` and `corridor`, so the plan and the layout document agree on walls and spawn points.
 */
#include "art/maps/MapTheme.h"

#include <algorithm>
#include <cmath>

namespace vorlane::art {
namespace {

constexpr float kDefaultField = 22;
/// A corridor has no skirt around it, so its own ground must fill the widest view.
constexpr float kCorridorReach = 50;

MapTheme ThemeOf(const Recipe& recipe, const Recipe* variant) {
    recipe.Expect("field corridor brightness", 1);
    MapTheme theme{.recipe = &recipe,
                   .variant = variant,
                   .name = recipe.Name() + (variant ? variant->Name() : ""),
                   .field = recipe.Number("field", kDefaultField),
                   .corridor = recipe.Has("corridor")};
    // The theme comes before its variant, and each palette line is handed the palette so far, so
    // the variant has the last word.
    for (const Recipe* owner : {&recipe, variant}) {
        if (!owner) continue;
        for (const Recipe& line : owner->children) {
            if (line.kind == "palette") theme.palette = line.AsPalette(std::move(theme.palette));
        }
    }
    return theme;
}

}  // namespace

std::optional<MapTheme> MapTheme::ForMap(std::string_view mapName) {
    for (const Recipe* recipe : RecipeBook::Open("maps").All("theme")) {
        // The first theme in the book's order wins, so a name that contains another theme's name
        // must come before it.
        if (mapName.find(recipe->Name()) == mapName.npos) continue;
        const auto endsName = [&](std::string_view ending) { return mapName.ends_with(ending); };
        const auto variant = std::ranges::find_if(recipe->children, [&](const Recipe& line) {
            return line.kind == "variant" && std::ranges::any_of(line.List("maps"), endsName);
        });
        return ThemeOf(*recipe, variant == recipe->children.end() ? nullptr : &*variant);
    }
    return std::nullopt;
}

std::optional<MapTheme> MapTheme::Named(std::string_view fullName) {
    // In the order of All(), each theme read only once its name is the one asked for.
    for (const Recipe* recipe : RecipeBook::Open("maps").All("theme")) {
        const std::string& themeName = recipe->Name();
        if (!fullName.starts_with(themeName)) continue;
        const std::string_view rest = fullName.substr(themeName.size());
        if (rest.empty()) return ThemeOf(*recipe, nullptr);
        for (const Recipe& line : recipe->children) {
            // A rest that matches no variant moves on to the next theme: with themes Ice and
            // IceCave, "IceCave" isn't lost just because Ice has no variant Cave.
            if (line.kind == "variant" && line.Name() == rest) return ThemeOf(*recipe, &line);
        }
    }
    return std::nullopt;
}

std::vector<MapTheme> MapTheme::All() {
    std::vector<MapTheme> themes;
    for (const Recipe* recipe : RecipeBook::Open("maps").All("theme")) {
        themes.push_back(ThemeOf(*recipe, nullptr));
        for (const Recipe& line : recipe->children) {
            if (line.kind == "variant") themes.push_back(ThemeOf(*recipe, &line));
        }
    }
    return themes;
}

Vec2 MapTheme::Reach() const {
    return corridor ? Vec2(kPieceSize / 2, kCorridorReach) : Vec2::One * (1.5f * kPieceSize);
}

float MapTheme::Outside(Vec2 point) const {
    // A corridor is open along x, so only z counts there. With a field of 22, the point (5, 24)
    // gives 2 and (5, -10) gives -12.
    return std::max(corridor ? 0 : std::abs(point.x), std::abs(point.y)) - field;
}

std::vector<Vec2> MapTheme::SpawnPoints() const {
    if (corridor) return {};
    // Far enough out to be off screen when the hero stands at the start, each in the middle of a cell.
    const float side = std::round(field * 0.8f) - 0.5f;
    // A field of 22 gives a side of 17.5 and a corner of 14.5. The halves must stay, because the
    // layout looks for cells whose centres equal these points.
    const float corner = std::round(field * 0.66f) - 0.5f;
    return {{0.5f, side},  {corner, corner},   {side, 0.5f},  {corner, -corner},
            {0.5f, -side}, {-corner, -corner}, {-side, 0.5f}, {-corner, corner}};
}

}  // namespace vorlane::art
