/*
 * Checks how large a stage's picture is made for the widget that shows it, and when it is made
 * anew. The first test takes the scale from plain numbers. The second hands the same picture
 * handle to each call and changes the widget's size in between.
 */
#include "game/modes/arcade/MiniGameWidgets.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "support/UiTest.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

using MiniGameWidgetsTest = UiTest;

TEST(MiniGameStageScale, TheWidgetsShownSizeBetweenHalfItsOwnAndTheWidest) {
    struct Case {
        float shownWidth, shownHeight, widest, scale;
    };
    // A widget of 800 x 400 units.
    for (const auto [shownWidth, shownHeight, widest, scale] : {Case{800, 400, 1280, 1},
                                                                {1600, 800, 1280, 1.6f},
                                                                {1600, 1200, 2400, 3},
                                                                {200, 100, 1280, 0.5f},
                                                                {800, 400, 300, 0.5f}}) {
        // The larger of the two ratios counts: 1600 x 1200 gives 2 and 3, so 3. The widest then
        // caps it, 1280 / 800 = 1.6 instead of 2. The half comes last and wins even over the cap:
        // 300 / 800 = 0.375 still gives 0.5.
        EXPECT_FLOAT_EQ(MiniGameWidgets::StageScale(800, 400, shownWidth, shownHeight, widest), scale)
            << shownWidth << " x " << shownHeight << ", at most " << widest;
    }
}

TEST_F(MiniGameWidgetsTest, AStagesPictureIsMadeAgainOnlyWhenItsSizeChanges) {
    const Ref<TextureWidget> screen = MiniGameWidgets::Texture(Ui().node, nullptr, "Screen", 400, 300, 0, 0, 1);
    const Ref<Camera> camera = Node::Create("Stage camera")->Add<Camera>();
    std::shared_ptr<Texture> picture;

    MiniGameWidgets::FitStagePicture(*screen, *camera, picture, 1280, "Stage", "no picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width() % 2, 0);
    EXPECT_EQ(picture->Height() % 2, 0);
    // Half of the widget's 400 units is the least the scale allows.
    EXPECT_GE(picture->Width(), 200);
    EXPECT_LE(picture->Width(), 1280);
    EXPECT_EQ(camera->targetTexture, picture);
    EXPECT_EQ(screen->GetTexture(), picture);
    EXPECT_TRUE(picture->premultiplied);

    // Holding the old picture keeps its address from being used again, so the comparison after the
    // resize is sound.
    const std::shared_ptr<Texture> first = picture;
    MiniGameWidgets::FitStagePicture(*screen, *camera, picture, 1280, "Stage", "no picture");
    EXPECT_EQ(picture, first);

    screen->SetSize(600, 300);
    MiniGameWidgets::FitStagePicture(*screen, *camera, picture, 1280, "Stage", "no picture");
    EXPECT_NE(picture, first);
    EXPECT_GT(picture->Width(), first->Width());
    EXPECT_EQ(picture->Height(), first->Height());
    EXPECT_EQ(screen->GetTexture(), picture);
}

}  // namespace
}  // namespace vorlane
