/*
 * Plays through the title screen by simulated taps, from sign-in and consent to the loading of the
 * tables and the first touches in battle, and ends with the log file. The fixtures open the title,
 * as a new player or as a guest, while cloud faults, device overrides and preferences written
 * beforehand set the situation. Such state is mostly set before the title opens, because the title
 * reads it as it starts. Opening the title a second time within a test plays the next start of the
 * game on the same device. One test poses the figures of the title pictures from their recipes and
 * compares them with what the title lays over them.
 */
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "art/kit/Recipe.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/Missing.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/app/server/ServerContext.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/app/title/OnScreenDebugLog.h"
#include "game/app/title/PrologueVideoPlayer.h"
#include "game/app/title/TitleArtRotator.h"
#include "game/app/title/TitleConsentPanel.h"
#include "game/app/title/TitleParts.h"
#include "game/app/title/TitleRankBoard.h"
#include "game/app/title/TouchManager.h"
#include "game/app/title/UITitleSynopsis.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/notifications/LocalNotifications.h"
#include "support/Languages.h"
#include "support/NoLinkOpener.h"
#include "support/TestTables.h"
#include "support/TitleTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiInput.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Shared by the identities that the tests create in the cloud and by what they type into the
// sign-in form, so the two agree.
constexpr const char* kPassword = "correct horse";

/// A figure of a title picture as the picture shows it, in texture coordinates from the bottom left.
struct PictureFigure {
    std::string name;
    // The place of the joint whose name ends in "Head". It stays zero when the figure has none,
    // which is reported as a failure.
    Vec2 face;
    std::vector<Vec2> joints;
};

// Lists the nodes below the given one, parents before their children, and leaves out the node
// itself. A hip with a spine and a leg under it gives hip, spine, leg.
void CollectJoints(const Ref<Node>& node, std::vector<Ref<Node>>& joints) {
    for (const Ref<Node>& child : node->Children()) {
        joints.push_back(child);
        CollectJoints(child, joints);
    }
}

/// Stands the figures of a picture's scene as its recipe poses them, and sees them through the scene's camera.
std::vector<PictureFigure> FiguresOf(const std::string& picture) {
    const art::Recipe* scene = art::RecipeBook::Open("scenes").Find("scene", picture);
    if (!scene) {
        ADD_FAILURE() << "there is no scene " << picture;
        return {};
    }
    const Ref<Node> stage = Node::Create("TitleScene");
    const Ref<Camera> camera = stage->AddChild<Camera>("Camera");
    // The part of the window that has the picture's shape, so that viewport points are the picture's own.
    const Vec2 size = scene->Pair("size", {1600, 900});
    const float window = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    const float aspect = size.x / size.y;
    // The viewport is narrowed on one side until it has the picture's shape. A window of 720 x
    // 1280 has the ratio 0.5625 and a picture of 1600 x 900 has 1.78, so the camera gets the full
    // width and about 0.32 of the height.
    camera->viewport = window > aspect ? Rect(0, 0, aspect / window, 1) : Rect(0, 0, 1, window / aspect);

    std::vector<std::pair<std::string, Ref<Node>>> shown;
    for (const art::Recipe& line : scene->children) {
        if (line.kind == "camera") {
            camera->fieldOfView = line.Number("fov", 40);
            // The order counts: looking at a point depends on where the camera stands, and it sets
            // the whole rotation, so the roll has to be added after it.
            camera->node->SetPosition(line.Vector("at", {}));
            camera->node->LookAt(line.Vector("look", {}));
            camera->node->Rotate({0, 0, line.Number("roll", 0)});
        } else if (line.kind == "figure") {
            const Ref<Node> figure = Resources::Spawn(line.Name(), stage);
            figure->SetLocalPose(line.Vector("at", {}), Quat::Euler(line.Vector("turn", {})),
                                 line.Vector("scale", Vec3::One));
            // Freezes the clip at the recipe's moment: the time is set after the clip has been
            // started again, and a speed of zero keeps it there. A figure without a player keeps
            // the pose it is spawned with.
            if (const Ref<ClipPlayer> player = figure->Get<ClipPlayer>()) {
                const std::string_view clip = line.Text("clip", "idle");
                player->Replay(clip);
                player->State(clip)->time = line.Number("time", 0);
                player->State(clip)->speed = 0;
            }
            shown.emplace_back(line.Name(), figure);
        }
    }
    // Applies the clips to the nodes at once, without a frame being run. It must come after the
    // figures are set up and before their joints are read.
    ClipPlayer::PoseAll();

    std::vector<PictureFigure> figures;
    for (const auto& [name, figure] : shown) {
        std::vector<Ref<Node>> joints;
        CollectJoints(figure, joints);
        PictureFigure seen{.name = name};
        for (const Ref<Node>& joint : joints) {
            const Vec2 point = camera->WorldToViewport(joint->Position()).XY();
            seen.joints.push_back(point);
            if (joint->Name().ends_with("Head")) seen.face = point;
        }
        EXPECT_NE(seen.face, Vec2::Zero) << name << " has no head";
        figures.push_back(std::move(seen));
    }
    // The points have been copied by now, so the stage can go. Left standing, its camera and
    // figures would still be in the scene when the title opens.
    stage->Destroy();
    return figures;
}

/// What lies over the title's picture: its buttons, texts and logo, in window pixels from the top left.
std::vector<UiPlayer::Sight> TitleCovers() {
    // The list holds what can be read or tapped. The logo is added by hand, and its corners are
    // swapped in y because the world's y grows upwards while window pixels count from the top.
    std::vector<UiPlayer::Sight> covers = UiPlayer::Look();
    const Rect logo = TitleManager::Instance->BackgroundTrans->Find<Widget>("TitleImg/Logo")->WorldBox();
    covers.push_back({.text = "the logo",
                      .rect = Rect::FromCorners(UiPlayer::PixelOf({logo.x, logo.Max().y}),
                                                UiPlayer::PixelOf({logo.Max().x, logo.y}))});
    return covers;
}

