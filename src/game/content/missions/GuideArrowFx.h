#pragma once

#include <cstdint>
#include <unordered_map>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class Sprite;

/// Draws the eye to the guide's arrows: each shown arrow pulses, and in the early guide a ring and a pressing finger
/// sit at its tip.
class GuideArrowFx {
public:
    static constexpr int EARLY_GUIDE_MAX = 50;
    static constexpr const char* FX_PATH = "UI/GuideTap/GuideTapFx";
    static constexpr const char* FX_NAME = "GuideTapFx";
    static constexpr float DUR = 0.55f;
    static constexpr float ALPHA_MIN = 0.6f;
    static constexpr float PULSE = 1.25f;
    static constexpr float FRAME_MIN = 80;
    static constexpr float FRAME_PULSE = 1.06f;
    static constexpr Vec3 TipOffset{0, -48, 0};

    /// Keeps its node on the position of `target`, moved by `offset` in the world's units.
    class TapFollow : public Component {
    public:
        Ref<Node> target;
        Vec3 offset;

    private:
        void OnLateFrame() override {
            if (!target) return;
            const Vec3 at = target->Position() + offset;
            node->SetPosition({at.x, at.y, node->Position().z});
        }
    };

    static void Emphasize(Ref<Node> arrow);
    /// The tracker's quest is open and one of the first ones.
    static bool EarlyGuide();
    static void SetTapFx(Ref<Node> arrow, bool on, Vec3 tip);
    /// The template of the tap effect, made once.
    static void InstallTemplate();

private:
    static inline std::unordered_map<int, Vec3> _baseScale;
    static inline const bool kKept = RunState::Keep(_baseScale);
};

/// The ring and the finger of a tap, in a loop of real time.
class GuideTapFx : public Component {
public:
    Ref<Sprite> ring;
    Ref<Sprite> finger;
    float period = 1.1f;
    float ringFrom = 0.35f;
    float ringTo = 1.45f;
    Vec3 fingerPress{-7, 7, 0};

private:
    void OnEnable() override;
    void OnFrame() override;

    bool hasBase = false;
    Vec3 fingerBase;
};

/// Emphasises its own node as an arrow whenever that is shown.
class GuideArrowEmphasis : public Component {
    void OnEnable() override { GuideArrowFx::Emphasize(node); }
};

/// Marks a popup's close button, to which the guide leads once an early quest inside is done.
class GuideCloseMark : public Component {};

}  // namespace vorlane
