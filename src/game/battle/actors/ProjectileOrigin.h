#pragma once

#include "engine/Ref.h"

namespace vorlane {

class AniEventListener;
class Node;

/// Lets a model choose where its missiles start.
class ProjectileOrigin {
public:
    static void Apply(Ref<AniEventListener> listener, Ref<Node> projectile);
};

}  // namespace vorlane