class TitleSceneTest : public TitleTest {
protected:
    /// Leaves a device that says `platform`, whose identity "ada" has a user, but on which a guest is signed in.
    /// Gives the identity's user.
    static std::string LoseLogin(const char* providerId, const char* platform) {
        // Signs the identity in once so that it has a user, and waits for the cloud before reading
        // the id. The platform is written last, after the guest's sign-in, so that the sign-in
        // cannot replace it.
        Cloud::Auth().SignIn({providerId, "ada", kPassword}, {});
        Cloud::Client().Settle();
        const std::string uid = AuthHelper::CurrentUserId();
        Cloud::Auth().SignOut();
        SignInAsGuest();
        Preferences::SetString(LoginKeys::kPlatform, platform);
        return uid;
    }

    // A spot on the picture away from the buttons, used to tap through the prologue and the
    // synopsis.
    void TapPicture() { player.TapAt({300, 300}); }

    /// Where the label that shows exactly `text` lies, in window pixels.
    static Rect BoxOf(std::string_view text) {
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.text == text) return sight.rect;
        }
        // An empty box could pass the callers' checks that two texts do not overlap, so a text
        // that is not shown is made a failure here.
        ADD_FAILURE() << "nothing shows " << text;
        return Rect();
    }
};

// ---- Signing in ----

TEST_F(TitleSceneTest, AGuestIsAskedOnceAndThenSkipsTheChoice) {
    OpenTitle();
    EXPECT_FALSE(TitleManager::isTest);
    EXPECT_FALSE(UiPlayer::CanTap("DeleteCacheBtn"));
    player.Tap("Play as Guest");
    Shot("title_guest");
    player.Tap("OK");
    player.Until("Start Game", 2);
    EXPECT_EQ(Preferences::GetString(LoginKeys::kGuid), AuthHelper::CurrentUserId());

    OpenTitle();
    EXPECT_TRUE(UiPlayer::CanTap(kStartButton));
    EXPECT_FALSE(UiPlayer::Sees("Play as Guest"));
}

TEST_F(TitleSceneTest, TheGameStartsWithoutTheBackend) {
    Cloud::Client().SetOffline(true);
    OpenTitle();
    player.Tap("Play as Guest");
    player.Tap("OK");
    // Waits longer than with a backend, as the sign-in has to give up first.
    player.Until("Start Game", 30);

    EXPECT_FALSE(AuthHelper::IsLoggedIn());
    // No user exists in the cloud, yet the player has an identifier, as long as a UUID in text: 32
    // digits and 4 hyphens.
    EXPECT_EQ(Preferences::GetString(LoginKeys::kGuid).size(), 36U);
    StartGame();
}

TEST_F(TitleSceneTest, ALostLoginIsAskedForAgainAndTheGuestRoadStaysBarred) {
    // Marks the device as one that once had a social login. The guest road tried further down must
    // then lead back to the same dialog instead of to the start button.
    AuthHelper::MarkEverSocialLinked();
    const std::string uid = LoseLogin(kAppleProviderId, LoginKeys::kApple);
    OpenTitle();
    Shot("title_relogin");
    // The line under the dialog says it from the start, and shows once the dialog is answered.
    EXPECT_EQ(TitleManager::Instance->SystemMsgTxt->Text(), "Your Apple login has expired. Please sign in again.");
    player.Tap("Sign in again");
    EXPECT_TRUE(UiPlayer::Sees("Your Apple login has expired. Please sign in again."));

    player.Tap("Sign in with Apple");
    AnswerSignInForm("ada", "wrong password");
    EXPECT_TRUE(UiPlayer::Sees("That password is not right."));
    Shot("title_wrong_password");
    player.Tap("Close");

    // Choosing the guest and confirming it does not start the game: the question about signing in
    // again returns, and the start button stays away.
    player.Tap("Play as Guest");
    player.Tap("OK");
    RunSeconds(1);
    player.Tap("Sign in again");
    EXPECT_FALSE(UiPlayer::Sees("Start Game"));

    player.Tap("Sign in with Apple");
    AnswerSignInForm("ada", kPassword);
    // The same user as before the login was lost, not a new one and not the guest who was signed
    // in meanwhile.
    EXPECT_EQ(AuthHelper::CurrentUserId(), uid);
    EXPECT_EQ(Preferences::GetString(LoginKeys::kPlatform), LoginKeys::kApple);
    EXPECT_TRUE(UiPlayer::CanTap(kStartButton));
}

TEST_F(TitleSceneTest, ALostLoginOfflineLeavesTheAccountUnverified) {
    LoseLogin(kGoogleProviderId, LoginKeys::kGoogle);
    // Cut off only now, since preparing the lost login needs the cloud.
    Device::Override().reachability = NetworkReachability::NotReachable;
    OpenTitle();

    EXPECT_TRUE(AuthHelper::AccountUnverified);
    EXPECT_TRUE(UiPlayer::Sees("Your Google login was lost"));
    EXPECT_FALSE(UiPlayer::Sees("Start Game"));
}

TEST_F(TitleSceneTest, TheGateMakesNoGuestUnasked) {
    using Gate = AuthHelper::AnonGate;
    Preferences::SetString(LoginKeys::kPlatform, LoginKeys::kGoogle);
    // The same state is asked twice with different arguments: before the sign-in service is ready,
    // the plain question gets no decision, while the other is allowed at once.
    EXPECT_EQ(AuthHelper::CheckAnonGate(false), Gate::NotReady);
    EXPECT_EQ(AuthHelper::CheckAnonGate(true), Gate::Allow);

    // Once the service is ready, the stored Google platform decides: the guest login reports
    // failure, notes that it was blocked and creates no user.
    AuthHelper::MarkAuthReady();
    AuthHelper().GuestLogin([](bool ok) { EXPECT_FALSE(ok); });
    RunFrames(5);
    EXPECT_TRUE(AuthHelper::BlockedAnonCreate);
    EXPECT_FALSE(AuthHelper::IsLoggedIn());
}

