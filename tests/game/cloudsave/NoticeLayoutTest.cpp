// The cloud save's dialogs and notices over the battle, in both languages and both orientations.

#include <algorithm>

#include "base/Format.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/cloudsave/CloudSaveTest.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Device.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// One run of the suite: a language and a screen size in pixels. The orientation isn't stored but
// follows from the sides, so 1280 by 720 counts as landscape and 720 by 1600 as portrait.
struct Look {
    bool korean;
    int width;
    int height;
};

class NoticeLayoutTest : public WithCloudSave<BareBattleTest>, public ::testing::WithParamInterface<Look> {
protected:
    // The language is chosen before the battle is entered and the size is set once the cloud save
    // has begun; Settle comes last, so each test starts from the layout of its own Look.
    void SetUp() override {
        if (GetParam().korean) SpeakKorean();
        EnterBattle();
        FinishSetUp();
        Hero().SetEnabled(false);
        Begin(CommitMode::Atomic);
        Resize(GetParam().width, GetParam().height);
        Settle();
    }

    /// Photographs the screen, and checks that no label of a popup lies partly off the screen.
    void Photograph(const std::string& screen) {
        player.Run(0.6);
        const auto [korean, width, height] = GetParam();
        Shot(Format("cloud-{0}-{1}-{2}", screen, korean ? "ko" : "en", width > height ? "landscape" : "portrait"));
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            // Battle texts behind the notice are left out: only a sight with text whose node path
            // contains "Popup" is measured.
            if (sight.text.empty() || !Contains(sight.node->Path(), "Popup")) continue;
            const Rect& rect = sight.rect;
            // Touching the edge is allowed: on a screen 720 wide, a label at x 700 may be 20 wide
            // but not 21. EXPECT lets one run report all the labels that stick out.
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= width && rect.y + rect.height <= height)
                << screen << ": " << sight.text;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(, NoticeLayoutTest,
                         ::testing::Values(Look{false, 1280, 720}, Look{false, 720, 1600}, Look{true, 1280, 720},
                                           Look{true, 720, 1600}),
                         [](const auto& look) {
                             // Joins both halves into names such as KoreanPortrait; googletest
                             // needs them unique and free of spaces or punctuation.
                             return Concat(look.param.korean ? "Korean" : "English",
                                           look.param.width > look.param.height ? "Landscape" : "Portrait");
                         });

TEST_P(NoticeLayoutTest, TheConflictAndTheForcedSaveFitTheScreen) {
    ASSERT_EQ(Upload(), Reason::None);
    OtherDeviceSaves(900, {.nick = "Other", .level = 42, .power = 1'234'567, .bestStage = 1010110});
    EarnGold(20);

    // The pending fields are filled by hand and the popup is called directly, so the layout
    // doesn't depend on a download finding the conflict.
    Sync().PendingCloudSummary = std::make_shared<AccountSummary>(
        AccountSummary{.nick = "Other", .level = 42, .power = 1'234'567, .bestStage = 1010110});
    Sync().pendingCloudTs = Clock::UnixMs();
    Sync().pendingCloudVer = 2;
    NetworkManager::Instance()->ShowCloudConflictPopup({});
    Photograph("conflict");
    // Both dialogs use the same UIChoicePopup instance. Left open, the conflict would satisfy the
    // IsOpen wait below at once, and the second shot would show the wrong dialog.
    UIChoicePopup::Instance->ManagerClosePopup();
    Settle();

    Ui().ShowForceSavePopup();
    ASSERT_TRUE(RunUntil([] { return UIChoicePopup::Instance->IsOpen(); }, 20));
    Photograph("force-save");
}

// Each column's lines stand as they are written, a side's name whole; only the recommendation may go under the name.
TEST_P(NoticeLayoutTest, TheConflictsColumnsBreakNoLineButBeforeTheMark) {
    ASSERT_EQ(Upload(), Reason::None);
    OtherDeviceSaves(900, {.nick = "Other", .level = 42, .power = 1'234'567, .bestStage = 1010110});
    EarnGold(20);
    // Both outcomes are needed, since the mark moves: the left column carries the colour 00FF7F
    // when the cloud is ahead, the right one when this device is.
    for (const bool cloudAhead : {true, false}) {
        SCOPED_TRACE(cloudAhead ? "the cloud ahead" : "this device ahead");
        // Behind this device's first stage, the cloud's save counts as the lesser one.
        Sync().PendingCloudSummary = std::make_shared<AccountSummary>(
            cloudAhead ? AccountSummary{.nick = "Other", .level = 42, .power = 1'234'567, .bestStage = 1010110}
                       : AccountSummary{.nick = "Other", .level = 1, .power = 1, .bestStage = 1});
        Sync().pendingCloudTs = Clock::UnixMs();
        Sync().pendingCloudVer = 2;
        NetworkManager::Instance()->ShowCloudConflictPopup({});
        player.Run(0.6);
        const Ref<Label> left = UIChoicePopup::Instance->DescTxt;
        const Ref<Label> right = left->node->Parent()->Find<Label>("DescRight");
        ASSERT_TRUE(right);
        EXPECT_THAT(left->Text(), ::testing::HasSubstr(cloudAhead ? "00FF7F" : "■"));
        EXPECT_THAT(right->Text(), ::testing::HasSubstr(cloudAhead ? "※" : "00FF7F"));
        for (const Ref<Label>& column : {left, right}) {
            const bool marked = column->Text().find("00FF7F") != std::string::npos;
            // A text with three line feeds has four written lines; it may show four, or five if it
            // carries the mark. A higher count means that a line was wrapped.
            EXPECT_LE(column->LineCount(), std::ranges::count(column->Text(), '\n') + 1 + (marked ? 1 : 0))
                << column->Text();
        }
        UIChoicePopup::Instance->ManagerClosePopup();
        Settle();
    }
}

TEST_P(NoticeLayoutTest, TheOutageAndTheKickFitTheScreen) {
    // Unsaved gold gives the upload something to send, so the outage leaves work undone.
    EarnGold(20);
    Device::Override().reachability = NetworkReachability::NotReachable;
    Cloud::Client().SetOffline(true);
    EXPECT_TRUE(CloudSyncManager::IsRetryable(Upload()));
    PassSeconds(61);
    ASSERT_TRUE(Ui().OfflineIndicatorObj->ActiveInHierarchy());
    Photograph("outage");

    Device::Override().reachability = NetworkReachability::ViaLocalNetwork;
    Cloud::Client().SetOffline(false);
    BreakWrite(Effect::LoseRequest, 4);
    Cloud::Client().OperatorSet(CloudSave::SessionPath(cid), Json::Object({{"sessionId", "other"}}));
    PassSeconds(31);
    // Has to hold before the shot: without the kick there might be no popup on screen, and
    // Photograph would pass with nothing to measure.
    ASSERT_TRUE(Sync().SuppressUpload);
    Photograph("kick");
}

}  // namespace
}  // namespace vorlane
