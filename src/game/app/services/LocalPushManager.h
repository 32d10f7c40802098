#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// Reminds a player who is away to come back. Leaving schedules the reminders, and returning cancels them.
class LocalPushManager : public SingletonGameObject<LocalPushManager> {
public:
    static constexpr const char* CH_ID = "game_reminder";
    /// The hour of the reminders that go by the calendar.
    static constexpr int FIRE_HOUR = 20;
    static constexpr int DAILY_LOOKAHEAD = 7;
    /// The quiet hours.
    static constexpr int RAID_NIGHT_FROM = 22;
    static constexpr int RAID_NIGHT_TO = 9;

    /// Registers the channel. Nothing is scheduled before this.
    void Init();
    /// Replaces whatever is scheduled.
    void ScheduleAll();
    void CancelAll();

private:
    void OnAppPause(bool paused) override { paused ? ScheduleAll() : CancelAll(); }
    void OnAppQuit() override { ScheduleAll(); }

    bool _inited = false;
};

}  // namespace vorlane
