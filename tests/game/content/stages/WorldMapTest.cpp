#include "StagesTest.h"

#include "engine/FrameLoop.h"
#include "widgets/DrawOrder.h"

#include "game/app/services/UIAdvBuff.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/stages/UIChapterGoal.h"
#include "game/content/stages/UIWorldMap.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/content/stages/WorldAtlas.h"
#include "game/foundation/records/CellData.h"
#include "game/ui/InGameUi.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/TouchArea.h"
#include "widgets/UiElement.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

class WorldMapTest : public StagesTest {
protected:
    static UIWorldMapRenewal& Map() { return *UIWorldMapRenewal::Instance; }

    static constexpr int kWhetstone = 2001;

    /// The drop list and the place in it of the thing of that key.
    static std::pair<Ref<RecyclingGrid>, int> DropCellOf(int key) {
        for (const Ref<RecyclingGrid>& grid : Map().node->GetAllInChildren<RecyclingGrid>()) {
            for (int i = 0; i < grid->Count(); ++i) {
                const auto cell = grid->RecordAt<WorldStageRewardCellData>(i);
                if (cell && cell->material && cell->material->key == key) return {grid, i};
            }
        }
        return {};
    }

    static std::string RowOf(int stageKey) {
        const Tables::Stage& stage = *Tables::Stage::Get(stageKey);
        return Format("{0}. {1}", stage.Zone, UiManager::GetText(stage.StageName));
    }
};

TEST_F(WorldMapTest, AStageUnfoldsAndIsReplayedWithAutoAdvanceOff) {
    Reach(1030105);
    EnterBattle();
    Result().SetToggleDirect(true);
    Open(UIWorldMapRenewal::Instance);
    RunSeconds(0.3);
    player.Tap("StageList/Enter");
    EXPECT_TRUE(player.Sees("You are on this stage already."));
    player.Tap(RowOf(1030107));
    EXPECT_FALSE(IsEnabled(UIWorldMapRenewal::Instance, "Enter"));

    player.Tap(RowOf(1030105));
    RunSeconds(1.5);
    // Equipment that a stage drops is no thing of the list's: its cell stays empty and opens nothing.
    player.Tap("Cell/Thing");
    EXPECT_FALSE(player.Sees("Grade: "));
    player.Tap(RowOf(1030102));
    player.Tap("Cell/Portrait");
    Shots("map-monster");
    EXPECT_TRUE(player.Sees(Format("Level {0}", Tables::Stage::Get(1030102)->MonsterLv)));

    player.Tap("StageList/Enter");
    FinishSetUp();
    EXPECT_FALSE(Map().IsOpen());
    EXPECT_FALSE(Result().IsNextStage());
    EXPECT_EQ(Account().GameStage, 1030102);
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

TEST_F(WorldMapTest, ADropCellShowsAMaterialOrUseItemAndOpensItsBox) {
    Reach(1030105);
    EnterBattle();
    Open(UIWorldMapRenewal::Instance);
    RunSeconds(0.3);
    player.Tap(RowOf(1030105));
    RunSeconds(1.5);
    const auto [drops, whetstone] = DropCellOf(kWhetstone);
    ASSERT_TRUE(drops);
    drops->ScrollToIndex(whetstone);
    RunSeconds(0.1);
    UiInput::SendClick(drops->CellOf(whetstone)->node->FindDeep("Thing"));
    Shots("map-unfolded");
    EXPECT_TRUE(player.Sees(UiManager::GetText(Tables::Material::Get(kWhetstone)->MaterialName)));
}

// The played stage's row opens marked; its first tap shows its monsters as any row's does, and the next folds them.
TEST_F(WorldMapTest, ThePlayedStagesRowUnfoldsAtItsFirstTap) {
    Reach(1030105);
    EnterBattle();
    Open(UIWorldMapRenewal::Instance);
    RunSeconds(0.3);
    EXPECT_FALSE(UiPlayer::CanTap("Cell/Portrait"));

    player.Tap(RowOf(1030105));
    EXPECT_TRUE(UiPlayer::CanTap("Cell/Portrait"));
    player.Tap(RowOf(1030105));
    EXPECT_FALSE(UiPlayer::CanTap("Cell/Portrait"));
    player.Tap("StageList/Enter");
    EXPECT_TRUE(player.Sees("You are on this stage already."));
}

TEST_F(WorldMapTest, UprightTheShorterListStillShowsTheChosenStageAndEntersAnother) {
    Resize(720, 1280);
    Reach(1010105);
    EnterBattle();
    Open(UIWorldMapRenewal::Instance);
    RunSeconds(0.3);
    // A stage that seven rows would show unscrolled is scrolled into the fewer rows an upright screen has room for.
    EXPECT_TRUE(UiPlayer::CanTap(RowOf(1010105)));
    EXPECT_FALSE(UiPlayer::CanTap(RowOf(1010101)));

    const int next = Account().GetNextStage();
    player.Tap(Format(UiManager::GetText("Chapter"), Tables::Stage::Get(next)->Chapter));
    player.Tap(RowOf(next));
    player.Tap("StageList/Enter");
    FinishSetUp();
    EXPECT_FALSE(Map().IsOpen());
    EXPECT_EQ(Account().GameStage, next);
}

TEST_F(WorldMapTest, ATurnOfTheScreenKeepsTheRowsThatWereInView) {
    Reach(1040115);
    EnterBattle();
    Open(UIWorldMapRenewal::Instance);
    RunSeconds(0.3);
    for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}, {720, 1600}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        RunSeconds(0.3);
        EXPECT_TRUE(UiPlayer::CanTap(RowOf(1040115)));
        EXPECT_FALSE(UiPlayer::CanTap(RowOf(1040101)));
    }
}

