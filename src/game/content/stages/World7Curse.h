#pragma once

#include "engine/Ref.h"

namespace vorlane {

class MonsterControl;
class ObjectControl;

/// The cursing monsters of the seventh world.
class World7Curse {
public:
    static void OnSpawn(Ref<MonsterControl> monster);
    /// A curser that is not much farther away than `current`, or else `current`. @param dist receives its distance.
    static Ref<ObjectControl> PreferTarget(Ref<ObjectControl> from, Ref<ObjectControl> current, float currentDist,
                                           float& dist);
};

}  // namespace vorlane
