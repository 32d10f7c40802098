/*
 * Drives whole title starts against the test cloud and checks which user the rankings end up with.
 * A guest start made offline leaves a local account without a login; the next start with a network
 * adds an anonymous cloud user, and the start after that reuses it. A device whose stored login
 * was a social one must instead stay signed out, even when the rankings are asked to initialize.
 */
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/TitleTest.h"

namespace vorlane {
namespace {

class RankingStartUpTest : public TitleTest {
protected:
    /// A first start without the network, as a guest: the account lives on the device alone.
    void FirstStartOffline() {
        Cloud::Client().SetOffline(true);
        OpenTitle();
        player.Tap("Play as Guest");
        player.Tap("OK");
        player.Until("Start Game", 30);
        ASSERT_FALSE(AuthHelper::IsLoggedIn());
        Cloud::Client().SetOffline(false);
    }

    static bool RankingsReady() { return RankingManager::Instance && RankingManager::Instance->IsReady(); }
};

TEST_F(RankingStartUpTest, AGuestWhoBeganOfflineGetsACloudUserAtTheNextStart) {
    FirstStartOffline();
    // Read before the second start, so the comparison below shows that the cloud user was added to
    // this account and not to a fresh one.
    const std::string guid = Preferences::GetString(LoginKeys::kGuid);
    EXPECT_FALSE(RankingsReady());

    OpenTitle();
    player.Until("Start Game", 30);
    ASSERT_TRUE(RunUntil(RankingsReady, 15));
    EXPECT_TRUE(AuthHelper::IsAnonymous());
    EXPECT_EQ(RankingManager::Instance->CurrentUid(), AuthHelper::CurrentUserId());
    EXPECT_EQ(Preferences::GetString(LoginKeys::kGuid), guid) << "the device's account stays the same";

    // Once there is a user, a later start keeps it.
    const std::string uid = AuthHelper::CurrentUserId();
    OpenTitle();
    player.Until("Start Game", 30);
    EXPECT_EQ(AuthHelper::CurrentUserId(), uid);
}

TEST_F(RankingStartUpTest, ADeviceThatLostItsSocialLoginGetsNoGuestFromTheRankings) {
    Preferences::SetString(LoginKeys::kPlatform, LoginKeys::kGoogle);
    Device::Override().reachability = NetworkReachability::NotReachable;
    OpenTitle();
    ASSERT_TRUE(AuthHelper::AccountUnverified);

    // A repeated attempt must not fall back to an anonymous sign-in either; the twelve seconds
    // leave time for a late one.
    for (int start = 0; start < 2; ++start) RankingManager::Instance->Initialize({});
    RunSeconds(12);
    EXPECT_FALSE(AuthHelper::IsLoggedIn());
    EXPECT_FALSE(RankingsReady());
}

}  // namespace
}  // namespace vorlane
