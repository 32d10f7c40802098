/*
 * Checks that a block set by the operators keeps a player out, both on the title and while the
 * game loads. Each block is written to the cloud under the player's uid and reaches the running
 * game through its connection, so a test sets or lifts it and then looks at the window.
 */
#include "base/Encoding.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/BlockGuardManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/Utility.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"
#include "support/TitleTest.h"

namespace vorlane {
namespace {

class BlockGuardTest : public TitleTest {
protected:
    // The node can be an object with details, a plain true, or null to lift the block. The half
    // second lets the change arrive before the test goes on.
    void Block(const Json& node) const {
        Cloud::Client().OperatorSet("blocked/" + uid, node);
        RunSeconds(0.5);
    }

    std::string uid = OpenTitleAsGuest();
};

TEST_F(BlockGuardTest, TheTitleRefusesToStartUntilTheBlockIsLifted) {
    Block(Json::Object({{"at", "2025-01-15 09:00"}}));
    EXPECT_TRUE(UiPlayer::Sees("ID: " + uid));
    player.Tap("Window/LeftBtn");
    EXPECT_THAT(UrlDecode(Application::LastOpenedUrl()), ::testing::HasSubstr("\n차단 시각: 2025-01-15 09:00\n"));

    player.Tap(kStartButton);
    EXPECT_TRUE(UiPlayer::Sees("Account Restricted"));
    player.Tap("Window/LeftBtn");

    Block(nullptr);
    StartGame();
}

TEST_F(BlockGuardTest, ABlockDuringLoadingStopsTheBattleAndOnlyItsButtonLeadsOn) {
    player.Tap(kStartButton);
    Block(true);
    player.Until("Account Restricted", 5);
    EXPECT_EQ(GameManager::Instance->GameSpeed(), 0);

    Settle();
    // The back key must neither close the window nor restart the game.
    player.Back();
    EXPECT_FALSE(Application::RestartRequested());
    EXPECT_TRUE(UiPlayer::Sees("Account Restricted"));
}

TEST_F(BlockGuardTest, ItSpeaksFourLanguages) {
    // A language without its own text falls back to English, as "fr" does.
    for (const auto& [notices, spoken] : {std::pair{"zh-cht", "zh"}, {"ja", "ja"}, {"ko", "ko"}, {"fr", "en"}}) {
        Utility::langForNotice = notices;
        EXPECT_EQ(BlockGuardManager::Lang(), spoken);
    }
}

}  // namespace
}  // namespace vorlane