// The identity has no user of its own yet, so signing in links it to the guest and the user id
// stays. The Apple test that follows covers an identity that already has a user.
TEST_F(TitleSceneTest, GoogleKeepsTheGuestsUser) {
    const std::string guest = SignInAsGuest();
    OpenTitle();
    player.Tap("Sign in with Google");
    AnswerSignInForm("ada", kPassword);

    EXPECT_EQ(AuthHelper::CurrentUserId(), guest);
    EXPECT_TRUE(AuthHelper::IsGoogleLinked());
    EXPECT_EQ(Preferences::GetInt(AuthHelper::EVER_SOCIAL_KEY), 1);
}

TEST_F(TitleSceneTest, AppleTakesNoOtherUserOnADeviceThatNeverHadIt) {
    // Gives the Apple identity a user of its own first. Linking it to the guest must then fail,
    // and the guest must stay signed in rather than be exchanged for that user.
    Cloud::Auth().SignIn({kAppleProviderId, "ada", kPassword}, {});
    Cloud::Client().Settle();
    Cloud::Auth().SignOut();
    const std::string guest = SignInAsGuest();
    OpenTitle();
    player.Tap("Sign in with Apple");
    AnswerSignInForm("ada", kPassword);

    EXPECT_EQ(AuthHelper::CurrentUserId(), guest);
    EXPECT_FALSE(AuthHelper::IsAppleLinked());
    EXPECT_TRUE(AuthHelper::LastAppleCredentialInUse);
    EXPECT_TRUE(UiPlayer::Sees("Apple sign-in failed."));
}

TEST_F(TitleSceneTest, AnUnconfirmedLinkIsTold) {
    OpenTitle();
    // Reports a success although no Google identity was linked. The title must check the link
    // itself, tell the player and leave the stored platform at guest.
    Title().OnSocialLoginResult(true, LoginKeys::kGoogle, "Google");
    EXPECT_TRUE(UiPlayer::Sees("The Google link could not be confirmed"));
    EXPECT_EQ(Preferences::GetString(LoginKeys::kPlatform), LoginKeys::kGuest);
}

TEST_F(TitleSceneTest, AFailedUploadIsOfferedAgainOnceAndItsOutcomeIsTold) {
    Store().SetNickname("Aldric");
    Store().SaveAll();
    // Stands for an upload that failed in an earlier session; together with the saved progress it
    // makes the title offer to save again.
    Preferences::SetInt("CloudSync_UploadFailed", 1);
    // The fault lasts for the rest of the test, so the second opening still cannot upload. It must
    // reach the start button without offering to save again.
    Cloud::Faults().Add({.operation = "db.", .target = "saves", .times = CloudFault::kAlways});
    OpenTitleAsGuest();
    player.Until("Some progress failed to save");
    player.Tap("Save Now");
    player.Until("Save failed");

    OpenTitle();
    player.Until("Start Game");
    EXPECT_FALSE(UiPlayer::Sees("Some progress failed to save"));
}

TEST_F(TitleSceneTest, AMessageLeavesTheServerButtonFree) {
    // Opened before the title, since the button for choosing a server is shown only when there is
    // a second one to choose.
    Cloud::Client().OperatorSet("config/servers/s2/open", true);
    OpenTitleAsGuest();
    player.Until("Select Server", 30);
    Title().PopSystemMsg("Saved to the cloud.", true);
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        player.Run(0.1);
        EXPECT_FALSE(BoxOf("Saved to the cloud.").Overlaps(BoxOf("Server 1 · Select Server")))
            << width << " x " << height;
    }
}

TEST_F(TitleSceneTest, SavingNowWaitsForTheUploadAlreadyUnderWay) {
    Store().SetNickname("Aldric");
    Store().SaveAll();
    Preferences::SetInt("CloudSync_UploadFailed", 1);
    OpenTitleAsGuest();
    player.Until("Some progress failed to save");
    // The retry that the sign-in starts may still be on its way.
    Cloud::Faults().Add({.operation = "db.", .target = "saves", .effect = CloudFault::Effect::Delay, .seconds = 3});
    // This upload is held up for three seconds, so the tap on "Save Now" falls into it. The save
    // must wait for it and then succeed, not report a failure because one is already running.
    CloudSyncManager::Instance()->UploadToCloud();
    player.Tap("Save Now");
    player.Until("Saved to the cloud.");
    EXPECT_FALSE(UiPlayer::Sees("Save failed"));
    EXPECT_FALSE(UiPlayer::Sees("Unsaved")) << "the save's small print is told too";
}

TEST_F(TitleSceneTest, OnServer2SavingNowWaitsOutTheHandOverFromTheFormerStart) {
    const std::string uid = OpenTitleAsGuest();
    // Creates the character on the second server and lets the cloud finish before switching to it,
    // so that the next opening of the title starts there.
    Cloud::Functions().Call("createServerCharacter", Json::Object({{"serverId", 2}, {"ver", "9.9.9"}}));
    Cloud::Client().Settle();
    ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
    OpenTitle();
    player.Until("Start Game");

    // The game starts again at once, while the session of the former start is still being handed over.
    CloudSyncManager::Instance()->node->Destroy();
    RunSeconds(0.1);
    Store().SetNickname("Aldric");
    Store().SaveAll();
    Preferences::SetInt("CloudSync_UploadFailed", 1);
    OpenTitle();
    player.Until("Some progress failed to save");
    player.Tap("Save Now");
    EXPECT_TRUE(UiPlayer::Sees("Saving to the cloud"));
    // Allows up to a minute because the save has to wait until the former session is given up.
    // Until then the player is told that saving is going on.
    player.Until("Saved to the cloud.", 60);
    EXPECT_FALSE(UiPlayer::Sees("Save failed"));
}

