// The guide character's queue of talks, its triggers and the runner that picks the moment to show one.

#include "game/content/missions/GuideNpcTalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/EventPopupManager.h"
#include "game/content/missions/GuideNpcTalkData.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr float kStepSeconds = 0.25f;
constexpr float kScreenSettleSeconds = 0.6f;
constexpr float kUnlockDelaySeconds = 4.2f;
constexpr float kGuideDelaySeconds = 1;
// Real seconds for which login popups may hold the talks back; after that the talks no longer wait
// for them.
constexpr float kLoginPopupsPatience = 120;
constexpr int kVeteranGuideKey = 50;

// Each prefix is followed by the user's id, so users on one device keep separate records. The
// first two keys hold comma-separated lists, the third a 0 or 1.
constexpr const char* kSeenPrefix = "GuideNpcSeen_";
constexpr const char* kDeferPrefix = "GuideNpcDefer_";
constexpr const char* kVeteranPrefix = "GuideNpcVet_";

using Item = GuideNpcTalk::Item;
using Kind = GuideNpcTalk::Kind;

/// What a run of the talks keeps: the queue, the overlay and the runner.
struct Talks {
    static inline std::vector<Item> _queue;
    // A time already past, so no talk is held back before the first unlock.
    static constinit inline float _alertUntil = -1;
    static inline Ref<GuideNpcTalk> _inst;
    static inline Ref<Node> _runner;
    static inline const bool kKept = RunState::Keep(_queue, _alertUntil, _inst, _runner);
};

float Now() {
    return static_cast<float>(Time::Unscaled());
}

// Empty when there is no account. The triggers and the runner take an empty id as "nobody to talk
// to" and do nothing for it.
std::string UserId() {
    const Ref<AccountManager> account = AccountManager::Instance();
    return account ? account->UserID : std::string();
}

// Both sides are wrapped in commas so that only whole entries match: "G1" is not found in
// "G10,G12", because ",G10,G12," does not contain ",G1,".
bool ListHas(const std::string& list, std::string_view entry) {
    return ("," + list + ",").find(Concat(",", entry, ",")) != std::string::npos;
}

// Appends without looking for duplicates, so callers check first. An entry must not contain a
// comma, or it would read back as two.
void ListAdd(const std::string& key, std::string_view entry) {
    const std::string list = Preferences::GetString(key);
    Preferences::SetString(key, list.empty() ? std::string(entry) : Concat(list, ",", entry));
    Preferences::Flush();
}

bool Queued(std::string_view id) {
    return std::ranges::any_of(Talks::_queue, [id](const Item& item) { return item.id == id; });
}

// Talks for these quests stay queued even after the quest is complete; see Purge.
bool Explains(int guideKey) {
    return std::ranges::find(GuideNpcData::EXPLAIN(), guideKey) != GuideNpcData::EXPLAIN().end();
}

bool TrackerHasQuest() {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    return guide && guide->targetQuestInfo;
}

// The content must have an entry in UNLOCK, since the lookup is used unchecked. OnUnlocked tests
// this before it queues or defers a content.
Item UnlockItem(const std::string& content, float notBefore) {
    return {.kind = Kind::Unlock,
            .id = "U" + content,
            .textPrefix = "GuideNpc_U_" + content,
            .lines = GuideNpcData::UNLOCK().find(content)->second,
            .notBefore = notBefore,
            .uid = UserId()};
}

// An item with keep set is not dropped when the tracker moves on to another quest.
Item GuideItem(std::string id, std::string prefix, std::vector<GuideNpcTalk::Line> lines, int guide, bool keep) {
    return {.kind = Kind::Guide,
            .id = std::move(id),
            .textPrefix = std::move(prefix),
            .lines = std::move(lines),
            .guide = guide,
            .uid = UserId(),
            .keep = keep};
}

/// The runner of the talks, on a node of its own that outlives scene changes.
class TalkRunner : public Component {
public:
    // The talks queued for this user before the runner's first step stay queued.
    void OnCreate() override { _uid = UserId(); }

