#pragma once

#include <vector>

#include "art/figures/Rig.h"
#include "engine/animation/Clip.h"

namespace vorlane::art {

/// A `motion` recipe fitted to one rig: eased key poses with waves laid over them. It may name bones that the rig
/// lacks, which lets body plans share motions.
class Motion {
public:
    /// `stance` is a `stance` recipe or null: how the bones stand that a key pose does not name.
    Motion(const RecipeBook& book, const Recipe& recipe, const Rig& rig, const Recipe* stance);

    /// The moments at which a blow lands or a missile leaves.
    std::vector<float> Strikes() const { return recipe.Numbers("strike"); }
    /// A clip without a name or events.
    Clip Bake() const;

private:
    /// How far a bone is from its rest, along the model's axes. Angles blend as numbers, so a pose can spin.
    struct Offset {
        Vec3 turn;
        Vec3 shift;
        Vec3 swell;
    };
    using Pose = std::vector<Offset>;

    struct Key {
        float time = 0;
        Pose pose;
        /// Arrives at full speed, as a blow does.
        bool snaps = false;
    };

    struct Wave {
        int bone = Rig::kNoBone;
        Offset reach;
        float cycles = 1;
        float phase = 0;
        /// Swings to one side only, as a bouncing ball does.
        bool bounces = false;
    };

    void ReadLines(const Recipe& motion, const Pose& base, int depth);
    void ReadPose(const Recipe& line, Pose& pose) const;
    void ReadWave(const Recipe& line);
    /// Calls `visit(bone, mirrored)` for the bone of that name, or for both of a pair.
    template <class Visit>
    void ForBones(std::string_view name, Visit visit) const;
    Pose PoseAt(float time) const;

    const RecipeBook& book;
    const Recipe& recipe;
    const Rig& rig;
    float length;
    std::vector<Key> keys;
    std::vector<Wave> waves;
};

}  // namespace vorlane::art
