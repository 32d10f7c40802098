#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Gives the camera on its node bars, once, so that its picture has a fixed shape.
class FixedRatioCamera : public Component {
public:
    float width = 16;
    float height = 9;

private:
    void OnStart() override;
};

}  // namespace vorlane
