#pragma once

#include <optional>

#include "engine/Component.h"

namespace vorlane {

class Bloom;
class Camera;
class Panel;

/// The battle's camera rig: it follows the hero, shakes, and closes in after a win.
class CameraControl : public Component {
public:
    static inline Ref<CameraControl> Instance;

    Ref<Camera> MainCamera;
    /// The widgets need no camera: their root panel is what SetEnable switches for them.
    Ref<Panel> UiCamera;
    Ref<Bloom> bloom;

    Ref<Node> m_Target;
    Vec3 m_BasePos;            ///< From the target to the rig.
    Vec3 WinPos;               ///< The same after a win.
    Vec3 BossModePos;          ///< The same in a boss challenge; its x is not used.
    float tuningValue = 0.1F;  ///< The size of a shake.

    /// Switches the drawing of the field and the HUD.
    void SetEnable(bool on);
    /// Switches the bloom as the graphics settings ask.
    void SetBloom();
    /// Starts a shake, unless the player has switched shaking off.
    void PlayQuake();

    /// Whether a point is in view from the standard distance, whichever the player has chosen. False with no camera.
    /// @param margin how far past the screen's edges still counts, as a share of the screen.
    static bool IsOnScreen(Vec3 worldPos, float margin);
    /// The rig's camera, or else the scene's main one.
    static Ref<Camera> BattleCamera();
    /// The box that a body's corners make as the battle's camera shows them, in the widgets' screen units; none without
    /// a camera or when part of it is behind the camera.
    static std::optional<Rect> BoxOnScreen(const Bounds& body);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;

    void Quake();

    Vec3 velocity;
    std::size_t m_QuakeCount = 0;  ///< The step of the shake; past the last when there is none.
    float zPos = -1;               ///< The shake's swing in depth.
};

}  // namespace vorlane