// ---- Consent ----

TEST_F(TitleSceneTest, AKoreanPlayerAgreesOnceAndARefusedPermissionTurnsPushOff) {
    SpeakKorean();
    // From Android's API level 33 an app has to ask for the permission to notify. The level is
    // kept in two places, by the game and by the device, and both must say so.
    FirebaseManager::ApiLevel = 33;
    Device::Override().apiLevel = 33;
    LocalNotifications::Scripted().grantPermission = false;
    LocalNotifications::SetPermission(false);
    OpenTitle();

    player.Tap("TermsBg/ServiceTerms");
    Shot("title_terms");
    player.Tap("모두 동의하고 시작");
    // The consent is stored as given first. Closing its notice brings the permission question,
    // which is answered with no, and that turns the stored value back to 0 with a notice of its
    // own.
    EXPECT_EQ(Preferences::GetInt(LoginKeys::kPushAllowed), 1);
    EXPECT_FALSE(Title().consent->NightAlarmCheckObj->ActiveSelf());
    player.Tap("AlarmCloseBtn");
    EXPECT_TRUE(UiPlayer::Sees("수신 거부"));
    EXPECT_EQ(Preferences::GetInt(LoginKeys::kPushAllowed), 0);
    player.Tap("AlarmCloseBtn");
    EXPECT_TRUE(UiPlayer::CanTap("게스트로 시작"));

    OpenTitle();
    // A refused permission does not bring the panel back: having answered the terms is enough.
    EXPECT_FALSE(Title().consent->IsShown());
}

TEST_F(TitleSceneTest, TheAddressOfATermsPageLeavesTheConsentsStartButtonAndMarksInSight) {
    SpeakKorean();
    const NoLinkOpener desktop;
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        OpenTitle();
        player.Tap("TermsBg/ServiceDetail");
        player.Run(0.1);
        // The text is compared exactly, so the line break and the page's address are part of the
        // check.
        const Rect address = BoxOf("이 기기에서는 링크를 열 수 없습니다.\n주소: https://vorlane.example/ko/terms");
        // The start button and two of the marks: the notice must leave them in view in the wide,
        // the upright and the tallest window.
        for (const char* shown : {"모두 동의하고 시작", "(선택) 야간 푸시 알림 수신", "(필수) 개인정보 수집 및 이용"}) {
            EXPECT_FALSE(address.Overlaps(BoxOf(shown))) << shown << " at " << width << " x " << height;
        }
        EXPECT_GE(address.y, 0) << width << " x " << height;
        EXPECT_LE(address.Max().y, static_cast<float>(height)) << width << " x " << height;
    }
}

