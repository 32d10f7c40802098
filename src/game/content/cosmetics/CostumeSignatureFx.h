#pragma once

#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace vorlane {

class ObjectControl;
class ParticleSystem;
class Renderer;
class TrailRenderer;

/// The trails, bursts and layers that the set costumes show on their model, and the materials, textures and makers
/// that every costume effect shares. What is made here is made once and kept for the process.
class CostumeSignatureFx : public Component {
public:
    enum class Kind { None = 0, Brannic = 1, Orveth = 2, Caldrune = 3, Grimveil = 4 };

    static constexpr float FP_STEP = 0.42F;
    static constexpr float kBurstGap = 1.2F;

    Kind kind = Kind::None;
    Vec3 HeadFlameLocal{-0.232F, 0.062F, 0.003F};
    Vec3 EyeHeadLocal{-0.1527F, 0.1617F, -0.0049F};

    /// After a costume switch of the hero: attaches the effects of that costume to its model, or none.
    static void Attach(Ref<ObjectControl> ctl, const std::string& costumeKey);
    /// Each time the hero takes a combat effect.
    static void OnEffect(Ref<ObjectControl> ctl);
    static Kind KindOf(const std::string& costumeKey);
    static Color MainColor(Kind k);
    static Color HotColor(Kind k);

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
    /// A footprint or a hoof print, white with the shape in its alpha.
    static TexturePtr FootTex(bool hoof);
    static MaterialPtr FootMat(bool hoof);
    static MaterialPtr ScorchMat(bool hoof);

    bool Built() const { return _built; }
    bool Shown() const { return _shown; }
    const std::vector<Ref<Node>>& Orbit() const { return _orbit; }
    Ref<ParticleSystem> BurstRingFx() const { return _burstRing; }
    Ref<ParticleSystem> BurstSparksFx() const { return _burstSparks; }
    Ref<ParticleSystem> EyeFx() const { return _eye; }
    Ref<ParticleSystem> BladeFx() const { return _blade; }
    Ref<ParticleSystem> GroundFx() const { return _ground; }
    Ref<ParticleSystem> FootGlowFx() const { return _fpGlow; }
    Ref<ParticleSystem> FootScorchFx() const { return _fpScorch; }
    Ref<TrailRenderer> TipTrail() const { return _tipTrail; }
    bool FootRideMode() const { return _fpRideMode; }
    float FootAcc() const { return _fpAcc; }
    bool FootLeft() const { return _fpLeft; }

protected:
    /// A particle layer under this component's object, started by code only.
    Ref<ParticleSystem> NewPS(const std::string& name, MaterialPtr mat, int max);
    /// A trail under this component's object, not emitting until told to.
    Ref<TrailRenderer> NewTrail(const std::string& name, Color main, Color hot, float time, float width);

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;
    int LatePriority() const override { return 100; }

    // CostumeSignatureFx.cpp
    void Build();
    void SetAll(bool on);
    void FindBones();
    Vec3 EyePos() const;
    void Burst();
    void PlaceBlade(float s, bool attacking);

    // CostumeSignatureLayers.cpp
    Ref<ParticleSystem> GroundAura(Color main, Color hot);
    Ref<ParticleSystem> GroundGlow(Color main);
    Ref<ParticleSystem> Blade(Color main, Color hot, float gravity, float speed, float size0, float size1, float rate,
                              bool stretched);
    Ref<ParticleSystem> OrbitHeads(Color main, Color hot);
    Ref<ParticleSystem> Eye(Color main, Color hot);
    Ref<ParticleSystem> BurstRing(Color main);
    Ref<ParticleSystem> BurstSparks(Color main, Color hot);
    void HeadFlame();
    void BladeFire();

    // CostumeFootprints.cpp
    void FireTrail(bool winged, float s);
    void EmitFireStep(Vec3 at, float yaw, float s, bool riding);
    void SetFootShape(bool riding);
    Ref<ParticleSystem> FootScorch();
    Ref<ParticleSystem> FootGlow();
    Ref<ParticleSystem> FootHalo();
    Ref<ParticleSystem> FootFlame();
    Ref<ParticleSystem> FootEmber();

    Ref<ObjectControl> _ctl;
    bool _built = false;
    bool _shown = false;
    double _nextBurst = 0;
    float _t = 0;
    Ref<Node> _weapon, _prop, _head;
    Vec3 _wLocalA, _wLocalB;
    Ref<ParticleSystem> _ground, _groundGlow, _blade, _orbitHeads, _burstRing, _burstSparks, _eye;
    Ref<ParticleSystem> _fpScorch, _fpGlow, _fpHalo, _fpFlame, _fpEmber;
    Ref<Node> _footL, _footR;
    Vec3 _fpLast;
    bool _fpInit = false;
    bool _fpLeft = false;
    Ref<ParticleSystem> _hfFlame, _hfCore, _hfEmber, _bladeFire;
    Ref<TrailRenderer> _swingTrail, _tipTrail;
    std::vector<Ref<Node>> _orbit;
    std::vector<Ref<TrailRenderer>> _orbitTrails;
    float _fpAcc = 0;
    bool _fpRideMode = false;

    static inline MaterialPtr _mat;
    static inline MaterialPtr _ringMat;
    static inline MaterialPtr _trailMat;
    static inline MaterialPtr _flameMat;
    static inline bool _flameTried = false;
    /// The part of the flame's own picture that shows, which its sprites are cut to.
    static inline std::vector<Vec2> _flameOutline;
    static inline MaterialPtr _footMat, _hoofMat, _scorchMat, _hoofScorchMat;
    static inline TexturePtr _footTex, _hoofTex;
    static inline const bool kRunKept =
        RunState::Keep(_mat, _ringMat, _trailMat, _flameMat, _flameTried, _flameOutline, _footMat, _hoofMat, _scorchMat,
                       _hoofScorchMat, _footTex, _hoofTex);
};

}  // namespace vorlane
