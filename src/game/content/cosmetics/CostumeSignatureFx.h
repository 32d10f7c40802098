#pragma once

#include <string>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace vorlane {

class ObjectControl;
class ParticleSystem;
class TrailRenderer;

/// The trails, bursts and layers that the set costumes show on their model, and the materials, textures and makers
/// that every costume effect shares. What is made here is made once and kept for the process.
class CostumeSignatureFx : public Component {
public:
    /// After a costume switch of the hero: attaches the effects of that costume to its model, or none.
    static void Attach(Ref<ObjectControl> ctl, const std::string& costumeKey);
    /// Each time the hero takes a combat effect.
    static void OnEffect(Ref<ObjectControl> ctl);

    /// The shared flame material, tried once; none when no flame source is there.
    static MaterialPtr FlameMat();
    /// Readies a particle layer's renderer for the flame material.
    static void SetupFlameRenderer(ParticleSystem& ps, bool hasFlameMat);

    // ---- The shared pieces, public for the other costume visuals and the tests ----

    /// An additive material on the particle shader; none without it.
    static MaterialPtr Additive(TexturePtr tex, const std::string& name);
    /// A white texture whose alpha is a soft dot, or a ring.
    static TexturePtr Tex(int n, bool ring);
    static MaterialPtr Mat();
    static MaterialPtr RingMat();
    static MaterialPtr TrailMat();
    /// The colour over lifetime shared by the layers: in fast, hold, out.
    static Gradient Fade();

protected:
    /// A particle layer under this component's object, started by code only.
    Ref<ParticleSystem> NewPS(const std::string& name, MaterialPtr mat, int max);
    /// A trail under this component's object, not emitting until told to.
    Ref<TrailRenderer> NewTrail(const std::string& name, Color main, Color hot, float time, float width);

private:
    static inline MaterialPtr _mat;
    static inline MaterialPtr _ringMat;
    static inline MaterialPtr _trailMat;
    static inline MaterialPtr _flameMat;
    static inline bool _flameTried = false;
    static inline const bool kRunKept = RunState::Keep(_mat, _ringMat, _trailMat, _flameMat, _flameTried);
};

}  // namespace vorlane
