// The tasks of the battle content: rest and fast battle rewards, expeditions, dungeon and boss sweeps, the arena and
// the rift.

#include <exception>
#include <limits>
#include <memory>

#include "base/Format.h"
#include "engine/Node.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/stages/BossCells.h"
#include "game/content/stages/DungeonSweepAll.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/content/stages/dispatch/DispatchBulk.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

// Each task is a coroutine that first reads the game's own state and returns before opening a
// screen if there is nothing to do. Otherwise it opens the screen, taps a button by its handler's
// name, hands over a lambda that makes the same call directly, and waits until the game's state
// shows the effect. The waits are bounded by time, so the tasks test the state again afterwards
// instead of trusting that the wait succeeded. Tasks that repeat compare a count from before the
// round with the one after it and stop when it has not moved, with the guard constants as an upper
// limit on rounds.
constexpr int kFastBattleGuard = 20;
constexpr int kArenaGuard = 30;
constexpr int kRaidGuard = 20;
constexpr int kBossFloorBase = 5001;
constexpr int kBossTabStride = 100;
constexpr float kBossSweepSeconds = 60;

// Gives -1 when the account holds no boss ticket entry at all, which is distinct from an entry
// with 0 left. BossSweep stops on both, and clamps the value to 0 when it works out how many were
// used.
int BossTickets() {
    const auto& tickets = AccountManager::Instance()->TicketDic;
    const auto found = tickets.find(static_cast<int>(TICKET_TYPE::BOSS));
    if (found == tickets.end() || found->second.empty() || !found->second.front()) return -1;
    return found->second.front()->TicketCount;
}

/// The day's fast battle may be claimed without an advert.
bool FastBattleFree(int most) {
    // Without the advert removal, only a full count passes: with most = 3, a count of 3 is free
    // and a count of 2 is not. The most > 0 test keeps an unreadable maximum, which MaxCount
    // reports as 0, from matching.
    const AccountManager& account = *AccountManager::Instance();
    return account.FastBattleCount > 0 && (account.IsBuyDeleteAdv || (most > 0 && account.FastBattleCount == most));
}

int MaxCount(const Ref<UIQuicklyBattleReward>& popup) {
    if (!popup) return 0;
    // The field is fetched by its name, so the spelling must follow the popup's member. The
    // pointer form of any_cast yields null instead of throwing when the value is missing or no
    // int, and that becomes 0.
    const std::any most = AiDailyMode::Field(&*popup, "maxCount");
    const int* value = std::any_cast<int>(&most);
    return value ? *value : 0;
}

/// Holds the dungeons' "sweep all without asking" at 1 for the length of one tap, and then gives the player's back.
struct NoAskDuringTap {
    // The member initializer runs before the constructor's body, so the player's value is read
    // before it is overwritten. The destructor also runs when the tap ends in an exception. A
    // preference that was never set comes back as an explicit 0.
    int previous = Preferences::GetInt(AiDailyMode::DUNGEON_NO_ASK, 0);
    NoAskDuringTap() { Preferences::SetInt(AiDailyMode::DUNGEON_NO_ASK, 1); }
    ~NoAskDuringTap() { Preferences::SetInt(AiDailyMode::DUNGEON_NO_ASK, previous); }
    // A copy would write the preference back a second time, at the end of its own life.
    NoAskDuringTap(const NoAskDuringTap&) = delete;
    NoAskDuringTap& operator=(const NoAskDuringTap&) = delete;
};

/// The rift hub's first action button: a donation while the rift grows, a raid's entry at the boss's time.
Ref<Node> ActionA() {
    // Empty when the hub or its button is not there; the callers look it up right before each tap,
    // after the screen has been opened.
    const Ref<UICrystal> hub = UICrystal::Instance;
    return hub && hub->actionABtn ? hub->actionABtn->node : nullptr;
}

}  // namespace

Routine AiDailyMode::RestReward() {
    const Ref<UIRestReward> rest = UIRestReward::Instance;
    // Nothing accrued yet, or a reward already taken, ends the task before the screen opens.
    if (!rest || rest->totalMin <= 0 || rest->isGetReward) co_return;
    co_await OpenScreen(rest);
    rest->SetItemInfo();
    co_await NextFrame();
    // The handle is captured by value and tested again inside the lambda, because the popup can go
    // away during the awaits before it runs.
    co_await Tap(rest, "OnClickNormalRewardBtn", [rest] {
        if (rest) rest->OnClickNormalRewardBtn();
    });
    co_await NextFrame();
    LogLine("휴식 보상");
}