    void OnFrame() override {
        const float now = Now();
        if (now < _next) return RestUntilNext();
        // The next time is set before the step runs, so a step that fails is not repeated on the
        // very next frame.
        _next = now + kStepSeconds;
        RestUntilNext();
        Errors::Guard("guide talk", [this, now] { Step(now); });
    }

private:
    /// Rests until the frame whose time, in single precision as Now gives it, first reaches _next: from the time just
    /// past the float below it on, since no earlier time rounds up to it.
    void RestUntilNext() {
        RestFramesUntil(static_cast<double>(std::nextafter(_next, -std::numeric_limits<float>::infinity())));
    }
    void Step(float now);
    void WatchScreens(float now);
    void GreetByName();
    void Purge();
    bool ShowFirst(Kind kind, float now);

    float _next = 0;
    std::string _lastTop;
    float _topSince = 0;
    std::string _uid;
};

void TalkRunner::Step(float now) {
    if (!GuideNpcTalk::Enabled) return;
    const std::string current = UserId();
    // A change of user empties the queue and closes the talk on screen. This comes before the test
    // for an empty id, so signing out clears them as well.
    if (current != _uid) {
        _uid = current;
        Talks::_queue.clear();
        if (Talks::_inst && Talks::_inst->node->ActiveSelf()) Talks::_inst->Abort(false);
    }
    if (_uid.empty()) return;

    // One talk at a time: while one is open nothing is queued or picked here, and the step only
    // checks whether the talk still fits the situation.
    if (GuideNpcTalk::IsOpen()) {
        if (Talks::_inst->IsShowing() && !GuideNpcTalk::StillValid(Talks::_inst->Current())) Talks::_inst->Abort(true);
        return;
    }

    WatchScreens(now);
    GreetByName();
    if (Talks::_queue.empty()) return;
    Purge();
    // The kind decides before the place in the queue: a guide talk that can be shown goes ahead of
    // an unlock talk queued earlier. At most one talk starts in a step.
    for (const Kind kind : {Kind::Guide, Kind::Unlock, Kind::Screen}) {
        if (ShowFirst(kind, now)) return;
    }
}

void TalkRunner::WatchScreens(float now) {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui || ui->PopupList.empty()) {
        // Forgotten when no popup is open, so reopening the same screen starts its settling time
        // afresh.
        _lastTop.clear();
        return;
    }
    const Ref<UIPopup> top = ui->PopupList.back();
    const std::string key = top ? GuideNpcTalk::ScreenKey(top) : std::string();
    // Each change of the top screen restarts the clock: one that comes up at 10.0 can be queued
    // from 10.6, and a screen passed through faster than that queues nothing.
    if (key != _lastTop) {
        _lastTop = key;
        _topSince = now;
    }
    const auto screen = GuideNpcData::SCREENS().find(key);
    if (screen == GuideNpcData::SCREENS().end() || now - _topSince < kScreenSettleSeconds) return;

    const std::string id = "P" + key;
    if (GuideNpcTalk::Seen(id) || Queued(id) || GuideNpcTalk::EarlyWindow()) return;
    // Veterans are told only about screens marked as new.
    if (!screen->second.isNew && GuideNpcTalk::Veteran()) return;
    // Put at the front so that the screen opened last is considered first among the screen talks.
    Talks::_queue.insert(Talks::_queue.begin(), Item{.kind = Kind::Screen,
                                                     .id = id,
                                                     .textPrefix = "GuideNpc_P_" + key,
                                                     .lines = screen->second.lines,
                                                     .screen = key,
                                                     .uid = _uid});
}

void TalkRunner::GreetByName() {
    const int guide = GuideNpcTalk::CurGuide();
    if (GuideNpcTalk::Seen("GN") || !GuideNpcTalk::Named() || Queued("GN")) return;
    // CurGuide gives -1 without a quest, which the lower bound turns away too. The greeting is
    // queued with keep, so it outlasts the quest during which it was queued.
    if (guide < 1 || guide > GuideNpcTalk::GN_MAX_GUIDE || GuideNpcTalk::Veteran()) return;
    Talks::_queue.push_back(GuideItem("GN", "GuideNpc_GN", GuideNpcData::NAMED(), guide, true));
}

