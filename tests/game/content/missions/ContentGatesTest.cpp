/*
 * Checks which contents a player may enter, and when the quiet period for beginners holds. The
 * state comes from three places: the account's guide quest and flags, the table rows, and the
 * stored preferences. Tests change that state directly, then ask LockContentManager,
 * ContentUnlocks or NewbieQuiet for the answer. The two gates treat a key without a row in
 * opposite ways: LockContentManager keeps it shut, while ContentUnlocks lets it through.
 */
#include <gmock/gmock.h>

#include "game/app/title/TitleManager.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class ContentGatesTest : public GameTest {
protected:
    // Replaces the whole quest list with one record and clears the finished flag, so a test that
    // wants the chain ended must set the flag after this call. The key is the quest in progress:
    // at 20, quest 19 counts as passed and 20 does not.
    static void AtGuideQuest(int key) {
        Account().isFinishGuideMission = false;
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{key, 0, 0})};
    }
    // Dereferences the lookup unchecked, so the key must name an installed row. Writes through the
    // reference are what the gates read on their next call.
    static Tables::Manager& Row(std::string_view key) { return *Tables::Manager::Get(key); }
    static bool Open(std::string_view key) { return LockContentManager::IsContentOpen(key); }
};

TEST_F(ContentGatesTest, AContentOpensOncePassedAndOnlyWithTheContentsItNeeds) {
    AtGuideQuest(20);
    Row("OpenRanking").NeedGuideQuest = 19;
    Row("OpenCollection").NeedGuideQuest = 20;
    EXPECT_TRUE(Open("OpenRanking"));
    EXPECT_FALSE(Open("OpenCollection"));

    // Quest 1 is long passed at 20, so the answer hangs on OpenMission alone: needing 30 shuts
    // both, needing 19 opens both.
    Row("OpenSpecialMission").NeedGuideQuest = 1;
    Row("OpenMission").NeedGuideQuest = 30;
    EXPECT_FALSE(Open("OpenSpecialMission")) << "the mission it needs is shut";
    Row("OpenMission").NeedGuideQuest = 19;
    EXPECT_TRUE(Open("OpenSpecialMission"));

    EXPECT_FALSE(Open("NoSuchContent"));
    Account().GuideQuestList.clear();
    EXPECT_FALSE(Open("OpenRanking")) << "no guide record, and the chain not ended";
}

TEST_F(ContentGatesTest, TheAdFreeProductAndTheEndOfTheChainOpenContents) {
    AtGuideQuest(1);
    EXPECT_FALSE(Open("OpenAdvertisingBuff"));
    Account().IsBuyDeleteAdv = true;
    EXPECT_TRUE(Open("OpenAdvertisingBuff"));

    // Ending the chain outweighs the quest record, which still stands at 1, but the contents named
    // in OpenContents are still checked.
    Account().isFinishGuideMission = true;
    EXPECT_TRUE(Open("OpenArena"));
    Row("OpenArena").OpenContents = "NoSuchContent";
    EXPECT_FALSE(Open("OpenArena")) << "a broken chain stays shut";
    // A chain that comes back on itself would never end.
    Row("OpenArena").OpenContents = "OpenRanking";
    // Closes the loop from OpenArena to OpenRanking and back. The check has to stop and answer
    // shut.
    Row("OpenRanking").OpenContents = "OpenArena";
    EXPECT_FALSE(Open("OpenArena"));
}

TEST_F(ContentGatesTest, TestModeOpensEverything) {
    AtGuideQuest(1);
    TitleManager::isTest = true;
    EXPECT_TRUE(Open("OpenArena"));
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::GUILD));
}

TEST_F(ContentGatesTest, TheLateGatesOpenByGuideStageOrAnOlderAccount) {
    // Without a signed-in user the late gates stand open, and the shut results below could not be
    // seen.
    SignInAsGuest();
    AtGuideQuest(30);
    Row("OpenGuild").NeedGuideQuest = 200;
    Row("OpenGuild").NeedStage = 0;
    Row("OpenCrystal").NeedGuideQuest = 200;
    Row("OpenCrystal").NeedStage = 0;
    ASSERT_FALSE(ContentUnlocks::IsLegacyAccount()) << "made just now, on this installation";
    EXPECT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::GUILD));
    EXPECT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));
    EXPECT_TRUE(ContentUnlocks::IsOpen("NoSuchContent")) << "the gate fails open";

    // Both rows hold the same needs, 200 and 0, yet only the guild opens: it has a stage of its
    // own, while a NeedStage of 0 opens nothing for the crystal.
    Account().SetBestStage(ContentUnlocks::GUILD_STAGE);
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::GUILD));
    EXPECT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));
    Row("OpenCrystal").NeedStage = ContentUnlocks::GUILD_STAGE;
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));
    // Takes the stage route away again, so that quest 29, passed at 30, must open the gate by
    // itself.
    Row("OpenCrystal").NeedStage = 0;
    Row("OpenCrystal").NeedGuideQuest = 29;
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));
}

