#pragma once

#include <functional>
#include <string>

#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class NewbieQuietRunner;

/// While a new player works through the first guide quests, popups that would interrupt the guide wait: this says
/// whether that quiet period holds, and keeps what waits, by id, until it is over.
class NewbieQuiet {
public:
    /// The last guide quest of the quiet period.
    static constexpr int GUIDE = 50;

    static bool Active();
    /// Runs `action` after the quiet period; a later action of the same id replaces the earlier one.
    static void WhenDone(const std::string& id, std::function<void()> action);
    static bool HasPending();
    static void ClearPending();
    /// Runs everything that waits, now, in the order queued. One that fails does not stop the rest.
    static void FirePending();

    static inline bool Enabled = true;

private:
    static inline OrderedMap<std::string, std::function<void()>> _pending;
    static inline Ref<NewbieQuietRunner> _runner;
    static inline const bool kKept = RunState::Keep(Enabled, _pending, _runner);
};

/// Looks every two seconds whether the quiet period is over and the battle has settled, and then runs what waits.
class NewbieQuietRunner : public Component {
public:
    static constexpr double CHECK_SECONDS = 2;
    static constexpr double SETTLE_SECONDS = 3;

    /// A scene that replaced the others: what waited for the last one is dropped.
    void OnSceneLoaded();

private:
    void OnCreate() override;
    void OnFrame() override;
    void Check();

    double _next = 0;
    double _doneAt = -1;
};

}  // namespace vorlane
