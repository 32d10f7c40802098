/*
 * Checks how the signed-in user and the active server together decide ids, paths, payload tags and
 * the push topic. The tests sign in a guest, switch the server through ServerContext and look at
 * what ServerContext, S2Guard and S2PushTopic make of it. Server 1 keeps plain names, while server
 * 2 adds its own prefix or suffix.
 */
#include "game/app/server/S2Guard.h"
#include "game/app/server/S2PushTopic.h"
#include "game/app/server/ServerContext.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/notifications/PushMessaging.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ServerContextTest = BareGameTest;

TEST_F(ServerContextTest, WithoutAUserThereIsNoCharacter) {
    EXPECT_EQ(ServerContext::ServerId(), 1);
    EXPECT_EQ(ServerContext::Capture().Server, 0);
    EXPECT_EQ(ServerContext::Tag(nullptr), Json::Object());
}

TEST_F(ServerContextTest, ServerTwoHasItsOwnIdsPathsAndRules) {
    const std::string uid = SignInAsGuest();
    const Json payload = Json::Object({{"ver", "1.0"}, {"cid", "stale"}});
    // A stored server number of 3 counts as server 1: the path gets no prefix and TagCid leaves
    // even the stale cid alone.
    Preferences::SetInt("Server_Active_" + uid, 3);
    EXPECT_EQ(ServerContext::Rt("chat/global"), "chat/global");
    EXPECT_EQ(S2Guard::TagCid(payload), payload);
    EXPECT_FALSE(S2Guard::BlockWebShop());

    ServerContext::SetActiveForSwitch(uid, 2);
    EXPECT_EQ(ServerContext::Rt("chat/global"), "servers/s2/chat/global");
    EXPECT_EQ(ServerContext::Fs("guilds"), "servers/s2/guilds");
    EXPECT_EQ(ServerContext::Tag(nullptr), Json::Object({{"cid", uid + "_s2"}, {"serverId", 2}}));
    // On server 2 an existing cid is overwritten, not kept, and the other fields stay.
    EXPECT_EQ(S2Guard::TagCid(payload), Json::Object({{"ver", "1.0"}, {"cid", uid + "_s2"}}));
    EXPECT_TRUE(S2Guard::BlockSocialLink());

    Account().UserID = "LOCAL_1";
    RankerInfo ranker;
    ranker.pid = "LOCAL_1";
    EXPECT_TRUE(S2Guard::IsMyRanker(&ranker));
    // An equal pid is enough while the ranker has no uid. Once it has one, it is compared with the
    // character's id, uid + "_s2", and the plain uid does not match.
    ranker.uid = uid;
    EXPECT_FALSE(S2Guard::IsMyRanker(&ranker)) << "the same user's character on server 1";
}

TEST_F(ServerContextTest, EveryChangeOfMeaningOutdatesASnapshot) {
    const std::string uid = SignInAsGuest();
    // Setting the same session twice is deliberate: a repeated value must outdate a snapshot too,
    // as must a switch to the server already active.
    const std::function<void()> changes[] = {
        [] { ServerContext::SetSession("a"); },
        [] { ServerContext::SetSession("a"); },
        [&uid] { ServerContext::SetActiveForSwitch(uid, 1); },
        [] { Cloud::Auth().SignOut(); },
        [] { SignInAsGuest(); },
    };
    for (const auto& change : changes) {
        const ServerContext::Snapshot before = ServerContext::Capture();
        EXPECT_TRUE(before.StillCurrent());
        change();
        EXPECT_FALSE(before.StillCurrent());
    }
    EXPECT_THAT(ServerContext::SessionId, IsEmpty());
}

TEST_F(ServerContextTest, ThePushTopicFollowsTheServerAndRetriesAfterThirtySeconds) {
    const std::string uid = SignInAsGuest();
    PushMessaging::SetTokenRegistration(true);
    ServerContext::SetActiveForSwitch(uid, 2);
    // The check itself calls Tick, so RunUntil also drives the retries.
    const auto subscribed = [] {
        S2PushTopic::Tick();
        return !PushMessaging::Topics().empty();
    };

    PushMessaging::Scripted().failTopicChanges = true;
    EXPECT_FALSE(RunUntil(subscribed, 1));
    PushMessaging::Scripted().failTopicChanges = false;
    // The first attempt fails at the start, so nothing may happen up to second 29 (1 + 28), and
    // the retry must fall within the next 2.
    EXPECT_FALSE(RunUntil(subscribed, 28));
    EXPECT_TRUE(RunUntil(subscribed, 2));
    EXPECT_THAT(PushMessaging::Topics(), ElementsAre("srv_2"));

    RunFrames(2);
    ServerContext::SetActiveForSwitch(uid, 1);
    S2PushTopic::Sync();
    RunFrames(2);
    EXPECT_THAT(PushMessaging::Topics(), IsEmpty());
}

}  // namespace
}  // namespace vorlane
