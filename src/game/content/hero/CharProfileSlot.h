#pragma once

#include "engine/Component.h"

namespace vorlane {

/// One picture of the profile list.
class CharProfileSlot : public Component {
public:
    static bool IsProfileLocked(int unlockItem);
};

}  // namespace vorlane
