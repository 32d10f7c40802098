// Signing in and out, and the questions about which save survives.

#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/actions/SaveConflict.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Define.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/UiTest.h"

namespace vorlane {
namespace {

using namespace ::testing;

// The stage the device's save stands at in the dialog tests, and the base for the review's stage.
constexpr int kFirstStage = 1010101;

// Builds one side of a conflict. Tests that compare stages only can leave out the level and the
// power.
std::shared_ptr<AccountSummary> Summary(int bestStage, int level = 0, std::int64_t power = -1) {
    auto summary = std::make_shared<AccountSummary>();
    summary->bestStage = bestStage;
    summary->level = level;
    summary->power = power;
    return summary;
}

NetworkManager& Actions() {
    return *NetworkManager::Instance();
}

using SessionTest = GameTest;

// The answer is 1 for the cloud, -1 for the device and 0 for neither. Stage 2 beats stage 1
// whatever the levels. At equal stages, levels 5 apart decide (35 against 40) but 4 apart don't,
// and power needs a lead of a tenth: 110 against 100 counts, 109 doesn't. A missing summary gives
// no recommendation.
TEST_F(SessionTest, TheRecommendationGoesByStageThenLevelThenPower) {
    const std::tuple<std::shared_ptr<AccountSummary>, std::shared_ptr<AccountSummary>, int> cases[] = {
        {Summary(2, 1), Summary(1, 99), 1},
        {Summary(1, 35), Summary(1, 40), -1},
        {Summary(1, 40), Summary(1, 36), 0},
        {Summary(0, 40, 100), Summary(5, 36, 120), -1},
        {Summary(1, 1, 109), Summary(1, 1, 100), 0},
        {Summary(1, 1, 110), Summary(1, 1, 100), 1},
        {nullptr, Summary(1), 0}};
    for (const auto& [cloud, device, side] : cases) {
        EXPECT_EQ(NetworkManager::RecommendConflictSide(cloud.get(), device.get()), side);
    }
}

// A purchase on one side only moves the recommendation one step towards that side: with the device
// ahead, a cloud purchase turns -1 into 0, and at equal stages it turns 0 into 1. Purchases on
// both sides cancel out. Whatever is recommended, a choice that gives up purchases has to be
// confirmed.
TEST_F(SessionTest, PurchasesAndLossesDecideWhichChoiceIsQuestioned) {
    struct Case {
        int cloudStage, cloudPurchases, localPurchases;
        const char* loss;
        int recommend;
        bool askCloud, askDevice;
    };
    // The device is at stage 2.
    const Case cases[] = {{3, 0, 0, "5 h", 1, false, true}, {2, 0, 0, "5 h", 0, true, false},
                          {1, 0, 0, "", -1, false, false},  {1, 1, 0, "", 0, false, true},
                          {2, 1, 0, "5 h", 1, true, true},  {3, 0, 1, "", 0, true, true},
                          {3, 1, 1, "", 1, true, true}};
    for (const Case& c : cases) {
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the index of the case.
        SCOPED_TRACE(&c - cases);
        const SaveConflict conflict = {.cloud = {.summary = Summary(c.cloudStage), .ownPurchases = c.cloudPurchases},
                                       .local = {.summary = Summary(2), .ownPurchases = c.localPurchases},
                                       .lossAmount = c.loss};
        EXPECT_EQ(conflict.Recommend(), c.recommend);
        EXPECT_EQ(conflict.CloudNeedsConfirming(), c.askCloud);
        EXPECT_EQ(conflict.DeviceNeedsConfirming(), c.askDevice);
    }
}

// The sign-in finishes within the call, so nothing is awaited here. The player can go on with a
// token, but uploads stay off and gameDataReady stays false.
TEST_F(SessionTest, AnUnverifiedAccountSignsInWithoutUploads) {
    AuthHelper::AccountUnverified = true;
    bool done = false;
    Actions().SignInAuthServer(NetworkManager::LoginSocial::guest, "", "", [&] { done = true; });

    EXPECT_TRUE(done && Actions().offlineLoginCompleted);
    EXPECT_FALSE(Actions().gameDataReady);
    EXPECT_TRUE(CloudSyncManager::Instance()->SuppressUpload);
    EXPECT_NE(Actions().PlayerToken, "");
}

TEST_F(SessionTest, TheAccountAfterAResetIsNamedAndSavedAgain) {
    SignInAsGuest();
    Actions().ResetPlayer();
    Actions().SignInAuthServer(NetworkManager::LoginSocial::guest, "", "", {});
    // The steps below need a signed-in account, so the test stops here if the sign-in doesn't
    // finish.
    ASSERT_TRUE(RunUntil([] { return Actions().offlineLoginCompleted; }, 30));
    // A name of blanks counts as no name and gives the default one.
    Actions().PlayerCreate(" ");
    EXPECT_EQ(Account().NickName, "모험가");

    Actions().OnAppPause(true);
    EXPECT_FALSE(Files::Exists(LocalDataManager::StatListPath())) << "the account is only half loaded";
    // Once the account is loaded, the same pause writes the file that it left unwritten before.
    LoadAccount();
    Actions().OnAppPause(true);
    EXPECT_TRUE(Files::Exists(LocalDataManager::StatListPath()));
}

// A failed withdrawal has to leave the files and the uploads as they were. A successful one
// removes the files and also stops uploads, so that the deleted cloud save isn't created again.
TEST_F(SessionTest, AWithdrawalWipesOnlyOnceTheCloudSaveIsGone) {
    Store().SaveAll();
    // With game time standing still, the withdrawal must get its answer without relying on scaled
    // time.
    Time::SetScale(0);
    std::string outcome;
    // The outcome is emptied first, so the second run can't pass on the result of the first. If no
    // answer comes in time it stays empty and matches neither word.
    const auto withdraw = [&outcome] {
        outcome.clear();
        Actions().RequestWithdrawalAuthServer([&outcome] { outcome = "done"; }, [&outcome] { outcome = "failed"; });
        RunUntil([&outcome] { return !outcome.empty(); }, 15);
    };

    withdraw();
    EXPECT_EQ(outcome, "failed") << "nobody is signed in";
    EXPECT_TRUE(Files::Exists(LocalDataManager::StatListPath()));
    EXPECT_FALSE(CloudSyncManager::Instance()->SuppressUpload);

    SignInAsGuest();
    withdraw();
    EXPECT_EQ(outcome, "done");
    EXPECT_FALSE(Files::Exists(LocalDataManager::StatListPath()));
    EXPECT_TRUE(CloudSyncManager::Instance()->SuppressUpload);
}

// With no dialog to ask the player, the sign-in still has to finish, and the gate has to answer no
// rather than leave its caller waiting.
TEST_F(SessionTest, WithoutADialogTheDeviceIsKeptAndTheCloudIsNotOverwritten) {
    CloudSyncManager::Instance()->PendingCloudSummary = Summary(kFirstStage + 9);
    Actions().ShowCloudConflictPopup({});
    EXPECT_TRUE(RunUntil([] { return Actions().offlineLoginCompleted; }));

    // The optional tells a gate that never answered from one that answered false.
    std::optional<bool> allowed;
    NetworkManager::InstallOverwriteGateHook();
    CloudSyncManager::OnOverwriteGateBlocked("uid", nullptr, nullptr, [&](bool answer) { allowed = answer; });
    EXPECT_EQ(allowed, false);
}

TEST_F(SessionTest, OnlyTheNetworkComingBackUploadsAndItIsWatchedInRealTime) {
    SignInAsGuest();
    Actions().offlineLoginCompleted = true;
    CloudSyncManager& cloud = *CloudSyncManager::Instance();
    // An upload then shows as its refusal.
    cloud.SuppressUpload = true;
    // Reading the reason also clears it, so each upload is seen by one check only.
    const auto uploaded = [&cloud] {
        return std::exchange(cloud.LastFailReason, CloudSyncManager::UploadFailReason::None) ==
               CloudSyncManager::UploadFailReason::Suppressed;
    };
    // The network is looked at every 3 seconds, so each of these is seen once.
    const auto uploadsWhile = [&uploaded](NetworkReachability reachability) {
        Device::Override().reachability = reachability;
        // Longer than one interval of 3 seconds, but shorter than two.
        RunSeconds(3.5);
        return uploaded();
    };

    Time::SetScale(0);
    EXPECT_FALSE(uploadsWhile(NetworkReachability::ViaCarrier)) << "the first look sees no return";
    EXPECT_FALSE(uploadsWhile(NetworkReachability::ViaLocalNetwork)) << "it was there all along";
    EXPECT_FALSE(uploadsWhile(NetworkReachability::NotReachable));
    // The step from unreachable to reachable is what starts an upload. Changing from the carrier
    // to the local network above did not.
    EXPECT_TRUE(uploadsWhile(NetworkReachability::ViaLocalNetwork));

    // Going to the background uploads too, without any change of the network.
    Actions().OnAppPause(true);
    EXPECT_TRUE(uploaded());
    Store().DeleteAllLocalData();
    EXPECT_FALSE(uploadsWhile(NetworkReachability::NotReachable));
    EXPECT_FALSE(uploadsWhile(NetworkReachability::ViaCarrier)) << "a wiped device has nothing to upload";
    Actions().OnAppPause(true);
    EXPECT_FALSE(uploaded());
}

// Drives the two save questions through their real dialogs. ShowConflict opens the one at sign-in
// and counts finished sign-ins, while AskGate opens the one before an overwrite and collects its
// answers in order.
class SaveDialogTest : public UiTest {
protected:
    // The cloud is nine stages ahead, so it is the recommended side and keeping the device's data
    // needs a confirmation. The power and the version are what the dialog shows as 1,234,567 and
    // 12 saves.
    void ShowConflict() {
        Account().SetBestStage(kFirstStage);
        Store().SaveAll();
        Preferences::SetString("CloudSync_LastLocalSaveAt", "2025-01-15 11:58");
        CloudSyncManager& sync = *CloudSyncManager::Instance();
        sync.PendingCloudSummary = Summary(kFirstStage + 9, 42, 1234567);
        sync.pendingCloudTs = 1736900000000;
        sync.pendingCloudVer = 12;
        Actions().ShowCloudConflictPopup([this] { ++signIns; });
        player.Run(0.5);
    }

