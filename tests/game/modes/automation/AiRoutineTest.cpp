#include <gmock/gmock.h>

#include "game/content/shop/TimedOfferPopup.h"
#include "game/modes/automation/AiDailyMode.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

/// A signed-in player past the guide, hunting on the first stages, with automated play's runner made.
class AiRoutineTest : public BareBattleTest {
protected:
    AiRoutineTest() {
        PassGuide();
        SignInAsGuest();
        EnterBattle();
        FinishSetUp();
        Settle();
        AiDailyMode::Ensure();
    }
    static AiDailyMode& Runner() { return *AiDailyMode::_inst; }
};

// The game prompts a timed offer by itself once the screen is free, and it stays until it is answered: the mode
// neither waits on it for as long as the player is away nor buys anything, and closes it with the windows that the
// game opened.
TEST_F(AiRoutineTest, ATimedOfferThatTheGameOpenedHoldsNothingBackAndIsClosedUnbought) {
    ASSERT_TRUE(RunUntil([] { return TimedOfferPopup::Instance->IsOpen(); }, 60)) << "the game's own prompt";
    RunSeconds(AiDailyMode::INPUT_QUIET_SECONDS + 1);
    EXPECT_TRUE(AiDailyMode::AnyAutoPopupOpen());

    const TimedOffers::Offer* offer = TimedOfferPopup::Instance->Offer();
    ASSERT_TRUE(offer);
    AiDailyMode::Run();
    ASSERT_TRUE(RunUntil([] { return !TimedOfferPopup::Instance->IsOpen(); }, 120)) << AiDailyMode::WaitReason;
    EXPECT_TRUE(RunUntil([] { return AiDailyMode::Running; }, 60)) << "the mode goes on with its work";
    EXPECT_TRUE(TimedOffers::IsActive(offer)) << "still on offer, unbought";
    TakeLoggedErrors();
}

}  // namespace
}  // namespace vorlane
