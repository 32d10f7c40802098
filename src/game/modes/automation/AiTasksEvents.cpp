// The tasks that collect mail, attendance and event rewards.

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "engine/Node.h"
#include "game/content/events/EventPopupManager.h"
#include "game/content/events/EventSpendTab.h"
#include "game/content/events/FirstDays.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/events/HotTimeEventSlot.h"
#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/content/missions/MissionSlot.h"
#include "game/content/missions/UIMail.h"
#include "game/content/missions/UIMission.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"

namespace vorlane {
namespace {

// Time limit for the wait in CloseEventBanner, much like WAIT_MAX in the other tasks but for the
// banner alone.
constexpr float kBannerSeconds = 3;
/// How often the pass step presses its claim-all while the pass still marks a reward.
constexpr int kPassPresses = 3;

// Counts the entries whose status is 0 and passes over empty ones: statuses 0, 1, 0 and one empty
// entry give 2.
int UnclaimedMail() {
    int count = 0;
    for (const auto& mail : AccountManager::Instance()->MailList) count += mail && mail->status == 0 ? 1 : 0;
    return count;
}

/// The tab of the event hub whose "on" mark is at `index`, or empty.
Ref<Node> EventTab(std::size_t index) {
    const Ref<UIEvent> hub = UIEvent::Instance;
    // No hub, an index past the end and an empty entry all end in an empty Ref, so callers have to
    // test the result. With two marks in the list, EventTab(2) is empty instead of reading past
    // the end.
    if (!hub || index >= hub->topTabOnObjList.size() || !hub->topTabOnObjList[index]) return nullptr;
    return hub->topTabOnObjList[index]->Parent();
}

}  // namespace

// Does nothing when no banner is up. Otherwise it goes through the overlay's node, with
// CloseImagePopup as the handler, and waits for the popup to report itself closed before the next
// step can press anything beneath it.
Routine AiDailyMode::CloseEventBanner() {
    if (!EventPopupManager::ImagePopupOpen()) co_return;
    co_await TapOn(nullptr, "EventPopup.Close", AiTapper::Named("EventPopupOverlay"),
                   [] { EventPopupManager::CloseImagePopup(); });
    co_await WaitUntil([] { return !EventPopupManager::ImagePopupOpen(); }, kBannerSeconds);
    LogLine("공지 배너 닫기");
}

Routine AiDailyMode::Mail() {
    // Taken before the claim, because the log line at the end reports how many mails were waiting;
    // it is not a count of what was received. Zero also ends the task before the screen is opened.
    const int count = UnclaimedMail();
    const Ref<UIMail> mail = UIMail::Instance;
    if (count <= 0 || !mail) co_return;
    co_await OpenScreen(mail);
    co_await Tap(mail, "OnClickGetAllReward", [mail] {
        // The handler tests its own captured Ref again, since it runs after a suspension during
        // which the screen may have gone. The other handlers here do the same.
        if (mail) mail->OnClickGetAllReward();
    });
    // Gives the press one frame to raise isNetworking. Without it the wait below could see the
    // flag still down and end before the request has begun.
    co_await NextFrame();
    co_await WaitUntil([mail] { return !mail || !mail->isNetworking; }, WAIT_MAX);
    LogLine(Concat("우편 ", count));
}

Routine AiDailyMode::Attendance() {
    const AccountManager& account = *AccountManager::Instance();
    const Ref<UIAttendance> popup = UIAttendance::Instance;
    // Once the day is marked as attended, or when there is no grid to search, the task ends
    // without opening the popup.
    if (account.IsAttendance || !popup || !popup->slotGrid) co_return;
    Ref<AttendanceSlot> slot;
    // The search covers inactive cells too, because the popup has not been opened yet at this
    // point.
    for (const Ref<AttendanceSlot>& each : popup->slotGrid->node->GetAllInChildren<AttendanceSlot>(Search::All)) {
        // The cell is matched by its own index and not by its place in the search result: with
        // AttendanceCount at 4, the cell whose index is 4 is pressed. If no cell has that index,
        // the task ends and the popup stays closed.
        if (each->index == account.AttendanceCount) {
            slot = each;
            break;
        }
    }
    if (!slot) co_return;
    co_await OpenScreen(popup);
    co_await Tap(slot, "OnClickSlot", [slot] {
        if (slot) slot->OnClickSlot();
    });
    co_await NextFrame();
    co_await WaitUntil([slot] { return !slot || !slot->isNetworking; }, WAIT_MAX);
    LogLine("출석");
}

Routine AiDailyMode::SpecialAttendance() {
    const AccountManager& account = *AccountManager::Instance();
    const Ref<UIEvent> hub = UIEvent::Instance;
    if (account.IsSpecialAttendance || !hub || !hub->SpaecialAttendance) co_return;
    const Ref<UISpecialAttendance> page = hub->SpaecialAttendance;
    const int day = account.SpecialAttendanceCount;
    // A lambda and not a stored cell, because it is asked twice: before the hub opens, when
    // SlotList may still be empty, and again once the cells exist. With 7 cells, day 6 gives the
    // last one and day 7 gives an empty Ref; the test for a negative day comes before the cast to
    // an unsigned index.
    const auto todaysCell = [page, day] {
        return page && day >= 0 && day < std::ssize(page->SlotList) ? page->SlotList[static_cast<std::size_t>(day)]
                                                                    : Ref<SpecialAttendanceSlot>();
    };
    // The page reads its track and makes its days' cells when it is first shown: until then only the count is known.
    if (day < 0 || (!page->SlotList.empty() && !todaysCell())) co_return;

    co_await OpenScreen(hub);
    const Ref<Node> tab = EventTab(0);
    // The name carries the tab's place among its siblings, such as ClickTopTab[2]. Without a tab
    // it reads [0], and the handler then does nothing.
    co_await TapOn(hub, Concat("ClickTopTab[", tab ? tab->SiblingIndex() : 0, "]"), FindUnder(tab, hub, "ClickTopTab"),
                   [hub, tab] {
                       if (hub && tab) hub->ClickTopTab(tab);
                   });
    // Waits for the page to build its cells, after which the day's cell is looked up afresh. It is
    // still empty if the page has gone or the time ran out, and then nothing is pressed.
    co_await WaitUntil([page] { return !page || !page->SlotList.empty(); }, WAIT_MAX);
    const Ref<SpecialAttendanceSlot> slot = todaysCell();
    if (!slot) co_return;
    co_await Tap(slot, "OnClickSlot", [slot] {
        if (slot) slot->OnClickSlot();
    });
    co_await NextFrame();
    co_await WaitUntil([slot] { return !slot || !slot->isNetworking; }, WAIT_MAX);
    LogLine("스페셜 출석");
}

// Opens the hub's second tab and presses each access-time slot that shows its mark, waiting for
// one answer before going to the next slot.
Routine AiDailyMode::AccessTime() {
    const Ref<UIEvent> hub = UIEvent::Instance;
    if (!hub || !hub->accessTimeEvent || !AccessPending()) co_return;
    co_await OpenScreen(hub);
    const Ref<Node> tab = EventTab(1);
    co_await TapOn(hub, Concat("ClickTopTab[", tab ? tab->SiblingIndex() : 0, "]"), FindUnder(tab, hub, "ClickTopTab"),
                   [hub, tab] {
                       if (hub && tab) hub->ClickTopTab(tab);
                   });
    int got = 0;
    // A copy of the list, because the loop suspends at each press and the event's own list could
    // change in the meantime, which would invalidate the iteration.
    const std::vector<Ref<AccessTimeEventSlot>> slots =
        hub->accessTimeEvent ? hub->accessTimeEvent->slotList : std::vector<Ref<AccessTimeEventSlot>>();
    for (const Ref<AccessTimeEventSlot>& slot : slots) {
        if (_cancel) break;
        if (!slot || !Dot(slot->notiImage)) continue;
        co_await Tap(slot, "OnClickSlot", [slot] {
            if (slot) slot->OnClickSlot();
        });
        // Counts presses, not confirmed rewards: it goes up before the answer has been waited for.
        ++got;
        co_await WaitUntil([slot] { return !slot || !slot->isNetworking; }, WAIT_MAX);
        co_await CloseWindows(true);
    }
    if (got > 0) LogLine(Concat("접속 보상 ", got));
}

// Like AccessTime, but on the third tab and with a stricter count: a slot is counted only when its
// mark has gone out.
Routine AiDailyMode::HotTimeRewards() {
    const Ref<UIEvent> hub = UIEvent::Instance;
    if (!hub || !HotTimeAutoGrant::RewardClaimable()) co_return;
    co_await OpenScreen(hub);
    const Ref<Node> tab = EventTab(2);
    co_await TapOn(hub, "ClickTopTab", FindUnder(tab, hub, "ClickTopTab"), [hub, tab] {
        if (hub && tab) hub->ClickTopTab(tab);
    });
    int got = 0;
    for (const Ref<HotTimeRewardItemSlot>& slot : hub->node->GetAllInChildren<HotTimeRewardItemSlot>(Search::All)) {
        if (_cancel) break;
        // Search::All also returns slots that are not on show, so hidden ones are dropped here
        // along with those that carry no mark.
        if (!slot || !slot->node->ActiveInHierarchy() || !Dot(slot->notiImg)) continue;
        co_await Tap(
            slot, "OnClickSlot",
            [slot] {
                if (slot) slot->OnClickSlot();
            },
            nullptr, [slot] { return slot && Dot(slot->notiImg); });
        co_await WaitUntil([slot] { return !slot || !Dot(slot->notiImg); }, WAIT_MAX);
        // When the wait ends on its time limit the mark is still lit, and the slot is not counted.
        if (slot && !Dot(slot->notiImg)) ++got;
        co_await CloseWindows(true);
    }
    if (got > 0) LogLine(Concat("핫타임 ", got));
}

// Decides whether the gift is due, opens its popup, then claims through whichever window came up.
// Having no window to claim from is treated as an interruption and not as success.
Routine AiDailyMode::FirstDaysGift() {
    bool due = false;
    // Both reads may throw. The failure is logged and ends this task alone, so the exception does
    // not travel on to the caller.
    try {
        // Due when ChestRemain is exactly 0 or a goal can be claimed; at 0 the second call is not
        // made.
        due = FirstDays::ChestRemain() == 0 || FirstDays::GoalClaimable();
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] the new player's gift could not be read: {0}", error.what());
        co_return;
    }
    if (!due) co_return;

