#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace vorlane::art {

enum class FigureGroup { Hero, Monster, Elite, Boss, Mercenary, Pet, Prop };

/// What the tables know of one model: a line of data/art/figures.tsv or props.tsv.
struct FigureEntry {
    std::string model;
    std::string path;
    FigureGroup group = FigureGroup::Prop;
    /// Its attack launches a missile.
    bool ranged = false;
    std::vector<Color> colors;
    /// The names of the sprites that are rendered from it.
    std::vector<std::string> portraits;
    std::string standing;
    /// Of a look of the hero; otherwise empty.
    std::string costumeKey;
};

/// Every figure that has a recipe, read on first use.
class FigureList {
public:
    static const std::vector<FigureEntry>& All();
    /// Null when no figure has that resource path.
    static const FigureEntry* AtPath(std::string_view path);
};

}  // namespace vorlane::art
