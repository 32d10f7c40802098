#include <gmock/gmock.h>

#include <utility>

#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::AnyOf;

constexpr int kProduct = 990001;
constexpr int kStageTab = ToInt(PassTicketTab::Stage);

/// Something that a player does, and the values that it changes.
struct Action {
    const char* name;
    std::function<void()> run;
    std::function<std::vector<std::int64_t>()> state;
    /// What must be there before it, done on a healthy disk.
    std::function<void()> prepare = {};
};

/// Fails each file operation of one thing that a player does, that one alone or it and all after it, as a full disk
/// or a cut power would. A kill at once must find all of its values as they were before, or all as they were after;
/// and once the disk is healthy again, the next save must keep the whole of what was done.
class ActionFaultSweepTest : public GameTest {
protected:
    ActionFaultSweepTest() {
        Tables::Reward& pack = Tables::Reward::data().Put("SweepPack");
        pack.ItemKey = {2};
        pack.ItemQty = {100};
        Tables::BM& product = Tables::BM::data().Put(kProduct);
        product.BM_Rewards = {"SweepPack"};
    }

    static std::vector<Action> Actions() {
        return {
            {"a stage clear",
             [] {
                 Account().Gold += 250;
                 NetworkManager::Instance()->StageClear(Account().GameStage);
             },
             [] {
                 return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold), Account().BestStage(),
                                                  Account().GameStage, Account().SeasonPassData.at(kStageTab)};
             }},
            {"a purchase",
             [] {
                 const std::string receipt = Concat(R"({"transactionId": "T-)", ++purchases, R"("})");
                 NetworkManager::Instance()->BuyPaidProduct(kProduct, receipt);
             },
             [] {
                 const auto& bought = Account().BoughtProductDic;
                 return std::vector<std::int64_t>{Account().Dia,
                                                  bought.contains(kProduct) ? bought.at(kProduct)->BuyCount : 0};
             }},
            {"a summon",
             [] {
                 // As the summon screen pays and rolls: SummonTest plays the screen itself.
                 const auto whole = SaveTransaction::Scope();
                 Account().Dia -= 500;
                 NetworkManager::Instance()->RenewalGoods();
                 NetworkManager::Instance()->GetSummons(0, 10);
             },
             [] { return std::vector<std::int64_t>{Account().Dia, Account().SummonCountList.at(0)}; }},
            {"a daily reset",
             [] {
                 const std::string yesterday = ServerClock::LocalNow().Date().AddDays(-1).ToString("yyyyMMdd");
                 Preferences::SetString(LocalDataManager::KEY_LAST_DAILY_RESET, yesterday);
                 Store().EverydayReset();
             },
             [] {
                 return std::vector<std::int64_t>{Preferences::GetInt("PLAY_DAY"),
                                                  Account().GetTicketCount(ToInt(TICKET_TYPE::DUNGEON), 0)};
             }},
            {"an arena battle's pay", [] { NetworkManager::Instance()->SetArenaResult(true, {}); },
             [] { return std::vector<std::int64_t>{Account().DungeonCoin, Account().Dia}; }},
            {"an expedition's claim", [] { NetworkManager::Instance()->ClearDispatch(1, 1); },
             [] {
                 const AccountManager& account = Account();
                 return std::vector<std::int64_t>{
                     static_cast<std::int64_t>(account.Gold), account.Dia, account.PurifiedStone,
                     static_cast<std::int64_t>(account.DispatchInfos.size()), NetworkManager::GetDispatchExp(1, 1)};
             },
             [] { NetworkManager::Instance()->EnterDispatch(1, 1, {Account().MercenaryList.at(0)}, {}); }},
        };
    }

    /// False when the action ended before it came to that operation.
    static bool RunFailingAt(const Action& action, int failing, bool staysBroken) {
        int operations = 0;
        Files::SetFaultInjector([&](FileOperation, const std::string& path) {
            if (path.find("/logs/") != std::string::npos) return FileError::None;
            const int index = operations++;
            return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
        });
        {
            // What the action pays and what it buys must all be in its action.
            const bool checked = std::exchange(SaveTransaction::ChecksChanges, true);
            const ScopeGuard restore([checked] { SaveTransaction::ChecksChanges = checked; });
            SaveTransaction::TakeChangesOutside();
            action.run();
        }
        EXPECT_EQ(SaveTransaction::TakeChangesOutside(), 0) << action.name << ": paid or granted outside its action";
        Files::SetFaultInjector({});
        return operations > failing;
    }

    static inline int purchases = 0;
};