TEST_F(TitleSceneTest, TheConsentMarksFollowEachOther) {
    SpeakKorean();
    OpenTitle();
    const TitleConsentPanel& consent = *Title().consent;

    player.Tap("TermsBg/ServiceTerms");
    player.Tap("TermsBg/Privacy");
    // With the two required marks set, the button changes from agreeing to everything to simply
    // starting the game, and the mark for all stays off because the optional ones are still open.
    EXPECT_TRUE(consent.TermsCheckObj->ActiveSelf());
    EXPECT_FALSE(consent.AllAgreeCheckObj->ActiveSelf());
    EXPECT_TRUE(UiPlayer::Sees("게임시작"));

    // Agreeing to pushes at night brings the consent to advertising pushes with it, as the notice
    // shows, and that completes the mark for all.
    player.Tap("TermsBg/NightAlarm");
    EXPECT_TRUE(UiPlayer::Sees("광고성 푸시 알림 수신 동의"));
    EXPECT_TRUE(consent.AllAgreeCheckObj->ActiveSelf());

    // Back on the consent panel quits without a question, unlike on the title itself.
    player.Back();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(TitleSceneTest, TheConsentPanelHasItsOwnWordsWhenTheTitlesTextsLackThem) {
    SpeakKorean();
    OpenTitle();
    // Emptied after the title has opened, so the panel is already there and has to fall back on
    // its own words when the taps make it write its texts again.
    SetTable("TitleTextKey", "{}");

    player.Tap("TermsBg/ServiceTerms");
    EXPECT_TRUE(UiPlayer::Sees("모두 동의하고 시작"));
    player.Tap("TermsBg/Privacy");
    EXPECT_TRUE(UiPlayer::Sees("게임시작"));
    player.Tap("TermsBg/AdAlarm");
    EXPECT_TRUE(UiPlayer::Sees("광고성 푸시 알림 수신 동의 처리되었습니다."));
    player.Tap("AlarmCloseBtn");
    // The same mark tapped again withdraws the consent, and the notice now speaks of refusal.
    player.Tap("TermsBg/AdAlarm");
    EXPECT_TRUE(UiPlayer::Sees("광고성 푸시 알림 수신 거부 처리되었습니다."));

    // The rest of the title has lost its texts on purpose.
    Missing::Take();
}

// ---- The rest of the title ----

TEST_F(TitleSceneTest, TheBackKeyAsksBeforeQuittingAndLeavesTheFormAlone) {
    OpenTitle();
    player.Tap("Sign in with Google");
    // While the sign-in form is open, Back must not bring up the question about quitting behind
    // it.
    player.Back();
    EXPECT_FALSE(UiPlayer::Sees("Quit Game"));
    player.Tap("Close");

    // The first press asks, and a second one does not count as the answer. Quitting takes the tap
    // on "OK".
    player.Back();
    player.Back();
    EXPECT_FALSE(Application::QuitRequested());
    player.Tap("OK");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(TitleSceneTest, TheRankBoardShowsOnlyItsRankers) {
    OpenTitleAsGuest();
    TitleRankBoard::Rankers rankers;
    for (const char* name : {"Aldric", "[b]Mira", "검은기사", "Thorne"}) {
        rankers.push_back(std::make_shared<RankerInfo>());
        *rankers.back()->xbase = {.NickName = name, .Exp = 9'000'000, .Power = 12'345'678};
    }
    Title().rankBoard->Show(rankers);
    RunFrames();
    // A name may contain what the labels read as markup. It must be shown letter by letter, not
    // applied as a style.
    EXPECT_TRUE(UiPlayer::Sees("[b]Mira"));
    // The power is shown in its two largest units: 12,345,678 becomes 12M 345K and the last 678 is
    // dropped.
    EXPECT_TRUE(UiPlayer::Sees("Power : 12M 345K"));
    // Four rankers do not fill the board, so its last row must be hidden rather than show old or
    // empty data.
    EXPECT_FALSE(Title().rankBoard->RankObjList.back()->ActiveSelf());
    Shot("title_ranks");
    Resize(720, 1600);
    Shot("title_ranks_portrait");

    // An empty entry hides its row and the rest move up. The first three shown are spaced as the medal rows, the
    // rest as the plain ones.
    Title().rankBoard->Show({rankers[0], nullptr, rankers[1], rankers[2], rankers[3]});
    const auto& rows = Title().rankBoard->RankObjList;
    EXPECT_FALSE(rows.at(1)->ActiveSelf());
    const auto y = [&rows](int row) { return rows.at(row)->LocalPosition().y; };
    // Row 1 is hidden, so rows 0, 2 and 3 are the first three shown and stand 66 apart. Row 4 is
    // the fourth shown and follows at 62. The spacing goes by the place shown, not by the row's
    // index.
    EXPECT_FLOAT_EQ(y(0) - y(2), 66);
    EXPECT_FLOAT_EQ(y(2) - y(3), 66);
    EXPECT_FLOAT_EQ(y(3) - y(4), 62);

    Title().rankBoard->Show({nullptr});
    EXPECT_FALSE(UiPlayer::Sees("Power :"));

    // A ranker who never chose a name shows the starting one in the player's language, as the HUD does.
    auto unnamed = std::make_shared<RankerInfo>();
    *unnamed->xbase = {.NickName = UiText::STARTING_NICKNAME, .Exp = 9'000, .Power = 1'499};
    Title().rankBoard->Show({unnamed});
    RunFrames();
    EXPECT_TRUE(UiPlayer::Sees("Adventurer"));
    EXPECT_FALSE(UiPlayer::Sees(UiText::STARTING_NICKNAME));
}

TEST_F(TitleSceneTest, ThePicturesTakeTurnsAndCoverTheScreen) {
    // A stored number below zero must not be used as an index. Opening the title brings it into
    // range as picture 1, and the number kept for the next start wraps round to 0.
    Preferences::SetInt(TitleArtRotator::KEY, -3);
    OpenTitle();
    EXPECT_EQ(TitleArtRotator::LastIndex(), 1U);
    EXPECT_EQ(Preferences::GetInt(TitleArtRotator::KEY), 0);

    // The first size is the window and the second the picture. A window of ratio 4 over a picture
    // of ratio 2 shows the full width and 2/4 of the height, centred, so a quarter is cut off
    // above and below. The square window below does the same across the width.
    EXPECT_EQ(TitleArtRotator::CoverRect({400, 100}, {200, 100}), Rect(0, 0.25f, 1, 0.5f));
    EXPECT_EQ(TitleArtRotator::CoverRect({100, 100}, {200, 100}), Rect(0.25f, 0, 0.5f, 1));
}

TEST_F(TitleSceneTest, NoButtonNorTheLogoHidesAFaceOrMostOfAFigureInAnyPicture) {
    std::vector<std::vector<PictureFigure>> pictures;
    // Posed before the title opens, so the stage with its own camera is gone by the time the
    // buttons are measured.
    for (const char* picture : TitleParts::Pictures()) pictures.push_back(FiguresOf(picture));

    struct Look {
        std::string name;
        Vec2 window;
        Rect shown;
        std::vector<UiPlayer::Sight> covers;
    };
    std::vector<Look> looks;
    // Records the layout as it is at this moment: the window's size, the part of the picture that
    // is shown and what covers it. It has to be called again after each change of size or of
    // buttons.
    const auto look = [&](std::string name) {
        const auto picture = Title().BackgroundTrans->Find<TextureWidget>("TitleArt");
        looks.push_back({std::move(name),
                         Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())),
                         picture->uvRect, TitleCovers()});
    };
    // The layout is the same under every picture: the row of sign-in buttons on a new device, then the start and
    // server buttons, each lying and upright.
    Cloud::Client().OperatorSet("config/servers/s2/open", true);
    OpenTitle();
    look("sign-in, lying");
    Resize(720, 1280);
    look("sign-in, upright");
    player.Tap("Play as Guest");
    player.Tap("OK");
    player.Until("Select Server", 30);
    look("start, upright");
    Resize(1280, 720);
    look("start, lying");

    // Checks the pictures against the recorded layouts instead of opening the title for each. The
    // part shown was read from the picture that was up at the time, so this relies on the pictures
    // having the same shape.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (const Look& seen : looks) {
            // Turns a point of the picture into window pixels and flips y. With a shown part from
            // x 0.25, 0.5 wide and of full height, in a window of 720 x 1280, the point (0.5,
            // 0.75) lands at (360, 320).
            const auto onWindow = [&](Vec2 point) {
                const Vec2 across = point - seen.shown.Min();
                return Vec2(across.x / seen.shown.width * seen.window.x,
                            (1 - across.y / seen.shown.height) * seen.window.y);
            };
            // Points into the layout's own list, which outlives its use here, and is null when
            // nothing covers the point.
            const auto coverOf = [&](Vec2 point) -> const UiPlayer::Sight* {
                const auto cover =
                    std::ranges::find_if(seen.covers, [&](const auto& c) { return c.rect.Contains(point); });
                return cover == seen.covers.end() ? nullptr : &*cover;
            };
            const Rect window(0, 0, seen.window.x, seen.window.y);
            for (const PictureFigure& figure : pictures[i]) {
                const std::string where = Concat(TitleParts::Pictures()[i], ", ", seen.name, ": ", figure.name);
                if (const auto* cover = coverOf(onWindow(figure.face))) {
                    ADD_FAILURE() << where << ": the face is under \"" << cover->text << "\"";
                }
                int shown = 0;
                int covered = 0;
                for (const Vec2 joint : figure.joints) {
                    const Vec2 point = onWindow(joint);
                    // Joints that the window cuts off count neither as shown nor as hidden, so a
                    // figure that is wholly outside passes with 0 of 0.
                    if (!window.Contains(point)) continue;
                    ++shown;
                    if (coverOf(point)) ++covered;
                }
                // Half of the visible joints may be covered but no more: 5 of 10 pass and 6 of 10
                // fail.
                EXPECT_LE(2 * covered, shown) << where << ": " << covered << " of " << shown << " joints are hidden";
                // The other figures may be cropped at the edge, but the hero must have all joints
                // inside the window in each layout.
                if (figure.name.ends_with("/Hero")) {
                    EXPECT_EQ(shown, std::ssize(figure.joints)) << where << ": the hero leaves the screen";
                }
            }
        }
    }
}

