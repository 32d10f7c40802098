#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Mounts, and the set costumes that bring a horse of their own.
class MountCostume {
public:
    static constexpr int PART_MOUNT = 2;
    static constexpr int kFirstSetCostume = 810314;
    static constexpr int kLastSetCostume = 810317;

    static bool IsMount(int costumeKey);
    static bool IsSetCostume(int costumeKey) { return costumeKey >= kFirstSetCostume && costumeKey <= kLastSetCostume; }
    static bool Owned(int key);

    /// Puts the actor on its mount, or takes it off.
    static void Sync(Ref<ObjectControl> actor);
    /// How far the tags of a riding hero are raised.
    static float TagLift(Ref<ObjectControl> actor);

    /// The chosen mount, or 0.
    static int Equipped();
    /// Chooses an owned mount, or drops it if it is the one chosen.
    static void Toggle(int key);
};

}  // namespace vorlane
