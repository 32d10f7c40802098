#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Draws the eye to the guide's arrows.
class GuideArrowFx {
public:
    /// Keeps its node on the position of `target`.
    class TapFollow : public Component {
    public:
        Ref<Node> target;

    private:
        void OnLateFrame() override {
            if (target) node->SetPosition(target->Position());
        }
    };

    static void Emphasize(Ref<Node> arrow);
};

}  // namespace vorlane