// A load of the tables that fails leaves the player neither stuck at the bar nor in a game without its data.
class TableFailureTest : public TitleSceneTest {
protected:
    static constexpr const char* kFailure = "The game data could not be loaded.";

    // The hook is static and refers to this fixture. Cleared here, it cannot be called by a later
    // test after the fixture is gone, even when a test ends early.
    ~TableFailureTest() override { DataTableLoader::FullLoadFault = nullptr; }

    void StartWithFailingTables() {
        OpenTitleAsGuest();
        // Marked as not loaded after the title has opened, so that the start button has to load
        // the tables and runs into the hook.
        DataTableLoader::Loaded = false;
        DataTableLoader::FullLoadFault = [this] {
            ++attempts;
            throw std::runtime_error("a damaged document");
        };
        player.Tap(kStartButton);
        ASSERT_TRUE(RunUntil([this] { return player.Sees(kFailure); }));
    }

    // Counts the loads that were tried. It is atomic so that the loader may run the hook on
    // another thread while the test waits on the count.
    std::atomic<int> attempts = 0;
};

TEST_F(TableFailureTest, ARetryLoadsThemAgainUntilTheyLoad) {
    StartWithFailingTables();
    Shot("tables-failed");
    // The failure message is already on the screen, so waiting for the message alone would pass at
    // once. The count shows that the tap led to a new attempt.
    const int failed = attempts;

    player.Tap("Retry");
    ASSERT_TRUE(RunUntil([&] { return attempts > failed && player.Sees(kFailure); }));
    EXPECT_EQ(Scene::ActiveName(), kLoadingScene);

    // With the hook gone the next attempt succeeds, and the same button leads on into the game.
    DataTableLoader::FullLoadFault = nullptr;
    player.Tap("Retry");
    EXPECT_TRUE(RunUntil([] { return Scene::ActiveName() == kInGameScene; }));
    EXPECT_TRUE(DataTableLoader::Loaded);
}

