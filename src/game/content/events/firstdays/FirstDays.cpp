/*
 * Runs the gifts of a new account's first two days: a treasure chest that opens in timed stages,
 * and a guide mission goal that pays diamonds. Tick starts the chest and notes the day on which
 * the goal was met, ClaimAll pays what is due, and the popup, intro and exit texts present the
 * same state. They share one cached record, reached through D, which follows changes of the file
 * and of the account; Save writes it back whole. Days are counted from the account's creation by
 * the server's clock, and day 0 means that the day isn't known, which keeps Tick from starting
 * anything.
 */
#include "game/content/events/FirstDays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/cloud/CloudAuth.h"

namespace vorlane {
namespace {

// Five minutes by which a chest's start may lie ahead of the present clock before the time is
// distrusted.
constexpr double kClockSlackSec = 300;
constexpr int kDiaKey = 2;
constexpr int kFirstDailyAttendance = 10001;
constexpr int kLastDailyAttendance = 11000;

struct Cache {
    std::optional<FirstDays::Data> data;
    /// The main file's content when the record was loaded or saved, or none when there was no file.
    std::optional<std::string> fileText;
    /// Where that file was, and the count of its changes when it was last seen so: while neither moves, the file is as
    /// it was, and is not read again. A restore or a wipe replaces it through the same door.
    std::string filePath;
    std::optional<std::uint64_t> fileChanges;
};

Cache& State() {
    static Cache cache;
    // A static initializer runs once, so the reset is registered on first use and not again on
    // later calls.
    static const bool kForgotten = RunState::OnNewRun([] { cache = {}; });
    (void)kForgotten;
    return cache;
}

std::optional<std::string> MainFile() {
    const std::string path = FirstDays::PathOf();
    return Files::Exists(path) ? Files::Read(path) : std::nullopt;
}

std::string T(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

bool ChestRunning(const FirstDays::Data& data) {
    return data.chestStart > 0 && !data.chestClaimed;
}

/// Lists each key once, in the order first added, summing its counts.
void AddReward(std::vector<int>& keys, std::vector<int>& counts, int key, int count) {
    const auto found = std::ranges::find(keys, key);
    if (found == keys.end()) {
        keys.push_back(key);
        counts.push_back(count);
    } else {
        int& sum = counts[found - keys.begin()];
        // Stops at the limit of int instead of wrapping to a negative count.
        sum = SaturatingAdd(sum, count);
    }
}

}  // namespace

// ---- Record and file ----

std::string FirstDays::Uid() {
    // Failure and no user look alike to callers: an empty id, with which Save refuses to write and
    // Active is false.
    try {
        return AuthHelper::CurrentUserId();
    } catch (const std::exception&) {
        return {};
    }
}

std::string FirstDays::PathOf() {
    return DataFolder::PathOf(FILE);
}

// Returns the cached record after up to three checks, from cheap to costly: the file's change
// count, then whether it still holds the known text, and then a full read. The reference points
// into the cache, so a later reload overwrites the record behind it.
FirstDays::Data& FirstDays::D() {
    Cache& cache = State();
    const std::string uid = Uid();
    try {
        const std::string path = PathOf();
        // Counted before the file is read. A change that lands during the read then leaves an
        // older count here, and the next call looks again.
        const std::uint64_t changes = Files::ChangesOf(path);
        const bool same = cache.data && cache.data->uid == uid && cache.filePath == path;
        if (same && cache.fileChanges == changes) return *cache.data;
        // The file changed, most often by its own save: one that still holds what this process wrote is not read again.
        if (same && cache.fileText && Files::Holds(path, *cache.fileText)) {
            cache.fileChanges = changes;
            return *cache.data;
        }
        std::optional<std::string> text = MainFile();
        cache.filePath = path;
        cache.fileChanges = changes;
        // No file before and none now also compare equal, so a new record that hasn't been saved
        // yet isn't replaced by a blank one.
        if (same && text == cache.fileText) return *cache.data;

        std::optional<Data> found;
        // The main file comes first; the temporary one is tried when the main one is missing or
        // doesn't parse.
        for (const std::string& candidate : {path, path + ".tmp"}) {
            if (!Files::Exists(candidate)) continue;
            const std::optional<std::string> content = Files::Read(candidate);
            if (content && (found = FromJsonText<Data>(*content))) break;
        }
        // A ruined file: what last landed in it, or the content before.
        for (const LocalDataManager::Fallback& fallback :
             found ? std::vector<LocalDataManager::Fallback>() : LocalDataManager::FallbacksOf(path)) {
            if ((found = FromJsonText<Data>(fallback.text))) break;
        }
        // A record that belongs to another account is not taken over: the present one starts
        // blank, and the file keeps its content until the next Save.
        cache.data = found && found->uid == uid ? *found : Data{.uid = uid};
        cache.fileText = std::move(text);
    } catch (const std::exception&) {
        // The return below needs a record even when the very first read has thrown.
        if (!cache.data) cache.data = Data{.uid = uid};
    }
    return *cache.data;
}

// Returns true when the record is on the disk. On false the changed record still sits in the
// cache, so a caller that must not keep its change has to undo it, as ClaimAll does.
bool FirstDays::Save() {
    Cache& cache = State();
    if (!cache.data || cache.data->uid.empty()) return false;
    try {
        const std::string path = PathOf();
        LocalDataManager::WriteTextAtomic(path, ToJsonText(*cache.data));
        // A write that failed stays with the save guard, which offers it again later: the caller decides.
        const bool written = !SaveFailGuard::IsFailed(path);
        // Read back rather than assumed, so that D compares with what the file really holds, even
        // after a failed write.
        cache.fileText = MainFile();
        if (CloudSyncManager::Existing()) CloudSyncManager::MarkLocalDirty();
        return written;
    } catch (const std::exception&) {
        return false;
    }
}

void FirstDays::Forget() {
    State() = {};
}

// ---- Time and progress ----

double FirstDays::NowSec() {
    return static_cast<double>(ServerClock::UtcNowMs()) / 1000.0;
}

double FirstDays::CreatedSec() {
    try {
        const CloudUser* user = AuthHelper::SafeCurrentUser();
        return user ? static_cast<double>(user->createdAtMs) / 1000.0 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Counts local calendar days, not spans of 24 hours: an account made at 23:50 is on day 2 twenty
// minutes later. 0 stands for an unknown creation time or a failure.
int FirstDays::DayIndex() {
    try {
        const double created = CreatedSec();
        if (created <= 0) return 0;
        const DateTime createdDay =
            DateTime::FromUnixMs(static_cast<std::int64_t>(created * 1000)).ToLocalTime().Date();
        const DateTime today = ServerClock::LocalNow().Date();
        // Rounds to the nearest day, so a difference of 0.96 days still counts as one: 0.96 + 0.5
        // = 1.46, floored to 1.
        const int days = static_cast<int>(std::floor((today - createdDay).TotalDays() + 0.5));
        // A clock that lies before the creation day gives day 1, not 0 or less.
        return std::max(1, days + 1);
    } catch (const std::exception&) {
        return 0;
    }
}

int FirstDays::ChestStageCount() {
    const auto& hours = FirstDaysRemote::ChestHours;
    // Limited by the quantity table, so that each stage counted here has quantities of its own. An
    // empty list of hours leaves one stage, timed by CHEST_HOURS.
    return hours.empty() ? 1 : static_cast<int>(std::min(hours.size(), CHEST_STAGE_QTY.size()));
}

// Measured from the chest's start, not from the previous stage. With ChestHours of 1 and 8, the
// second stage opens 8 hours after the start, not 9.
double FirstDays::StageSec(int stage) {
    const auto& hours = FirstDaysRemote::ChestHours;
    if (stage >= 0 && static_cast<std::size_t>(stage) < hours.size()) return hours[stage] * 3600;
    return CHEST_HOURS * 3600;
}

int FirstDays::StageOf(const Data& data) {
    // The stage count itself stands for "all opened". The clamp keeps a saved stage valid when the
    // remote list has become shorter.
    return data.chestClaimed ? ChestStageCount() : std::clamp(data.chestStage, 0, ChestStageCount());
}

std::array<int, 2> FirstDays::StageQty(int stage) {
    // A stage past the end takes the last entry, which lets ChestText still show quantities once
    // all stages are opened.
    return CHEST_STAGE_QTY[std::clamp<std::size_t>(stage, 0, CHEST_STAGE_QTY.size() - 1)];
}

// Gives the seconds left, exactly 0 when the stage can be opened, and -1 when there is nothing to
// wait for. Callers compare with 0 directly, which works because max returns the literal 0.0 once
// the time has passed.
double FirstDays::ChestRemain() {
    try {
        const Data& data = D();
        const int stage = StageOf(data);
        if (!ChestRunning(data) || stage >= ChestStageCount()) return -1;
        const double now = NowSec();
        // A start too far ahead of the clock can't be counted from, so the whole stage time is
        // shown. ClaimAll refuses to open the chest in the same case.
        if (data.chestStart > now + kClockSlackSec) return StageSec(stage);
        return std::max(0.0, data.chestStart + StageSec(stage) - now);
    } catch (const std::exception&) {
        return -1;
    }
}

std::optional<DateTime> FirstDays::ChestReadyLocal() {
    try {
        const Data& data = D();
        const int stage = StageOf(data);
        if (!ChestRunning(data) || stage >= ChestStageCount()) return std::nullopt;
        const double at = data.chestStart + StageSec(stage);
        return DateTime::FromUnixMs(static_cast<std::int64_t>(at * 1000)).ToLocalTime();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double FirstDays::ChestTotalSec() {
    return StageSec(StageOf(D()));
}

// Gives the highest quest key in sight, from the shown target and the account's list. 0 means
// unknown, and the largest int means that the whole guide is finished, which passes any goal.
int FirstDays::CurrentGuide() {
    try {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!account) return 0;
        if (account->isFinishGuideMission) return std::numeric_limits<int>::max();
        int guide = 0;
        if (UIGuideMisstion::Instance && UIGuideMisstion::Instance->targetQuestInfo) {
            guide = UIGuideMisstion::Instance->targetQuestInfo->questKey;
        }
        for (const auto& quest : account->GuideQuestList) {
            if (quest) guide = std::max(guide, quest->questKey);
        }
        return guide;
    } catch (const std::exception&) {
        return 0;
    }
}

int FirstDays::GoalProgress() {
    const int guide = CurrentGuide();
    if (guide == std::numeric_limits<int>::max()) return GOAL_GUIDE;
    // The current quest is still open, so on quest 8 the progress is 7. An unknown guide would
    // give -1 and is lifted to 0.
    return std::clamp(guide - 1, 0, GOAL_GUIDE);
}

bool FirstDays::GoalDoneNow() {
    // Strictly greater: standing on quest GOAL_GUIDE means that it isn't finished yet.
    return CurrentGuide() > GOAL_GUIDE;
}

bool FirstDays::GoalVisible() {
    const Data& data = D();
    const int day = DayIndex();
    // A goal met in time stays visible after day 2 until it is claimed; one not met disappears on
    // day 3.
    return !data.goalClaimed && day >= 1 && (data.goalDoneDay == 1 || data.goalDoneDay == 2 || day == 1 || day == 2);
}

bool FirstDays::GoalClaimable() {
    const Data& data = D();
    // Depends on the day the goal was met and not on today, so the reward doesn't lapse.
    return !data.goalClaimed && (data.goalDoneDay == 1 || data.goalDoneDay == 2);
}

int FirstDays::GoalReward() {
    return D().goalDoneDay == 2 ? GOAL_DIA_D2 : GOAL_DIA_D1;
}

bool FirstDays::GoalCarry() {
    // A goal met on day 2 still counts as carried over, since only one met on day 1 is excluded.
    return DayIndex() > 1 && D().goalDoneDay != 1;
}

bool FirstDays::Active() {
    if (Uid().empty()) return false;
    const int day = DayIndex();
    if (day < 1) return false;
    const bool running = ChestRunning(D());
    // After the last active day, just a reward ready to collect keeps the event open; a chest
    // still counting down doesn't. In either case there must be a running chest or a visible goal
    // to show.
    if (day <= ACTIVE_LAST_DAY || GoalClaimable() || (running && ChestRemain() == 0)) return running || GoalVisible();
    return false;
}

bool FirstDays::GuildDay2Open() {
    const double created = CreatedSec();
    // A full 24 hours, unlike DayIndex: an account made at 23:50 gets this at 23:50 the next day,
    // although its day 2 began at midnight.
    return created > 0 && NowSec() - created >= 86400;
}

// ---- Actions ----

void FirstDays::Tick() {
    try {
        if (Uid().empty() || !AccountManager::Existing() || DayIndex() < 1) return;
        Data& data = D();
        const int day = DayIndex();
        bool changed = false;
        // The start is set once and never moved by later ticks. An account first seen here on day
        // 3 gets no chest.
        if (data.chestStart <= 0 && !data.chestClaimed && (day == 1 || day == 2)) {
            data.chestStart = NowSec();
            changed = true;
        }
        if (data.goalDoneDay == 0 && !data.goalClaimed && (day == 1 || day == 2) && GoalDoneNow()) {
            // Fixes the day the goal was first seen as met, which decides the amount in
            // GoalReward. Later ticks leave it alone, so claiming late doesn't change the reward.
            data.goalDoneDay = day;
            changed = true;
        }
        if (changed) Save();
    } catch (const std::exception&) {
    }
}

void FirstDays::ClaimAll() {
    try {
        if (!GameManager::Instance || !AccountManager::Existing()) return;
        // The record of what was claimed and the goods that it pays land together.
        const auto whole = SaveTransaction::Scope();
        Data& data = D();
        std::vector<int> keys;
        std::vector<int> counts;

        // Taken before the grant: the record must say "paid" on the disk first, so that a kill between the two never
        // pays a stage twice.
        const int stageBefore = data.chestStage;
        const bool chestBefore = data.chestClaimed;
        const bool goalBefore = data.goalClaimed;

        if (ChestRunning(data)) {
            const double now = NowSec();
            int stage = StageOf(data);
            const int first = stage;
            // Opens all stages that are due in one claim. With hours of 1 and 8 and a claim after
            // 9 hours, both stages pay, and AddReward sums the quantities of the same item.
            while (stage < ChestStageCount()) {
                if (now + kClockSlackSec < data.chestStart || now < data.chestStart + StageSec(stage)) break;
                const auto quantities = StageQty(stage);
                for (std::size_t i = 0; i < CHEST_KEYS.size(); ++i)
                    AddReward(keys, counts, CHEST_KEYS[i], quantities[i]);
                ++stage;
            }
            if (stage != first) {
                data.chestStage = stage;
                // The last stage closes the chest for good: ChestRunning turns false, and Tick
                // won't start another.
                if (stage >= ChestStageCount()) data.chestClaimed = true;
            }
        }
        if (GoalClaimable()) {
            const int reward = GoalReward();
            data.goalClaimed = true;
            AddReward(keys, counts, kDiaKey, reward);
        }
        // With nothing due, it returns before any write or popup.
        if (keys.empty()) return;

        if (!Save()) {
            // Nothing is paid that the file does not record: the claim stays on offer, and the save guard, which
            // writes the refused content again later, is handed the unpaid record instead.
            data.chestStage = stageBefore;
            data.chestClaimed = chestBefore;
            data.goalClaimed = goalBefore;
            Save();
            return;
        }
        GameManager::GetRewardNoSendServer(keys, counts, true);

        // Display only: the goods have been granted above, so a missing popup costs the player
        // nothing.
        if (UIItemResultPopup::Instance && UiManager::Instance) {
            for (std::size_t i = 0; i < keys.size(); ++i) UIItemResultPopup::Instance->AddItem(keys[i], counts[i]);
            UIItemResultPopup::Instance->SetText(T("UI_FD_Title", "신규 모험가 선물", "Rookie Adventurer Gifts"), "",
                                                 UiManager::GetText("UI_Event_REWARD_MESSAGE"));
            SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
            UiManager::Instance->OpenPopup(UIItemResultPopup::Instance);
        }
        if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing()) sync->UploadCritical("firstdays", false);
    } catch (const std::exception&) {
    }
}

void FirstDays::OpenPopup() {
    try {
        if (!UISystem::Instance) return;
        // The rest runs when the gift page couldn't be shown.
        if (UIFirstDaysPopup::ShowGift()) return;

        // Without the gift page the same facts go into the shared choice dialog.
        const Data& data = D();
        std::string text;
        const double remain = ChestRemain();
        if (ChestRunning(data)) {
            text = "[FFD27A]" + T("UI_FD_ChestHead", "보물 상자", "Treasure Chest") + "[-]  " + ChestText() + "\n";
            text += remain > 0
                        ? Utility::FmtSafe(T("UI_FD_ChestWait", "{0} 뒤에 열 수 있어요", "Opens in {0}"), Hms(remain))
                        : "[7CFC7C]" + T("UI_FD_ChestReady", "지금 열 수 있어요!", "Ready to open!") + "[-]";
        }
        if (GoalVisible()) {
            if (!text.empty()) text += "\n\n";
            text += "[FFD27A]" +
                    (GoalCarry() ? T("UI_FD_GoalCarryHead", "어제 목표 이어하기", "Yesterday's Goal (Carry-over)")
                                 : T("UI_FD_GoalHead", "오늘의 목표", "Today's Goal")) +
                    "[-]\n";
            text += Utility::FmtSafe(
                        T("UI_FD_GoalLine", "가이드 미션 {0} 완료 ({1}/{0})", "Complete Guide Mission {0} ({1}/{0})"),
                        GOAL_GUIDE, GoalProgress()) +
                    "\n";
            if (GoalClaimable()) {
                text += "[7CFC7C]" +
                        Utility::FmtSafe(
                            T("UI_FD_GoalDone", "달성! 다이아 {0:N0}를 받을 수 있어요", "Done! Claim {0:N0} Diamonds"),
                            GoalReward()) +
                        "[-]";
            } else if (GoalCarry()) {
                text +=
                    Utility::FmtSafe(T("UI_FD_GoalCarryReward", "오늘 달성하면 다이아 {0:N0} (이어하기 보너스 포함)",
                                       "Finish today for {0:N0} Diamonds (carry-over bonus included)"),
                                     GOAL_DIA_D2);
            } else {
                text += Utility::FmtSafe(
                    T("UI_FD_GoalReward", "오늘 달성하면 다이아 {0:N0} · 내일 이어서 달성해도 다이아 {1:N0}",
                      "Finish today for {0:N0} Diamonds, or tomorrow for {1:N0}"),
                    GOAL_DIA_D1, GOAL_DIA_D2);
            }
        }
        const std::string title = T("UI_FD_Title", "신규 모험가 선물", "Rookie Adventurer Gifts");
        const std::string close = T("UI_FD_Close", "닫기", "Close");
        // Offers the claim button when ClaimAll would have something to pay; otherwise the dialog
        // merely informs.
        if (remain == 0 || GoalClaimable()) {
            UISystem::Instance->OpenChoicePopup(
                title, text, [] { ClaimAll(); }, nullptr, T("UI_FD_Claim", "받기", "Claim"), close);
        } else {
            UISystem::Instance->OpenChoicePopup(title, text, nullptr, nullptr, T("UI_FD_Ok", "확인", "OK"), close);
        }
    } catch (const std::exception&) {
    }
}

// Answers whether anything on the screen or in the background should keep the intro from opening.
// Missing managers and exceptions count as busy, so in doubt the intro waits for a later try.
bool FirstDays::Busy() {
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        if (!ui || ui->IsSleepMode || !ui->PopupList.empty()) return true;
        if (AdMobManager::Instance && AdMobManager::Instance->IsWatchingAd) return true;
        if (GuideNpcTalk::IsOpen()) return true;
        if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing(); sync && sync->SuppressUpload) return true;
        if (!GameManager::Instance || GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) return true;
        if (!UISystem::Instance) return true;
        return UISystem::Instance->LoadingObj && UISystem::Instance->LoadingObj->ActiveInHierarchy();
    } catch (const std::exception&) {
        return true;
    }
}

// Opens the popup at most once on day 1 and once on day 2. An introDay of 1 blocks the rest of day
// 1 but is below 2, so the next day may introduce the gifts again.
bool FirstDays::TryIntro() {
    const int day = DayIndex();
    // The guide's first quests go undisturbed: the gifts introduce themselves once its quiet period is over.
    if ((day != 1 && day != 2) || D().introDay >= day || !Active() || NewbieQuiet::Active() || Busy()) return false;
    // Noted before the popup opens, so that further calls on the same day stop at the check above.
    D().introDay = day;
    Save();
    OpenPopup();
    return true;
}

// ---- Texts ----

std::string FirstDays::ItemName(int key) {
    // The diamond key has its own text and is answered before the tables. For the others, the
    // first table that knows the key wins, and an unknown key is shown as its number.
    if (key == kDiaKey) return T("UI_FD_Dia", "다이아", "Diamonds");
    if (const auto* goods = Tables::Goods::Get(key)) return UiManager::GetText(goods->GoodsName);
    if (const auto* ticket = Tables::Ticket::Get(key)) return UiManager::GetText(ticket->TicketName);
    if (const auto* material = Tables::Material::Get(key)) return UiManager::GetText(material->MaterialName);
    if (const auto* costume = Tables::CostumeItem::Get(key)) return UiManager::GetText(costume->ItemName);
    return std::to_string(key);
}

std::string FirstDays::RewardText(const Tables::Reward* reward) {
    if (!reward || reward->ItemKey.empty()) return {};
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < reward->ItemKey.size(); ++i) {
        // An item without a matching quantity counts as 0 and is listed by name alone, as is a
        // quantity of 1.
        const int count = i < reward->ItemQty.size() ? reward->ItemQty[i] : 0;
        std::string part = ItemName(reward->ItemKey[i]);
        if (count > 1) part += " ×" + Format("{0:#,0}", count);
        parts.push_back(std::move(part));
    }
    return Join(parts, ", ");
}

std::string FirstDays::ChestText() {
    const int stage = StageOf(D());
    const auto quantities = StageQty(stage);
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < CHEST_KEYS.size(); ++i) {
        // Counted as the gifts of the days are, so that the two lines of the quit dialog read alike.
        parts.push_back(ItemName(CHEST_KEYS[i]) + " ×" + Format("{0:#,0}", quantities[i]));
    }
    std::string text = Join(parts, " + ");
    const int total = ChestStageCount();
    // Stages are shown from 1: stage 0 of 2 reads "(1/2)". The min keeps an emptied chest at
    // "(2/2)" instead of "(3/2)".
    if (total > 1) text += Concat(" (", std::min(stage + 1, total), "/", total, ")");
    return text;
}