Routine AiDailyMode::QuickBattle() {
    const Ref<UIQuicklyBattleReward> popup = UIQuicklyBattleReward::Instance;
    if (!popup) co_return;
    int got = 0;
    // The count is read anew in each round, so a claim that uses up the free allowance ends the
    // loop at the next test.
    for (int guard = 0; !_cancel; ++guard) {
        if (!FastBattleFree(MaxCount(popup))) break;
        const int before = AccountManager::Instance()->FastBattleCount;
        if (guard == 0) co_await OpenScreen(popup);
        popup->SetItemInfo();
        // The last condition asks the account again instead of reusing the loop's test, so it
        // follows a count that changes while the tap is under way.
        co_await Tap(
            popup, "OnClickAdRewardButton",
            [popup] {
                if (popup) popup->OnClickAdRewardButton();
            },
            nullptr, [popup] { return FastBattleFree(MaxCount(popup)); });
        co_await NextFrame();
        // Both parts are needed: the request must have ended and the count must have moved. A
        // popup that is gone counts as no longer networking.
        co_await WaitUntil(
            [popup, before] {
                return (!popup || !popup->IsNetworking()) && AccountManager::Instance()->FastBattleCount != before;
            },
            WAIT_MAX);
        // The wait ran out or the claim failed. Going on would repeat the same claim up to the
        // guard.
        if (AccountManager::Instance()->FastBattleCount == before) break;
        ++got;
        co_await RealSeconds(0.4f);
        co_await CloseWindows(true);
        // The guard counts from 0, so the round with guard 19 is the twentieth and last.
        if (guard >= kFastBattleGuard - 1) break;
    }
    if (got > 0) LogLine(Concat("빠른 전투 ", got));
}

// A negative _dispatchLeft means that no count is known, and the game is asked directly; 0 or more
// is the count that Dispatch stored last.
bool AiDailyMode::DispatchLeft() const {
    return _dispatchLeft < 0 ? DispatchPending() : _dispatchLeft > 0;
}

Routine AiDailyMode::Dispatch() {
    // Reset first, so that each early return below leaves the count unknown and not at the value
    // of an earlier run.
    _dispatchLeft = -1;
    const Ref<UIDispatch> popup = UIDispatch::Instance;
    // One open lock of the two is enough to go on; the task ends only when both are closed or
    // missing.
    const auto open = [](const Ref<LockBtn>& lock) { return lock && lock->isOpen; };
    if (!popup || (!open(popup->contantOpen) && !open(popup->contantOpenPet))) co_return;
    const Ref<DispatchBulk> bulk = popup->node->GetInChildren<DispatchBulk>(Search::All);
    if (!bulk) co_return;
    const bool finished = !bulk->FinishedInfos().empty();
    // Finished dispatches to collect or new ones to send: either alone is reason to open the
    // screen.
    if (!finished && bulk->BuildPlans().empty()) co_return;

    co_await OpenScreen(popup);
    if (finished) {
        co_await Tap(bulk, "OnClickCollectAll", [bulk] {
            if (bulk) bulk->OnClickCollectAll();
        });
        co_await NextFrame();
        co_await WaitUntil([bulk] { return !bulk || !bulk->_busy; }, WAIT_MAX);
        LogLine("파견 보상");
        co_await RealSeconds(0.4f);
        co_await CloseWindows(true);
    }
    // Adds what can still be collected to what can still be sent, so 2 finished and 3 plans give
    // 5. When the bulk component is gone it gives -1, which DispatchLeft reads as unknown.
    const auto left = [bulk] {
        return bulk ? static_cast<int>(bulk->FinishedInfos().size() + bulk->BuildPlans().size()) : -1;
    };
    // The plans are built again here, since the earlier test may have passed on finished
    // dispatches alone and collecting can change what can be sent.
    if (_cancel || !bulk || bulk->BuildPlans().empty()) {
        _dispatchLeft = left();
        co_return;
    }
    co_await Tap(bulk, "OnClickDispatchAll", [bulk] {
        if (bulk) bulk->OnClickDispatchAll();
    });
    co_await NextFrame();
    co_await WaitUntil([bulk] { return !bulk || !bulk->_busy; }, WAIT_MAX);
    LogLine("파견 보내기");
    _dispatchLeft = left();
    if (_dispatchLeft > 0 && !_cancel) LogLine(Concat("파견: 남은 파견 ", _dispatchLeft));
}

