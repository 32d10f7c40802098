#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Owns the tags above the actors' heads.
class CharacterInfoTagManager : public Component {
public:
    static inline Ref<CharacterInfoTagManager> Instance;

    void RefreshPlayerProfileTags();
};

}  // namespace vorlane
