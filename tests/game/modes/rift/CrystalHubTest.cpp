/*
 * Runs the rift's hub, its reward and ranking rows, a practice battle and shard drops inside a
 * live battle scene, and checks what the player would see. The fixture stores the rift's config,
 * enters the battle and waits for the rift to be enabled. The tests then open popups or call the
 * managers directly, let time pass, and read labels, nodes and boxes. Hub, popups and managers are
 * reached through static instances, so a test sets or closes the state it depends on itself.
 * Closing a popup or resizing the window is followed by a wait before results are read.
 */
#include <gmock/gmock.h>

#include "base/Format.h"
#include "base/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/UIEvent.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalBossPhaseControl.h"
#include "game/modes/rift/CrystalBossRotation.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalPopupCells.h"
#include "game/modes/rift/CrystalShardManager.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/ArenaRewardSlot.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIFullPopupHelp.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using Phase = CrystalManager::Phase;

/// The rift's hub in the battle scene, at noon UTC: 21:00 in UTC+9, while the raid runs.
class CrystalHubTest : public BareBattleTest {
protected:
    // The config is stored before the battle scene comes up, and the wait keeps a test body from
    // running before the rift has read it. The two rank tiers, up to place 1 and up to place 10,
    // are the two rows that the reward board test counts.
    void SetUp() override {
        SignInAsGuest();
        Cloud::Client().OperatorSet("config/crystal", Json::Parse(R"({"enabled": true, "rewards": {"rankTiers": [
            {"max": 1, "items": [[2, 900]]}, {"max": 10, "items": [[2, 300]]}]}})")
                                                          .value());
        EnterBattle();
        ASSERT_TRUE(RunUntil([] { return CrystalManager::CrystalEnabled; }, 30));
    }

    static CrystalManager& Rift() { return *CrystalManager::Instance(); }
    static UICrystal& Hub() { return *UICrystal::Instance; }
    // Follows the phase at the moment of the call, so it is asked again after time has passed.
    static int Today() { return CrystalBossRotation::TodayTab(Rift().CurrentPhase); }

    /// As the rift's button does, once the rift is unlocked.
    static void OpenHub() {
        // A fatal assertion needs a function that returns void, and it ends this helper alone: the
        // calling test goes on with its next line.
        Open(UICrystal::Instance);
        ASSERT_TRUE(Hub().IsOpen());
    }
};

// The notes that stand in for a boss's health while it is read take the card's width under its rewards, and read
// whole at the theme's least size in every language.
TEST_F(CrystalHubTest, TheNotesThatStandInForABosssHealthReadWholeInEveryLanguage) {
    OpenHub();
    RunFrames(2);
    const std::vector<Ref<CrystalBossSlot>> slots = Hub().node->GetAllInChildren<CrystalBossSlot>();
    // front() on an empty vector is undefined, so a hub without boss cards has to stop the test
    // here.
    ASSERT_FALSE(slots.empty());
    const Ref<CrystalBossSlot> slot = slots.front();
    for (const SystemLanguage language : kGameLanguages) {
        // The language has to be stored before UiText::Get is called, since the note's text is
        // looked up in the loop below and handed to the card ready made.
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const char* key : {"UiMsg_Crystal_130", "UiMsg_Crystal_HpWaiting", "UiMsg_Crystal_HpOffline"}) {
            slot->SetRaidHp(0, 0, true, UiText::Get(key, "", ""));
            RunFrames(1);
            const Ref<Label> line = slot->node->Find<Label>(CrystalBossSlot::HP_LABEL);
            ASSERT_TRUE(line);
            // Names the language, the key and the text itself, as a failure inside two nested
            // loops would not show which note was too long.
            const std::string where = Format("{0} {1} \"{2}\"", static_cast<int>(language), key, line->Text());
            EXPECT_GE(line->FinalFontSize(), 16) << where;
            EXPECT_FALSE(line->IsCut()) << where;
        }
    }
    // The loop leaves the last language of the list in Preferences, so English is put back by
    // hand.
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
}

