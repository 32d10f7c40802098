#pragma once

#include "arcade/World7Tuning.h"
#include "engine/Ref.h"

namespace vorlane {

class Json;
class MonsterControl;
class ObjectControl;

/// The cursers of the seventh world. While one lives the party deals less damage, so the hero hunts it first.
class World7Curse {
public:
    /// The share of the party's damage that a curser cuts in that chapter.
    static double RateOfChapter(int chapter);
    /// The cut that holds now: 0 without a living curser.
    static double ActiveRate();

    /// Call it for every monster that is set up, since a pooled one may come back as another kind.
    static void OnSpawn(Ref<MonsterControl> monster);
    static bool IsCurser(Ref<ObjectControl> actor);

    static double PartyAttackMul(Ref<ObjectControl> attacker);
    static double TakenMulOf(Ref<ObjectControl> target);
    /// A curser that is not much farther away than `current`, or else `current`. @param dist receives its distance.
    static Ref<ObjectControl> PreferTarget(Ref<ObjectControl> from, Ref<ObjectControl> current, float currentDist,
                                           float& dist);

    /// What is absent or malformed gets its default.
    static void ApplyRemote(const World7Tuning::Curse& read);
};

}  // namespace vorlane