    co_await TapOn(nullptr, "FirstDays.OpenPopup", AiTapper::Named("Offer_firstdays"), [] { FirstDays::OpenPopup(); });

    Ref<UIFirstDaysPopup> gift;
    if (UiManager::Instance) {
        // Walks a copy of the popup list, skipping empty entries. The loop does not stop at the
        // first match, so with two such popups the later one in the list is used.
        for (const Ref<UIPopup>& popup : std::vector(UiManager::Instance->PopupList)) {
            if (auto* found = popup ? dynamic_cast<UIFirstDaysPopup*>(&*popup) : nullptr) gift = Ref(found);
        }
    }
    if (gift) {
        // The popup was opened by the FirstDays handler and not through OpenScreen, so the task
        // takes it over and records it as the current screen itself.
        Adopt(gift);
        _screen = gift;
        co_await TapOn(gift, "ClaimFromPopup", gift->leftBtn ? gift->leftBtn->node : nullptr,
                       [] { FirstDays::ClaimFromPopup(); });
    } else if (AiTapper::IsOpen(UIChoicePopup::Instance)) {
        _screen = UIChoicePopup::Instance;
        FirstDays::ClaimFromPopup();
    } else {
        throw AiTapper::Interrupted("신규 선물 창이 닫힘");
    }
    co_await NextFrame();
    LogLine("신규 선물");
}

