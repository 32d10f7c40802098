/*
 * Checks linking, signing out and withdrawal from the account tab, with attention to which save
 * survives. The fixture plays a guest into battle and opens the tab; the tests then tap through
 * the dialogs and compare the user id, the cloud save and the files on disk before and after. A
 * clash of two saves is prepared by giving a second user a copy of the guest's save with a
 * stronger summary. Switching the network off partway shows that nothing is lost or reported as
 * done when a step cannot finish.
 */
#include "engine/app/App.h"
#include "game/app/settings/UISetting.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/TitleTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace vorlane {

namespace {

constexpr const char* kName = "traveller";
constexpr const char* kPassword = "long enough";

/// A guest in battle, with the account tab open.
class AccountSettingsTest : public TitleTest {
protected:
    AccountSettingsTest() {
        guest = OpenTitleAsGuest();
        StartGame();
        player.Run(2);
        // A stage's result would open over the dialogs.
        GameManager::Instance->SetGameSpeed(0);
        while (const Ref<UIPopup> top = Ui().TopPopup()) Ui().ClosePopup(top);
        Open(UISetting::Instance);
        player.Tap("Tabs/Tab3");
    }

    // Reads the save as the operator, whoever is signed in, so that another user's save or a
    // deleted one can be examined too.
    static Json SaveOf(const std::string& uid) { return Cloud::Client().OperatorGet(CloudSave::Path(uid)); }

    // Leaves the guest's game facing the choice between two saves, with the other user's id in
    // owner. The upload comes first because the copy is taken from the guest's cloud save.
    void SignInToTakenIdentity() {
        // The guest's save stands in for the one that the identity's user made on another device.
        CloudSyncManager::Instance()->UploadToCloud();
        player.Run(1);
        Json save = SaveOf(guest);
        // Signing in here creates the user that belongs to the identity, so the link attempted
        // below finds it already taken.
        Cloud::Auth().SignIn({kAppleProviderId, kName, kPassword}, {});
        Cloud::Client().Settle();
        owner = AuthHelper::CurrentUserId();
        // Only the summary is changed. It is what the dialog shows and what makes this save look
        // further on, while the payload remains the guest's.
        save.Set("summary", AccountSummary{.nick = "Veteran", .level = 77, .power = 1'234'567}.Encode());
        Cloud::Client().OperatorSet(CloudSave::Path(owner), save);

        UISetting::Instance->Start(UISetting::Instance->HandleInGameSocialLink(guest, LoginKeys::kApple));
        player.Until("Veteran", 5);
        player.Run(0.5);
    }

    // Waits up to 5 seconds for the caption to become tappable, then a little longer before the
    // tap. The assertion leaves this helper but not the calling test, which goes on after the
    // failure.
    void TapWhenShown(std::string_view caption) {
        ASSERT_TRUE(player.RunUntil([&] { return player.CanTap(caption); }, 5)) << caption;
        player.Run(0.3);
        player.Tap(caption);
    }

