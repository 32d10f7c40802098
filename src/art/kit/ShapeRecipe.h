#pragma once

#include <functional>
#include <string_view>

#include "art/kit/MeshBuilder.h"
#include "art/kit/Recipe.h"

namespace vorlane::art {

/// Turns the shape lines of a recipe (box, cone, tube, group...; see data/art/README.md) into triangles.
class ShapeRecipe {
public:
    /// `use NAME` lines draw the `shape NAME` recipes of `book`.
    ShapeRecipe(const RecipeBook& book, Palette palette) : book(book), palette(std::move(palette)) {}

    /// Gives the index of the bone that a `bone=` names; `mirrored` is set for the second half of a `mirror`. Without
    /// it every shape is on the builder's own bone.
    std::function<int(std::string_view name, bool mirrored)> findBone;

    /// Adds the children of `recipe`, which inherit the builder's brush.
    void AddChildren(MeshBuilder& builder, const Recipe& recipe);
    MeshPtr Build(const Recipe& recipe);

private:
    void AddLine(MeshBuilder& builder, const Recipe& line);
    void AddOnce(MeshBuilder& builder, const Recipe& line);
    void SetBrush(Brush& brush, const Recipe& line) const;

    const RecipeBook& book;
    Palette palette;
    bool mirrored = false;
    int depth = 0;
};

}  // namespace vorlane::art