Routine AiDailyMode::SpendRewards() {
    // Shared with the callback, so the flag outlives this routine if the answer arrives after the
    // wait has given up.
    auto refreshed = std::make_shared<bool>(false);
    // A throw counts as an answer: the flag is set, the wait ends at once, and the decision rests
    // on the status already held.
    try {
        SpendRewardService::Refresh(true, [refreshed] { *refreshed = true; });
    } catch (const std::exception& error) {
        *refreshed = true;
    }
    co_await WaitUntil([refreshed] { return *refreshed; }, WAIT_MAX);
    if (!SpendRewardService::AnyClaimable()) co_return;

    const Ref<UIEvent> hub = UIEvent::Instance;
    co_await OpenScreen(hub);
    const Ref<EventSpendTab> tab = EventSpendTab::Instance;
    co_await TapOn(tab, "OnClick", tab ? tab->node : nullptr, [tab] {
        if (tab) tab->OnClick();
    });
    co_await WaitUntil([] { return !SpendRewardService::Busy(); }, WAIT_MAX);

    int got = 0;
    std::vector<SpendRewardService::EventStatus> events;
    // The statuses are copied out first, because the claims below suspend and may change what the
    // service holds. The copies therefore show each tier as it was before any press.
    for (const auto& [id, status] : SpendRewardService::Status()) events.push_back(status);
    for (const auto& event : events) {
        for (const auto& tier : event.tiers) {
            // On a stop or cancel the loops run on to their end, but every remaining tier is
            // skipped, so the count and the log still cover what was claimed.
            if (Stopping() || _cancel || !tier.claimable || tier.claimed) continue;
            Ref<SpendTierSlot> slot;
            if (hub) {
                for (const Ref<SpendTierSlot>& each : hub->node->GetAllInChildren<SpendTierSlot>(Search::All)) {
                    // A slot belongs to a tier only if both event id and tier number agree, as two
                    // events can use the same tier numbers. With no match, TapOn gets no button.
                    if (each->_eventId == event.id && each->_tier == tier.tier) slot = each;
                }
            }
            // Tells the two ways of claiming apart: direct is set only if the handler below runs,
            // while ok and done come from the service's callback.
            struct Claim {
                bool direct = false, ok = false, done = false;
            };
            // Held on the heap by both the routine and the callback, so a late answer still has
            // somewhere to write.
            auto claim = std::make_shared<Claim>();
            const std::string id = event.id;
            const int number = tier.tier;
            co_await TapOn(slot, "OnClickClaim", slot && slot->ClaimBtn ? slot->ClaimBtn->node : nullptr,
                           [claim, id, number] {
                               claim->direct = true;
                               SpendRewardService::Claim(id, number, [claim](bool ok, const std::string&) {
                                   claim->ok = ok;
                                   claim->done = true;
                               });
                           });
            // A direct claim is over when its callback has run. A claim made by the button gives
            // no callback here, so the service's Busy flag is watched instead.
            co_await WaitUntil([claim] { return claim->direct ? claim->done : !SpendRewardService::Busy(); }, WAIT_MAX);
            if (claim->direct) {
                got += claim->ok ? 1 : 0;
            } else if (const auto* now = SpendRewardService::Get(id)) {
                for (const auto& after : now->tiers) got += after.tier == number && after.claimed ? 1 : 0;
            }
        }
    }
    if (got == 0) co_return;
    LogLine(Concat("누적 결제 ", got));
    // Runs only after at least one counted claim. Mail counts the mailbox afresh and returns at
    // once if nothing is waiting.
    co_await Mail();
}

