/*
 * Places a missile at the point offered by an enabled IProjectileOrigin beside the listener;
 * otherwise the missile keeps its position and OnLaunch is not called.
 */
#include "game/battle/actors/visuals/ProjectileOrigin.h"

#include "game/battle/actors/AniEventListener.h"

namespace vorlane {

void ProjectileOrigin::Apply(Ref<AniEventListener> listener, Ref<Node> projectile) {
    if (!listener || !projectile) return;
    const Ref<IProjectileOrigin> origin = listener->node->Get<IProjectileOrigin>();
    // An implementer must also be a Component, or this cast throws.
    if (!origin || !dynamic_cast<const Component&>(*origin).IsActiveAndEnabled()) return;

    Vec3 point;
    if (!origin->TryGetOrigin(point)) return;
    projectile->SetPosition(point);
    origin->OnLaunch();
}

}  // namespace vorlane
