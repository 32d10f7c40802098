// The tasks that collect progress rewards: collections, summon levels, the guide, rankings and boxes.

#include <algorithm>
#include <ranges>

#include "base/Format.h"
#include "engine/Node.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/StatusCells.h"
#include "game/content/collections/UICollection.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/social/arena/RankingWeeklyGate.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

// Upper limit for the claim loops of SummonRewards, for each summon type, and of GuideRewards.
// Both normally end on their own conditions; this stops them if those never change.
constexpr int kClaimGuard = 100;
// The first three top tabs of the knowledge screen, indexes 0 to 2, are claimed one side tab at a
// time; from index 3 on, one claim covers the tab.
constexpr int kKnowledgeSideTabs = 3;
// Used by RewardBoxes in place of WAIT_MAX, as its single press starts a whole run of openings.
constexpr float kBoxesSeconds = 120;

// Reads a list that may be shorter than expected: an index past the end gives an empty Ref. A
// negative int turns into a huge unsigned index and ends the same way.
template <class T>
Ref<T> At(const std::vector<Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index] : Ref<T>();
}

Ref<Node> ParentOf(const Ref<Node>& node) {
    return node ? node->Parent() : nullptr;
}

/// A tier of the achievements that can be claimed shows on the screen.
bool StatusClaimShown(const Ref<UICollectionStatus>& screen) {
    if (!screen) return false;
    // Only active cells are searched, so the answer concerns the tab now open. CollectionRewards
    // has to switch tabs before asking.
    for (const Ref<CollectionStatusRewardSlot>& cell :
         screen->node->GetAllInChildren<CollectionStatusRewardSlot>(Search::ActiveOnly)) {
        if (cell->data && cell->data->slotState == COLLECTION_STATE::CLEAR) return true;
    }
    return false;
}

// Identifies the guide's current target, with 0 standing for no guide or no target. GuideRewards
// compares it before and after a claim to see whether the guide moved on.
int GuideKey() {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    return guide && guide->targetQuestTb ? guide->targetQuestTb->key : 0;
}

}  // namespace

// Counts the entries in state 0 over all kinds. KnowledgeRewards takes the difference between two
// calls as the number claimed.
int AiDailyMode::KnowledgePending() {
    int count = 0;
    for (const auto& [kind, entries] : AccountManager::Instance()->collectionKnowledgeDic) {
        for (const auto& entry : entries) count += entry && entry->slotSate == 0 ? 1 : 0;
    }
    return count;
}

bool AiDailyMode::KnowledgeLeft() const {
    // Until a run has noted its entries, the answer comes from the live check. Afterwards only the
    // noted entries are asked for their present state, so one that becomes claimable later does
    // not keep the task pending.
    if (!_knowledgeLooked) return ContentOpen("OpenCollection") && UICollection::HasKnowledgeClaimable();
    return std::ranges::any_of(_knowledgeAtStart, [](const auto& entry) { return entry->slotSate == 0; });
}

