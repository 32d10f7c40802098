#pragma once

#include <string>

#include "engine/Component.h"

namespace vorlane {

class Sprite;

namespace Tables {
struct CharacterProfile;
}

/// Shows the player's own picture. Every one in the scene is refreshed when the player chooses another.
class CharacterProfileImage : public Component {
public:
    CharacterProfileImage(Ref<Sprite> picture, Ref<Sprite> border) : spriteName(picture), spriteSideImage(border) {}

    void SetMyProfileImage();
    /// The player's chosen picture, or the hero's own face, as on the HUD, while none is chosen.
    static std::string OwnPicture();
    /// Does nothing: it never shows another picture than the player's.
    void SetProfileImage(const Tables::CharacterProfile* /*profile*/) {}

    Ref<Sprite> spriteName;
    Ref<Sprite> spriteSideImage;
};

}  // namespace vorlane