bool AiDailyMode::MissionsLeft() const {
    // A negative value means no run has produced a count, and the menu's mark decides. After a run
    // the count decides, even if the mark says otherwise: 0 gives false, 2 gives true.
    if (_missionsLeft >= 0) return _missionsLeft > 0;
    return UIMission::Instance && UiManager::Instance && Dot(UiManager::Instance->MissionNewObj);
}

Routine AiDailyMode::Missions() {
    // Back to unknown first, so an early return leaves MissionsLeft reading the mark and not the
    // previous run's count.
    _missionsLeft = -1;
    const Ref<UIMission> missions = UIMission::Instance;
    if (!missions) co_return;
    bool claimable = false;
    for (const Ref<MissionSlot>& slot : std::vector(missions->Missions)) {
        if (!slot) continue;
        try {
            // Each row is brought up to date before it is asked, and this happens for all rows
            // even after one was found claimable. The try sits inside the loop, so a row that
            // throws does not keep the rest from being read.
            slot->RenewalMissionInfo(slot->targetQuest);
            claimable = claimable || slot->isRewardGet();
        } catch (const std::exception& error) {
            Debug::LogWarning("[AiMode] a mission could not be read: {0}", error.what());
        }
    }
    if (!claimable) {
        // A mark left from before the rows were read again leads nowhere: it goes, and the log says so.
        missions->RefreshBadges();
        LogLine("임무: 받을 보상 없음");
        co_return;
    }
    co_await OpenScreen(missions);
    // The counts as the press goes out. The battle goes on meanwhile: a mission that its kills complete between the
    // press and its answer was not the press's to claim, and waits for the next run.
    std::vector<std::pair<Ref<MissionSlot>, std::int64_t>> pressed;
    for (const Ref<MissionSlot>& slot : std::vector(missions->Missions)) {
        if (const std::shared_ptr<QuestInfo> record = slot ? slot->CurrentRecord() : nullptr) {
            // Only rows with a record are noted, each with its count at this moment, for the
            // comparison after the answer.
            pressed.emplace_back(slot, record->count);
        }
    }
    co_await Tap(missions, "AllMissionReward", [missions] {
        if (missions) missions->AllMissionReward();
    });
    co_await NextFrame();
    co_await NextFrame();
    co_await WaitUntil([missions] { return !missions || !missions->isNetworking; }, WAIT_MAX);
    if (!missions) co_return;
    // A row is left over only if it can be claimed now and could be at its noted count. With a
    // goal of 10, a row noted at 8 that has since reached 10 is not counted; one noted at 10 and
    // still claimable is.
    const auto left = std::ranges::count_if(pressed, [](const auto& row) {
        const auto& [slot, count] = row;
        return slot && slot->isRewardGet() && slot->ClaimableAtCount(count);
    });
    _missionsLeft = static_cast<int>(left);
    // Nothing left counts as success whatever the flag says. Otherwise isNetworking still being up
    // means the wait ran out of time, so the rewards are reported as interrupted and not as
    // refused.
    LogLine(left == 0                ? std::string("임무")
            : missions->isNetworking ? std::string("임무: 보상 받는 중에 멈춤")
                                     : Concat("임무: 받지 못한 보상 ", left));
}