Routine AiDailyMode::KnowledgeRewards() {
    _knowledgeAtStart.clear();
    // Cleared before the guards, so a run that leaves early makes KnowledgeLeft use the live check
    // again.
    _knowledgeLooked = false;
    const Ref<UICollection_Knewledge> screen = UICollection_Knewledge::Instance;
    if (!screen || !ContentOpen("OpenCollection") || !UICollection::HasKnowledgeClaimable()) co_return;
    for (const auto& [kind, entries] : AccountManager::Instance()->collectionKnowledgeDic) {
        for (const auto& entry : entries) {
            // Empty entries are kept out here, which is why later passes over this list use its
            // entries without testing them.
            if (entry && entry->slotSate == 0) _knowledgeAtStart.push_back(entry);
        }
    }
    _knowledgeLooked = true;
    co_await OpenScreen(screen);
    int got = 0;

    // This lambda is itself a coroutine, and its captures live in the lambda object, not in the
    // coroutine's frame. It must stay in scope until each call has finished, which holds because
    // every call is awaited in place; got is captured by reference on the same condition.
    const auto claim = [this, screen, &got]() -> Routine {
        const int before = KnowledgePending();
        co_await Tap(screen, "OnClickAllRewardBtn", [screen] {
            if (screen) screen->OnClickAllRewardBtn();
        });
        co_await WaitUntil([screen] { return !screen || !screen->isNetworking; }, WAIT_MAX);
        // Pending 5 before and 2 after adds 3. Entries that become claimable during the wait can
        // push the second figure above the first, and 5 then 6 adds 0 and not -1.
        got += std::max(0, before - KnowledgePending());
        co_await CloseWindows(true);
    };

    for (std::size_t top = 0; top < screen->KnewledgeObjList.size() && !Stopping() && !_cancel; ++top) {
        // A tab without a lit mark is not opened; a mark list shorter than the tab list counts as
        // unlit.
        if (!Dot(At(screen->topTabNotiList, top))) continue;
        const Ref<Node> tab = ParentOf(screen->KnewledgeObjList[top]);
        co_await TapOn(screen, "OnClickKnewledgeKindTab", FindUnder(tab, screen, "OnClickKnewledgeKindTab"),
                       [screen, tab] {
                           if (screen && tab) screen->OnClickKnewledgeKindTab(tab);
                       });
        if (top < kKnowledgeSideTabs) {
            for (std::size_t side = 0; side < screen->EquipTypeOffObjList.size() && !_cancel; ++side) {
                const Ref<Node> button = screen->EquipTypeOffObjList[side];
                // Side tabs hidden under the current top tab are passed over, as are those without
                // a mark. This is read after the top tab was pressed, because that press can
                // change both.
                if (!button || !button->ActiveInHierarchy() || !Dot(At(screen->sideTabNotiList, side))) continue;
                co_await TapOn(screen, "OnClickSideTab", FindUnder(button, screen, "OnClickSideTab"), [screen, button] {
                    if (screen && button) screen->OnClickSideTab(button);
                });
                co_await claim();
            }
        } else {
            co_await claim();
        }
    }
    if (got > 0) LogLine(Concat("도감 ", got));
    // An entry whose tab showed no mark, or whose claim the server refused, is named.
    const auto left = std::ranges::count_if(_knowledgeAtStart, [](const auto& entry) { return entry->slotSate == 0; });
    if (left > 0 && !_cancel) LogLine(Concat("도감: 받지 못한 보상 ", left));
}

Routine AiDailyMode::TitleRewards() {
    const Ref<UICollectionTitle> screen = UICollectionTitle::Instance;
    if (!screen || !ContentOpen("OpenCollection") || !UICollection::HasTitleClaimable()) co_return;
    co_await OpenScreen(screen);
    // The button is looked up by name beneath this screen's own node, so one of the same name
    // elsewhere is not picked.
    co_await TapOn(screen, "UnlockAllTitles", AiTapper::Named("BulkActionBtn", screen->node), [screen] {
        if (screen) CollectionBulkActions::UnlockAllTitles(screen);
    });
    // Waits for the claimable state itself to clear and not for a request flag. The log line is
    // written only if it did, so running out of time leaves no entry.
    co_await WaitUntil([] { return !UICollection::HasTitleClaimable(); }, WAIT_MAX);
    if (!UICollection::HasTitleClaimable()) LogLine("칭호");
}

Routine AiDailyMode::CollectionRewards() {
    const Ref<UICollectionStatus> screen = UICollectionStatus::Instance;
    if (!screen || !ContentOpen("OpenCollection") || !UICollection::HasStatusClaimable()) co_return;
    co_await OpenScreen(screen);
    // Copied because the loop suspends while it walks the tabs.
    const std::vector<Ref<Node>> marks = screen->topTabObj;
    for (std::size_t t = 0; t < marks.size() && !_cancel; ++t) {
        // The tab is its mark's parent: the handler tells the tabs apart by the button's place in its row.
        const Ref<Node> tab = ParentOf(marks[t]);
        co_await TapOn(screen, "OnClickTopTab", FindUnder(tab, screen, "OnClickTopTab"), [screen, tab] {
            if (screen && tab) screen->OnClickTopTab(tab);
        });
        // Asked only after the tab has been opened. A tab without a claimable tier costs one press
        // and no claim.
        if (!StatusClaimShown(screen)) continue;
        co_await Tap(screen, "OnClickGetAllRewardButton", [screen] {
            if (screen) screen->OnClickGetAllRewardButton();
        });
        co_await WaitUntil([screen] { return !screen || !screen->isNetworking; }, WAIT_MAX);
        co_await NextFrame();
        co_await CloseWindows(true);
        // The log counts tabs from 1, so the tab at index 0 is written as 1.
        LogLine(Concat("컬렉션 달성 ", t + 1));
    }
}

