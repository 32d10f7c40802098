#include <gtest/gtest.h>

#include "game/content/shop/MonthlyBlessHud.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/ui/UiManager.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

class MonthlyBlessHudTest : public BattleTest {
protected:
    static Ref<MonthlyBlessHud> Hud() { return UiManager::Instance->node->Get<MonthlyBlessHud>(); }
};

TEST_F(MonthlyBlessHudTest, TheBlessingIconsShowThePassesDaysWhileItRunsAndTheGoblinsStaysHidden) {
    ASSERT_TRUE(Hud()) << "the battle's start adds it";
    player.Run(0.2);
    Hud()->Step();
    for (const Ref<Node>& icon : Hud()->Icons()) EXPECT_FALSE(icon->ActiveSelf());

    MonthlyPassManager::OnPurchased(MonthlyPassManager::BUFF_BM);
    const int days = MonthlyPassManager::RemainingDays(MonthlyPassManager::BUFF_BM);
    Hud()->Step();
    for (int i = 0; i < MonthlyBlessHud::COUNT; ++i) {
        const Ref<Node>& icon = Hud()->Icons()[i];
        if (i == MonthlyBlessHud::GOBLIN_INDEX) {
            EXPECT_FALSE(icon->ActiveSelf()) << "the goblin pass never reports days";
            continue;
        }
        EXPECT_TRUE(icon->ActiveSelf()) << i;
        EXPECT_EQ(icon->Find<Label>("Time")->PlainText(), std::to_string(days) + "d");
        EXPECT_EQ(icon->Find<Label>("Plus")->PlainText(), "+");
    }
    Shot("monthly-bless-hud");
}

}  // namespace
}  // namespace vorlane