TEST_F(CrystalHubTest, OpensOnTodaysTabAndExplainsWhyAnotherDaysRaidIsShut) {
    // Precondition for the rest: today's tab is derived from the phase, and the first button reads
    // "Raid (" with a ticket count in the boss phase. The check further down matches the prefix,
    // which leaves the count open.
    ASSERT_EQ(Rift().CurrentPhase, Phase::Boss);
    OpenHub();
    EXPECT_EQ(Hub().Tab(), Today());
    EXPECT_THAT(Hub().actionATxt->Text(), ::testing::StartsWith("Raid ("));
    EXPECT_FALSE(Hub().actionABtn->IsGreyed());
    EXPECT_THAT(Hub().tabs->Tab(Today())->label->Text(), ::testing::HasSubstr("(Today)"));

    // The modulo wraps the last weekday tab, WEEKDAY_TABS - 1, round to 0, so the result is a
    // weekday tab whatever day the test runs as.
    const int other = (Today() + 1) % CrystalBossRotation::WEEKDAY_TABS;
    Hub().SelectTab(other);
    EXPECT_TRUE(Hub().actionABtn->IsGreyed()) << "another day's boss";
    // Calls the action directly rather than through the greyed button: it must answer with a toast
    // that gives the opening hour, not start a raid.
    Hub().OnAction(true);
    EXPECT_THAT(Rift().LastToast, ::testing::EndsWith("raid opens that day at 20:00"));

    Hub().SelectTab(UICrystal::REWARD_TAB);
    EXPECT_FALSE(Hub().actionABtn->node->ActiveInHierarchy()) << "the reward tab hides the actions";
    EXPECT_TRUE(Hub().rewardObj->ActiveInHierarchy());
    EXPECT_THAT(Hub().titleTxt->Text(), ::testing::StartsWith("Rewards ("));

    // Every opening starts on today's tab again.
    Ui().ClosePopup(UICrystal::Instance);
    // The hub was closed on the reward tab. A tab remembered from the last visit would therefore
    // show up in the comparison with Today() after this wait.
    RunSeconds(1);
    OpenHub();
    EXPECT_EQ(Hub().Tab(), Today());
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

TEST_F(CrystalHubTest, TheRiftButtonStandsClearAboveTheSleepButtonLyingAndUpright) {
    // Both buttons are found by node name, so renaming either node in the scene fails the
    // assertion below rather than the layout checks.
    const Ref<Node> rift = UiManager::Instance->node->FindDeep("WorldBossBtn");
    const Ref<Node> sleep = UiManager::Instance->node->FindDeep("SleepBtn");
    ASSERT_TRUE(rift && sleep);
    ASSERT_TRUE(RunUntil([&] { return rift->ActiveInHierarchy(); }, 10)) << "the rift is open: its button shows";
    // The order matters: the window is resized for the upright pass and not turned back, so the
    // lying pass has to come first.
    for (const bool upright : {false, true}) {
        if (upright) Resize(720, 1600);
        RunSeconds(0.5);
        // Measures the label under the rift's button, not the button's own box, because the
        // caption is the part that would run into the sleep button.
        const Rect caption = UiElement::Of(rift->GetInChildren<Label>()->node)->WorldBox();
        const Rect face = UiElement::Of(sleep)->WorldBox();
        EXPECT_NEAR(caption.Center().x, face.Center().x, 1) << upright;
        // World y grows upwards, so the caption's lowest edge must not be below the button's
        // highest. Touching edges pass.
        EXPECT_GE(caption.Min().y, face.Max().y)
            << "the caption stands above the sleep button's face, upright " << upright;
    }
}

TEST_F(CrystalHubTest, TheStagesCrystalTurnsOnTheHubsStandLyingAndUprightAndGoesWithTheHub) {
    OpenHub();
    const Ref<Node> crystal = CrystalObject::Shown();
    const Ref<Camera> eye = CrystalObject::StandCamera();
    ASSERT_TRUE(crystal && eye);
    // The stand shows the very texture that the crystal's camera draws into; with two different
    // textures the hub's picture would stay without the crystal.
    EXPECT_EQ(eye->targetTexture, Hub().crystalStand->GetTexture());
    // The game camera, whose view the hub covers, leaves the crystal out; the stand's camera sees only it, and whole,
    // though it is the smallest crystal, with room for the last stage's.
    const LayerMask layer = MaskOf(crystal->Layer());
    EXPECT_EQ(Camera::Main()->cullingMask & layer, 0U);
    EXPECT_EQ(eye->cullingMask, layer);
    const Bounds box = MeshBoundsOf(crystal);
    // A box without height would shrink the corners towards its centre, and the loop below could
    // pass without having measured a real crystal.
    ASSERT_GT(box.Size().y, 0);
    // The three bits of the counter pick the sign on each axis. Corner 5, binary 101, gives +x,
    // -y, +z, so the eight values visit all eight corners.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 at = box.center + Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1) * box.extents;
        // Viewport x and y run from 0 to 1 across the picture, and z is the distance in front of
        // the camera, which is why it is held against the clip planes.
        const Vec3 seen = eye->WorldToViewport(at);
        EXPECT_GT(seen.z, eye->nearClip);
        EXPECT_LT(seen.z, eye->farClip);
        EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1) << corner;
    }
    // Upright, the crystal fills a good part of the stand, and the last stage's, as much larger as it is, would fit.
    const float half = std::max(std::abs(eye->WorldToViewport(box.center + Vec3(0, box.extents.y, 0)).y - 0.5f),
                                std::abs(eye->WorldToViewport(box.center - Vec3(0, box.extents.y, 0)).y - 0.5f));
    EXPECT_GT(half, 0.2f);
    // Scales the half height seen now to that of the last stage; 0.5 is the way from the picture's
    // centre to its edge. With scales of 0.8 now and 1.25 at the last stage, a half of 0.3 would
    // become 0.47 and still fit.
    EXPECT_LT(
        half * CrystalObject::ScaleOf(CrystalManager::MAX_STAGE) / CrystalObject::ScaleOf(CrystalObject::ShownStage()),
        0.5f);

    RunSeconds(0.5);
    // The help comes up by itself on the first opening, so it is given half a second to appear and
    // is then closed before the hub's layout is measured.
    Ui().ClosePopup(UIFullPopupHelp::Instance);
    for (const bool upright : {false, true}) {
        if (upright) Resize(720, 1600);
        RunSeconds(0.5);
        const Rect stand = UiElement::Of(Hub().crystalStand->node)->WorldBox();
        const Rect pane = UiElement::Of(Hub().node->Find("Ranking"))->WorldBox();
        // The boxes are upright rectangles, so two opposite corners inside the pane prove that the
        // whole stand is inside.
        EXPECT_TRUE(pane.Contains(stand.Min()) && pane.Contains(stand.Max())) << upright;
        for (const Ref<Node>& other :
             {Hub().feedTxt->node, Hub().myRankRow->Find("MyRankBg"), Hub().node->Find("Ranking")->Find("ListBack")}) {
            EXPECT_FALSE(UiElement::Of(other)->WorldBox().Overlaps(stand)) << other->Name() << " upright " << upright;
        }
    }

    Ui().ClosePopup(UICrystal::Instance);
    RunSeconds(0.5);
    // Both the crystal and its camera belong to the hub's opening: if either outlived it, it would
    // go on being drawn with no stand to show it.
    EXPECT_FALSE(CrystalObject::Shown());
    EXPECT_FALSE(CrystalObject::StandCamera());
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