TEST_F(ActionFaultSweepTest, AKillAtOnceFindsAllOfItBeforeOrAllOfItAfter) {
    for (const Action& action : Actions()) {
        for (const bool staysBroken : {false, true}) {
            int failing = 0;
            for (;; ++failing) {
                if (action.prepare) {
                    const SaveTransaction::Outside setup("test setup");
                    action.prepare();
                }
                Store().SaveAll();
                const std::vector<std::int64_t> before = action.state();
                const int failuresBefore = LocalDataManager::SaveFailCount();
                const bool reached = RunFailingAt(action, failing, staysBroken);
                const std::vector<std::int64_t> after = action.state();
                const bool told = LocalDataManager::SaveFailCount() > failuresBefore;
                const bool retrying = SaveFailGuard::Sealed() || Preferences::HasUnflushedChanges();
                TakeLoggedErrors();
                KillAndReload();
                TakeLoggedErrors();
                if (!reached) {
                    // The last run met no failure: it shows that the action changes what is looked at.
                    EXPECT_NE(before, after) << action.name;
                    break;
                }

                const std::string where = Concat(action.name, staysBroken ? ", broken from " : ", failing ", failing);
                const std::vector<std::int64_t> found = action.state();
                EXPECT_THAT(found, AnyOf(before, after)) << where;
                // What did not reach the disk was reported, and waits in memory for the next try.
                if (found != after) {
                    EXPECT_TRUE(told) << where;
                    EXPECT_TRUE(retrying) << where;
                }
            }
            EXPECT_GT(failing, 1) << action.name;
        }
    }
}

TEST_F(ActionFaultSweepTest, TheNextSaveOnAHealthyDiskKeepsAllOfIt) {
    for (const Action& action : Actions()) {
        for (const bool staysBroken : {false, true}) {
            for (int failing = 0;; ++failing) {
                if (action.prepare) {
                    const SaveTransaction::Outside setup("test setup");
                    action.prepare();
                }
                Store().SaveAll();
                const bool reached = RunFailingAt(action, failing, staysBroken);
                const std::vector<std::int64_t> after = action.state();
                RunSeconds(SaveFailGuard::RETRY_GAP + 1);
                Store().SaveAll();
                TakeLoggedErrors();
                KillAndReload();
                TakeLoggedErrors();
                if (!reached) break;
                EXPECT_EQ(action.state(), after)
                    << action.name << (staysBroken ? ", broken from " : ", failing ") << failing;
            }
        }
    }
}

/// A claim of a server mail reports to the server, which a kill cannot take back: wherever the claim is cut, the
/// diamonds are on the device once, or the mail is still there to be claimed, and the server hears of the claim only
/// when they are.
TEST_F(ActionFaultSweepTest, AServerMailsClaimIsPaidOnceWhereverItIsCut) {
    constexpr int kDiamonds = 77'777;
    const std::string uid = SignInAsGuest();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    RunFrames(4);
    const auto sync = [] {
        bool done = false;
        RankingManager::Instance->SyncServerMail([&done] { done = true; });
        ASSERT_TRUE(RunUntil([&done] { return done; }));
        RunFrames(4);
    };
    const auto onServer = [&uid](const std::string& id) {
        return Cloud::Client().OperatorGetDocument("mailbox/" + uid + "/mails/" + id)["status"];
    };

    int mails = 0;
    for (const bool staysBroken : {false, true}) {
        for (int failing = 0;; ++failing) {
            const std::string id = Concat("gift_", ++mails);
            Cloud::Client().OperatorSetDocument(
                "mailbox/" + uid + "/mails/" + id,
                Json::Parse(Concat(R"({"items": [{"key": 2, "count": )", kDiamonds, "}]}")).value());
            sync();
            Store().SaveAll();
            const std::int64_t before = Account().Dia;

            // As the mailbox claims one mail: the rewards are granted in the claim's reply, in its action. A disk that
            // stays broken stays so until the kill, as after a cut of the power, while the claim's messages go out.
            int operations = 0;
            Files::SetFaultInjector([&](FileOperation, const std::string& path) {
                if (path.find("/logs/") != std::string::npos) return FileError::None;
                const int index = operations++;
                return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
            });
            {
                const bool checked = std::exchange(SaveTransaction::ChecksChanges, true);
                const ScopeGuard restore([checked] { SaveTransaction::ChecksChanges = checked; });
                const auto whole = SaveTransaction::Scope();
                NetworkManager::Instance()->MailProcess(
                    id, false, [] { GameManager::GetRewardNoSendServer({2}, {kDiamonds}, true); });
            }
            const bool reached = operations > failing;
            RunFrames(4);
            Files::SetFaultInjector({});
            const bool reported = onServer(id) == Json(1);
            TakeLoggedErrors();
            KillAndReload();
            TakeLoggedErrors();
            sync();

            const std::string where = Concat(staysBroken ? "broken from " : "failing ", failing);
            const std::shared_ptr<MailInfo> mail = FindRecord(Account().MailList, &MailInfo::_id, id);
            ASSERT_TRUE(mail) << where;
            if (Account().Dia == before) {
                EXPECT_FALSE(reported) << where << ": the server heard of a claim that the disk lost";
                EXPECT_EQ(mail->status, 0) << where << ": the mail is there to be claimed again";
            } else {
                EXPECT_EQ(Account().Dia, before + kDiamonds) << where;
                EXPECT_EQ(mail->status, 1) << where;
                EXPECT_EQ(onServer(id), Json(1)) << where << ": a claim that the disk kept is sent after the kill";
            }
            if (!reached) {
                EXPECT_EQ(Account().Dia, before + kDiamonds) << where;
                EXPECT_GT(failing, 1);
                break;
            }
        }
    }
}

}  // namespace
}  // namespace vorlane