TEST_F(TableFailureTest, TheOtherAnswerQuits) {
    StartWithFailingTables();
    // Switched while the message is still up in English, which is why "Retry" is tapped by its
    // English name. The next failure must then be told in Korean.
    SpeakKorean();
    player.Tap("Retry");
    ASSERT_TRUE(RunUntil([this] { return player.Sees("게임 데이터를 불러오지 못했습니다."); }));
    Resize(720, 1600);
    Shot("tables-failed-portrait-ko");
    player.Tap("게임 종료");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(TitleSceneTest, ThePrologueHoldsTheBattleUntilADoubleTap) {
    OpenTitleAsGuest();
    // Switched on between the opening of the title and the tap on the start button, so that the
    // start plays the prologue by itself.
    FirstDaysRemote::PrologueAuto = true;
    player.Tap(kStartButton);
    RunSeconds(2);
    Shot("prologue");

    TapPicture();
    // Two taps 0.4 seconds apart are too slow for a double tap, so the prologue goes on. The third
    // tap follows the second at once, and those two together end it.
    RunSeconds(0.4);
    TapPicture();
    EXPECT_EQ(Scene::ActiveName(), kLoadingScene);
    EXPECT_TRUE(PrologueVideoPlayer::IsPlaying);

    TapPicture();
    EXPECT_TRUE(RunUntil([] { return Scene::ActiveName() == kInGameScene; }));
    RunFrames(2);
    // The prologue keeps input from what lies below, and the battle must get it back once the
    // prologue is over.
    EXPECT_FALSE(UiInput::IsBlocked());
    EXPECT_EQ(Preferences::GetInt(PrologueVideoPlayer::KEY_PLAYED), 1);
}

TEST_F(TitleSceneTest, SkippingThePrologueTouchesNothingBelow) {
    OpenTitle();
    player.Tap("PrologueBtn");
    // Chosen so that a tap which passed through the prologue would press the button below and open
    // a link.
    player.TapAt({1216, 56});  // The support button lies there too.
    RunFrames(3);
    EXPECT_FALSE(PrologueVideoPlayer::IsPlaying);
    EXPECT_EQ(Application::LastOpenedUrl(), "");
}

// The words under the corner's icons answer a tap as the icons do.
TEST_F(TitleSceneTest, TheCornersCaptionsArePartOfTheirButtons) {
    OpenTitle();
    player.Tap("Support");
    EXPECT_EQ(Application::LastOpenedUrl(), "https://support.vorlane.example");
    player.Tap("Prologue");
    RunFrames(3);
    EXPECT_TRUE(PrologueVideoPlayer::IsPlaying);
}

// The corner's words read at the theme's least size in every language, lying and upright, and keep apart: the French
// community's and the Russian support's are the longest.
TEST_F(TitleSceneTest, TheCornersCaptionsReadAtFullSizeApartInEveryLanguage) {
    // Measured in window pixels, like the printed boxes it is applied to.
    constexpr float kLeastGap = 6;
    for (const SystemLanguage language : kGameLanguages) {
        // A Korean device first asks for the consents, under which the corner waits; its words are the shortest.
        if (language == SystemLanguage::Korean) continue;
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            // Resized before the title opens, so the corner is laid out for this shape from the
            // start.
            Resize(width, height);
            OpenTitle();
            std::vector<Rect> printed;
            const std::vector<UiPlayer::Sight> seen = UiPlayer::Look();
            for (const char* name : {"PrologueBtnTxt", "LoungeBtnTxt", "SupportBtnTxt"}) {
                const auto sight = std::ranges::find_if(seen, [&](const UiPlayer::Sight& each) {
                    // The parent is compared as well as the name, so that only a caption in the
                    // corner itself is taken.
                    return each.printed && each.node->Name() == name && each.node->Parent()->Name() == "TopRight";
                });
                ASSERT_TRUE(sight != seen.end() && sight->printed) << static_cast<int>(language) << " " << name;
                const Ref<Label> caption = sight->node->Get<Label>();
                ASSERT_TRUE(caption) << name;
                const std::string where =
                    Format("{0} {1}x{2} \"{3}\"", static_cast<int>(language), width, height, caption->Text());
                EXPECT_GE(ShownFontSize(*caption), kSmallestShownFont) << where;
                EXPECT_FALSE(caption->IsCut()) << where;
                for (const Rect& other : printed) {
                    // One of the two differences is negative when the captions stand apart, and
                    // the larger is the gap: 100 to 160 beside 170 to 220 gives 10 and -120, so
                    // 10. Overlapping captions give two negative numbers and fail.
                    EXPECT_GE(std::max(sight->printed->x - other.Max().x, other.x - sight->printed->Max().x), kLeastGap)
                        << where;
                }
                EXPECT_LE(sight->printed->Max().x, static_cast<float>(width)) << where;
                printed.push_back(*sight->printed);
            }
        }
    }
    Resize(1280, 720);
}

// On a desktop that cannot open links the title's support button gives its address instead of doing nothing.
TEST_F(TitleSceneTest, ALinkThatCannotBeOpenedShowsItsAddress) {
    OpenTitle();
    // Kept in an optional so that the test can end the inability to open links before the test
    // itself ends.
    std::optional<NoLinkOpener> desktop(std::in_place);
    player.TapAt({1216, 56});
    RunSeconds(0.2);
    // The address asked for is recorded even though the device could not open it.
    EXPECT_EQ(Application::LastOpenedUrl(), "https://support.vorlane.example");
    EXPECT_TRUE(player.Sees("This device cannot open links.\nThe address is https://support.vorlane.example"));
    // It stays up long enough to be read and typed elsewhere, and then goes.
    RunSeconds(4);
    EXPECT_TRUE(player.Sees("The address is https://support.vorlane.example"));
    RunSeconds(3);
    EXPECT_FALSE(player.Sees("The address is https://support.vorlane.example"));

    // A mail link's subject and body are left out.
    Application::OpenUrl("mailto:help@vorlane.example?subject=Account&body=Hello");
    // Links can be opened again from here on, but the notice for the mail link was called up
    // before that and must still be showing.
    desktop.reset();
    EXPECT_TRUE(player.Sees("The address is help@vorlane.example"));
    EXPECT_FALSE(player.Sees("subject"));
}

TEST_F(TitleSceneTest, TheSynopsisIsTappedThroughAndWaitsAtItsEnd) {
    OpenTitle();
    // The title holds the synopsis, and the reference turning false at the end of the test shows
    // that it has closed itself.
    Title().synop = UITitleSynopsis::Create(Title().BackgroundTrans);
    for (int page = 0; page < UITitleSynopsis::kPageCount; ++page) {
        RunSeconds(0.3);
        // After 0.3 seconds the page's text is not complete yet. The tap does not turn the page
        // but completes the text at once.
        EXPECT_FALSE(UiPlayer::Sees(UITitleSynopsis::TextOf(page)));
        TapPicture();
        EXPECT_TRUE(UiPlayer::Sees(UITitleSynopsis::TextOf(page)));
        Shot(Concat("synopsis_", page));
        // Covers both ways to the next page: on even pages time is left to run, on odd ones Back
        // is pressed.
        page % 2 == 0 ? RunSeconds(3.1) : player.Back();
    }
    // The last page does not close by the way the others are left. It takes one more tap.
    ASSERT_TRUE(Title().synop);
    TapPicture();
    RunSeconds(1);
    EXPECT_FALSE(Title().synop);
}

// ---- In battle ----

