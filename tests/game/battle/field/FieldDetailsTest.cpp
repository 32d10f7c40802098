// The small components of the field, each on its own.

#include <stdexcept>

#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/battle/field/AndroidSystemBars.h"
#include "game/battle/field/BoxDropAnimationManager.h"
#include "game/battle/field/FixedRatioCamera.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/SnowFootprint.h"
#include "game/battle/field/TestSceneManager.h"
#include "platform/Device.h"
#include "platform/SystemBars.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using FieldDetailsTest = EngineTest;

// The hop is near its top of about 1.1 at 0.27 s and over by 0.67 s, with the box on the ground
// more than 0.5 from where it started. A further second must neither move it nor report a second
// landing.
TEST_F(FieldDetailsTest, ATossedBoxHopsAndLandsOnce) {
    const Ref<BoxDropAnimationManager> toss = Spawn<BoxDropAnimationManager>();
    int landings = 0;
    toss->Play([&] { ++landings; });

    RunSeconds(0.27);
    EXPECT_NEAR(toss->node->Position().y, 1.1F, 0.1F);
    RunSeconds(0.4);
    const Vec3 rest = toss->node->Position();
    EXPECT_EQ(rest.y, 0);
    EXPECT_GT(rest.Length(), 0.5F);

    RunSeconds(1);
    EXPECT_EQ(toss->node->Position(), rest);
    EXPECT_EQ(landings, 1);
}

TEST_F(FieldDetailsTest, FootprintsAlternateAreCappedAndFade) {
    const Ref<Node> walker = Node::Create("Walker");
    const auto walk = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // Reports the position before moving, so 13 steps are seen at 0, 0.1 and so on up to
            // 1.2. With a stride of 0.6 that leaves prints at 0.6 and 1.2, on alternate sides, and
            // none at the start.
            SnowFootprint::OnUnitMoved(walker, Vec3::Forward);
            walker->Move({0, 0, 0.1F});
        }
    };
    const Ref<SnowFootprint> prints = SnowFootprint::Inst();
    SnowFootprint::SetSnow(true);
    walk(13);
    ASSERT_EQ(prints->LiveCount(), 2);
    EXPECT_THAT(prints->node->Child(0)->Position(), IsNear({0.16F, 0.2F, 0.6F}));
    EXPECT_THAT(prints->node->Child(1)->Position(), IsNear({-0.16F, 0.2F, 1.2F}));

    // 1000 steps cover 100 units, enough for some 166 prints, so the cap of 120 is reached.
    walk(1000);
    EXPECT_EQ(prints->LiveCount(), 120);
    RunSeconds(3.1);
    EXPECT_EQ(prints->LiveCount(), 0);

    walk(13);
    FxBudget::LowSpec = true;
    // One step under the low setting is enough to clear the prints already lying there.
    walk(1);
    EXPECT_EQ(prints->LiveCount(), 0);
}

TEST_F(FieldDetailsTest, AFixedRatioCameraGetsBarsOnTheLongerSides) {
    Screen::SetSize(2340, 1080);
    const Ref<Camera> camera = Spawn<Camera>();
    camera->node->Add<FixedRatioCamera>();
    RunFrames();
    // The screen's ratio is 2340 / 1080 = 2.167 and the picture keeps 16:9, so its share of the
    // width is 1.778 / 2.167 = 0.8205, centred, at full height.
    EXPECT_NEAR(camera->viewport.width, 0.8205F, 0.001F);
    EXPECT_NEAR(camera->viewport.Center().x, 0.5F, 0.001F);
    EXPECT_EQ(camera->viewport.height, 1);
}

TEST_F(FieldDetailsTest, TheClipViewerClearsEffectsThreeSecondsAfterTheLastAttack) {
    const Ref<Node> stage = Spawn<TestSceneManager>()->node;
    stage->AddChild("Model");
    stage->AddChild("Effect");
    // The attacks come at 0 s and 2 s. At 4 s the effect is still there, so the second attack
    // restarted the wait; by 5.1 s only the model is left.
    for (const Key key : {Key::Digit3, Key::Digit4}) {
        Input::Post({.kind = InputEvent::Kind::KeyDown, .key = key});
        RunSeconds(2);
    }
    EXPECT_EQ(stage->ChildCount(), 2);
    RunSeconds(1.1);
    EXPECT_EQ(stage->ChildCount(), 1);
}

struct RecordedBars : SystemBars {
    void RunOnUiThread(std::function<void()> work) override { work(); }
    void SetSystemUiVisibility(int value) override {
        // Counts down only while failures remain, so it never drops below zero. The throw comes
        // before the flags are stored, so the list holds accepted requests only.
        if (failures > 0 && failures--) throw std::runtime_error("the window is not ready");
        flags.push_back(value);
    }
    void SetDecorFitsSystemWindows(bool) override {}
    void SetSystemBarsBehavior(int) override {}
    void Hide(int) override { ++hides; }

    std::vector<int> flags;
    int hides = 0;
    int failures = 0;  ///< How many requests fail before the window takes them.
};

TEST_F(FieldDetailsTest, SystemBarsAreHiddenInABurstByTheMeansOfTheSystemsLevel) {
    const auto bars = std::make_shared<RecordedBars>();
    SystemBars::Current() = bars;
    Device::Override().apiLevel = 29;
    AndroidSystemBars::Install();
    RunSeconds(2);
    EXPECT_EQ(bars->hides, 0);

    // The burst makes four requests, and all four set the flags. Hide is used from level 30 on;
    // since the level is read per request, only the one that falls after the change calls it.
    Device::Override().apiLevel = 30;
    RunSeconds(5);
    EXPECT_EQ(bars->flags, std::vector(4, 5895));
    EXPECT_EQ(bars->hides, 1);
}

TEST_F(FieldDetailsTest, AFailedRequestToHideTheBarsIsLeftToTheNextOfItsBurst) {
    const auto bars = std::make_shared<RecordedBars>();
    // Two of the four requests throw. The burst goes on regardless, and a request that failed at
    // the flags does not get as far as Hide, so both counts end at 2.
    bars->failures = 2;
    SystemBars::Current() = bars;
    Device::Override().apiLevel = 30;
    AndroidSystemBars::Install();
    RunSeconds(5);
    EXPECT_EQ(bars->flags, std::vector(2, 5895));
    EXPECT_EQ(bars->hides, 2);
}

}  // namespace
}  // namespace vorlane
