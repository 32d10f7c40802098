#pragma once

#include "engine/Node.h"

namespace vorlane {

/// Draws the eye to the guide's arrows.
class GuideArrowFx {
public:
    static void Emphasize(Ref<Node> arrow);
};

}  // namespace vorlane
