#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Shows the player's own portrait.
class CharacterProfileImage : public Component {
public:
    void SetMyProfileImage();
};

}  // namespace vorlane