bool AiDailyMode::PassLeft() const {
    // Works as in MissionsLeft, but a finished run stores just 1 or 0, taken from the pass's mark.
    if (_passLeft >= 0) return _passLeft > 0;
    return UiManager::Instance && Dot(UiManager::Instance->PassTicketNewObj);
}

Routine AiDailyMode::Pass() {
    _passLeft = -1;
    const Ref<UIPassTickey> pass = UIPassTickey::Instance;
    const auto marked = [] { return UiManager::Instance && Dot(UiManager::Instance->PassTicketNewObj); };
    if (!pass || !marked()) co_return;
    co_await OpenScreen(pass);
    // A claim that ends a tab's round starts the next, whose first rows the progress may have reached already: the
    // button is pressed again while the pass marks a reward.
    for (int press = 0; press < kPassPresses && pass && marked() && !_cancel; ++press) {
        co_await Tap(pass, "OnClickAllRewardButton", [pass] {
            if (pass) pass->OnClickAllRewardButton();
        });
        co_await NextFrame();
        co_await WaitUntil([pass] { return !pass || !pass->isNetworking; }, WAIT_MAX);
    }
    // If the pass has gone, _passLeft stays at -1 and PassLeft falls back to the mark.
    if (!pass) co_return;
    _passLeft = marked() ? 1 : 0;
    LogLine(_passLeft > 0 ? std::string("패스: 받지 못한 보상") : std::string("패스"));
    co_await CloseWindows(true);
    co_await CloseOne(pass);
}

}  // namespace vorlane
