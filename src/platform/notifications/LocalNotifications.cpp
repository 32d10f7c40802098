/*
 * Keeps one process-wide schedule behind a mutex and shows each notification through notify-send
 * once its time has come. Calls that read or change the book first go through CatchUp, which locks
 * it and fires what is due, so they see the schedule as of now. Between calls a background thread,
 * started by a successful Schedule on a desktop, looks again about once a second. A new run
 * empties the book, but leaves that thread going.
 */
#include "platform/notifications/LocalNotifications.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "base/Clock.h"
#include "base/RunState.h"
#include "engine/Tasks.h"
#include "platform/Desktop.h"

namespace vorlane {
namespace {

constexpr std::chrono::seconds kWatchInterval(1);

/// The schedule. It needs no frames, because a minimised game runs none.
class NotificationCentre {
public:
    /// What a run registers, schedules and is allowed.
    struct Book {
        std::map<std::string, NotificationChannel> channels;
        std::vector<Notification> scheduled;
        std::vector<Notification> shown;
        bool permitted = true;
    };
    Book book;

    /// Takes the lock, and fires what has come due before anyone looks at or changes the schedule.
    std::unique_lock<std::mutex> CatchUp() {
        // The mutex is not recursive, so whoever holds the returned lock must not call another
        // function that takes it. RequestPermission therefore calls SetPermission and
        // HasPermission one after the other, with no lock of its own.
        std::unique_lock lock(mutex);
        FireDue();
        return lock;
    }

    void WatchForDesktop() {
        // Called with the mutex held, so two callers cannot both start a thread. The new thread
        // waits for that mutex until Schedule returns.
        if (watcher.joinable() || !Desktop::IsAvailable()) return;
        watcher = std::jthread([this](const std::stop_token& stop) {
            // Used as a sleep that a stop request can cut short: the wait gives up the mutex
            // meanwhile, and returns false on a timeout, which runs the loop body, or true on a
            // stop, which ends it.
            std::condition_variable_any neverSignalled;
            std::unique_lock lock(mutex);
            while (!neverSignalled.wait_for(lock, stop, kWatchInterval, [&] { return stop.stop_requested(); }))
                FireDue();
        });
    }

private:
    void FireDue() {
        const DateTime now = Clock::UtcNow();
        // Moves what is still to come to the front and returns the due rest as the tail. A time
        // equal to now counts as due.
        const auto due = std::ranges::stable_partition(book.scheduled, [&](const Notification& notification) {
            return notification.fireTime.ToUniversalTime() > now;
        });
        std::ranges::stable_sort(due, {}, &Notification::fireTime);
        if (book.permitted)
            std::ranges::for_each(due, [this](const Notification& notification) { Show(notification); });
        // Runs with or without permission, so what came due while refused is not shown after a
        // later grant.
        book.scheduled.erase(due.begin(), due.end());
    }

    void Show(const Notification& notification) {
        book.shown.push_back(notification);
        // at() would throw for an unknown id, but Schedule admits registered channels only, and
        // channels leave the book only together with the schedule.
        const char* urgency =
            book.channels.at(notification.channelId).highImportance ? "--urgency=normal" : "--urgency=low";
        // The "--" ends the options, so a title that starts with a dash is still read as text.
        Desktop::Launch({"notify-send", "--app-name=Vorlane", urgency, "--", notification.title, notification.text});
    }

    std::mutex mutex;
    /// Last, so that it stops before the rest is destroyed.
    std::jthread watcher;
};

NotificationCentre& Centre() {
    static NotificationCentre centre;
    return centre;
}

// A new run registers its own channels, and is allowed until it is refused.
const bool kForgotten = RunState::OnNewRun([] {
    const auto lock = Centre().CatchUp();
    Centre().book = {};
});

}  // namespace

LocalNotifications::Script& LocalNotifications::Scripted() {
    static Script script;
    [[maybe_unused]] static const bool kept = RunState::Keep(script);
    return script;
}

bool LocalNotifications::HasPermission() {
    const auto lock = Centre().CatchUp();
    return Centre().book.permitted;
}

// CatchUp runs under the old permission, so what was already due is shown or dropped by the old
// answer.
void LocalNotifications::SetPermission(bool granted) {
    const auto lock = Centre().CatchUp();
    Centre().book.permitted = granted;
}

void LocalNotifications::RequestPermission(std::function<void(bool)> done) {
    MainThread::Post([done = std::move(done)] {
        // A scripted refusal changes nothing, so `done` gets the permission as it stood before.
        if (Scripted().grantPermission) SetPermission(true);
        if (done) done(HasPermission());
    });
}

void LocalNotifications::RegisterChannel(NotificationChannel channel) {
    const auto lock = Centre().CatchUp();
    const std::string id = channel.id;
    Centre().book.channels[id] = std::move(channel);
}

bool LocalNotifications::Schedule(Notification notification) {
    const auto lock = Centre().CatchUp();
    if (!Centre().book.channels.contains(notification.channelId)) return false;
    Centre().book.scheduled.push_back(std::move(notification));
    Centre().WatchForDesktop();
    return true;
}

// Cancels only what lies ahead, as CatchUp has already fired the due ones.
void LocalNotifications::CancelAll() {
    const auto lock = Centre().CatchUp();
    Centre().book.scheduled.clear();
}

std::vector<Notification> LocalNotifications::Scheduled() {
    const auto lock = Centre().CatchUp();
    return Centre().book.scheduled;
}

std::vector<Notification> LocalNotifications::Shown() {
    const auto lock = Centre().CatchUp();
    return Centre().book.shown;
}

}  // namespace vorlane