TEST_F(CrystalHubTest, TheHelpOpensByItselfOnlyTheFirstTime) {
    OpenHub();
    RunSeconds(0.5);
    EXPECT_TRUE(UIFullPopupHelp::Instance->IsOpen());
    // This stored flag is what keeps the help shut on the second opening, so the test needs it
    // unset at its start.
    EXPECT_EQ(Preferences::GetInt(UICrystal::PREF_HELP_SHOWN), 1);
    EXPECT_THAT(UIFullPopupHelp::Instance->HelpText->Text(), ::testing::HasSubstr("[ Rift ]"));
    Ui().ClosePopup(UIFullPopupHelp::Instance);
    Ui().ClosePopup(UICrystal::Instance);
    RunSeconds(1);
    OpenHub();
    RunSeconds(0.5);
    // The same half second was long enough for the help to appear the first time, which gives its
    // absence now a meaning.
    EXPECT_FALSE(UIFullPopupHelp::Instance->IsOpen());
}

TEST_F(CrystalHubTest, OnceClosedTheHubLeavesTheNextPopupsTitleAndTheRiftsFeedAlone) {
    OpenHub();
    RunSeconds(0.5);
    Ui().ClosePopup(UIFullPopupHelp::Instance);
    Ui().ClosePopup(UICrystal::Instance);
    RunSeconds(1);
    Open(UIEvent::Instance);
    // The full popup's title is shared between popups. The wait gives a closed hub time to
    // overwrite it, had it kept refreshing.
    RunSeconds(2.5);
    EXPECT_EQ(UIFullPopup::Instance->TitleTxt->Text(), UiManager::GetText("UI_EVENT"));
    EXPECT_FALSE(Rift().NeedsRealtime()) << "a closed hub needs no live feed";
}

