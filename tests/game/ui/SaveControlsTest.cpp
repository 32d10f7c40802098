/*
 * Checks what the player is told about saving: the toast and the popups after a failed save, the
 * save button's rest, the overwrite dialog and the offline indicator. The tests enter a battle,
 * bring about a failure or a newer save, and then read the caption, toast or popup after a wait.
 * Tests of SaveButtonTest have a cloud to talk to and call Begin before the battle starts; the
 * others do without one. Most waits are tied to something that happens once a second or once a
 * minute, so their lengths matter.
 */
#include "base/Format.h"
#include "game/cloudsave/CloudSaveTest.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Device.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SaveControlsTest : public BareBattleTest {
protected:
    // The hero is switched off only after the set-up has finished, and the long waits of these
    // tests, up to 65 seconds each, then pass without it.
    static void EnterQuietBattle() {
        EnterBattle();
        FinishSetUp();
        Hero().SetEnabled(false);
        Settle();
    }
};

TEST_F(SaveControlsTest, AFullDiskIsNotBlamedOnAnotherDevice) {
    EnterQuietBattle();
    SaveFailGuard::OnWriteFailed("/no/such/folder/items.json", "[]");
    // Both causes are present at once: a failed write and an upload held back. The toast must name
    // the storage, as that is what the player can do something about.
    CloudSyncManager::Instance()->LastFailReason = CloudSyncManager::UploadFailReason::Suppressed;

    Ui().OnClickSaveGame();
    RunFrames(3);
    EXPECT_THAT(UISystem::Instance->MsgTxt->Text(), HasSubstr("device storage"));
    RunSeconds(0.3);
    Shot("disk-toast");

    // The popup comes once for each failure.
    ASSERT_TRUE(RunUntil([] { return UISystemPopup::Instance->IsOpen(); }, 6));
    RunSeconds(0.5);
    Shot("disk-popup");
    player.Tap("OK");
    // As long as the first popup was given to appear, so a second one for the same failure would
    // be seen.
    RunSeconds(6);
    EXPECT_FALSE(UISystemPopup::Instance->IsOpen());
    // Takes away the errors logged along the way, which are expected here.
    TakeLoggedErrors();
}

using SaveButtonTest = WithCloudSave<SaveControlsTest>;

TEST_F(SaveButtonTest, ASaveRestsTheButtonForAMinuteAndThenGivesItsCaptionBack) {
    Begin(CommitMode::Atomic);
    EnterQuietBattle();
    const std::string caption = Ui().SaveGameLabel->Text();
    Ui().OnClickSaveGame();
    ASSERT_TRUE(RunUntil([] { return Ui().SaveGameLabel->Text() == "1:00"; }, 20));
    EXPECT_THAT(UISystem::Instance->MsgTxt->Text(), HasSubstr("saved"));

    // Just past one second, so the countdown has stepped once, from 1:00 to 0:59. The 59 seconds
    // further down bring the total to 60.05, just beyond the minute, when the caption noted at the
    // start must be back.
    RunSeconds(1.05);
    EXPECT_EQ(Ui().SaveGameLabel->Text(), "0:59");
    Ui().OnClickSaveGame();
    EXPECT_EQ(Ui().SaveGameLabel->Text(), "0:59");  // Resting: the tap starts nothing.
    RunSeconds(59);
    EXPECT_EQ(Ui().SaveGameLabel->Text(), caption);
}

TEST_F(SaveButtonTest, NewerDataElsewhereAsksBeforeOverwritingAndWarnsOnceSavingStalls) {
    Begin(CommitMode::Atomic);
    EnterQuietBattle();
    // A first upload that succeeds gives this device a save of its own in the cloud. The other
    // device then saves over it, and the gold earned here leaves both sides with something to
    // lose.
    ASSERT_EQ(Upload(), Reason::None);
    OtherDeviceSaves(900, {.nick = "Other", .level = 3});
    EarnGold(20);

    Ui().OnClickSaveGame();
    ASSERT_TRUE(RunUntil([] { return UIChoicePopup::Instance->IsOpen(); }, 20));
    EXPECT_TRUE(UiPlayer::Sees("Lv.3"));
    EXPECT_TRUE(UiPlayer::Sees(Format("Power {0:#,0}", Hero().BeforeTeamPower())));
    Shot("overwrite-newer");
    // The left button declines the overwrite.
    UIChoicePopup::Instance->OnClickLeftBtn();
    Settle();
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen());
    EXPECT_NE(Ui().SaveGameLabel->Text(), "1:00");  // Nothing was saved, so the button does not rest.

    // The same conflict, met by an upload that does not ask, is skipped as stale and counts as a
    // stall.
    ASSERT_EQ(Upload(), Reason::StaleSkipped);
    ASSERT_TRUE(Sync().SaveStalled());
    ASSERT_TRUE(RunUntil([] { return UISystemPopup::Instance->IsOpen(); }, 65));
    EXPECT_TRUE(UiPlayer::Sees("not being saved to the cloud"));
    RunSeconds(0.5);
    Shot("stall");
    UISystemPopup::Instance->ManagerClosePopup();
    // As long as the first warning was given to appear, so a repeat at the same pace would be
    // caught.
    RunSeconds(65);
    EXPECT_FALSE(UISystemPopup::Instance->IsOpen());  // Once for each stall.
}

