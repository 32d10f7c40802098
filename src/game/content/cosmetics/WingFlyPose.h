#pragma once

#include "engine/Component.h"

namespace vorlane {

class ObjectControl;
class WingAura;

/// Bends a hovering hero into a flying pose, and tells the wings how far the body leans.
class WingFlyPose : public Component {
public:
    /// Degrees that the wings lean with the body; 0 while the pose is off.
    float WingTilt = 0;

    /// Gives the hero's winged model its pose, once.
    static void Ensure(Ref<WingAura> wing);
};

/// Shrinks an actor's cape away while it shows wings.
class WingCapeHider : public Component {
public:
    static void Set(Ref<ObjectControl> ctl, bool hide);
};

/// The phoenix's wings of fire.
class WingFire : public Component {
public:
    static void SetEquipped(Ref<ObjectControl> ctl, bool on);
    /// Whether the actor's model shows them.
    static bool Shown(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
