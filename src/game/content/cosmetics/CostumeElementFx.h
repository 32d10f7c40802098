#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace vorlane {

class ObjectControl;
class ParticleSystem;
class RandomStream;

/// The element of the costume that the hero wears, in whose colours every combat effect that the hero spawns is drawn.
/// As a component it sits on the model of such a costume. `Allowed` is the switch that every costume visual obeys.
class CostumeElementFx : public Component {
public:
    enum class Element : std::int32_t {
        None = 0,
        Dark = 1,
        Fire = 2,
        Ice = 3,
        Azure = 4,
        Crimson = 5,
        Steel = 6,
        Hellfire = 7
    };

    /// The colours that one effect object was made with, and the element it shows now.
    class TintState : public Component {
    public:
        void Capture();
        void Apply(Element e);
        Element Applied() const { return _applied; }

    private:
        void OnDestroy() override;

        std::vector<Ref<ParticleSystem>> _ps;
        std::vector<ColorSource> _start;
        std::vector<ColorSource> _life;
        std::vector<bool> _lifeOn;
        Element _applied = Element::None;
    };

    /// The element of the costume whose model this is.
    Element element = Element::None;

    /// Whether costume visuals may play: not in the low-spec mode, not with effects switched off in the settings,
    /// not on the sleep screen.
    static bool Allowed();
    /// The draws of every costume visual, which are only for show: a stream of their own, so that what the hero
    /// wears leaves the battle's own draws as they were.
    static RandomStream& ShowRandom();

    static Element ElementOf(std::string_view costumeKey);
    static Color Main(Element e);
    static Color Hot(Element e);

    /// After a costume switch; the key is decimal text, "0" for the basic look.
    static void OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey);
    /// Recolours an effect that the actor has just taken.
    static void Tint(Ref<ObjectControl> ctl, Ref<Node> effect);
    /// Gives a returned effect its own colours back.
    static void Untint(Ref<Node> effect);
    /// Recolours every remembered effect of the hero.
    static void RetintAll(Element element);

    static Color Recolor(Color c, Element e);
    static Gradient Recolor(const Gradient& gradient, Element e);
    static ColorSource Recolor(const ColorSource& setting, Element e);

    static constexpr float STEP_DIST = 0.9F;
    static constexpr int MAX_PARTICLES = 60;

    Ref<ParticleSystem> Aura() const { return _aura; }
    Ref<ParticleSystem> Step() const { return _step; }
    bool AuraShown() const { return _shown; }

    static int Depth(const Node& node, const Node& top);
    static void SetupAura(ParticleSystem& ps, Element e);
    static void SetupStep(ParticleSystem& ps, Element e);
    static Gradient FadeGradient();
    /// The soft dot that the aura and the footsteps are drawn with.
    static TexturePtr SoftTex();

private:
    void OnLateFrame() override;
    void OnDisable() override;
    void Build();
    void FindBones();
    void EmitStep(Vec3 at);
    MaterialPtr MaterialFor(Element e) const;
    Ref<ParticleSystem> NewSystem(const char* name, const MaterialPtr& material);

    // The aura that drifts from the cape, and the puffs at the feet.
    Ref<ParticleSystem> _aura;
    Ref<ParticleSystem> _step;
    Ref<Node> _capeTip;
    Ref<Node> _capeMid;
    Ref<Node> _footL;
    Ref<Node> _footR;
    Vec3 _lastPos;
    bool _leftNext = false;
    bool _posInit = false;
    Element _builtFor = Element::None;
    bool _shown = false;
    /// Whether the switch was on at this component's last frame.
    bool _allowedPrev = true;
    double _nextBuildTry = 0;

    static inline std::vector<Ref<TintState>> _mine;
    static inline bool _everTinted = false;
    static inline std::map<Element, MaterialPtr> _mats;
    static inline TexturePtr _softTex;
    static inline std::vector<Ref<TintState>> _tmp;
    static inline const bool kRunKept = RunState::Keep(_mine, _everTinted, _tmp, _mats, _softTex);
};

}  // namespace vorlane