// The indicator looks once a minute: an upload that the outage failed shows at its next look, and the retry that lands
// once the server is back takes it away at the look after.
TEST_F(SaveButtonTest, AnOutageShowsAtTheIndicatorsNextLookAndGoesOnceItsRetryHasLanded) {
    Begin(CommitMode::Atomic);
    EnterQuietBattle();
    ASSERT_EQ(Upload(), Reason::None);
    const Ref<Node> indicator = Ui().OfflineIndicatorObj;
    // One look has passed after a good upload, and the indicator stays off. Each 61 seconds below
    // likewise covers exactly one more look.
    PassSeconds(61);
    ASSERT_FALSE(indicator->ActiveSelf());

    EarnGold(30);
    Cloud::Client().SetOffline(true);
    EXPECT_TRUE(CloudSyncManager::IsRetryable(Upload()));
    EXPECT_FALSE(indicator->ActiveSelf()) << "before its next look";
    PassSeconds(61);
    EXPECT_TRUE(indicator->ActiveSelf());

    Cloud::Client().SetOffline(false);
    // Nothing here calls Upload again; the gold must reach the cloud through the retry alone,
    // within three seconds of the server's return.
    PassSeconds(3);
    EXPECT_EQ(CloudGold(), 30);
    EXPECT_TRUE(indicator->ActiveSelf()) << "until its next look";
    PassSeconds(61);
    EXPECT_FALSE(indicator->ActiveSelf());
}

// The cloud refuses a save that holds no equipment for an account this far along; the player hears that, and is
// not sent to check a connection that works.
TEST_F(SaveButtonTest, ASaveRefusedForItsEmptyBagSaysSo) {
    Begin(CommitMode::Atomic);
    EnterQuietBattle();
    ASSERT_EQ(Upload(), Reason::None);
    Account().ItemList.clear();
    // Overwrites the slots with null and keeps their number, where clear() would have shortened
    // the list. Bag and slots both have to be empty for this refusal.
    std::ranges::fill(Account().EquipList, nullptr);
    EarnGold(1'000'000);

    Ui().OnClickSaveGame();
    ASSERT_TRUE(RunUntil([] { return Sync().LastFailReason == Reason::HybridSuspicious; }, 20));
    RunFrames(3);
    const std::string toast = UISystem::Instance->MsgTxt->Text();
    EXPECT_THAT(toast, HasSubstr("no equipment"));
    EXPECT_THAT(toast, Not(HasSubstr("connection")));
    RunSeconds(0.3);
    Shot("refused-hybrid");
}

TEST_F(SaveControlsTest, AnOfflineStartWarnsOnceInAProcess) {
    // Has to be set before the scene loads, since the warning comes with the start. Loading the
    // scene a second time stays in the same process and must be silent.
    Device::Override().reachability = NetworkReachability::NotReachable;
    LoadBattleScene();
    RunSeconds(0.5);
    EXPECT_TRUE(UiPlayer::Sees("You are offline"));
    EXPECT_TRUE(Ui().OfflineIndicatorObj->ActiveSelf());

    LoadBattleScene();
    RunSeconds(0.5);
    EXPECT_FALSE(UiPlayer::Sees("You are offline"));
}

TEST_F(SaveControlsTest, TheOverwriteDialogComparesBothSavesAndIgnoresTheBackKey) {
    EnterQuietBattle();
    Ui().ShowForceSavePopup();
    ASSERT_TRUE(RunUntil([] { return UIChoicePopup::Instance->IsOpen(); }, 20));
    RunSeconds(0.5);
    Shot("overwrite");
    // With no cloud set up there is nothing to compare against, so the dialog fills the other
    // save's values with question marks and a dash.
    EXPECT_TRUE(UiPlayer::Sees("Stage ?  Lv.?\nPower -\nSaved ?"));

    // The back key must not count as an answer; only a button may close this dialog.
    Session().OnTouchBack();
    EXPECT_TRUE(UIChoicePopup::Instance->IsOpen());
}

}  // namespace
}  // namespace vorlane
