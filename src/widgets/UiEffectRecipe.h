#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace vorlane {

/// A 2D effect as data/ui-effects describes it: layers of sprites that fly, grow, turn and fade.
struct UiEffectRecipe {
    /// A value at the beginning and at the end of a sprite's life.
    struct Span {
        float from = 0;
        float to = 0;
    };

    /// Copies of one sprite, spread around the centre. Lengths are shares of the effect's box.
    struct Layer {
        std::string sprite;
        std::vector<Color> colors;  ///< Taken in turn by the copies.
        int count = 1;
        float start = 0;    ///< Seconds, like the next two.
        float life = 1;     ///< Of each copy.
        float stagger = 0;  ///< The copies start over this long.
        Span size{1, 1};
        Span distance;  ///< From the centre.
        float rise = 0;
        float spin = 0;                   ///< Degrees in a life.
        float scatter = 0;                ///< 0..1: how unlike each other the copies are.
        std::vector<float> alphas{1, 0};  ///< At even steps of a life.
        bool additive = true;
    };

    /// Null for an unknown name. Throws std::runtime_error for a malformed file.
    static const UiEffectRecipe* Find(std::string_view name);

    float duration = 0;
    std::vector<Layer> layers;
};

}  // namespace vorlane
