#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorlane::backend {

/// What committed work left to send, held back until the disk has its commit. One wait for the disk, on a thread of
/// its own, serves every commit made before it began, while the backend's thread goes on with the next ones.
///
/// While the backend has more work queued, a wait begun at once would leave the commits it is about to make for the
/// wait after it, one more wait in a row. So the wait holds off for them, until the backend runs out of work, but no
/// longer than the last wait took: on a fast disk hardly at all, on a slow one up to `mostHeld`.
class Acknowledgements {
public:
    using Action = std::function<void()>;
    using Duration = std::chrono::steady_clock::duration;

    static constexpr Duration kMostHeld = std::chrono::milliseconds(50);

    /// `sync` waits until the disk holds every commit made before it was called, and throws when the disk fails, or
    /// StoreUnsure when it cannot tell whether the disk holds them, which loses those alone.
    explicit Acknowledgements(std::function<void()> sync, Duration mostHeld = kMostHeld);
    /// Waits for the disk once more and sends what is held.
    ~Acknowledgements() { Finish(); }

    /// Holds `sends` back until the disk has what was committed before this call. When the disk fails, `lost` run in
    /// their place, for everything held then and later: what the disk holds after a failure is unknown. Where the wait
    /// was unsure, `lost` run for what it waited for only. Unless
    /// `othersWait`, and nothing is held or being waited for, the caller waits for the disk and sends itself, since
    /// it has nothing else to do meanwhile and the thread's hop would only add to the wait.
    void Push(std::vector<Action> sends, std::vector<Action> lost, bool othersWait = true);
    /// Waits for the disk once more, sends what is held, and ends the thread.
    void Finish();

private:
    struct Held {
        std::vector<Action> sends;
        std::vector<Action> lost;
    };

    void Run();
    /// Called by one thread at a time, the one that set `busy`.
    void Release(std::vector<Held>& held);

    const std::function<void()> sync;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Held> waiting;
    const Duration mostHeld;
    /// Whether a wait for the disk and its sends are under way.
    bool busy = false;
    /// Whether the last push told of more work queued behind it.
    bool moreComing = false;
    /// When the first of what is waiting came.
    std::chrono::steady_clock::time_point heldSince;
    /// How long the last wait for the disk took. Written by the thread that set `busy`, read under the lock.
    Duration lastWait{};
    bool finishing = false;
    /// Read and written only by the thread that set `busy`.
    bool failed = false;
    /// Last, since it uses the rest.
    std::thread thread;
};

}  // namespace vorlane::backend
