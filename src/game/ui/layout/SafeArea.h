#pragma once

#include "engine/Component.h"

namespace vorlane {

class SafeAreaUtils {
public:
    /// In screen pixels. No notch is taken into account: it is the whole screen.
    static Rect Get();
};

/// Stretches the widget on its node over the safe area.
class SafeAreaPanel : public Component {
private:
    void OnCreate() override;
};

}  // namespace vorlane