TEST_F(WorldMapTest, OnAShortUprightScreenThePaintingScrollsToEveryChapter) {
    const std::vector<int> chapters = WorldAtlas::ChaptersOf(3);
    Reach(3020111);
    EnterBattle();
    for (const auto [width, height] : {std::pair{768, 1024}, {1024, 1280}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        Open(UIWorldMapRenewal::Instance);
        RunSeconds(0.3);
        // The played chapter's flag is in sight; from the painting's top, the last one lies below the cut.
        EXPECT_TRUE(UiPlayer::CanTap("Flags3/Flag2"));
        const Rect painting = UiElement::Of(Map().node->Find("Map/Painting"))->WorldBox();
        player.Wheel(UiPlayer::PixelOf(painting.Center()), 10);
        RunSeconds(1);
        EXPECT_FALSE(UiPlayer::CanTap("Flags3/Flag7"));

        player.Drag(UiPlayer::PixelOf({painting.Center().x, painting.y + 8}),
                    UiPlayer::PixelOf({painting.Center().x, painting.Max().y - 8}));
        RunSeconds(1);
        player.Tap("Flags3/Flag7");
        EXPECT_EQ(Map().currentChapter, chapters.at(6));

        // The wheel scrolls back up; a chapter's tab brings its flag into sight again.
        player.Wheel(UiPlayer::PixelOf(painting.Center()), 10);
        RunSeconds(1);
        EXPECT_FALSE(UiPlayer::CanTap("Flags3/Flag7"));
        player.Tap("Chapters/Tabs/Tab6");
        RunSeconds(0.3);
        EXPECT_TRUE(UiPlayer::CanTap("Flags3/Flag7"));
        EXPECT_EQ(Map().currentChapter, chapters.at(6));
        Ui().ClosePopup(UIWorldMapRenewal::Instance);
        Settle();
    }
}

// 1024 x 1280 and 768 x 1024 are both 960 units high, and differ in width only.
TEST_F(WorldMapTest, AWindowAsHighButNarrowerLaysTheMapOutAgain) {
    EnterBattle();
    Resize(1024, 1280);
    Open(UIWorldMapRenewal::Instance);
    RunSeconds(0.3);
    Resize(768, 1024);
    RunSeconds(0.3);
    const Rect screen = UiScreen::Box();
    for (const char* part : {"Map/Worlds/Tab0", "Map/Worlds/Tab3", "Map/Edge", "Chapters"}) {
        const Rect box = UiElement::Of(Map().node->Find(part))->WorldBox();
        EXPECT_EQ(screen.Intersection(box), box) << part;
    }
}

TEST_F(WorldMapTest, EveryWorldShowsItsChaptersAndLightsOnlyTheChosenOne) {
    SpeakKorean();
    EnterBattle();
    Open(UIWorldMapRenewal::Instance);
    for (int world = 1; world <= UIWorldMapRenewal::OpenWorldCount(); ++world) {
        player.Tap(Format("Worlds/Tab{0}", world - 1));
        EXPECT_EQ(player.CanTap("Flag7"), WorldAtlas::ChaptersOf(world).size() == 7) << world;
        player.Tap("Flag2");
        player.Tap("Chapters/Tabs/Tab4");
        RunSeconds(0.3);
        Shot(Format("map-world{0}", world));

        EXPECT_EQ(Map().currentChapter, WorldAtlas::ChaptersOf(world).at(4));
        const auto& arrows = Map().GetArrowList(world);
        for (std::size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i]->ActiveInHierarchy(), i == 4) << world;
    }
}