void TalkRunner::Purge() {
    const bool hasQuest = TrackerHasQuest();
    const int guide = GuideNpcTalk::CurGuide();
    const bool complete = hasQuest && UIGuideMisstion::Instance->isComplete;
    // For an item of quest 5 without keep: it goes when the quest becomes 6, and also when quest 5
    // is complete, unless EXPLAIN lists it. Without a tracked quest even kept guide talks go. A
    // screen talk goes with its screen but is not marked seen here, so a later visit can queue it
    // again. Unlock talks stay.
    std::erase_if(Talks::_queue, [&](const Item& item) {
        switch (item.kind) {
            case Kind::Guide:
                if (!hasQuest) return true;
                return !item.keep && (item.guide != guide || (!Explains(item.guide) && complete));
            case Kind::Screen: return !GuideNpcTalk::ScreenOpen(item.screen);
            case Kind::Unlock: return false;
        }
        return false;
    });
}

bool TalkRunner::ShowFirst(Kind kind, float now) {
    // The index moves on only past items that stay, since erasing one brings the next into its
    // place. Items of another user, or already seen, are removed on the way whatever their kind.
    for (std::size_t i = 0; i < Talks::_queue.size();) {
        const Item& item = Talks::_queue[i];
        if (item.uid != _uid || GuideNpcTalk::Seen(item.id)) {
            Talks::_queue.erase(Talks::_queue.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (item.kind == kind && now >= item.notBefore && GuideNpcTalk::CanShow(item)) {
            // Copied before the erase, because item refers into the queue and would no longer be
            // valid when Show gets it.
            const Item shown = item;
            Talks::_queue.erase(Talks::_queue.begin() + static_cast<std::ptrdiff_t>(i));
            GuideNpcTalk::Show(shown);
            return true;
        }
        ++i;
    }
    return false;
}

void EnsureRunner() {
    if (Talks::_runner) return;
    Talks::_runner = Scene::AddPersistent<TalkRunner>("GuideNpcRunner")->node;
}

}  // namespace

// ---- Triggers ----

void GuideNpcTalk::Boot() {
    Errors::Guard("guide talk boot", [] {
        if (GuideNpcTalk::Enabled) EnsureRunner();
    });
}

void GuideNpcTalk::OnGuide(int guideKey) {
    Errors::Guard("guide talk", [guideKey] {
        if (GuideNpcTalk::Enabled) EnsureRunner();
        // Done before the checks for the switch and the user, so outdated guide talks leave the
        // queue even when nothing new may be queued.
        std::erase_if(Talks::_queue, [guideKey](const Item& item) {
            return item.kind == Kind::Guide && !item.keep && item.guide != guideKey;
        });
        const std::string uid = UserId();
        if (!GuideNpcTalk::Enabled || uid.empty()) return;

        // Brings back the unlock talks that OnUnlocked put off. With a least quest of 12, a
        // content deferred at quest 8 is queued by the first call with 12 or more. The deferral is
        // not erased afterwards; the seen mark is what stops a repeat.
        for (const auto& [content, least] : GuideNpcData::DEFER_TO_GUIDE()) {
            const std::string id = "U" + content;
            if (guideKey >= least && IsDeferred(content) && !Seen(id) && !Queued(id)) {
                Talks::_queue.push_back(UnlockItem(content, Now() + kGuideDelaySeconds));
            }
        }
        // The introduction is still given to someone first met at quest 2 or 3, and keep holds it
        // in the queue when the quest changes.
        if (guideKey <= 3 && !Seen("G0") && !Queued("G0")) {
            Talks::_queue.push_back(GuideItem("G0", "GuideNpc_0", GuideNpcData::INTRO(), 1, true));
        }
        // Makes up for a missed first quest, right behind the introduction. With nothing seen yet,
        // a call with 2 queues G0, then G1, then G2 if quest 2 has lines.
        if ((guideKey == 2 || guideKey == 3) && !Seen("G0") && !Seen("G1") && !Queued("G1")) {
            Talks::_queue.push_back(GuideItem("G1", "GuideNpc_1", GuideNpcData::LINES().find(1)->second, 1, true));
        }
        const std::string id = "G" + std::to_string(guideKey);
        if (HasLines(guideKey) && !Seen(id) && !Queued(id)) {
            Talks::_queue.push_back(GuideItem(id, "GuideNpc_" + std::to_string(guideKey),
                                              GuideNpcData::LINES().find(guideKey)->second, guideKey, guideKey == 1));
            EnsureRunner();
        }
    });
}

void GuideNpcTalk::OnUnlocked(const std::vector<std::string>& keys) {
    Errors::Guard("guide talk", [&keys] {
        // The content-opened banner shows its icons for four seconds: no talk starts over it.
        if (!keys.empty()) Talks::_alertUntil = Now() + kUnlockDelaySeconds;
        // The hold on all talks is already set by now, so it applies even when no talk about these
        // contents is queued.
        if (!GuideNpcTalk::Enabled || UserId().empty()) return;

        const int guide = CurGuide();
        for (const std::string& content : keys) {
            const std::string id = "U" + content;
            if (content.empty() || !GuideNpcData::UNLOCK().contains(content) || Seen(id) || Queued(id)) continue;
            const auto& waits = GuideNpcData::DEFER_TO_GUIDE();
            const auto wait = std::ranges::find(waits, content, &std::pair<std::string, int>::first);
            // A content that waits for quest 12 is stored at quest 8 and left to OnGuide. Without
            // a quest, guide is -1 and the content is queued at once, as no later quest can be
            // counted on to release it.
            if (wait != waits.end() && guide > 0 && guide < wait->second) {
                AddDeferred(content);
                continue;
            }
            Talks::_queue.push_back(UnlockItem(content, Now() + kUnlockDelaySeconds));
        }
        if (!Talks::_queue.empty()) EnsureRunner();
    });
}

void GuideNpcTalk::OnDebtBriefing(const std::string& inc, const std::string& debts, bool hasReward,
                                  const std::string& pct) {
    Errors::Guard("guide talk", [&] {
        if (!GuideNpcTalk::Enabled || UserId().empty() || inc.empty() || debts.empty()) return;
        const std::string id = "DB_" + inc;
        // A briefing still in the queue gets the latest figures and keeps its place, so repeated
        // calls do not pile up talks for the same inc.
        if (const auto queued = std::ranges::find(Talks::_queue, id, &Item::id); queued != Talks::_queue.end()) {
            queued->debts = debts;
            queued->pct = pct;
            return;
        }
        if (Seen(id)) return;

        Item item{.kind = Kind::Unlock,
                  .id = id,
                  .notBefore = Now() + kGuideDelaySeconds,
                  .uid = UserId(),
                  .debts = debts,
                  .pct = pct};
        // A percentage decides the wording first; hasReward matters only when there is none.
        if (!pct.empty()) {
            item.textPrefix = "GuideNpc_DebtBriefP";
            item.lines = GuideNpcData::DEBT_BRIEF_PCT();
        } else if (hasReward) {
            item.textPrefix = "GuideNpc_DebtBrief";
            item.lines = GuideNpcData::DEBT_BRIEF();
        } else {
            item.textPrefix = "GuideNpc_DebtBriefNoRw";
            item.lines = GuideNpcData::DEBT_BRIEF_NORW();
        }
        Talks::_queue.push_back(std::move(item));
        EnsureRunner();
    });
}

void GuideNpcTalk::OnDebtCleared(const std::string& inc, bool rewardReady) {
    Errors::Guard("guide talk", [&] {
        if (!GuideNpcTalk::Enabled || UserId().empty() || inc.empty()) return;
        // The prefix differs from the briefing's: for inc "7" the ids are "DB_7" and "D_7", so
        // having seen the briefing does not suppress this talk.
        const std::string id = "D_" + inc;
        if (Seen(id) || Queued(id)) return;
        Talks::_queue.push_back(Item{.kind = Kind::Unlock,
                                     .id = id,
                                     .textPrefix = rewardReady ? "GuideNpc_DebtDone" : "GuideNpc_DebtDoneOnly",
                                     .lines = rewardReady ? GuideNpcData::DEBT_DONE() : GuideNpcData::DEBT_DONE_ONLY(),
                                     .notBefore = Now() + kGuideDelaySeconds,
                                     .uid = UserId()});
        EnsureRunner();
    });
}

// ---- Queries ----

void GuideNpcTalk::StepAsideForSleep() {
    if (!IsOpen()) return;
    // Its runner would find it out of place only at its next step, and the sleep screen would show under it meanwhile.
    Talks::_inst->Abort(Talks::_inst->IsShowing());
}

bool GuideNpcTalk::IsOpen() {
    return Talks::_inst && Talks::_inst->node->ActiveInHierarchy();
}

bool GuideNpcTalk::ConsumeBack() {
    bool consumed = false;
    Errors::Guard("guide talk back", [&consumed] {
        if (!IsOpen()) return;
        // The press counts as consumed only after Finish has returned, so a failing Finish is not
        // reported as handled.
        Talks::_inst->Finish();
        consumed = true;
    });
    return consumed;
}

bool GuideNpcTalk::HasLines(int guideKey) {
    return GuideNpcData::LINES().contains(guideKey);
}

bool GuideNpcTalk::Named() {
    const Ref<AccountManager> account = AccountManager::Instance();
    if (!account) return false;
    // A name of blanks only, or the default one, counts as not named.
    const std::string nick = Trim(account->NickName);
    return !nick.empty() && nick != DEFAULT_NICK;
}

bool GuideNpcTalk::Veteran() {
    const Ref<AccountManager> account = AccountManager::Instance();
    if (!account) return true;
    const std::string key = kVeteranPrefix + account->UserID;
    // Decided once per user and then kept: someone judged new at quest 3 is still not a veteran at
    // quest 200. The default of -1 stands for "not decided yet".
    if (const int stored = Preferences::GetInt(key, -1); stored >= 0) return stored == 1;

    bool veteran = false;
    if (account->isFinishGuideMission) {
        veteran = true;
    } else if (!TrackerHasQuest()) {
        // Without a tracked quest the answer is true for now but is not stored, so a tracker that
        // is not filled yet cannot settle it for good.
        return true;
    } else {
        // Quest 50 still counts as new, quest 51 as veteran.
        veteran = CurGuide() > kVeteranGuideKey;
    }
    Preferences::SetInt(key, veteran ? 1 : 0);
    Preferences::Flush();
    return veteran;
}

bool GuideNpcTalk::EarlyWindow() {
    const int guide = CurGuide();
    // The range is tested first, so Veteran, which may store its verdict, is not asked when there
    // is no quest.
    return guide >= 1 && guide < SCREEN_MIN_GUIDE && !Veteran();
}

int GuideNpcTalk::CurGuide() {
    // The -1 for "no quest" fails the "at least 1" tests of the callers.
    return TrackerHasQuest() ? UIGuideMisstion::Instance->targetQuestInfo->questKey : -1;
}

std::string GuideNpcTalk::ScreenKey(Ref<UIPopup> popup) {
    if (!popup) return {};
    const std::string name = popup->ClassName();
    // The exact name goes first, so a collection panel with an entry of its own keeps it and only
    // the others share the common one.
    if (GuideNpcData::SCREENS().contains(name)) return name;
    // Every collection panel talks as the collection.
    if (name.starts_with("UICollection")) return "UICollection";
    return name;
}

bool GuideNpcTalk::ScreenOpen(std::string_view name) {
    const Ref<UiManager> ui = UiManager::Instance;
    // Looks through all open popups, not just the top one, so a queued screen talk survives while
    // another popup covers its screen.
    return ui && std::ranges::any_of(ui->PopupList,
                                     [name](const Ref<UIPopup>& popup) { return popup && ScreenKey(popup) == name; });
}

namespace {

/// The quiet that every talk needs: the battle scene, playing, with nothing in the way.
bool QuietForTalk(float now) {
    const Ref<UiManager> ui = UiManager::Instance;
    const Ref<GameManager> session = GameManager::Instance;
    if (!ui || !session || !UISystem::Instance || Utility::nowScene != SCENE::INGAME) return false;
    const auto state = session->loadState;
    const bool loadingShown = UISystem::Instance->LoadingObj && UISystem::Instance->LoadingObj->ActiveInHierarchy();
    // NONE is accepted beside PLAYING_MODE, but only while the loading screen is not showing.
    if (state != GameManager::LoadState::PLAYING_MODE && state != GameManager::LoadState::NONE) return false;
    if (state == GameManager::LoadState::NONE && loadingShown) return false;
    if (ui->IsSleepMode || EventPopupManager::ImagePopupOpen() || AiDailyMode::Running) return false;
    if (now < Talks::_alertUntil) return false;
    if (UISystem::Instance->SystemNoticeObj && UISystem::Instance->SystemNoticeObj->ActiveInHierarchy()) return false;
    // A negative LoginPopupsSince does not hold talks back. If it is 30, they wait until the
    // popups are done or the clock reaches 150.
    if (!UiManager::LoginPopupsDone && UiManager::LoginPopupsSince >= 0 &&
        Time::RealSinceStart() - UiManager::LoginPopupsSince < kLoginPopupsPatience) {
        return false;
    }
    if (UIMiniGameHub::Instance && UIMiniGameHub::Instance->IsOpen() && UIMiniGameHub::Busy()) return false;
    // An open choice popup blocks talks wherever it lies in the list, not only on top.
    if (UIChoicePopup::Instance &&
        std::ranges::find(ui->PopupList, Ref<UIPopup>(UIChoicePopup::Instance)) != ui->PopupList.end()) {
        return false;
    }
    return ui->isReadyOpenPopup;
}

}  // namespace

bool GuideNpcTalk::CanShow(const Item& item) {
    // This also establishes that UiManager and GameManager exist, which the lines below rely on
    // without checking.
    if (!QuietForTalk(Now())) return false;
    const auto& popups = UiManager::Instance->PopupList;
    // A screen talk needs its screen on top, but is not tied to the normal game mode as the other
    // kinds are.
    if (item.kind == Kind::Screen) return !popups.empty() && ScreenKey(popups.back()) == item.screen;
    if (GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) return false;
    // Guide and unlock talks may open over popups only if each of them is a screen known to
    // SCREENS. With no popups at all the test holds too.
    return std::ranges::all_of(
        popups, [](const Ref<UIPopup>& popup) { return popup && GuideNpcData::SCREENS().contains(ScreenKey(popup)); });
}

bool GuideNpcTalk::StillValid(const Item* item) {
    if (!item) return false;
    const Ref<UiManager> ui = UiManager::Instance;
    const Ref<GameManager> session = GameManager::Instance;
    // Looser than CanShow on purpose of a talk already begun: a notice, a choice popup or a new
    // unlock does not end it, while leaving the battle scene, a mode change, sleep or another user
    // does.
    if (!ui || !session || !UISystem::Instance || Utility::nowScene != SCENE::INGAME) return false;
    const bool loadingShown = UISystem::Instance->LoadingObj && UISystem::Instance->LoadingObj->ActiveInHierarchy();
    if (session->loadState == GameManager::LoadState::CHANGE_MODE) return false;
    if (session->loadState == GameManager::LoadState::NONE && loadingShown) return false;
    if (ui->IsSleepMode || AiDailyMode::Running || item->uid != UserId()) return false;
    // It is enough that the screen is still open somewhere in the list; it need not be on top any
    // more.
    if (item->kind == Kind::Screen) return ScreenOpen(item->screen);
    if (session->CurrentGameMode != GAME_MODE::NORMAL) return false;
    if (item->kind == Kind::Unlock || item->keep) return true;
    return item->guide == CurGuide();
}

bool GuideNpcTalk::Seen(std::string_view id) {
    const std::string uid = UserId();
    // Without a user nothing counts as seen, and MarkSeen stores nothing either.
    return !uid.empty() && ListHas(Preferences::GetString(kSeenPrefix + uid), id);
}

void GuideNpcTalk::MarkSeen(std::string_view id) {
    const std::string uid = UserId();
    if (uid.empty() || id.empty() || Seen(id)) return;
    ListAdd(kSeenPrefix + uid, id);
}

bool GuideNpcTalk::IsDeferred(std::string_view key) {
    const std::string uid = UserId();
    return !uid.empty() && ListHas(Preferences::GetString(kDeferPrefix + uid), key);
}

// Kept in the preferences, so a deferral outlasts a restart. Asking IsDeferred first keeps the
// list free of duplicates.
void GuideNpcTalk::AddDeferred(std::string_view key) {
    const std::string uid = UserId();
    if (uid.empty() || key.empty() || IsDeferred(key)) return;
    ListAdd(kDeferPrefix + uid, key);
}

const std::vector<Item>& GuideNpcTalk::Queue() {
    // This is the live queue and not a copy: references to its items do not survive a later insert
    // or erase.
    return Talks::_queue;
}

void GuideNpcTalk::Requeue(const Item& item) {
    // Goes back to the front to be considered first among its kind, unless a talk with the same id
    // is already waiting.
    if (!Queued(item.id)) Talks::_queue.insert(Talks::_queue.begin(), item);
}

Ref<GuideNpcTalk>& GuideNpcTalk::Overlay() {
    // Hands out the slot itself, so assigning through it changes which overlay the runner and
    // IsOpen look at.
    return Talks::_inst;
}

}  // namespace vorlane