Routine AiDailyMode::Dungeons() {
    const Ref<UIDungeon> dungeon = UIDungeon::Instance;
    if (!dungeon) co_return;
    std::size_t jobs = 0;
    try {
        // Listing the jobs may throw; the exception is logged and ends only this task, before any
        // screen is opened.
        jobs = DungeonSweepAll::Collect(dungeon).size();
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] the dungeons could not be listed: {0}", error.what());
        co_return;
    }
    if (jobs == 0) co_return;
    co_await OpenScreen(dungeon);
    {
        // The inner block ends the hold as soon as the tap returns, so the player's setting is
        // back in place while the sweep is still being waited for.
        const NoAskDuringTap noAsk;
        co_await Tap(dungeon, "OnClickSweepAll", [dungeon] {
            if (dungeon) DungeonSweepAll::Run(dungeon);
        });
    }
    co_await NextFrame();
    // The sweep's running flag is read by class and field name, so both strings must match the
    // names registered for it.
    co_await WaitUntil([] { return !StaticBool("DungeonSweepAll", "_running"); }, WAIT_MAX);
    LogLine(Concat("던전 소탕 ", jobs, "종"));
}

// Searches from the last tab and the last slot backwards for the first boss that counts as
// cleared, then sweeps that one. Both loops stop at the find, which leaves that tab and slot
// selected for the sweep buttons.
Routine AiDailyMode::BossSweep() {
    const Ref<UIBoss> boss = UIBoss::Instance;
    if (!boss) co_return;
    const int tickets = BossTickets();
    if (tickets < 1) co_return;
    co_await OpenScreen(boss);
    co_await RealSeconds(0.6f);

    // True once the player's record for the challenge type now selected has arrived. The type is
    // read at each call, so the same test serves every tab.
    const auto ownRecord = [boss] { return boss && boss->BossChallengeMyInfoDic.contains(boss->BossChallengeType); };
    bool found = false;
    for (int tab = static_cast<int>(boss->TopOnBtnList.size()) - 1; tab >= 0 && !found; --tab) {
        if (_cancel) co_return;
        // Tabs are indexed from 0 but their handlers are numbered from 1: tab 0 is pressed through
        // "OnClickTopBtn1".
        const std::string method = Concat("OnClickTopBtn", tab + 1);
        co_await Tap(boss, method, [boss, tab] {
            if (boss) boss->SetTopBtnActive(tab);
        });
        co_await NextFrame();
        // A locked tab only says so, and does not light up.
        if (!boss) co_return;
        if (!Dot(boss->TopOnBtnList[static_cast<std::size_t>(tab)])) continue;
        co_await WaitUntil(ownRecord, WAIT_MAX);
        if (!ownRecord()) co_return;

        const std::vector<Ref<BossInfoSlot>> floors = boss->BossInfoList();
        for (int slot = static_cast<int>(floors.size()) - 1; slot >= 0 && !found && !_cancel; --slot) {
            // The table id is built from tab and slot: tab 2, slot 3 gives 5001 + 200 + 3 = 5204.
            // Slots without a table row are passed over.
            if (!Tables::Dungeon::Get(kBossFloorBase + tab * kBossTabStride + slot)) continue;
            const Ref<BossInfoSlot> cell = floors[static_cast<std::size_t>(slot)];
            co_await Tap(cell, "OnClickSlot", [boss, slot] {
                if (boss) boss->SetBossDungeonTable(slot);
            });
            co_await WaitUntil(ownRecord, WAIT_MAX);
            if (!ownRecord()) co_return;
            // The question is asked about CurrentDungeonTb, which follows the selection, so the
            // slot has to be tapped and its record awaited first.
            found = boss->IsBossCleared(boss->CurrentDungeonTb);
        }
    }
    if (!found) co_return;

    co_await NextFrame();
    co_await Tap(boss, "OnClickSweepMax", [boss] {
        if (boss) boss->OnClickSweepMax();
    });
    co_await Tap(boss, "OnClickSweep", [boss] {
        if (boss) boss->OnClickSweep();
    });
    co_await NextFrame();
    co_await WaitUntil([boss] { return !boss || !boss->Sweeping(); }, kBossSweepSeconds);
    // The difference in tickets tells what was really spent: 3 before and 1 after gives 2. An
    // entry that has vanished reads as -1 and is clamped to 0, so all 3 count as used.
    const int used = tickets - std::max(0, BossTickets());
    if (used > 0) LogLine(Concat("도전 보스 ", used));
    // The result popup may open a little after the sweep ends. Waiting for it up to 3 seconds lets
    // the closing below find it.
    if (used >= 1) {
        co_await WaitUntil([] { return AiTapper::IsOpen(UIItemResultPopup::Instance); }, 3);
    }
    co_await CloseWindows(true);
}

