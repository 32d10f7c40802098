#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/modes/rift/CrystalManager.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/CloudWatch.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

/// The rift's donation against the embedded backend, in the growth phase.
class CrystalDonationTest : public GameTest {
protected:
    void SetUp() override {
        uid = SignInAsGuest();
        Cloud::Client().OperatorSet("config/crystal",
                                    Json::Parse(R"({"enabled": true, "dailyDonateCap": 100000})").value());
        // 11:00 on Thursday in UTC+9: the shards' growth phase.
        PassTime(TimeSpan::FromHours(14));
        // Signed in, as the game is once it has started: its saves are whole ones.
        NetworkManager::Instance()->offlineLoginCompleted = true;
        StartRift();
    }

    static CrystalManager& Rift() { return *CrystalManager::Instance(); }

    /// The rift as a start of the game has it.
    static void StartRift() {
        CrystalManager::Instance();
        ASSERT_TRUE(RunUntil([] { return CrystalManager::CrystalEnabled; }, 30));
        Rift().RefreshPhase();
        ASSERT_EQ(Rift().CurrentPhase, CrystalManager::Phase::Grow);
    }

    /// Every shard that the server counted of the player's donations.
    std::int64_t Counted() {
        std::int64_t sum = 0;
        const Json donations = Cloud::Client().OperatorGet("crystal_donations");
        for (const JsonMember& player : donations.Members()) {
            for (const JsonMember& day : player.value.Members()) sum += day.value.AsInt64();
        }
        return sum;
    }

    static void GiveShards(int count) {
        AsSetup([count] { GameManager::GetRewardNoSendServer({CrystalManager::MATERIAL_KEY}, {count}, false); });
    }

    /// Donates as the hub's button does, and waits for the word.
    static std::optional<bool> Donate(int amount) {
        std::optional<bool> word;
        Rift().Donate(amount, [&word](bool ok, int) { word = ok; });
        EXPECT_TRUE(RunUntil([&word] { return word.has_value(); }, 60));
        return word;
    }

    /// Plays until the donation that waits has the server's word.
    static void Settle() {
        EXPECT_TRUE(RunUntil([] { return !Rift().DonationWaits(); }, 60));
    }

    std::string uid;
    CloudWatch cloud;
};

// The shards, the day's count and the request that waits for the server's word are paid in one action before the
// server hears of it, and what the word gives back in another: a kill at any file operation of either, and the next
// start, pay exactly the shards that the server counted.
TEST_F(CrystalDonationTest, AKillAtAnyMomentPaysTheShardsThatTheServerCountedAndNoOthers) {
    constexpr int kAmount = 10;
    for (const bool staysBroken : {false, true}) {
        for (int failing = 0;; ++failing) {
            const std::string where = Concat(staysBroken ? "broken from " : "failing ", failing);
            GiveShards(100);
            Store().SaveAll();
            ASSERT_FALSE(Rift().DonationWaits()) << where;
            const int before = Rift().FragmentCount();
            const std::int64_t counted = Counted();

            int operations = 0;
            Files::SetFaultInjector([&](FileOperation, const std::string& path) {
                if (path.find("/logs/") != std::string::npos) return FileError::None;
                const int index = operations++;
                return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
            });
            {
                const bool checked = std::exchange(SaveTransaction::ChecksChanges, true);
                const ScopeGuard restore([checked] { SaveTransaction::ChecksChanges = checked; });
                Donate(kAmount);
            }
            Files::SetFaultInjector({});
            EXPECT_EQ(SaveTransaction::TakeChangesOutside(), 0) << where;
            const bool reached = operations > failing;

            TakeLoggedErrors();
            KillAndReload();
            Rift().node->Destroy();
            StartRift();
            Settle();
            TakeLoggedErrors();

            const int paid = before - Rift().FragmentCount();
            EXPECT_EQ(paid, Counted() - counted) << where;
            if (!reached) {
                EXPECT_EQ(paid, kAmount) << where;
                EXPECT_GT(failing, 1) << where;
                break;
            }
        }
    }
}

// A donation whose answer never came waits, paid, and is sent again until it has one; the server counts it once,
// whether it had heard the first call or not.
TEST_F(CrystalDonationTest, ADonationWhoseAnswerWasLostIsSentAgainAndCountedOnce) {
    for (const CloudFault::Effect lost : {CloudFault::Effect::LoseReply, CloudFault::Effect::LoseRequest}) {
        GiveShards(50);
        const int before = Rift().FragmentCount();
        const std::int64_t counted = Counted();
        const int today = Rift().DonatedToday();
        Cloud::Faults().Add({.operation = "call", .target = "donateCrystal", .effect = lost, .times = 1});
        Donate(20);
        Settle();
        EXPECT_EQ(Rift().FragmentCount(), before - 20);
        EXPECT_EQ(Rift().DonatedToday(), today + 20);
        EXPECT_EQ(Counted() - counted, 20) << "counted once";
    }

    // Killed while it waits: the next start sends it.
    GiveShards(50);
    const int before = Rift().FragmentCount();
    const std::int64_t counted = Counted();
    Cloud::Faults().Add(
        {.operation = "call", .target = "donateCrystal", .effect = CloudFault::Effect::LoseReply, .times = 1});
    Rift().Donate(20, {});
    ASSERT_TRUE(RunUntil([this] { return !cloud.CallsOf("donateCrystal").empty(); }, 10));
    KillAndReload();
    Rift().node->Destroy();
    StartRift();
    Settle();
    EXPECT_EQ(Rift().FragmentCount(), before - 20);
    EXPECT_EQ(Counted() - counted, 20);

    // A donation beyond the day's cap gives back what the server did not count.
    const int today = Rift().DonatedToday();
    Cloud::Client().OperatorSet("config/crystal/dailyDonateCap", Json(today + 5));
    GiveShards(50);
    const int held = Rift().FragmentCount();
    EXPECT_EQ(Donate(10), true);
    EXPECT_EQ(Rift().FragmentCount(), held - 5);
    EXPECT_EQ(Rift().DonatedToday(), today + 5);
    EXPECT_FALSE(Rift().DonationWaits());
}

}  // namespace
}  // namespace vorlane