Routine AiDailyMode::SummonRewards() {
    const Ref<UISummonRenewal> summon = UISummonRenewal::Instance;
    // The tabs' red dots, as the account gives them: the popup makes its widgets only when first opened.
    const auto types = std::views::iota(0, UISummonRenewal::kTypeCount);
    if (!summon || std::ranges::none_of(types, &UISummonRenewal::LevelRewardWaiting)) co_return;
    co_await OpenScreen(summon);
    int got = 0;
    for (const int type : types) {
        if (_cancel) break;
        // Asked again for each type, so types without a waiting reward are not opened.
        if (!UISummonRenewal::LevelRewardWaiting(type)) continue;
        const Ref<Node> tab = ParentOf(At(summon->sideTabOnObjs, type));
        co_await TapOn(summon, "OnClickSummonType", FindUnder(tab, summon, "OnClickSummonType"), [summon, tab] {
            if (summon && tab) summon->OnClickSummonType(tab);
        });
        // The reward on offer is always read at index 0 of the open type, so each pass claims the
        // next level until the mark goes out.
        for (int guard = 0; guard < kClaimGuard && !_cancel && Dot(At(summon->RewardNewObjList, 0)); ++guard) {
            auto& levels = AccountManager::Instance()->SummonRewardLvList;
            // Guards the index into the account's list, which may hold fewer entries than there
            // are types.
            if (static_cast<std::size_t>(type) >= levels.size()) break;
            const int before = levels[type];
            const Ref<ItemSlot> cell = At(summon->RewardItemList, 0);
            co_await TapOn(
                summon, "OnClickRewardItem", cell ? FindUnder(cell->node, summon, "OnClickRewardItem") : nullptr,
                [summon, cell] {
                    if (summon && cell) summon->OnClickRewardItem(cell);
                },
                [summon] { return summon && Dot(At(summon->RewardNewObjList, 0)); });
            co_await WaitUntil([summon] { return !summon || !summon->IsNetworking(); }, WAIT_MAX);
            co_await CloseWindows(true);
            // The level is the proof of a claim: 3 before and 4 after adds one and goes on, 3 and
            // 3 ends this type, so a refused claim is not pressed again and again. The list is
            // read anew from the account instead of through the reference taken before the waits.
            if (AccountManager::Instance()->SummonRewardLvList.at(type) == before) break;
            ++got;
        }
    }
    if (got > 0) LogLine(Concat("소환 레벨 ", got));
}

Routine AiDailyMode::GuideRewards() {
    // Each pass claims one finished target. The guide is fetched and tested anew, since completing
    // a target can put another in its place that is not finished yet.
    for (int claims = 0; claims < kClaimGuard; ++claims) {
        const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
        if (Stopping() || _cancel || !guide || !guide->node->ActiveInHierarchy() || !guide->isComplete) co_return;
        const int before = GuideKey();
        // Passed to both presses below, so the second is also tied to the guide still being
        // complete.
        const auto complete = [guide] { return guide && guide->isComplete; };
        const auto press = [guide] {
            if (guide) guide->OnClickSlot();
        };
        // With the slot in its small form, the small button is pressed before the full-size one;
        // in its full form, only the second press is made.
        if (!guide->isFullSlot) {
            co_await TapOn(guide, "OnClickSlot",
                           guide->smallSizeSlotButton ? guide->smallSizeSlotButton->node : nullptr, press, complete);
        }
        co_await TapOn(guide, "OnClickSlot", guide->fullSizeSlotButton ? guide->fullSizeSlotButton->node : nullptr,
                       press, complete);
        co_await WaitUntil([guide] { return !guide || !guide->isNetwarking; }, WAIT_MAX);
        co_await CloseWindows(true);
        // An unchanged key means the claim did not advance the guide, and another pass would
        // repeat the same press. Key 12 followed by 13 is logged and the loop goes on; 12 followed
        // by 12 ends the task.
        if (GuideKey() == before) co_return;
        LogLine("가이드 보상");
    }
}

