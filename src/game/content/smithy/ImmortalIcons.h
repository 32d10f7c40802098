#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"

namespace vorlane {

class Sprite;

/// The atlases of immortal and seasonal icons. A Sprite finds its atlas by the picture's name, so there is
/// no atlas to switch to, nor one to restore before a cell is reused.
class ImmortalIcons {
public:
    static constexpr const char* RESOURCE_PATH = "ImmortalIconAtlas";
    static constexpr const char* XMAS_RESOURCE_PATH = "XmasIconAtlas";

    static bool Has(std::string_view spriteName);
    static bool HasXmas(std::string_view spriteName);

    /// Shows an icon of any atlas. On a button's face it also becomes the picture to return to after a press.
    static void Apply(Ref<Sprite> spr, std::string_view spriteName);

    /// The sprite behind an item of this grade.
    static std::string GradeBgName(int grade);
};

}  // namespace vorlane
