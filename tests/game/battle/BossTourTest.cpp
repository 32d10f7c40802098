// Every world's boss, fought to its end in both orientations.

#include <algorithm>
#include <limits>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/StoreReview.h"
#include "game/app/title/TouchManager.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

/// The chapters from `first` to `last`, fought in one session. Five chapters make a tour, and the tours run beside
/// each other.
struct Tour {
    // The default for last. No chapter compares greater than it, so a tour given only its first
    // chapter runs to the end of the stage table.
    static constexpr int kToTheEnd = std::numeric_limits<int>::max();
    int first;
    int last = kToTheEnd;
};

class BossTourTest : public BareBattleTest, public ::testing::WithParamInterface<Tour> {
protected:
    static MonsterManager& Field() { return *MonsterManager::Instance; }

    // The manager may hold no boss yet, so null is tested first. The type check keeps out anything
    // else kept in that slot, and the node check waits until the body is active in the scene, not
    // merely assigned.
    static bool IsBossShown() {
        const Ref<MonsterControl> boss = Field().Monsterboss;
        return boss && boss->ObjectType == OBJ_TYPE::BOSS && boss->listener->node->ActiveInHierarchy();
    }
};

TEST_P(BossTourTest, EveryChaptersBossShowsAndFalls) {
    const auto [first, last] = GetParam();
    Preferences::SetInt(TouchManager::kAutoSleepKey, 0);
    StoreReview::SetIsAlreadyReview(true);
    EnterBattle();
    std::vector<int> bossStages;
    for (const Tables::Stage& row : Tables::Stage::data()) {
        // Only the last stage kept is compared, so the first row of type 2 in a chapter is taken
        // and later ones in that chapter are passed over. This relies on a chapter's rows standing
        // together in the table.
        const bool opens = bossStages.empty() || Tables::Stage::Get(bossStages.back())->Chapter != row.Chapter;
        if (row.Stage_Type == 2 && opens) bossStages.push_back(row.key);
    }
    int fought = 0;
    for (const int key : bossStages) {
        Tables::Stage& row = *Tables::Stage::Get(key);
        if (row.Chapter < first || row.Chapter > last) continue;
        ++fought;
        SCOPED_TRACE(key);
        // Written through the table's pointer rather than to a copy, before the mode change that
        // sets up the fight. Level 1 lets a new account's hero win within the time allowed below.
        row.MonsterLv = row.MonsterAtkLv = row.BossLv = row.BossAtkLv = 1;
        const int position = Tables::Stage::data().IndexOf(key);
        // The stage just before the boss becomes the best one, so the boss is the next to be won.
        // The boss must not be the table's first row, since position - 1 would then be -1.
        Account().SetBestStage(Tables::Stage::data().at(position - 1).key);
        NetworkManager::Instance()->SetGameStage(key);
        // Odd chapters are fought in portrait and even ones in landscape: the tour from 8 to 12
        // has 9 and 11 at 720 by 1600, the others at 1280 by 720.
        Resize(row.Chapter % 2 ? 720 : 1280, row.Chapter % 2 ? 1600 : 720);
        ChangeMode(0);
        ASSERT_TRUE(RunUntil(IsBossShown, 180));
        RunSeconds(2.5);
        Shot(Format("boss-{0}-a", row.Chapter));
        RunSeconds(4);
        Shot(Format("boss-{0}-b", row.Chapter));
        EXPECT_TRUE(RunUntil([] { return Session().isWin; }, 120));
        // The result, closed by its own countdown if not by hand, starts the next field.
        ASSERT_TRUE(RunUntil([] { return UIStageReward::Instance->IsOpen() || Session().isSettingGameMode; }, 10));
        if (UIStageReward::Instance->IsOpen()) UIStageReward::Instance->OnClickBack();
        FinishSetUp();
    }
    // A closed tour must meet each of its chapters, so 8 to 12 expects 5. An open one has no known
    // length, and max(fought, 1) only demands that it was not empty.
    EXPECT_EQ(fought, last == Tour::kToTheEnd ? std::max(fought, 1) : last - first + 1);
}

// From the eighth chapter to the last.
INSTANTIATE_TEST_SUITE_P(Chapters, BossTourTest,
                         ::testing::Values(Tour{8, 12}, Tour{13, 17}, Tour{18, 22}, Tour{23, 27}, Tour{28, 32},
                                           Tour{33, 37}, Tour{38, 42}, Tour{43}),
                         [](const ::testing::TestParamInfo<Tour>& info) {
                             const Tour& tour = info.param;
                             return tour.last == Tour::kToTheEnd ? Format("From{0}", tour.first)
                                                                 : Format("From{0}To{1}", tour.first, tour.last);
                         });

}  // namespace
}  // namespace vorlane