    // The hook is installed before the call because OnOverwriteGateBlocked does nothing for the
    // dialog until it is set.
    void AskGate() {
        NetworkManager::InstallOverwriteGateHook();
        CloudSyncManager::OnOverwriteGateBlocked("uid", Summary(kFirstStage + 9, 42), Summary(kFirstStage, 3),
                                                 [this](bool allowed) { answers.push_back(allowed); });
        player.Run(0.5);
    }

    // The second of waiting lets one dialog close and the next one open before the test looks for
    // its buttons.
    void TapAndWait(std::string_view button) {
        player.Tap(button);
        player.Run(1);
    }

    int signIns = 0;
    std::vector<bool> answers;
};

TEST_F(SaveDialogTest, GivingUpTheSaveThatIsAheadIsConfirmedAndCanBeTakenBack) {
    ShowConflict();
    Shot("conflict");
    EXPECT_TRUE(player.Sees("[Recommended]") && player.Sees("Power 1,234,567") && player.Sees("(12 saves)"));
    // The back button must not close the conflict, since the sign-in can't go on without a choice.
    // The next tap still finds its button.
    player.Back();

    TapAndWait("Keep this device's data");
    Shot("conflict-confirm");
    TapAndWait("Go back");
    TapAndWait("Keep this device's data");

    // A question that is closed under the player brings the conflict back as well.
    TapAndWait("Go back");
    player.Tap("Keep this device's data");
    player.Until("Continue anyway", 1);
    // Closes the question without pressing either button. That must count as neither answer, so no
    // sign-in has finished below.
    UIChoicePopup::Instance->ManagerClosePopup();
    player.Run(1);
    EXPECT_EQ(signIns, 0);

    TapAndWait("Keep this device's data");
    TapAndWait("Continue anyway");
    // A second press on the button that was just answered must not finish the sign-in twice.
    UIChoicePopup::Instance->OnClickRightBtn();
    EXPECT_EQ(signIns, 1);
}

// The cloud is ahead and nothing on the device would be lost, so one tap finishes the sign-in
// without a second question.
TEST_F(SaveDialogTest, TheRecommendedCloudSaveIsTakenAtOnce) {
    SpeakKorean();
    Resize(720, 1600);
    ShowConflict();
    Shot("conflict-korean");
    TapAndWait("클라우드 데이터 사용");
    EXPECT_EQ(signIns, 1);
}

// The dialog shows the device's level, which is worked out from a table. It therefore stays closed
// while the tables are loading and opens by itself once they are there.
TEST_F(SaveDialogTest, TheConflictWaitsForTheTablesThatLoadBesideTheSignIn) {
    DataTableLoader::Loaded = false;
    TitleManager::TablePreloadStarted = true;
    ShowConflict();
    EXPECT_FALSE(player.Sees("Keep this device's data"));

    DataTableLoader::Loaded = true;
    player.Run(0.5);
    EXPECT_TRUE(player.Sees("Keep this device's data"));
    EXPECT_TRUE(player.Sees("Lv.1")) << "the device's level was read without its table";
    // The flag is static and would outlast this test, so it is put back.
    TitleManager::TablePreloadStarted = false;
}

// Only both taps in a row, Continue with this device and then Overwrite, allow the upload and
// record the uid. Cancelling the second question, or losing the dialog to another one, answers
// false.
TEST_F(SaveDialogTest, AnOverwriteTakesTwoAnswers) {
    AskGate();
    Shot("gate");
    // The gate is still open after four seconds, so an unanswered question isn't dropped while its
    // dialog is showing.
    player.Run(4);
    EXPECT_TRUE(NetworkManager::GateUiAlive());
    TapAndWait("Continue with this device");
    Shot("gate-confirm");
    TapAndWait("Cancel");
    EXPECT_EQ(CloudSyncManager::OverwriteConfirmedUid, "");

    AskGate();
    player.Tap("Continue with this device");
    // Goes on as soon as the second question is there, so the other popup takes the dialog while
    // it waits for an answer.
    player.Until("Overwrite", 1);
    UISystem::Instance->OpenChoicePopup("Other", "Another question takes the dialog");
    // Gives the gate time to notice that the dialog no longer shows its question. It then gives up
    // and answers false.
    player.Run(4);
    EXPECT_FALSE(NetworkManager::GateUiAlive());
    TapAndWait("No");

    AskGate();
    TapAndWait("Continue with this device");
    TapAndWait("Overwrite");
    EXPECT_THAT(answers, ElementsAre(false, false, true));
    EXPECT_EQ(CloudSyncManager::OverwriteConfirmedUid, "uid");
}

// Saving and uploading both stop before the restart, as either could put the device's state back
// over the data the player chose.
TEST_F(SaveDialogTest, TakingTheServerDataInGameStopsSavingAndRestarts) {
    AskGate();
    TapAndWait("Get server data");
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_TRUE(Store().suspendAutoSave);
    EXPECT_TRUE(CloudSyncManager::Instance()->SuppressUpload);
    EXPECT_TRUE(Application::RestartRequested());
}

TEST_F(SaveDialogTest, TheReviewIsAskedForOnceFromItsStageOn) {
    Tables::Define::data().Put("Open_Review_Popup_StageIndex").value = kFirstStage + 1;
    int stage = kFirstStage;
    // The clears run through three stages in a row. The first lies below the set stage, the second
    // reaches it and asks, and the third is past it but the question has been used up.
    for (const bool asks : {false, true, false}) {
        Account().GameStage = stage++;
        Actions().StageClear(Account().GameStage);
        player.Run(0.5);
        ASSERT_EQ(UIChoicePopup::Instance->IsOpen(), asks);
        if (asks) TapAndWait("No");
        EXPECT_FALSE(UIChoicePopup::Instance->isAlwaysPop);
    }
}

TEST_F(SaveDialogTest, TheReviewStaysInFrontOfTheResultOfTheClearThatAskedIt) {
    Tables::Define::data().Put("Open_Review_Popup_StageIndex").value = kFirstStage;
    Account().GameStage = kFirstStage;
    Actions().StageClear(kFirstStage);
    player.Run(0.5);
    // The result opens after the review and would normally cover it. The tap on No below works
    // only if the review stays in front.
    UiManager::Instance->OpenPopup(UIStageReward::Instance);
    player.Run(0.5);
    Shot("review-over-result");
    TapAndWait("No");
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen());
}

}  // namespace
}  // namespace vorlane
