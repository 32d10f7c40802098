/*
 * Serves a map in two steps: Layout writes a JSON document that names the map's pieces, and the
 * provider that Install registers builds a piece when its path is asked for. The two meet in the
 * path and in CenterOfPiece, so a change to how WritePieces forms a path needs the same change in
 * ProvidePiece.
 */
#include "art/maps/Maps.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "art/maps/MapPieces.h"
#include "base/Numbers.h"
#include "engine/Resources.h"

namespace vorlane::art {
namespace {

constexpr std::string_view kFolder = "Prefabs/Map/";
/// A piece's path ends in "_" and its number, counted in rows from the map's -x, -z corner.
constexpr int kPiecesAcross = 3;

// Piece 5 is in column 2 of row 1, so its middle is at (25, 0); piece 4 is the one around the
// start.
Vec2 CenterOfPiece(int number) {
    const auto offset = [](int index) { return static_cast<float>(index - kPiecesAcross / 2) * MapTheme::kPieceSize; };
    return {offset(number % kPiecesAcross), offset(number / kPiecesAcross)};
}

void BuildPiece(Ref<Node> root, MapTheme theme, Vec2 center) {
    // The pieces of a map are asked for one after another.
    static std::unique_ptr<MapPieces> latest;
    // The theme's name is the key, and only one theme is kept, so switching back and forth plans
    // the map anew each time. `latest` has no lock: pieces must be built one at a time.
    if (!latest || latest->ThemeName() != theme.name) latest = std::make_unique<MapPieces>(std::move(theme));
    latest->Build(root, center);
}

bool ProvidePiece(std::string_view path, Ref<Node> root) {
    // The folder is cut off by length without a look, so `path` must begin with it.
    const std::string_view name = path.substr(kFolder.size());
    // Corridors are tried first, since their paths carry no number; the single piece is built
    // around the origin.
    if (auto whole = MapTheme::Named(name); whole && whole->corridor) {
        BuildPiece(root, std::move(*whole), {});
        return true;
    }

    if (name.size() < 2 || name[name.size() - 2] != '_') return false;
    const int number = name.back() - '0';
    auto theme = MapTheme::Named(name.substr(0, name.size() - 2));
    // This also catches a last character that is no digit: "x" gives 72 and is refused like 9.
    if (!theme || theme->corridor || number < 0 || number >= kPiecesAcross * kPiecesAcross) return false;
    BuildPiece(root, std::move(*theme), CenterOfPiece(number));
    return true;
}

std::string Member(std::string_view key, int value) {
    return '"' + std::string(key) + "\":" + std::to_string(value);
}

void WritePieces(std::string& text, const MapTheme& theme) {
    for (int number = 0; number < kPiecesAcross * kPiecesAcross; ++number) {
        const Vec2 center = CenterOfPiece(number);
        text += number == 0 ? "{" : ",{";
        text += "\"path\":\"" + std::string(kFolder) + theme.name + '_' + std::to_string(number) + "\",";
        text += Member("x", TruncToInt(center.x)) + ',' + Member("z", TruncToInt(center.y)) + '}';
    }
}

/// "stage" comes before "monster" in a cell, for readers that scan the text without parsing it.
void WriteCells(std::string& text, const MapTheme& theme, int size, std::span<const int> spawnGroups) {
    const std::vector<Vec2> spawnPoints = theme.SpawnPoints();
    for (int index = 0; index < size * size; ++index) {
        const int x = index / size;
        const int y = index % size;
        // `size` is even, so centres fall on halves, which a float holds exactly: with 46 cells,
        // column 0 is at -22.5 and column 23 at 0.5. The search for a spawn point below relies on
        // that.
        const Vec2 center = Vec2(static_cast<float>(2 * x + 1 - size), static_cast<float>(2 * y + 1 - size)) / 2;
        text += (index == 0 ? "{" : ",{") + Member("x", x) + ',' + Member("y", y);

        const auto spawn = std::ranges::find(spawnPoints, center);
        // Without groups no cell becomes a spawn, which also keeps the remainder below from
        // dividing by zero. Three groups go to the eight points as 0, 1, 2, 0, 1, 2, 0, 1.
        if (spawn != spawnPoints.end() && !spawnGroups.empty()) {
            const auto turn = static_cast<std::size_t>(spawn - spawnPoints.begin()) % spawnGroups.size();
            text += ',' + Member("stage", spawnGroups[turn]) + ",\"monster\":true";
        }
        if (x == size / 2 && y == size / 2) text += ",\"start\":true";
        // With a field of 22 the outermost cells, at 22.5, are blocked and those at 21.5 are open.
        text += theme.Outside(center) > 0 ? ",\"block\":true}" : ",\"block\":false}";
    }
}

}  // namespace

void Maps::Install() {
    Resources::AddTemplateProvider(std::string(kFolder), ProvidePiece);
}

std::optional<std::string> Maps::Layout(std::string_view mapName, std::span<const int> spawnGroups) {
    const auto theme = MapTheme::ForMap(mapName);
    if (!theme || theme->corridor) return std::nullopt;

    // The field, and one ring of cells in its walls.
    const int size = 2 * CeilToInt(theme->field) + 2;
    std::string text = '{' + Member("width", size) + ',' + Member("height", size) + ",\"map\":[";
    WritePieces(text, *theme);
    text += "],\"grid\":[";
    WriteCells(text, *theme, size, spawnGroups);
    return text + "]}";
}

}  // namespace vorlane::art