TEST_F(CrystalHubTest, AnEarlierRiftsBoardLightsNoRankAndNamesNoHolder) {
    const std::string me = CrystalManager::MyUid();
    ASSERT_FALSE(me.empty());
    // The player's own uid is spliced in as the first row, ahead of "Rook", so the player holds
    // place 1 and MyRank can find the row by uid.
    Rift().ParseRank(
        Json::Parse(R"([{"u": ")" + me + R"(", "n": "Tester", "s": 5000}, {"u": "x", "n": "Rook", "s": 10}])").value());
    ASSERT_NE(Rift().MyRank(), nullptr);
    OpenHub();

    // Collects the rows for limited ranks: slots that are switched off are skipped, and so are
    // those that run to 999999, the open end that TierOf gives a reward for everyone.
    const auto tierRows = [] {
        std::vector<Ref<ArenaRewardSlot>> rows;
        for (const Ref<ArenaRewardSlot>& slot : Hub().rewardSlots) {
            if (slot->node->ActiveSelf() && slot->RankFrom >= 1 && slot->RankTo < 999999) rows.push_back(slot);
        }
        return rows;
    };
    const auto lit = [](const Ref<ArenaRewardSlot>& slot) { return slot->MyRankHighlightObj->ActiveSelf(); };

    // The flag is set before the tab is selected because filling the tab reads it. Later it
    // changes with the tab already open, so Refresh has to be called to redraw the rows.
    CrystalManager::RankIsPrevious = false;
    Hub().SelectTab(UICrystal::REWARD_TAB);
    auto tiers = tierRows();
    // The rows are indexed below, so their number is checked first.
    ASSERT_EQ(tiers.size(), 2u);
    EXPECT_TRUE(lit(tiers[0])) << "first on this rift's board";
    EXPECT_THAT(tiers[0]->CenterScoreTxt->Text(), ::testing::StartsWith("Tester\n"));

    // The same board as the previous rift's fallback: it tells nothing of this rift's places.
    CrystalManager::RankIsPrevious = true;
    Hub().Refresh();
    tiers = tierRows();
    EXPECT_FALSE(lit(tiers[0]));
    EXPECT_FALSE(lit(tiers[1]));
    EXPECT_EQ(tiers[0]->CenterScoreTxt->Text(), "None yet");
}

TEST_F(CrystalHubTest, TheRankingKnowsThePlayersRowByItsUidAndWritesNoLevelForOthers) {
    const std::string me = CrystalManager::MyUid();
    // The row is built straight under the hub's node, without opening the hub, so no board data
    // can overwrite what the test puts in.
    const Ref<Node> holder = Node::Create("Rows", Hub().node);
    const Ref<CrystalRankSlot> slot = CrystalRankSlot::Make(holder, 400);

    auto mine = std::make_shared<RankerInfo>();
    mine->uid = me;
    mine->score = 5000;
    mine->xbase->NickName = "Tester";
    slot->SetRankerInfo(mine);
    EXPECT_EQ(slot->RankerNickTxt->Text(), "Lv.1 Tester") << "the account's own level";

    auto other = std::make_shared<RankerInfo>();
    other->uid = "someone-else";
    other->rank = 3;
    other->score = 10;
    other->xbase->NickName = "Rook";
    slot->SetRankerInfo(other);
    EXPECT_EQ(slot->RankerNickTxt->Text(), "Rook");
    // Ranks are stored from zero: a stored 3 is shown as 4.
    EXPECT_EQ(slot->EtcRankTxt->Text(), "4");

    auto finisher = std::make_shared<RankerInfo>();
    finisher->rank = -1;
    finisher->score = 7;
    finisher->xbase->NickName = "Rook";
    slot->SetRankerInfo(finisher);
    // Must follow SetRankerInfo, as it replaces the rank text which that call wrote. The stored
    // rank of -1 stands for no place, so the first-place badge stays off too.
    slot->ApplyFinisher();
    EXPECT_EQ(slot->EtcRankTxt->Text(), "[FFD27A]Finish[-]");
    EXPECT_FALSE(slot->FirstRankObj->ActiveSelf());
}

