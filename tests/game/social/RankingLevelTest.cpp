#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/RankingManager.h"
#include "game/ui/UiManager.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

/// What the rankings hold of the player: the boards of the title and the rankings show his level from it.
class RankingLevelTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        FirebaseManager::InitializeRanking();
        ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    }

    static Json Profile() {
        return Cloud::Client().OperatorGetDocument("user_profiles/" + RankingManager::Instance->ScoreKey());
    }
};

TEST_F(RankingLevelTest, ALevelThatLeavesThePowerAsItWasStillReachesThePlayersEntry) {
    ASSERT_TRUE(RunUntil([] { return PlayerControl::Instance && PlayerControl::Instance->BeforeTeamPower() > 0; }, 30));
    // No kill meanwhile: the power stays as it was, and nothing else sends the entry.
    Session().SetGameSpeed(0);
    RunSeconds(1);

    AccountManager& account = *AccountManager::Instance();
    const Tables::Exp* next = Tables::Exp::Get(account.GetPlayerLevel() + 2);
    ASSERT_NE(next, nullptr);
    account.Exp = next->NeedExp;
    const std::int64_t reached = static_cast<std::int64_t>(account.Exp);
    UiManager::Instance->SetLevelUp();
    // The canonical entry is taken at once; the board's score lands with the next save that holds the level.
    EXPECT_TRUE(RunUntil([reached] { return Profile()["exp"].AsInt64() == reached; }, 10)) << Profile().Dump();
}

}  // namespace
}  // namespace vorlane
