/*
 * Checks how UiPlayer spends its frames: Run uses the stretch callback when it has one and the
 * single-frame callback otherwise, while RunUntil steps frame by frame either way.
 */
#include "widgets/UiPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/app/App.h"
#include "support/WidgetTest.h"

namespace vorlane {
namespace {

using UiPlayerTest = WidgetTest;

TEST_F(UiPlayerTest, RunPlaysItsSecondsAsOneStretchOfAsManyFramesAsFrameByFrame) {
    int single = 0;
    int stretches = 0;
    int stretched = 0;
    const auto frame = [&] {
        ++single;
        App::StepFrame();
    };
    UiPlayer counted(frame, [&](const std::function<bool()>& another) {
        ++stretches;
        // The player decides the length: another() answers true once for each frame still due, and
        // the callback only steps.
        while (another()) {
            ++stretched;
            App::StepFrame();
        }
    });
    counted.Run(1);
    EXPECT_EQ(stretches, 1);
    EXPECT_EQ(single, 0);
    EXPECT_EQ(stretched, static_cast<int>(std::lround(1 / App::FrameSeconds())));

    UiPlayer plain(frame);
    plain.Run(1);
    // The first Run left single at 0, so this counts the plain player's frames alone.
    EXPECT_EQ(single, stretched) << "without a stretch of its own, the frames one by one";

    // A condition runs between frames, so waiting for one goes frame by frame.
    single = 0;
    EXPECT_FALSE(counted.RunUntil([] { return false; }, 0.5));
    EXPECT_EQ(single, static_cast<int>(std::lround(0.5 / App::FrameSeconds())));
    EXPECT_EQ(stretches, 1);
}

}  // namespace
}  // namespace vorlane
