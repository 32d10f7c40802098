#pragma once

#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace vorlane::art {

/// The white shapes that every effect is drawn with, in one texture so that they share draw calls.
class EffectAtlas {
public:
    static const TexturePtr& Picture();
    /// Where a shape lies in the texture; none for an unknown name.
    static std::optional<Rect> Find(std::string_view name);
};

}  // namespace vorlane::art
