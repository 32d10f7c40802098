#pragma once

#include "engine/Component.h"

namespace vorlane {

class Camera;

/// Drives the battle camera.
class CameraControl : public Component {
public:
    static inline Ref<CameraControl> Instance;

    Ref<Camera> MainCamera;

    void SetEnable(bool on);
};

}  // namespace vorlane