TEST_F(CrystalHubTest, APracticeBattleGrowsTheBossMarksItsGaugeAndRestoresAllAfter) {
    Rift().TryEnterPractice(Today());
    ASSERT_TRUE(RunUntil(
        [] {
            // The hud component may not be there in the first frames, so it is tested before
            // Active() is called on it, and the boss is awaited last.
            return Rift().node->Get<CrystalBattleHud>() && Rift().node->Get<CrystalBattleHud>()->Active() &&
                   Session().m_Boss;
        },
        30));
    RunSeconds(0.5);
    const Ref<CrystalBattleHud> hud = Rift().node->Get<CrystalBattleHud>();
    // Hud and boss are held from here on, so that the checks after the battle look at the same
    // objects and not at new ones.
    const Ref<MonsterControl> boss = Session().m_Boss;
    EXPECT_GT(CrystalBattleHud::BossHpMax(), 0);
    EXPECT_LE(CrystalBattleHud::BossHpRatio(), 1);
    EXPECT_EQ(hud->PhaseMarks().size(), 2 * CrystalManager::FeverPhases.size()) << "a line and a label each";
    EXPECT_TRUE(boss->node->Get<CrystalBossPhaseControl>()) << "the shipped table names every rift boss";
    // BossScale gives 2.0 at stage 1, so the smallest rift boss clears this bound, while one left
    // at scale 1 would not.
    EXPECT_GT(boss->node->LocalScale().x, 1.5f);

    // Ends the battle by calling the timeout itself, which saves waiting for the battle's clock.
    Rift().OnBattleTimeout();
    ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::NORMAL; }, 30));
    RunSeconds(0.5);
    EXPECT_FALSE(hud->Active());
    EXPECT_EQ(CrystalBattleHud::BossHpMax(), 0);
    // With no boss the maximum is 0, and the ratio reads as a full gauge instead of a division by
    // zero.
    EXPECT_EQ(CrystalBattleHud::BossHpRatio(), 1);
    EXPECT_TRUE(hud->PhaseMarks().empty());
    // The boss may have been destroyed with the battle, in which case the Ref is empty and there
    // is nothing to look at.
    if (boss) EXPECT_FALSE(boss->node->Get<CrystalBossPhaseControl>()) << "its skill and stats are its own again";
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

// Shards drop in battle before the rift opens. The first drop of a sitting says what they are kept for and what opens
// the rift; later drops only arrive, and once the rift is open no drop says it again.
TEST_F(CrystalHubTest, ShardsThatDropBeforeTheRiftOpensSayWhatTheyAreFor) {
    // Returns 0 when the account has no shard stack yet, so the first drop can be measured like
    // the later ones.
    const auto held = [] {
        for (const auto& stack : Account().MaterialList) {
            if (stack->MaterialKey == CrystalShardManager::MATERIAL_KEY) return stack->Count;
        }
        return 0;
    };
    const auto toast = [] { return UISystem::Instance->MsgTxt->Text(); };
    Account().isFinishGuideMission = false;
    // Guide mission 1 lies before the 240 that the toast names, so the rift is shut; 241 further
    // down lies past it and opens the rift.
    Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{1, 0, 0})};
    ASSERT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));
    const int before = held();

    CrystalShardManager::Grant(2, true);
    EXPECT_EQ(held(), before + 2) << "the drop is kept while the rift is shut";
    EXPECT_THAT(toast(), ::testing::AllOf(::testing::StartsWith("Rift Shard +2: kept for the Rift."),
                                          ::testing::HasSubstr("guide mission 240")));

    // Clears the first notice out of the label. Without this, the old text would still be there
    // and fail the check even if the second drop said nothing.
    UISystem::Instance->SetMsg("something else");
    CrystalShardManager::Grant(3, true);
    EXPECT_EQ(held(), before + 5);
    EXPECT_THAT(toast(), ::testing::Not(::testing::HasSubstr("kept for the Rift"))) << "once a sitting";

    // A new sitting, with the rift open.
    CrystalShardManager::Instance()->_toldWhileShut = false;
    // The flag for having told the player was just reset, so it is the open rift alone that must
    // keep the notice back in this part.
    Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{241, 0, 0})};
    ASSERT_TRUE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));
    UISystem::Instance->SetMsg("something else");
    CrystalShardManager::Grant(1, true);
    EXPECT_EQ(held(), before + 6);
    EXPECT_THAT(toast(), ::testing::Not(::testing::HasSubstr("kept for the Rift")));
    // Takes the logged errors and drops them, so this test makes no claim about them.
    TakeLoggedErrors();
}

}  // namespace
}  // namespace vorlane
