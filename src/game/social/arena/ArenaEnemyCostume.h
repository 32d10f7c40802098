#pragma once

#include <memory>
#include <string>

#include "engine/Ref.h"

namespace vorlane {

class AniEventListener;
class ArenaEnemyControl;
class ClipPlayer;
class Node;
class SkinnedMeshRenderer;
struct RankerInfo;

/// Dresses the arena opponent's hero in the costume and wings of his profile.
class ArenaEnemyCostume {
public:
    /// Puts on the costume of `AccountManager::ArenaEnemy`, or the default model when it has none that can be made,
    /// and the opponent's wings either way.
    static void Apply(Ref<ArenaEnemyControl> enemy);
    /// Back to the default model, with the opponent's wings.
    static void UseOriginal(Ref<ArenaEnemyControl> enemy);
    /// Binds a model to the actor and plays its idle clip.
    static void Wire(Ref<ArenaEnemyControl> enemy, Ref<AniEventListener> listener, Ref<ClipPlayer> anim,
                     Ref<SkinnedMeshRenderer> body);
    /// Takes the costume and wing from the opponent's current profile, unless the battle has begun or the opponent has
    /// changed by the time it answers. NPC opponents keep theirs.
    static void RefreshFromProfile(const std::shared_ptr<RankerInfo>& enemy);

    /// The key of the costume model last made; empty before any.
    static const std::string& MadeKey();
    /// The costume model last made, or null.
    static Ref<Node> Made();
};

}  // namespace vorlane
