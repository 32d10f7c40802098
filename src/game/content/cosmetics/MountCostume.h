#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Mounts, and the set costumes that bring a horse of their own. Choosing one changes only what is shown.
class MountCostume {
public:
    static constexpr const char* PREF_KEY = "Local_EquippedMount";
    static constexpr int PART_MOUNT = 2;
    static constexpr int kFirstSetCostume = 810314;
    static constexpr int kLastSetCostume = 810317;
    static constexpr float TAG_LIFT_RATE = 1.0F;
    static constexpr float TAG_LIFT_BASE_SCALE = 1.5F;

    static bool IsMount(int costumeKey);
    static bool IsSetCostume(int costumeKey) { return costumeKey >= kFirstSetCostume && costumeKey <= kLastSetCostume; }
    static bool Owned(int key);

    /// The chosen mount when it is an owned mount, else 0. Reading never clears the choice.
    static int Equipped();
    /// What the hero rides: a shown set costume brings its own, else the chosen mount.
    static int ActiveMount();
    /// Whether the actor is the hero showing a set costume, which rides rather than hovers.
    static bool SetRider(Ref<ObjectControl> actor);

    /// Chooses an owned mount, or drops it if it is the one chosen. An unowned one drops the choice.
    static void Toggle(int key);
    /// Puts the hero on its active mount, or takes it off. Null means the hero; other actors are ignored.
    static void Sync(Ref<ObjectControl> actor);

    /// How far the tags of a riding hero are raised; 0 for any other actor.
    static float TagLift(Ref<ObjectControl> actor);
    /// What a set costume adds to the lift, before the model's scale.
    static float TagLiftExtra(int costumeKey);
};

}  // namespace vorlane