Routine AiDailyMode::Arena() {
    int played = 0;
    for (int guard = 0;; ++guard) {
        const Ref<UIArena> arena = UIArena::Instance;
        if (_cancel || AccountManager::Instance()->ArenaTicket <= 0 || !IsNormal() || !arena) break;
        co_await OpenScreen(arena);
        co_await WaitUntil([arena] { return arena && arena->isSeasonOpen; }, 10);
        if (!arena->isSeasonOpen) break;
        if (arena->RankingObj && !arena->RankingObj->ActiveInHierarchy()) {
            co_await Tap(arena, "OnClickRankingTab", [arena] {
                if (arena) arena->OnClickRankingTab();
            });
        }
        // Find also returns a button that cannot be pressed now, hence the separate Usable test.
        // If 5 seconds pass without one, the round goes on all the same.
        co_await WaitUntil([arena] { return AiTapper::Usable(AiTapper::Find(arena, "OnClickQuickMatch")); }, 5);
        const int before = AccountManager::Instance()->ArenaTicket;

        // The lowest-scored listed rival below the player's own score, the earlier row on a tie.
        int chosen = -1;
        if (AiModeOptions::ArenaLowScore()) {
            const AccountManager& account = *AccountManager::Instance();
            const int myScore = account.ArenaScore;
            // The data and the row nodes are two parallel lists that may differ in length; the
            // shorter one bounds the index into both.
            const std::size_t rows = std::min(arena->OtherRankerData.size(), arena->OtherRankerObjList.size());
            std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
            for (std::size_t i = 0; i < rows; ++i) {
                const auto& rival = arena->OtherRankerData[i];
                // An own score of 0 or less rules out every rival, as does a rival's score equal
                // to the player's.
                if (!rival || myScore <= 0 || rival->score >= myScore || rival->pid == account.UserID) continue;
                if (!rival->xprofile || rival->xprofile->StatList.empty()) continue;
                const Ref<Node> row = arena->OtherRankerObjList[i];
                if (!AiTapper::Usable(AiTapper::Named("ChallengeBtn", row))) continue;
                // With an own score of 1500 and usable rows of 1400, 1200 and 1200, row 1 is
                // chosen: the strict comparison keeps it against row 2.
                if (rival->score < lowest) {
                    lowest = rival->score;
                    chosen = static_cast<int>(i);
                }
            }
        }
        if (chosen >= 0) {
            const auto rival = arena->OtherRankerData[static_cast<std::size_t>(chosen)];
            const Ref<Node> row = arena->OtherRankerObjList[static_cast<std::size_t>(chosen)];
            const std::string name = rival->xbase ? rival->xbase->NickName : std::string();
            co_await TapOn(nullptr, Concat("ChallengeOpponent(", name, " ", rival->score, ")"),
                           AiTapper::Named("ChallengeBtn", row), [arena, rival] {
                               if (arena) arena->ChallengeOpponent(rival);
                           });
            // A challenge can lead to a choice popup or straight into battle, so either one ends
            // the wait.
            co_await WaitUntil(
                [] {
                    return AiTapper::IsOpen(UIChoicePopup::Instance) ||
                           (GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::ARENA);
                },
                3);
            // A popup that PlayersOwn claims is left unanswered.
            if (AiTapper::IsOpen(UIChoicePopup::Instance) && !PlayersOwn(UIChoicePopup::Instance)) {
                const Ref<UIChoicePopup> choice = UIChoicePopup::Instance;
                co_await Tap(choice, "OnClickLeftBtn", [choice] {
                    if (choice) choice->OnClickLeftBtn();
                });
            }
        } else {
            co_await Tap(arena, "OnClickQuickMatch", [arena] {
                if (arena) arena->OnClickQuickMatch();
            });
        }

        const auto inArena = [] {
            return GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::ARENA;
        };
        co_await WaitUntil(inArena, WAIT_MAX);
        // No battle began, so the round is not counted and the task stops trying.
        if (!inArena()) break;
        const Ref<UIArenaResult> result = UIArenaResult::Instance;
        // The result shows while the battle's mode lasts; a battle that the game left without one is over too.
        co_await WaitUntil([result, inArena] { return AiTapper::IsOpen(result) ? !result->isPending : !inArena(); },
                           BATTLE_MAX);
        co_await RealSeconds(0.6f);
        if (AiTapper::IsOpen(result)) co_await CloseOne(result);
        co_await WaitUntil([] { return IsNormal(); }, WAIT_MAX);
        ++played;
        // A battle that cost no ticket would let the loop run on without progress, so it ends
        // here.
        if (AccountManager::Instance()->ArenaTicket >= before) break;
        co_await RealSeconds(0.6f);
        co_await CloseWindows(true);
        if (guard >= kArenaGuard - 1) break;
    }
    if (played > 0) LogLine(Concat("투기장 ", played));
}