std::string FirstDays::Hms(double seconds) {
    // Hours aren't wrapped into days: 93784 seconds give 26:03:04. Negative input is shown as
    // zero, and fractions are cut, so the last half second already reads 00:00:00.
    const std::int64_t whole = FloorToInt64(std::max(0.0, seconds));
    return Format("{0:00}:{1:00}:{2:00}", whole / 3600, whole / 60 % 60, whole % 60);
}

const Tables::Reward* FirstDays::TomorrowAttendanceReward() {
    try {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!account) return nullptr;
        // A position counted from 0 among the daily rows. With a count of 1 and today checked in,
        // it is 1; with a count of 0 and today still open, it is also 1, the second row.
        const int wanted = account->IsAttendance ? account->AttendanceCount : account->AttendanceCount + 1;
        int position = 0;
        for (const auto& row : Tables::Attendance::data()) {
            if (row.key < kFirstDailyAttendance || row.key > kLastDailyAttendance) continue;
            // The position advances for daily rows only, as others are skipped above. If the rows
            // run out before the wanted one, the result is null.
            if (position++ == wanted) return Tables::Reward::Get(row.RewardIndex);
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

// Builds a block to append to another text, hence the leading blank line, and returns nothing at
// all when there is no line to show.
std::string FirstDays::ExitTeaser() {
    try {
        const int day = DayIndex();
        if (day != 1 && day != 2) return {};
        std::vector<std::string> lines;
        if (const Tables::Reward* reward = TomorrowAttendanceReward()) {
            lines.push_back(
                Utility::FmtSafe(T("UI_FD_ExitAttend", "출석 2일차: {0}", "Day 2 check-in: {0}"), RewardText(reward)));
        }
        const double remain = ChestRemain();
        if (remain > 0) {
            lines.push_back(Utility::FmtSafe(
                T("UI_FD_ExitChestIn", "보물 상자 {0} 뒤 열림 ({1})", "Treasure chest opens in {0} ({1})"), Hms(remain),
                ChestText()));
        } else if (remain == 0) {
            lines.push_back(T("UI_FD_ExitChestNow", "보물 상자를 지금 열 수 있어요", "Treasure chest is ready now"));
        }
        // A goal already met has no bonus left to come back for, so it is left out.
        if (GoalVisible() && !GoalClaimable()) {
            lines.push_back(Utility::FmtSafe(
                T("UI_FD_ExitGoal", "목표 이어하기 보너스(다이아 {0:N0})", "Goal carry-over bonus ({0:N0} Diamonds)"),
                GOAL_DIA_D2));
        }
        if (lines.empty()) return {};
        return "\n\n[FFD27A]" + T("UI_FD_ExitHead", "내일 접속하면", "Come back tomorrow for") + "\n" +
               Join(lines, "\n") + "[-]";
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace vorlane
