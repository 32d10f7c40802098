#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace vorlane {

class MeshRenderer;

/// One pillar of a drop: a stone that falls along a slant, sticks in the ground under a sigil and dissolves.
/// Its VivuziPillarRunner keeps the time.
class FallingPillar : public Component {
public:
    /// The stone's length when it has no mesh.
    static constexpr float STONE_HEIGHT = 3;
    static constexpr float WOBBLE_SEC = 0.4f;
    static constexpr float WOBBLE_DEG = 9;

    /// What all the pillars of a drop have in common. See VivuziPillarField.
    struct Look {
        float scale = 1;
        float skyHeight = 0;
        float peak = 0;
        float hold = 0;
        float fade = 1;
    };

    /// Shows it in the sky above `target`.
    void Launch(Vec3 target, const Look& dropLook);
    /// Poses it that many seconds after its launch, and hides it at its end. Tells whether it has just landed.
    bool Advance(float seconds);

private:
    enum class Stage { Falling, Landed, SigilFrozen, Dissolving };

    static Vec3 RandomFlightDir();

    /// The pillar's effects appear only when it has landed.
    void PrepPillar(bool falling);
    void Replay();
    void StonePlant();
    void Wobble(float age);
    void FreezeSigils();
    void ReleaseSigils();
    /// @param k from 0, whole, to 1, gone.
    void StoneDissolve(float k);

    Look look;
    Stage stage = Stage::Falling;
    Vec3 point;
    Vec3 direction;  ///< Of its flight.
    Ref<Node> stone;
    Ref<MeshRenderer> stoneRenderer;
    Quat stoneRotation;     ///< At rest.
    MaterialPtr _stoneMat;  ///< The stone's own, while it wears the dissolving one.
};

}  // namespace vorlane