TEST_F(WorldMapTest, TheClassicMapEntersTheNextStageOfALaterWorld) {
    Reach(WorldAtlas::StagesOf(2, 9).at(10)->key);
    EnterBattle();
    const Ref<UIWorldMap> map = UIPopup::Create<UIWorldMap>(InGameUi::PopupLayer);
    Open(map);
    RunSeconds(1.1);
    Shot("map-classic");
    EXPECT_TRUE(player.CanTap(RowOf(Account().GetNextStage())));
    map->OnClickEnter();
    EXPECT_EQ(Account().GameStage, Account().GetNextStage());
    EXPECT_FALSE(map->IsOpen());
}

TEST_F(WorldMapTest, ChapterGoalsCompareTheHeroWithEachChapter) {
    Reach(1030101);
    EnterBattle();
    Open(UIChapterGoal::Instance);
    Shots("chapter-goals");
    EXPECT_TRUE(player.Sees("Ch.3 (Hurdle)"));
    EXPECT_TRUE(player.Sees(Format("{0:#,0} / 30,000", Tables::Character::Get(1)->Attack)));
}

// From a clear until the next stage has begun the battle takes no other stage; the player is told so.
TEST_F(WorldMapTest, EnteringWhileTheBattleMovesOnAfterAClearSaysToWait) {
    Overpower();
    Reach(1010103);
    const int first = Account().GameStage = Account().GetNextStage();
    const int earlier = 1010102;
    EnterBattle();
    ASSERT_TRUE(PlayToResult());
    Open(UIWorldMapRenewal::Instance);
    RunSeconds(0.3);
    player.Tap(RowOf(earlier));
    player.Tap("StageList/Enter");
    EXPECT_TRUE(player.Sees("Try again in a moment."));
    EXPECT_TRUE(Map().IsOpen());
    EXPECT_EQ(Account().GameStage, first);

    ASSERT_TRUE(RunUntil([] { return !GameManager::Instance->isWin && !UiManager::Instance->isEnd; }, 15));
    player.Tap("StageList/Enter");
    FinishSetUp();
    EXPECT_FALSE(Map().IsOpen());
    EXPECT_EQ(Account().GameStage, earlier);
}

TEST_F(WorldMapTest, AClearedStageRepeatsUntilThePlayerAsksForTheNext) {
    Overpower();
    const int first = Account().GameStage = Account().GetNextStage();
    EnterBattle();
    ASSERT_TRUE(PlayToResult());
    RunSeconds(1);
    Shots("result-stage");
    ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 4));
    EXPECT_EQ(Account().GameStage, first);

    Account().GameStage = Account().GetNextStage();
    ChangeMode(0);
    ASSERT_TRUE(PlayToResult());
    RunSeconds(0.2);
    player.Tap("Buttons/Next");
    EXPECT_EQ(Account().GameStage, first + 2);
}

// With nothing dropped, the drops' box says so in the place of its cells; a drop takes the note away.
TEST_F(WorldMapTest, AResultWithoutDropsSaysSoInTheirBox) {
    EnterBattle();
    const Ref<Node> drops = Result().node->FindDeep("Drops");
    const Ref<Node> note = drops->FindDeep("Empty");
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped);
        Ui().ClearQueuesInven();
        if (dropped) Ui().getMaterialQueue.push_back(std::make_shared<InvenMaterial>(InvenMaterial{2001, 3}));
        Open(UIStageReward::Instance);
        RunSeconds(0.5);
        EXPECT_TRUE(drops->ActiveInHierarchy());
        EXPECT_EQ(note->ActiveInHierarchy(), !dropped);
        EXPECT_EQ(static_cast<bool>(Result().node->FindDeep("Reward")), dropped);
        if (!dropped) Shots("result-no-drops");
        Ui().CloseAllPopup();
        RunSeconds(0.5);
    }
}

