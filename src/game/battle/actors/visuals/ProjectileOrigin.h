#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class AniEventListener;
class Node;

/// A component on a model that decides where its missiles start.
class IProjectileOrigin {
public:
    /// False when it has no point to give.
    virtual bool TryGetOrigin(Vec3& worldPos) const = 0;
    /// A missile has just been put at that point.
    virtual void OnLaunch() = 0;

protected:
    ~IProjectileOrigin() = default;
};

/// Moves a new missile to its model's IProjectileOrigin, if there is one.
class ProjectileOrigin {
public:
    static void Apply(Ref<AniEventListener> listener, Ref<Node> projectile);
};

}  // namespace vorlane
