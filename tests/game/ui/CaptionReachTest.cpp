#include <gtest/gtest.h>

#include "game/ui/hud/HudShapes.h"
#include "support/WidgetTest.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/text/Fonts.h"

namespace vorlane {
namespace {

class CaptionReachTest : public WidgetTest {
protected:
    static constexpr float kBuilt = 60;
    static constexpr float kReach = 140;

    float Width() const { return UiElement::Of(caption->node)->Size().x; }

    Ref<Label> caption = [this] {
        const Ref<Label> label = Theme::Body(root, "Caption", "Bag", {0, 0, kBuilt, 24});
        label->node->Add<CaptionReach>(kBuilt, kReach);
        return label;
    }();
};

// The box follows what its word needs at each frame, however the word or its setting changed since the last: a word
// that needs the room widens it, one that fits or that would not fit even there keeps it as built.
TEST_F(CaptionReachTest, TheBoxWidensForAWordThatNeedsTheRoomAndNarrowsAgainWhenItChanges) {
    RunFrames(1);
    EXPECT_EQ(Width(), kBuilt) << "a short word";

    caption->SetText("Equipment");
    ASSERT_GT(caption->Measure("Equipment").x, kBuilt);
    ASSERT_LE(caption->Measure("Equipment").x, kReach);
    RunFrames(1);
    EXPECT_EQ(Width(), kReach) << "a word that needs the room";

    caption->SetText("Bag");
    RunFrames(1);
    EXPECT_EQ(Width(), kBuilt) << "back to a short word";

    caption->SetFontSize(caption->FontSize() * 2);
    ASSERT_GT(caption->Measure("Bag").x, kBuilt);
    ASSERT_LE(caption->Measure("Bag").x, kReach);
    RunFrames(1);
    EXPECT_EQ(Width(), kReach) << "the same word, larger";

    caption->SetFontSize(caption->FontSize() / 2);
    RunFrames(1);
    ASSERT_EQ(Width(), kBuilt);
    caption->SetLetterSpacing(12);
    ASSERT_GT(caption->Measure("Bag").x, kBuilt);
    ASSERT_LE(caption->Measure("Bag").x, kReach);
    RunFrames(1);
    EXPECT_EQ(Width(), kReach) << "the same word, spaced";

    caption->SetText("A word far too long for any room beside it");
    RunFrames(1);
    EXPECT_EQ(Width(), kBuilt) << "a word that would not fit there either";
}

}  // namespace
}  // namespace vorlane