TEST_F(TitleSceneTest, TheSleepScreenComesAfterATimeWithoutTouches) {
    OpenTitleAsGuest();
    StartGame();
    TouchManager& touch = *TouchManager::Instance();
    // Choice 0 gives no time at all, and 7 is expected to end at the same 900 seconds as 2.
    for (const auto& [choice, seconds] : {std::pair{0, 0}, {2, 900}, {7, 900}}) {
        Preferences::SetInt(TouchManager::kAutoSleepKey, choice);
        touch.SetEnterSleepModeTime();
        EXPECT_EQ(touch.EnterSleepModeTime, seconds);
    }

    // Set directly to keep the test short. The tap after one second starts the count again, so 1.5
    // seconds later the game is still awake although 2.5 have passed in all, and 2.5 seconds after
    // the tap it sleeps.
    touch.EnterSleepModeTime = 2;
    RunSeconds(1);
    player.TapAt({640, 200});
    RunSeconds(1.5);
    EXPECT_FALSE(Ui().IsSleepMode);
    RunSeconds(1);
    EXPECT_TRUE(Ui().IsSleepMode);
}

TEST_F(TitleSceneTest, InBattleTheBackKeyAsksAboutQuittingUnlessAPurchaseOrAnAdHoldsIt) {
    OpenTitleAsGuest();
    StartGame();
    // The battle is halted and the open popups are closed, so that Back is answered by the battle
    // and not by a popup that happens to be on top.
    GameManager::Instance->SetGameSpeed(0);
    while (const Ref<UIPopup> top = Ui().TopPopup()) Ui().ClosePopup(top);

    // Holds Back as a purchase or an ad does. The press must be dropped, not kept until the hold
    // ends.
    TouchManager::Instance()->canUseBackTouch = false;
    player.Back();
    RunFrames();
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen());

    TouchManager::Instance()->canUseBackTouch = true;
    player.Back();
    RunFrames();
    EXPECT_TRUE(UIChoicePopup::Instance->IsOpen()) << "the battle's own question of quitting";
}

TEST_F(TitleSceneTest, SpreadingTwoFingersZoomsInAsFarAsAllowed) {
    OpenTitleAsGuest();
    StartGame();
    Input::Post({.kind = InputEvent::Kind::PointerDown, .position = {600, 480}, .pointer = 1});
    Input::Post({.kind = InputEvent::Kind::PointerDown, .position = {680, 480}, .pointer = 2});
    // Lets the game take the fingers' first distance, 80 pixels, before one of them moves. Spread
    // to 300, they ask for more zoom than there is, and the field of view stops at its lower limit
    // of 15.
    RunFrames(2);
    Input::Post({.kind = InputEvent::Kind::PointerMove, .position = {900, 480}, .pointer = 2});
    RunFrames();
    EXPECT_EQ(TouchManager::Instance()->m_fFieldOfView, 15);
}

// The touch's ring and sparkles mark a tap on the field; over a button they would lie on its label.
TEST_F(TitleSceneTest, ATapOnTheFieldSparklesAndOneOnAButtonLeavesItsLabelClear) {
    OpenTitleAsGuest();
    StartGame();
    const Ref<UiEffect> effect = TouchManager::Instance()->TouchEff;
    ASSERT_TRUE(effect);
    // Stops the effect first, so that its state afterwards speaks of this press alone. It is read
    // before the finger is lifted, and the release leaves the pointer free for the next call.
    const auto tapAt = [&](Vec2 pixels) {
        effect->Stop();
        Input::Post({.kind = InputEvent::Kind::PointerDown, .position = pixels, .pointer = 1});
        RunFrames();
        const bool played = effect->IsPlaying();
        Input::Post({.kind = InputEvent::Kind::PointerUp, .position = pixels, .pointer = 1});
        RunFrames(2);
        return played;
    };
    EXPECT_TRUE(tapAt({640, 300})) << "on the field";
    // The first of the HUD's buttons that a tap at its middle reaches.
    std::optional<Vec2> middle;
    for (const Ref<Button>& button : UiManager::Instance->node->GetAllInChildren<Button>(Search::ActiveOnly)) {
        const Vec2 at = UiElement::Of(button->node)->WorldBox().Center();
        // A button that lies under something else would not get the tap, so the search goes on
        // until the hit test gives the button itself.
        if (UiInput::HitTest(at) != button->node) continue;
        middle = at;
        break;
    }
    ASSERT_TRUE(middle);
    // The button's box is in the UI's coordinates while the pointer events are in window pixels,
    // hence the conversion.
    EXPECT_FALSE(tapAt(UiScreen::ToPixels(*middle))) << "on a button";
}

// ---- The log file ----

using CrashLogTest = BareGameTest;

TEST_F(CrashLogTest, AFullFileTakesOnlyErrorsAndIsReplacedAtTheNextStart) {
    const auto contents = [] { return Files::Read(OnScreenDebugLog::kFileName).value_or(""); };
    // Filled exactly to the limit, so that the next line already counts as too much.
    ASSERT_TRUE(Files::Write(OnScreenDebugLog::kFileName, std::string(OnScreenDebugLog::MaxFileBytes, '.')));
    {
        // The braces end the first log before the second is made below, as a new start of the game
        // would.
        const OnScreenDebugLog log;
        Log::Warning("dropped");
        Log::Error("kept");
        // Skips the filler and leaves what was added: the error is still written to the full file,
        // while the warning is not.
        const std::string added = contents().substr(OnScreenDebugLog::MaxFileBytes);
        EXPECT_THAT(added, Not(HasSubstr("dropped")));
        EXPECT_THAT(added, HasSubstr("12:00:00.000 [Error] kept\n"));
    }

    const OnScreenDebugLog log;
    Log::Info("plain");
    // The second log finds the file full and replaces it: a session heading now stands at the very
    // beginning, and an ordinary message is written again.
    EXPECT_TRUE(contents().starts_with("\n===== SESSION 2025-01-15 12:00:00  v"));
    EXPECT_TRUE(contents().ends_with("[Log] plain\n"));
}

}  // namespace
}  // namespace vorlane
