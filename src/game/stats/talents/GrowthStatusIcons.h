#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The HUD's icons of running talent effects.
class GrowthStatusIcons {
public:
    static void Ensure();
    static void MarkExecute(Ref<ObjectControl> victim);
};

}  // namespace vorlane