Routine AiDailyMode::Crystal() {
    const Ref<CrystalManager> rift = CrystalManager::Existing();
    if (!rift || !RiftOpen()) co_return;
    const Ref<Node> entry = AiTapper::Named("WorldBossBtn");

    if (rift->GetCurrentPhase() == CrystalManager::Phase::Grow) {
        // With nothing to inject the task returns before it opens the hub.
        const int n = rift->InjectableNow();
        if (n < 1) co_return;
        co_await OpenScreen(UICrystal::Instance, entry);
        co_await CloseWindows(true);
        const int before = rift->FragmentCount();
        struct Donation {
            bool direct = false, ok = false, done = false;
        };
        // Shared with the callback, because the donation may answer after the wait has timed out
        // and this coroutine has ended.
        auto donation = std::make_shared<Donation>();
        // The lambda sets direct, which records that the donation went through Donate with a
        // callback and not through the button's own handler.
        co_await TapOn(nullptr, "OnAction(true)", ActionA(), [rift, n, donation] {
            donation->direct = true;
            if (rift) {
                rift->Donate(n, [donation](bool ok, int) {
                    donation->ok = ok;
                    donation->done = true;
                });
            }
        });
        // The two paths end differently: a direct call is over when its callback has run, a press
        // of the button when no donation is in flight.
        co_await WaitUntil(
            [rift, donation] { return donation->direct ? donation->done : !rift || !rift->DonateInFlight(); },
            WAIT_MAX);
        // A direct call succeeded only if its callback said so. A press has no callback here, so a
        // fallen fragment count is its proof: 50 before and 40 now passes and logs 10.
        if (!donation->ok && (donation->direct || !rift || rift->FragmentCount() >= before)) co_return;
        LogLine(Concat("균열 주입 ", before - (rift ? rift->FragmentCount() : before)));
        co_return;
    }

    if (rift->GetCurrentPhase() != CrystalManager::Phase::Boss) co_return;
    int raids = 0;
    for (int guard = 0;; ++guard) {
        if (_cancel || !IsNormal() || !rift) break;
        const int before = rift->TicketCount(TICKET_TYPE::CRYSTAL_RAID);
        // Outside the final phase a raid needs a ticket; in the final phase the loop goes on
        // without one.
        if (before <= 0 && !rift->IsFinalPhase()) break;
        if (raids > 0 && rift->IsFinalPhase() && raids >= kRaidGuard) break;
        co_await OpenScreen(UICrystal::Instance, entry);
        co_await CloseWindows(true);
        co_await TapOn(nullptr, "OnAction(true)", ActionA(), [rift] {
            if (rift) rift->TryEnterRaid();
        });
        const auto inBattle = [rift] { return rift && rift->GetCurrentBattle() != CrystalManager::BattleKind::None; };
        co_await WaitUntil(inBattle, 15);
        if (!inBattle()) break;
        // The battle kind clears and the game must also be back to normal before the next round
        // may open the hub again.
        co_await WaitUntil([inBattle] { return !inBattle() && IsNormal(); }, BATTLE_MAX);
        ++raids;
        co_await RealSeconds(0.6f);
        co_await CloseWindows(true);
        // Outside the final phase an unchanged ticket count means that the raid did not register,
        // and the loop stops. In the final phase the count says nothing, so only the guard limits
        // the rounds.
        if (!rift || (!rift->IsFinalPhase() && rift->TicketCount(TICKET_TYPE::CRYSTAL_RAID) >= before)) break;
        if (guard >= kRaidGuard - 1) break;
    }
    if (raids > 0) LogLine(Concat("균열 레이드 ", raids));
}

}  // namespace vorlane
