/*
 * Builds the list of jobs that automated play can do, each entry pairing a Korean label with a
 * test for waiting work and the routine that does it. The tests read badges, account flags and
 * unlock states when they are called, so the list is built once and still follows the game. Some
 * entries also get a second test, called left, which tells what remains after the routine's own
 * presses. It is attached to the newest entry, so it has to be set right after the AddWork call it
 * belongs to.
 */
#include <algorithm>
#include <ranges>

#include "game/content/collections/UICollection.h"
#include "game/content/events/EventPopupManager.h"
#include "game/content/events/FirstDays.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/missions/UIMission.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/social/arena/RankingWeeklyGate.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// Missions and reward boxes are the only two entries that hand AddWork an interval of their own.
constexpr double kMissionsInterval = 600;
constexpr double kBoxesInterval = 1800;

// Takes a pointer to the badge's member instead of the badge, so each call reads it from the
// current UiManager. Without a UiManager the answer is false.
bool Shows(Ref<Node> UiManager::* badge) {
    return UiManager::Instance && AiDailyMode::Dot((*UiManager::Instance).*badge);
}

}  // namespace

void AiDailyMode::BuildWork() {
    // Turns a member routine into a callable that starts a fresh coroutine on each call. It holds
    // this, so the entries must not outlive the mode object.
    const auto task = [this](Routine (AiDailyMode::*body)()) { return [this, body] { return (this->*body)(); }; };
    // Looks the account up at the time of the test instead of keeping a reference from when the
    // list was built.
    const auto account = []() -> const AccountManager& { return *AccountManager::Instance(); };

    AddWork("공지 배너", [] { return EventPopupManager::ImagePopupOpen(); }, task(&AiDailyMode::CloseEventBanner));
    AddWork("우편", [] { return MailPending(); }, task(&AiDailyMode::Mail));
    // Waiting as long as the account's flag is not set, but only once the attendance window
    // exists, since the routine needs it.
    AddWork(
        "출석", [account] { return UIAttendance::Instance && !account().IsAttendance; },
        task(&AiDailyMode::Attendance));
    AddWork(
        "스페셜 출석", [account] { return UIEvent::Instance && !account().IsSpecialAttendance; },
        task(&AiDailyMode::SpecialAttendance));
    AddWork("접속 보상", [] { return AccessPending(); }, task(&AiDailyMode::AccessTime));
    AddWork(
        "핫타임", [] { return UIEvent::Instance && HotTimeAutoGrant::RewardClaimable(); },
        task(&AiDailyMode::HotTimeRewards));
    // Either reason is enough: a chest whose remaining value is exactly 0, or a goal that can be
    // claimed.
    AddWork(
        "신규 선물", [] { return FirstDays::ChestRemain() == 0 || FirstDays::GoalClaimable(); },
        task(&AiDailyMode::FirstDaysGift));
    AddWork("누적 결제", [] { return SpendRewardService::AnyClaimable(); }, task(&AiDailyMode::SpendRewards));
    AddWork(
        "임무", [] { return UIMission::Instance && Shows(&UiManager::MissionNewObj); }, task(&AiDailyMode::Missions),
        false, kMissionsInterval);
    // The battle goes on while the step closes the window, and a mission that it completes meanwhile marks the menu
    // again: the step is judged by what its press left.
    _work.back().left = [this] { return MissionsLeft(); };
    // All three have to hold: the window exists, the content is unlocked and the menu shows its
    // badge.
    AddWork(
        "패스",
        [] { return UIPassTickey::Instance && ContentOpen("OpenPassTicket") && Shows(&UiManager::PassTicketNewObj); },
        task(&AiDailyMode::Pass));
    // The hunt raises the pass's counts while the step closes the window: it is judged by what its presses left.
    _work.back().left = [this] { return PassLeft(); };
    AddWork(
        "도감", [] { return ContentOpen("OpenCollection") && UICollection::HasKnowledgeClaimable(); },
        task(&AiDailyMode::KnowledgeRewards));
    // Killing a monster of a new kind enters it in the codex while the step runs.
    _work.back().left = [this] { return KnowledgeLeft(); };
    // This entry, the codex entry above and the collection entry below share one unlock,
    // OpenCollection, but each asks for its own kind of reward and so can be waiting alone.
    AddWork(
        "칭호", [] { return ContentOpen("OpenCollection") && UICollection::HasTitleClaimable(); },
        task(&AiDailyMode::TitleRewards));
    AddWork(
        "컬렉션 달성", [] { return ContentOpen("OpenCollection") && UICollection::HasStatusClaimable(); },
        task(&AiDailyMode::CollectionRewards));
    // Asks each summon type from 0 up to kTypeCount - 1 and stops at the first with a level reward
    // waiting; one is enough to start the routine.
    AddWork(
        "소환 레벨 보상",
        [] {
            return UISummonRenewal::Instance && std::ranges::any_of(std::views::iota(0, UISummonRenewal::kTypeCount),
                                                                    &UISummonRenewal::LevelRewardWaiting);
        },
        task(&AiDailyMode::SummonRewards));
    AddWork("이벤트 달성 보상", [] { return MarketPending(); }, task(&AiDailyMode::MarketRewards));
    AddWork("무료·광고 상점 보상", [] { return ShopPending(); }, task(&AiDailyMode::ShopRewards));
    AddWork(
        "휴식 보상",
        [] {
            // Needs minutes gathered and a reward not yet taken. With totalMin at 0 there is
            // nothing to claim, even though isGetReward is still false.
            const Ref<UIRestReward> rest = UIRestReward::Instance;
            return rest && rest->totalMin > 0 && !rest->isGetReward;
        },
        task(&AiDailyMode::RestReward));
    AddWork("빠른 전투", [] { return QuickPending(); }, task(&AiDailyMode::QuickBattle));
    AddWork("파견", [] { return DispatchPending(); }, task(&AiDailyMode::Dispatch));
    // Belongs to the dispatch entry just above; an AddWork placed between the two would give this
    // test to the wrong job.
    _work.back().left = [this] { return DispatchLeft(); };
    AddWork("던전 소탕", [] { return DungeonPending(); }, task(&AiDailyMode::Dungeons));
    AddWork("길드", [] { return GuildPending(); }, task(&AiDailyMode::Guild));
    AddWork("도전 보스", [] { return BossPending(); }, task(&AiDailyMode::BossSweep));
    // Runs only if the player switched the arena on in the options. The option is read at each
    // test, so a change takes effect without rebuilding the list.
    AddWork(
        "투기장", [account] { return AiModeOptions::Arena() && ContentOpen("OpenArena") && account().ArenaTicket > 0; },
        task(&AiDailyMode::Arena), true);
    AddWork("균열", [] { return AiModeOptions::Crystal() && CrystalPending(); }, task(&AiDailyMode::Crystal), true);
    AddWork(
        "랭킹 보상",
        [] {
            // Either the menu's badge or the one inside the ranking window will do, but neither
            // counts while the weekly gate is enabled or the ranking is locked.
            const Ref<UIRanking> ranking = UIRanking::Instance;
            return ranking && !RankingWeeklyGate::Enabled && ContentOpen("OpenRanking") &&
                   (Shows(&UiManager::RankingNewObj) || Dot(ranking->RankingRewardNewObj));
        },
        task(&AiDailyMode::RankingRewards));
    AddWork("보상 상자", [] { return BoxesPending(); }, task(&AiDailyMode::RewardBoxes), false, kBoxesInterval, false);
    // The battle goes on under the bag, and a box that it drops meanwhile marks the bag again.
    _work.back().left = [this] { return BoxesLeft(); };
    AddWork(
        "가이드 보상",
        [] {
            // A guide that is complete but hidden does not count; its node has to be active for
            // the reward to be pressed.
            const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
            return guide && guide->node->ActiveInHierarchy() && guide->isComplete;
        },
        task(&AiDailyMode::GuideRewards));
    AddWork("창 정리", [] { return AnyAutoPopupOpen(); }, task(&AiDailyMode::CloseAutoPopups));
}

}  // namespace vorlane
