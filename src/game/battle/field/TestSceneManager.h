#pragma once

#include "engine/Component.h"

namespace vorlane {

/// For looking at a model, its node's first child: the keys 1 to 5 play its clips.
class TestSceneManager : public Component {
public:
    bool isAnimated = false;  ///< What an attack or a skill has spawned is still to be cleared away.
    float time = 0;           ///< Since that clip began.

private:
    void OnFrame() override;
};

}  // namespace vorlane
