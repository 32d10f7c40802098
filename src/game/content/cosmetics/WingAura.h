#pragma once

#include <string>
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// What wings let their wearer do.
class WingAura {
public:
    static bool HoverMove(Ref<ObjectControl> ctl);
    static bool ObstaclePass(Ref<ObjectControl> ctl);
    static void OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey);
};

}  // namespace vorlane
