/*
 * Checks which hits of other raiders the rift picks from its feed to show as ghosts, and how a
 * ghost's damage, cooldown and flight time are worked out. The tests fill FeedEntries and the
 * static settings by hand and read the choice through PickEntries. Picking has a memory: a hit
 * handed out once, to a caller or to Prefetch, is not offered again, so each call depends on the
 * ones before it.
 */
#include <gmock/gmock.h>

#include "engine/render/ParticleSystem.h"
#include "game/battle/field/FxPool.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/rift/CrystalGhosts.h"
#include "game/modes/rift/CrystalManager.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Entry = CrystalManager::FeedEntry;

class CrystalGhostsTest : public GameTest {
protected:
    void SetUp() override { Account().NickName = "Me"; }

    static CrystalManager& Rift() { return *CrystalManager::Instance(); }
    // All hits share one uid, so raiders can be told apart here by nickname alone. The age is
    // counted back from the manager's own clock.
    static Entry Hit(std::string nick, std::int64_t raw, std::int64_t agoMs) {
        return Entry{.nick = std::move(nick), .raw = raw, .ts = CrystalManager::NowMs() - agoMs, .uid = "u"};
    }
    static std::vector<std::string> Picked(int count) {
        std::vector<std::string> names;
        for (const Entry& e : CrystalGhosts::PickEntries(Rift(), count))
            names.push_back(e.nick + "@" + std::to_string(e.raw));
        return names;
    }
};

TEST_F(CrystalGhostsTest, RecentOtherRaidersAreShownOnceEachFreshestFirst) {
    // Rook has hits 5, 60 and 90 seconds old, and the freshest, 300, stands for him. Bea's is 30
    // seconds old and comes second.
    Rift().FeedEntries = {Hit("Rook", 100, 60'000), Hit("Me", 500, 1'000),    Hit("Ash", 0, 1'000),
                          Hit("Rook", 300, 5'000),  Hit("Old", 900, 301'000), Hit("Rook", 200, 90'000),
                          Hit("Bea", 50, 30'000),   Hit("", 70, 1'000)};
    EXPECT_THAT(Picked(3), ::testing::ElementsAre("Rook@300", "Bea@50"))
        << "not the player, not a hit of nothing, not one past the window, each raider once";
    // Rook's older hits follow one per call, 100 before 200: age decides, not damage.
    EXPECT_THAT(Picked(3), ::testing::ElementsAre("Rook@100")) << "a shown hit is not shown again this season";
    EXPECT_THAT(Picked(3), ::testing::ElementsAre("Rook@200"));
    EXPECT_THAT(Picked(3), ::testing::IsEmpty());
}

TEST_F(CrystalGhostsTest, AnEffectMadeWithoutThePoolIsStartedAgainAndAPooledOneIsLeftToThePool) {
    const Ref<Node> fx = Node::Create("Pillar");
    const Ref<ParticleSystem> particles = fx->AddChild<ParticleSystem>("Sparks");
    particles->StopAndClear();
    fx->SetActive(false);

    CrystalGhosts::EnsurePlaying(fx);
    EXPECT_FALSE(fx->ActiveSelf()) << "the pool restarts what it hands out";

    // The switch is static, so it has to be turned back on at the end or later tests would run
    // without the pool.
    FxPool::Enabled = false;
    CrystalGhosts::EnsurePlaying(fx);
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_TRUE(particles->IsPlaying());
    CrystalGhosts::EnsurePlaying(nullptr);
    FxPool::Enabled = true;
}

TEST_F(CrystalGhostsTest, TheWindowAndTheCountAreBounded) {
    CrystalManager::GhostWindowSec = 1;
    Rift().FeedEntries = {Hit("A", 10, 9'000), Hit("B", 10, 11'000)};
    EXPECT_THAT(Picked(5), ::testing::ElementsAre("A@10")) << "a window below 10 s counts as 10 s";

    CrystalManager::GhostWindowSec = 300;
    Rift().FeedEntries.clear();
    for (int i = 0; i < 14; ++i) Rift().FeedEntries.push_back(Hit("P" + std::to_string(i), 10, 1'000 + i));
    CrystalManager::GhostCount = 25;
    // The ten hits prepared here count as handed out although none has been shown, and a
    // GhostCount of 25 does not raise that limit.
    CrystalGhosts::Prefetch(CrystalManager::Instance());
    // Without a player on the field nothing spawns, and the prepared list holds at most ten.
    EXPECT_THAT(Picked(20), ::testing::SizeIs(4)) << "the prefetch took ten of the fourteen";
    CrystalManager::GhostCount = 0;
    EXPECT_FALSE(CrystalGhosts::Spawn(CrystalManager::Instance(), nullptr));
}

TEST_F(CrystalGhostsTest, DamageCooldownsAndFlightsFollowTheBattleSpeed) {
    // Even a hit of 1 must leave a unit damage of 1; rounding down to 0 would make the ghost
    // harmless.
    EXPECT_EQ(CrystalGhosts::UnitDamageOf(1), 1);
    EXPECT_EQ(CrystalGhosts::UnitDamageOf(37), 1);
    EXPECT_EQ(CrystalGhosts::UnitDamageOf(380), 10);
    // The cooldown shrinks in proportion to the speed over 2.9: 5.8 is twice that and halves 10 to
    // 5. At 0.5 the divisor would be about 0.17, so 0.3 is used and 10 / 0.3 gives 33.33.
    EXPECT_NEAR(CrystalGhosts::CooldownOf(10, 1, 2.9f), 10, 1e-4);
    EXPECT_NEAR(CrystalGhosts::CooldownOf(10, 1, 5.8f), 5, 1e-4);
    EXPECT_NEAR(CrystalGhosts::CooldownOf(10, 1, 0.5f), 33.33, 0.01) << "the divisor stops at 0.3";
    // The base of 1 is raised to 2 before the factor 0.2 applies, which gives 0.4.
    EXPECT_NEAR(CrystalGhosts::CooldownOf(1, 0.2f, 2.9f), 0.4, 1e-4) << "at least two seconds before the cut";
    EXPECT_NEAR(CrystalGhosts::FlightOf(4, 1.5f), 0.25f, 1e-5);
    // Flight time is held between 0.12 and 0.8, however small or large the first argument is.
    EXPECT_FLOAT_EQ(CrystalGhosts::FlightOf(0.1f, 1.5f), 0.12f);
    EXPECT_FLOAT_EQ(CrystalGhosts::FlightOf(100, 1.5f), 0.8f);
}

}  // namespace
}  // namespace vorlane
