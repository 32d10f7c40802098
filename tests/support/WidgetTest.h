#pragma once

#include "support/EngineTest.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

/// An engine test with a UI root to build on and a player to tap with.
class WidgetTest : public EngineTest {
protected:
    /// The window pixel over a point of the widgets' world, in the 1280 x 720 window that tests start with.
    static Vec2 At(float x, float y) { return {UiScreen::kDesignSize.x / 2 + x, UiScreen::kDesignSize.y / 2 - y}; }

    Ref<Node> root = UiRoot::Create();
    UiPlayer player;
};

}  // namespace vorlane
