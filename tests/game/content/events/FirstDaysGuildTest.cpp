/*
 * Covers the guild step of the first days: which guilds are recommended, how the page offers them,
 * and when the offer may begin. Recommend is given guild documents and the player's level, and
 * returns candidates in display order. ShowGuild draws prepared text and reports the player's
 * choice through callbacks, so the page is tested without a guild server. Recommend needs the
 * guild tuning, which the fixture therefore waits for.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/content/events/FirstDays.h"
#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "game/social/guild/GuildManager.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

/// A new player in battle, with the guild's tuning read.
class FirstDaysGuildTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        FirstDays::Tick();
        GuildManager::Instance();
        // Member limits come from the tuning, so the tests must not start before it is read;
        // ninety seconds is the most the wait may take.
        ASSERT_TRUE(RunUntil([] { return GuildManager::Instance()->ConfigLoaded; }, 90));
    }
};

TEST_F(FirstDaysGuildTest, OnlyGuildsThatTakeThePlayerAtOnceAreRecommendedBiggestFirst) {
    const Json docs = Json::Parse(R"([
        {"id": "small", "fields": {"name": "Small", "lv": 3, "memberCount": 10}},
        {"id": "empty", "fields": {"name": "Empty", "lv": 9, "memberCount": 0}},
        {"id": "strict", "fields": {"name": "Strict", "lv": 9, "memberCount": 15, "joinType": "approve"}},
        {"id": "high", "fields": {"name": "High", "lv": 9, "memberCount": 15, "minLevel": 25}},
        {"id": "full", "fields": {"name": "Full", "lv": 1, "memberCount": 10}},
        {"id": "big", "fields": {"name": "Big", "lv": 5, "memberCount": 12}},
        {"id": "old", "fields": {"name": "Old", "lv": 5, "memberCount": 10}},
        {"id": "odd", "fields": {"name": "Odd", "lv": "x", "memberCount": 1}}])")
                          .value_or(Json());
    // The player's level is 20, which rules out the guild asking for 25. "full" has 10 members at
    // level 1 and "old" the same 10 at level 5, where there is still room. "old" also ties with
    // "small" on members, and goes first with level 5 against 3 although it is listed later.
    const std::vector<FirstDays::Reco> recos = FirstDays::Recommend(docs, 20);
    std::vector<std::string> order;
    for (const FirstDays::Reco& reco : recos) order.push_back(reco.gid);
    EXPECT_EQ(order, (std::vector<std::string>{"big", "old", "small", "odd"}))
        << "approval, a level above the player's, a full or an empty guild is left out";
    ASSERT_FALSE(recos.empty());
    EXPECT_EQ(recos.front().max, GuildManager::Instance()->MaxMembersAt(5));
    EXPECT_EQ(recos.back().lv, 1) << "an unreadable level counts as 1";
}

TEST_F(FirstDaysGuildTest, TheGuildPageShowsThreeGuildsOrOffersToBrowse) {
    bool joined = false, browsed = false;
    // Level, members and limit are handed over as text and shown as they are: the full 12/12 guild
    // still appears, because the filtering belongs to Recommend.
    ASSERT_TRUE(UIFirstDaysPopup::ShowGuild(
        {{"Big", "3", "12", "12"}, {"Old", "5", "10", "14"}}, [&] { joined = true; }, [&] { browsed = true; }));
    player.Run(0.5);
    EXPECT_TRUE(UiPlayer::Sees("Guilds are now open!"));
    EXPECT_TRUE(UiPlayer::Sees("Lv.3   12/12"));
    EXPECT_TRUE(UiPlayer::Sees("Old"));
    EXPECT_FALSE(UiPlayer::Sees("No open guilds right now. Browse or create your own!"));
    Shot("firstdays-guild");
    player.Tap("Join ★ Guild");
    player.Run(0.5);
    EXPECT_TRUE(joined);

    // With no guilds there is nothing to join, so the join callback may be null.
    ASSERT_TRUE(UIFirstDaysPopup::ShowGuild({}, nullptr, [&] { browsed = true; }));
    player.Run(0.5);
    EXPECT_TRUE(UiPlayer::Sees("No open guilds right now. Browse or create your own!"));
    player.Tap("Browse Guilds");
    player.Run(0.5);
    EXPECT_TRUE(browsed);
}

TEST_F(FirstDaysGuildTest, TheRecommendationWaitsForTheSecondDay) {
    FirstDays::TryGuildRecommend(Ref<Component>(Node::Create("Host")->Add<Component>()));
    // A busy flag still down shows that no search was begun, and the prompt stays unmarked so that
    // a later day can still use it.
    EXPECT_FALSE(FirstDays::_guildBusy) << "never on the first day";
    EXPECT_FALSE(FirstDays::D().guildPrompted);
}

}  // namespace
}  // namespace vorlane