Routine AiDailyMode::RankingRewards() {
    const Ref<UIRanking> ranking = UIRanking::Instance;
    if (!ranking || RankingWeeklyGate::Enabled || !ContentOpen("OpenRanking")) co_return;
    const Ref<UiManager> ui = UiManager::Instance;
    // Either mark is enough to start: the menu's, or the one on the ranking screen itself.
    if (!(ui && Dot(ui->RankingNewObj)) && !Dot(ranking->RankingRewardNewObj)) co_return;
    co_await OpenScreen(ranking);

    // Each method name stands beside its member pointer. The name finds the button and appears in
    // the log, while the pointer is what the handler calls, so the two halves of a row must name
    // the same method.
    const std::pair<const char*, void (UIRanking::*)()> buttons[] = {
        {"OnClickTopBtn1", &UIRanking::OnClickTopBtn1}, {"OnClickTopBtn2", &UIRanking::OnClickTopBtn2},
        {"OnClickTopBtn4", &UIRanking::OnClickTopBtn4}, {"OnClickTopBtn5", &UIRanking::OnClickTopBtn5},
        {"OnClickTopBtn6", &UIRanking::OnClickTopBtn6}, {"OnClickTopBtn7", &UIRanking::OnClickTopBtn7}};
    for (const auto& [method, handler] : buttons) {
        // The weekly gate is tested for each board and not just at the start, because it can come
        // on while the task is waiting.
        if (Stopping() || _cancel || RankingWeeklyGate::Enabled || !ranking) break;
        const Ref<Node> button = AiTapper::Find(ranking, method);
        if (!AiTapper::Usable(button)) {
            // A button that is shown but cannot be pressed is logged; a hidden or absent one is
            // passed over silently.
            if (button && button->ActiveInHierarchy()) LogLine(Concat("랭킹 보상: ", method, " 누를 수 없음"));
            continue;
        }
        co_await TapOn(ranking, method, button, [ranking, handler] {
            if (ranking) ((*ranking).*handler)();
        });
        // The tab's reward mark follows its board's check, which takes several of the server's answers: until it has
        // answered, the mark is the last tab's, or none.
        co_await WaitUntil([ranking] { return !ranking || (!ranking->isNetworking && ranking->RewardCheckAnswered()); },
                           WAIT_MAX);
        if (!ranking) break;
        // The wait can also end on its time limit. The mark then says nothing about this board, so
        // the board is logged and left.
        if (!ranking->RewardCheckAnswered()) {
            LogLine(Concat("랭킹 보상: ", method, " 보상 확인이 오지 않음"));
            continue;
        }
        if (!Dot(ranking->RankingRewardNewObj)) continue;
        co_await Tap(ranking, "OnClickRankingReward", [ranking] {
            if (ranking) ranking->OnClickRankingReward();
        });
        co_await Tap(
            ranking, "OnClickReceiveRankingReward",
            [ranking] {
                if (ranking) ranking->OnClickReceiveRankingReward();
            },
            nullptr, [ranking] { return !RankingWeeklyGate::Enabled && ranking && Dot(ranking->RankingRewardNewObj); });
        co_await WaitUntil([ranking] { return !ranking || !ranking->isNetworking; }, WAIT_MAX);
        co_await CloseWindows(true);
        co_await Tap(ranking, "OnClickCloseRankingReward", [ranking] {
            if (ranking) ranking->OnClickCloseRankingReward();
        });
        if (!ranking) break;
        // The mark is read again after the claim: still lit, the reward is reported as left, with
        // a note if the weekly gate is on; unlit, the claim is logged as done.
        if (Dot(ranking->RankingRewardNewObj)) {
            LogLine(Concat("랭킹 보상: ", method, " 보상이 남음", RankingWeeklyGate::Enabled ? " (주간 정산 중)" : ""));
        } else {
            LogLine("랭킹 보상");
        }
    }
    // The menu's mark with no board's own behind it is stale: it leads nowhere, and would keep the task pending.
    if (ranking && ui && Dot(ui->RankingNewObj) && !Dot(ranking->RankingRewardNewObj)) {
        LogLine("랭킹 보상: 받을 보상 없음");
    }
}

Routine AiDailyMode::RewardBoxes() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    // Emptied before the guard, so a run that finds nothing to open does not leave the previous
    // run's stacks behind.
    _boxStacks.clear();
    if (!bag || !BoxesPending()) co_return;
    co_await OpenScreen(bag, AiTapper::Find(bag, "OnClickEtcInven"), [bag] {
        // The HUD's bag button opens the bag on its page of other things; so does this.
        if (!bag) return;
        Open(bag);
        bag->OnClickEtcInven();
    });
    co_await Tap(bag, "OnClickUseItemTab", [bag] {
        if (bag) bag->OnClickUseItemTab();
    });
    for (const auto& stack : AccountManager::Instance()->UseItemList) {
        // Noted before the press that opens the boxes, while the stacks are still as the player
        // had them. Only those that OpensUnattended accepts are kept.
        if (stack && OpensUnattended(*stack)) _boxStacks.push_back(stack);
    }
    co_await Tap(bag, "OnClickOpenAllBoxes", [bag] {
        if (bag) bag->OnClickOpenAllBoxes();
    });
    // Both flags have to be down: isNetworking alone could drop between two requests while the run
    // of openings is still going on.
    co_await WaitUntil([bag] { return !bag || (!bag->_openAllRunning && !bag->isNetworking); }, kBoxesSeconds);
    LogLine("보상 상자");
}

}  // namespace vorlane