// The result closes itself over the summons. A tap aimed at its Next that lands a moment after it has gone, where a
// summon button lay under Next, must not spend diamonds; once that moment is over, the summon button works again.
TEST_F(WorldMapTest, ATapAimedAtAResultThatClosedItselfSummonsNothing) {
    Overpower();
    Account().GameStage = Account().GetNextStage();
    Account().Dia = 5'000;
    EnterBattle();
    Open(UISummonRenewal::Instance);
    ASSERT_TRUE(PlayToResult());
    RunSeconds(0.5);
    const Rect next = TouchArea::Of(Result().node->FindDeep("Next"))->WorldBox();
    const Rect pull = TouchArea::Of(UISummonRenewal::Instance->node->FindDeep("Pull1"))->WorldBox();
    ASSERT_FALSE(next.Intersection(pull).IsEmpty());
    const Vec2 overlap = UiPlayer::PixelOf(next.Intersection(pull).Center());

    const auto weaponPulls = [] { return Account().SummonCountList.at(0); };
    ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 4));
    RunSeconds(0.2);
    player.TapAt(overlap);
    RunSeconds(2);
    EXPECT_EQ(weaponPulls(), 0);
    player.TapAt(overlap);
    RunSeconds(2);
    EXPECT_EQ(weaponPulls(), 1);
}

// Where no picture is made, a result that closes itself does only the eye's work that places its own tree before it
// guards its buttons: the guards lie where a whole look puts the buttons, lying, upright and after a turn of the
// screen that no look has followed.
TEST_F(WorldMapTest, AResultsGuardsLieWhereAWholeLookPutsItsButtons) {
    const auto byPlace = [](std::vector<Rect> rects) {
        std::ranges::sort(rects, {},
                          [](const Rect& rect) { return std::tuple(rect.x, rect.y, rect.width, rect.height); });
        return rects;
    };
    Overpower();
    Account().GameStage = Account().GetNextStage();
    EnterBattle();
    for (const auto [width, height] : {std::pair(1280, 720), std::pair(720, 1600), std::pair(1280, 720)}) {
        ASSERT_TRUE(PlayToResult());
        RunSeconds(1);
        FrameLoop::SetPicturesMade(false);
        Resize(width, height);
        RunSeconds(0.3);
        UiInput::GuardButtons(Result().node, 0.5f);
        const std::vector<Rect> guarded = byPlace(UiInput::Guarded());

        FrameLoop::PrepareSight();
        std::vector<Rect> placed;
        DrawOrder whole;
        for (const DrawOrder::Item& item : whole.Collect()) {
            if (item.area == nullptr || !item.area->TakesTaps() || !item.area->node->IsWithin(Result().node)) continue;
            const Rect covered = item.state.clip.Intersection(item.area->WorldBox());
            if (!covered.IsEmpty()) placed.push_back(covered);
        }
        FrameLoop::SetPicturesMade(true);
        EXPECT_GE(guarded.size(), 2) << width;
        EXPECT_EQ(guarded, byPlace(placed)) << width;
        ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 6));
        RunSeconds(1);
    }
}

// The result comes up over the summons, where the player is tapping away. A tap meant for the summons that lands on
// the result's switch, its Next or a reward cell as the result appears neither turns the switch, nor moves the stage
// on, nor opens the reward's box; a tap made a moment later turns the switch.
TEST_F(WorldMapTest, ATapLandingAsAResultComesUpOverAWindowPressesNothingOnIt) {
    Overpower();
    Account().GameStage = Account().GetNextStage();
    EnterBattle();
    Open(UISummonRenewal::Instance);
    for (const int key : {2001, 2010}) {
        Ui().getMaterialQueue.push_back(std::make_shared<InvenMaterial>(InvenMaterial{key, 3}));
    }
    ASSERT_TRUE(RunUntil([] { return Result().IsOpen() && UiElement::Of(Result().node)->Alpha() > 0; }, 150));
    const int stage = Account().GameStage;
    const bool advancing = Result().IsNextStage();
    const auto pointAt = [](std::string_view name) {
        return UiPlayer::PixelOf(UiElement::Of(Result().node->FindDeep(name))->WorldBox().Center());
    };

    player.TapAt(pointAt("AutoStage"));
    player.TapAt(pointAt("Next"));
    // The second cell comes a moment after the result.
    const Ref<Node> cells = Result().node->FindDeep("Reward")->Parent();
    ASSERT_TRUE(RunUntil([&] { return cells->ChildCount() >= 2; }, 0.3));
    player.TapAt(UiPlayer::PixelOf(UiElement::Of(cells->Children().back())->WorldBox().Center()));
    RunSeconds(0.1);
    EXPECT_EQ(Result().IsNextStage(), advancing);
    EXPECT_TRUE(Result().IsOpen());
    EXPECT_EQ(Account().GameStage, stage);
    EXPECT_FALSE(UIPopup::IsPanelShown(UISystem::Instance->ItemInfoDescObj));

    RunSeconds(0.5);
    player.TapAt(pointAt("AutoStage"));
    RunSeconds(0.1);
    EXPECT_NE(Result().IsNextStage(), advancing);
}

