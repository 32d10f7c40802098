#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace vorlane {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool highImportance = false;
};

struct Notification {
    std::string channelId;
    std::string title;
    std::string text;
    /// The device's local time, unless its kind is UTC.
    DateTime fireTime;
    std::string largeIcon;
};

/// Reminders that show at a set time, as desktop notifications. They fire while the game runs or is
/// minimised; unlike a phone's they end with the process. For the main thread.
class LocalNotifications {
public:
    /// Decides the outcomes, for tests and scripted runs.
    struct Script {
        bool grantPermission = true;
    };
    static Script& Scripted();

    /// Granted at first, as a desktop asks nobody. Without it a due notification is dropped.
    static bool HasPermission();
    /// What the player does in the device's settings.
    static void SetPermission(bool granted);
    /// Answers on a later frame.
    static void RequestPermission(std::function<void(bool granted)> done = {});

    /// Registering an id again replaces its channel.
    static void RegisterChannel(NotificationChannel channel);
    /// False when its channel is not registered. A time that has passed fires at once.
    static bool Schedule(Notification notification);
    static void CancelAll();

    /// What is still to fire, in the order it was scheduled.
    static std::vector<Notification> Scheduled();
    /// What has fired in this run, oldest first.
    static std::vector<Notification> Shown();
};

}  // namespace vorlane
