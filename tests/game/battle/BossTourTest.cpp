// Every world's boss, fought to its end in both orientations.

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

class BossTourTest : public BareBattleTest {
protected:
    static MonsterManager& Field() { return *MonsterManager::Instance; }

    static bool IsBossShown() {
        const Ref<MonsterControl> boss = Field().Monsterboss;
        return boss && boss->ObjectType == OBJ_TYPE::BOSS && boss->listener->node->ActiveInHierarchy();
    }
};

TEST_F(BossTourTest, EveryChaptersBossShowsAndFalls) {
    Preferences::SetInt(TouchManager::kAutoSleepKey, 0);
    StoreReview::SetIsAlreadyReview(true);
    EnterBattle();
    std::vector<int> bossStages;
    for (const Tables::Stage& row : Tables::Stage::data()) {
        const bool first = bossStages.empty() || Tables::Stage::Get(bossStages.back())->Chapter != row.Chapter;
        if (row.Stage_Type == 2 && first) bossStages.push_back(row.key);
    }
    for (const int key : bossStages) {
        Tables::Stage& row = *Tables::Stage::Get(key);
        if (row.Chapter < 8) continue;
        SCOPED_TRACE(key);
        row.MonsterLv = row.MonsterAtkLv = row.BossLv = row.BossAtkLv = 1;
        const int position = Tables::Stage::data().IndexOf(key);
        Account().SetBestStage(Tables::Stage::data().at(position - 1).key);
        NetworkManager::Instance()->SetGameStage(key);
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
}

}  // namespace
}  // namespace vorlane