// The sleep screen hides the result and takes the taps: a tap on it lifts it, and the result's buttons are guarded from
// the moment that they show.
TEST_F(WorldMapTest, AResultUnderTheSleepScreenGuardsItsButtonsOnceTheScreenIsLifted) {
    Overpower();
    Account().GameStage = Account().GetNextStage();
    EnterBattle();
    Open(UISummonRenewal::Instance);
    Ui().OnClickSleepModeOn();
    ASSERT_TRUE(RunUntil([] { return Result().IsOpen() && UiElement::Of(Result().node)->Alpha() > 0.5f; }, 150));
    const bool advancing = Result().IsNextStage();
    const Vec2 autoStage = UiPlayer::PixelOf(UiElement::Of(Result().node->FindDeep("AutoStage"))->WorldBox().Center());

    player.TapAt(autoStage);
    EXPECT_FALSE(Ui().IsSleepMode) << "the tap reached the sleep screen";
    EXPECT_EQ(Result().IsNextStage(), advancing);
    RunFrames(1);
    player.TapAt(autoStage);
    RunSeconds(0.1);
    EXPECT_EQ(Result().IsNextStage(), advancing) << "a tap on a button that has just come out is refused";

    RunSeconds(0.5);
    player.TapAt(autoStage);
    RunSeconds(0.1);
    EXPECT_NE(Result().IsNextStage(), advancing);
}

TEST_F(WorldMapTest, AResultClosingItselfUnderAWindowLeavesThatWindowsButtonsToTheTaps) {
    Overpower();
    Account().GameStage = Account().GetNextStage();
    EnterBattle();
    ASSERT_TRUE(PlayToResult());
    Open(UIAdvBuff::Instance);
    ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 4));
    RunSeconds(0.2);
    player.Tap("UIAdvBuff/Window/TitleBar/Close");
    RunSeconds(0.5);
    EXPECT_FALSE(UIAdvBuff::Instance->IsOpen());
}

// A stage clears under the upgrades that the player has open. The result sits aside: the tabs of the upgrades, beside
// its window, take the taps while it is up and as soon as the cover of the next stage's set-up has gone, within the
// moment after the result closed itself: only where its own buttons were is guarded.
TEST_F(WorldMapTest, AWindowOpenUnderAResultKeepsTheTapsBesideIt) {
    Overpower();
    Account().GameStage = Account().GetNextStage();
    EnterBattle();
    Open(UIUpgrade::Instance);
    UIUpgrade& upgrades = *UIUpgrade::Instance;
    ASSERT_TRUE(PlayToResult());
    RunSeconds(0.5);
    player.Tap("UIUpgrade/Window/Tabs/Tab2");
    EXPECT_EQ(upgrades.CurrentTopTab, UIUpgrade::kGrowthTab);

    ASSERT_TRUE(RunUntil([] { return !Result().IsOpen(); }, 4));
    ASSERT_TRUE(RunUntil([this] { return player.CanTap("UIUpgrade/Window/Tabs/Tab0"); }, 0.3));
    player.Tap("UIUpgrade/Window/Tabs/Tab0");
    EXPECT_EQ(upgrades.CurrentTopTab, UIUpgrade::kStatTab);
}

// The window under a result closes while the result is up, by a tap beside it. From then on the result holds the
// screen, as one that opened alone does: the HUD's buttons beside it take no taps.
TEST_F(WorldMapTest, AResultLeftAloneByTheWindowUnderItKeepsTheTapsOffTheHud) {
    Overpower();
    Account().GameStage = Account().GetNextStage();
    EnterBattle();
    Open(UIAdvBuff::Instance);
    ASSERT_TRUE(PlayToResult());
    RunSeconds(0.5);
    player.Tap("UIAdvBuff/Window/TitleBar/Close");
    RunSeconds(0.3);
    ASSERT_FALSE(UIAdvBuff::Instance->IsOpen());
    ASSERT_TRUE(Result().IsOpen());
    EXPECT_FALSE(player.CanTap("Bag"));
    EXPECT_TRUE(player.CanTap("Buttons/Next"));
}

}  // namespace
}  // namespace vorlane
