#pragma once

#include "engine/Component.h"

namespace vorlane {

/// One climb of the infinite tower.
class InfiniteTowerRun : public Component {
public:
    static inline Ref<InfiniteTowerRun> I;

    /// The hero's entrance, in place of the portal.
    Routine WalkInCo();
};

}  // namespace vorlane