TEST_F(ContentGatesTest, TheLateGatesFollowTheirRowsThroughANewSetOfRows) {
    SignInAsGuest();
    AtGuideQuest(30);
    Row("OpenCrystal").NeedGuideQuest = 200;
    Row("OpenCrystal").NeedStage = 0;
    EXPECT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));

    const auto rows = std::make_shared<Tables::Manager::Rows>();
    Tables::Manager::Install(rows);
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL)) << "a set without the row fails open";
    // The row goes into the set already installed, through the pointer kept here. A gate that
    // remembered the earlier miss would still answer open.
    rows->Put(ContentUnlocks::CRYSTAL).NeedGuideQuest = 200;
    EXPECT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL)) << "the row added to the set in use";

    const auto next = std::make_shared<Tables::Manager::Rows>();
    next->Put(ContentUnlocks::CRYSTAL).NeedGuideQuest = 29;
    Tables::Manager::Install(next);
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL)) << "the row of the new set";
    // This set's row still needs quest 200, so an answer kept from the other set would show as
    // open.
    Tables::Manager::Install(rows);
    EXPECT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL)) << "the first set again";
}

TEST_F(ContentGatesTest, AnAccountOlderThanThisInstallationFindsTheLateGatesOpen) {
    SignInAsGuest();
    const double created = ContentUnlocks::CreatedSec();
    ASSERT_GT(created, 0);
    // Puts the first run two hours after the account's creation: created at 1000000, it becomes
    // 1007200. The account then counts as older than the installation.
    Preferences::SetString(ContentUnlocks::FIRST_RUN_KEY, std::to_string(created + 2 * 3600.0));
    AtGuideQuest(30);
    Row("OpenGuild").NeedGuideQuest = 200;
    EXPECT_TRUE(ContentUnlocks::IsLegacyAccount());
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::GUILD));
}

TEST_F(ContentGatesTest, WithoutASignedInUserTheLateGatesAreOpen) {
    AtGuideQuest(30);
    Row("OpenEqAwaken").NeedGuideQuest = 200;
    EXPECT_EQ(ContentUnlocks::CreatedSec(), 0);
    EXPECT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::AWAKEN));
}

TEST_F(ContentGatesTest, TheFirstRunIsStoredOnceAndReadBack) {
    const double first = ContentUnlocks::FirstRunSec();
    EXPECT_GT(first, 0);
    double stored = 0;
    const std::string text = Preferences::GetString(ContentUnlocks::FIRST_RUN_KEY);
    // std::stod throws on empty text, so the test stops here if nothing was stored.
    ASSERT_FALSE(text.empty());
    stored = std::stod(text);
    EXPECT_EQ(stored, first);
}

TEST_F(ContentGatesTest, TheQuietPeriodHoldsThroughTheFirstFiftyQuests) {
    struct Case {
        int key;
        int lastKey;
        int finished;
        bool quiet;
    };
    // Quiet needs a current quest of at most 50, a stored last key below 50 and no finished mark.
    // The fifth case shows the stored key winning: quest 12 is early, but a last key of 50 ends
    // the quiet.
    const Case cases[] = {{12, 11, 0, true},  {12, 11, 1, false}, {50, 49, 0, true},
                          {51, 50, 0, false}, {12, 50, 0, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        if (c.key > 0) {
            AtGuideQuest(c.key);
        } else {
            // Key 0 stands for an account with no guide record, which is not quiet.
            Account().GuideQuestList.clear();
        }
        Preferences::SetInt(UIGuideMisstion::kLastKeyPref, c.lastKey);
        Preferences::SetInt(UIGuideMisstion::kFinishedPref, c.finished);
        EXPECT_EQ(NewbieQuiet::Active(), c.quiet) << "quest " << c.key << ", last " << c.lastKey;
    }
}

TEST_F(ContentGatesTest, WaitingActionsRunOnceInTheirOrderAndALaterOneReplacesItsId) {
    std::vector<std::string> ran;
    NewbieQuiet::WhenDone("attendance", [&] { ran.push_back("first"); });
    // FirePending has to contain this exception, as one escaping it would fail the test.
    NewbieQuiet::WhenDone("eventPopup", [&] { throw std::runtime_error("broken popup"); });
    NewbieQuiet::WhenDone("attendance", [&] { ran.push_back("second"); });
    // An action with an empty id is dropped, so "nameless" never reaches the list.
    NewbieQuiet::WhenDone("", [&] { ran.push_back("nameless"); });
    ASSERT_TRUE(NewbieQuiet::HasPending());
    NewbieQuiet::FirePending();
    EXPECT_THAT(ran, testing::ElementsAre("second"));
    EXPECT_FALSE(NewbieQuiet::HasPending());
    // The first call emptied the queue, so firing again must leave the count at 1.
    NewbieQuiet::FirePending();
    EXPECT_EQ(ran.size(), 1U);
}

}  // namespace
}  // namespace vorlane
