#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vorlane {

class CrystalManager;
class MonsterControl;

/// The ghost squads of other raiders who hit the same rift boss a short while ago: picked from the raid's feed,
/// built from their profiles beside the player, and shown fighting the boss without touching its health.
class CrystalGhosts : public Component {
public:
    /// Picks the raiders to show at the next spawn and starts fetching their profiles.
    static void Prefetch(Ref<CrystalManager> cm);
    /// A new set of squads building around `boss`, or none when there is nobody to show.
    static Ref<CrystalGhosts> Spawn(Ref<CrystalManager> cm, Ref<MonsterControl> boss);
};

}  // namespace vorlane
