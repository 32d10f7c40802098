/*
 * Drives the sign-in form with typed keys, taps and the back key. The constructor installs the
 * form and asks for a credential; whatever the form answers lands in answers, so a test can tell
 * no answer yet (empty) from a cancelled one (a single nullopt).
 */
#include "game/app/title/UISignInForm.h"

#include <vector>

#include "support/WidgetTest.h"

namespace vorlane {
namespace {

class UISignInFormTest : public WidgetTest {
protected:
    UISignInFormTest() {
        UISignInForm::Install();
        SignInForm::Ask(kAppleProviderId, [this](auto credential) { answers.push_back(credential); });
        RunFrames();
    }

    std::vector<std::optional<CloudCredential>> answers;
};

TEST_F(UISignInFormTest, TakesOnlyALongEnoughPasswordAndNeverShowsIt) {
    // The first line break moves on to the password, the second confirms. "secret" has 6
    // characters, fewer than 8, so the form stays open and keeps it; adding " word" makes 11.
    player.Type("Rowan\nsecret\n");
    EXPECT_TRUE(UiPlayer::Sees("at least 8"));
    EXPECT_FALSE(UiPlayer::Sees("secret"));
    EXPECT_TRUE(answers.empty());

    player.Tap("Window/Password");
    player.Type(" word");
    player.Tap("Window/Confirm");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].value().providerId, kAppleProviderId);
    EXPECT_EQ(answers[0].value().name, "Rowan");
    EXPECT_EQ(answers[0].value().password, "secret word");
    EXPECT_FALSE(UISignInForm::IsOpen());
}

TEST_F(UISignInFormTest, ATapBesideKeepsWhatWasTypedAndTheBackKeyAnswersWithNothing) {
    player.Type("Rowan");
    player.TapAt({2, 2});
    RunFrames();
    EXPECT_TRUE(UISignInForm::IsOpen());
    EXPECT_TRUE(UiPlayer::Sees("Rowan"));
    EXPECT_TRUE(answers.empty());

    player.Back();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
}

}  // namespace
}  // namespace vorlane
