/*
 * Holds queued actions back until the first guide quests are over and the game has settled in the
 * battle scene. WhenDone queues an action and sees to it that a persistent runner exists; the
 * runner's frames lead to Check, which calls FirePending once Active has stayed false long enough.
 * A scene load drops the queue and restarts the settling time.
 */
#include "game/content/missions/NewbieQuiet.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr const char* kRunnerName = "[NewbieQuiet]";

bool ListenerAdded = false;
const bool kListenerKept = RunState::Keep(ListenerAdded);

/// The guide's two marks in the preferences, as they stood at a revision of them.
struct GuideMarks {
    std::uint64_t readAt = 0;
    int finished = 0;
    int lastKey = 0;
};

std::optional<GuideMarks> guideMarks;
const bool kMarksKept = RunState::Keep(guideMarks);

/// Asked at every frame while something waits for the quiet to end: read again only once the preferences have
/// changed, the revision first, so that a change made meanwhile is seen at the next call.
const GuideMarks& ReadGuideMarks() {
    const std::uint64_t now = Preferences::Revision();
    if (!guideMarks || guideMarks->readAt != now) {
        guideMarks = GuideMarks{.readAt = now,
                                .finished = Preferences::GetInt(UIGuideMisstion::kFinishedPref),
                                .lastKey = Preferences::GetInt(UIGuideMisstion::kLastKeyPref)};
    }
    return *guideMarks;
}

}  // namespace

// Answers false when it can't tell, as with no account yet or after an exception, so that a
// failure does not hold the waiting actions back.
bool NewbieQuiet::Active() {
    try {
        if (!Enabled) return false;
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!account || account->isFinishGuideMission) return false;
        const GuideMarks& marks = ReadGuideMarks();
        if (marks.finished == 1) return false;
        // The last key is that of the highest guide quest cleared. With 49 cleared and 50 under
        // way the quiet still holds; clearing 50 ends it.
        if (marks.lastKey >= GUIDE) return false;
        const int key = UIGuideMisstion::CurrentGuideKey();
        // Key 0 means that no guide quest is known, which does not count as quiet.
        return key >= 1 && key <= GUIDE;
    } catch (const std::exception& error) {
        Debug::LogException(error);
        return false;
    }
}

// The action does not run at once even if the quiet is already over: it waits for the runner's
// checks. An empty action or id is ignored.
void NewbieQuiet::WhenDone(const std::string& id, std::function<void()> action) {
    if (!action || id.empty()) return;
    _pending.insert_or_assign(id, std::move(action));
    if (_runner) return;
    _runner = Scene::AddPersistent<NewbieQuietRunner>(kRunnerName);
}

bool NewbieQuiet::HasPending() {
    return !_pending.empty();
}

void NewbieQuiet::ClearPending() {
    _pending.clear();
}

void NewbieQuiet::FirePending() {
    // The queue is copied and emptied first, so an action may call WhenDone while the loop runs;
    // what it queues waits for a later round.
    std::vector<std::pair<std::string, std::function<void()>>> due(_pending.begin(), _pending.end());
    _pending.clear();
    for (auto& [id, action] : due) {
        try {
            action();
        } catch (const std::exception& error) {
            Debug::LogException(error);
        }
    }
}

void NewbieQuietRunner::OnCreate() {
    // The flag outlives the runner, so creating another one does not add a second listener.
    if (ListenerAdded) return;
    ListenerAdded = true;
    Scene::OnLoaded([](const std::string&) {
        NewbieQuiet::ClearPending();
        if (const Ref<NewbieQuietRunner> runner = Scene::Find<NewbieQuietRunner>(Search::All)) runner->OnSceneLoaded();
    });
}

void NewbieQuietRunner::OnSceneLoaded() {
    _doneAt = -1;
}

void NewbieQuietRunner::OnFrame() {
    if (!NewbieQuiet::HasPending()) {
        _doneAt = -1;
        return;
    }
    const double now = Time::RealSinceStart();
    if (now < _next) return;
    // Set before the check, so that a check that throws is not tried again in the next frame.
    _next = now + CHECK_SECONDS;
    try {
        Check();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

// The conditions must hold at successive checks for the settling time. First met at 10 s, they
// have held 2 s at the check at 12, too short for 3, and 4 s at 14, when the queue runs. One
// failed check starts the wait over.
void NewbieQuietRunner::Check() {
    const double now = Time::RealSinceStart();
    if (NewbieQuiet::Active() || Utility::nowScene != SCENE::INGAME || !UiManager::Instance) {
        _doneAt = -1;
    } else if (_doneAt < 0) {
        _doneAt = now;
    } else if (now - _doneAt >= SETTLE_SECONDS) {
        _doneAt = -1;
        NewbieQuiet::FirePending();
    }
}

}  // namespace vorlane