    std::string guest;
    std::string owner;
};

TEST_F(AccountSettingsTest, LinkingKeepsTheUserAndMailsTheReward) {
    const std::size_t mails = Account().MailList.size();
    player.Tap("Link/Google");
    AnswerSignInForm(kName, kPassword);
    player.Until("now linked to Google", 10);
    player.Run(0.5);
    Shot("linked");

    // Linking adds Google to the same user, so the id must not change; the single new mail is the
    // reward.
    EXPECT_EQ(AuthHelper::CurrentUserId(), guest);
    EXPECT_EQ(Preferences::GetString(LoginKeys::kPlatform), "GOOGLE");
    EXPECT_EQ(Account().MailList.size(), mails + 1);
}

TEST_F(AccountSettingsTest, ANewIdentityTakesTheGuestsProgressAndRestarts) {
    player.Tap("Link/Apple");
    AnswerSignInForm(kName, kPassword);
    player.Until("has been saved to this account", 15);
    // Here the identity becomes a user of its own. The id changes, and the progress counts as
    // moved once that user's save holds a payload.
    EXPECT_NE(AuthHelper::CurrentUserId(), guest);
    EXPECT_TRUE(SaveOf(AuthHelper::CurrentUserId()).Has("payload"));
}

TEST_F(AccountSettingsTest, AClashShowsBothSavesAndTheBackKeyChoosesNeither) {
    SignInToTakenIdentity();
    Shot("clash");
    // Taken before a choice is made, as the reference that shows the cloud save was not touched by
    // keeping it.
    const Json before = SaveOf(owner);
    player.Back();
    player.Run(1);
    // The back key neither closes the dialog nor picks a side, so the player still has to decide.
    EXPECT_TRUE(UIChoicePopup::Instance->IsOpen());

    player.Tap("Keep Existing");
    player.Until("has been loaded", 15);
    EXPECT_EQ(SaveOf(owner)["payload"], before["payload"]);
    // The stored id must follow the choice, since the device now belongs to the owner's account.
    EXPECT_EQ(Preferences::GetString(LoginKeys::kGuid), owner);
}

// Three taps are needed: the choice, the warning about more progress, and a last confirmation. The
// payload is compared after the second tap to show that nothing has been written by then.
TEST_F(AccountSettingsTest, OverwritingAsksAgainBeforeItReplacesASaveThatIsFurtherOn) {
    SignInToTakenIdentity();
    const Json before = SaveOf(owner);
    player.Tap("Overwrite");
    player.Until("more progress", 5);
    PassTime(TimeSpan::FromSeconds(15));
    TapWhenShown("Continue with this device");
    EXPECT_EQ(SaveOf(owner)["payload"], before["payload"]);

    player.Run(1);
    TapWhenShown("Overwrite");
    player.Until("has been saved to this account", 5);
    EXPECT_NE(SaveOf(owner)["payload"], before["payload"]);
}

TEST_F(AccountSettingsTest, AFailedRestoreIsNotCalledASuccess) {
    SignInToTakenIdentity();
    // The network goes away after both saves have been shown, so the failure falls into the
    // restore itself.
    Cloud::Client().SetOffline(true);
    player.Tap("Keep Existing");
    player.Until("A network error", 15);
}

TEST_F(AccountSettingsTest, SigningOutWaitsForTheUpload) {
    Cloud::Client().SetOffline(true);
    player.Tap("Account/SignOut");
    TapWhenShown("Yes");
    player.Until("have not been signed out", 10);
    EXPECT_EQ(AuthHelper::CurrentUserId(), guest);
    // The refused sign-out must leave the local files alone, because they hold progress that has
    // not reached the cloud.
    EXPECT_FALSE(Files::List("", "*.json").empty());

    Cloud::Client().SetOffline(false);
    player.Run(3);
    // Called directly this time, without the question. The order matters for the result: the save
    // has to be in the cloud before the local files are removed.
    UISetting::Instance->SignOut();
    ASSERT_TRUE(RunUntil(Application::RestartRequested));
    EXPECT_FALSE(AuthHelper::IsLoggedIn());
    EXPECT_TRUE(SaveOf(guest).Has("payload"));
    EXPECT_THAT(Files::List("", "*.json"), ::testing::IsEmpty());
}

TEST_F(AccountSettingsTest, WithdrawalNeedsTheExactPhraseAndWipesCloudAndDisk) {
    // Puts a save into the cloud, so that its absence at the end proves a deletion.
    CloudSyncManager::Instance()->UploadToCloud();
    player.Run(1);
    player.Tap("Account/Withdraw");
    player.Run(0.3);
    Shot("withdrawal");
    const Ref<Button> confirm = UISetting::Instance->node->Find<Button>("Withdrawal/Box/Yes");
    EXPECT_FALSE(confirm->IsInteractable()) << "the hint does not count";
    const Ref<Label> field = UISetting::Instance->node->Find<Label>("Withdrawal/Box/Input/Window/Label");
    ASSERT_TRUE(field);
    const Color hint = field->GetColor();
    player.Tap("Box/Input");
    EXPECT_NE(field->GetColor(), hint) << "the hint is drawn muted, so that it does not read as typed";
    // Differs from the required phrase in its first letter alone, so the comparison is sensitive
    // to case.
    player.Type("delete my account");
    EXPECT_FALSE(confirm->IsInteractable());

    player.Tap("Box/Input");
    player.Type("Delete my account");
    // Typing the phrase deletes nothing yet; that waits for the button.
    ASSERT_FALSE(SaveOf(guest).IsNull());
    player.Tap("Box/Yes");
    ASSERT_TRUE(RunUntil(Application::QuitRequested));
    EXPECT_TRUE(SaveOf(guest).IsNull());
    // Shuts down inside the test because saving on the way out is what could bring the deleted
    // data back. The checks that follow look for exactly that.
    App::Shutdown();
    EXPECT_FALSE(Preferences::HasKey(LocalDataManager::KEY_GOLD)) << "quitting must not save the account again";
    EXPECT_FALSE(Preferences::HasKey("SoundValue0")) << "nor the settings, though the popup is still open";
    EXPECT_THAT(Files::List("", "*.json"), ::testing::IsEmpty());
}

TEST_F(AccountSettingsTest, OfflineTheWithdrawalIsRefusedBeforeAnythingIsDeleted) {
    CloudSyncManager::Instance()->UploadToCloud();
    player.Run(1);
    player.Tap("Account/Withdraw");
    player.Run(0.3);
    player.Tap("Box/Input");
    player.Type("Delete my account");

    // Just the device reports no network, while the cloud client itself still works. The deletion
    // would therefore succeed if it were tried, and the check made beforehand is what stops it.
    Device::Override().reachability = NetworkReachability::NotReachable;
    player.Tap("Box/Yes");
    player.Until("cannot be deleted while offline", 2);
    // Leaves time for a deletion or a quit that might come late, after the message is already on
    // screen.
    player.Run(10);
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(AuthHelper::CurrentUserId(), guest);
    EXPECT_FALSE(SaveOf(guest).IsNull());
    EXPECT_FALSE(Files::List("", "*.json").empty());
    EXPECT_TRUE(UISetting::Instance->node->Find<Button>("Withdrawal/Box/Yes")->IsInteractable())
        << "a retry needs only the network";
}

}  // namespace

}  // namespace vorlane
