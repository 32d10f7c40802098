#pragma once

#include <functional>
#include <vector>

#include "backend/WorkQueue.h"

namespace vorlane::backend {

/// What committed work left to send, held back until the disk has its commit. One wait for the disk, on a thread of
/// its own, serves every commit made before it began, while the backend's thread goes on with the next ones.
class Acknowledgements {
public:
    using Action = std::function<void()>;

    /// `sync` waits until the disk holds every commit made before it was called, and throws when the disk fails.
    explicit Acknowledgements(std::function<void()> sync);

    /// Holds `sends` back until the disk has what was committed before this call. When the disk fails, `lost` run in
    /// their place, for everything held then and later: what the disk holds after a failure is unknown.
    void Push(std::vector<Action> sends, std::vector<Action> lost);
    /// Waits for the disk once more, sends what is held, and ends the thread.
    void Finish() { queue.Finish(); }

private:
    struct Held {
        std::vector<Action> sends;
        std::vector<Action> lost;
    };

    void Release(std::vector<Held>& held);

    const std::function<void()> sync;
    /// Only the queue's thread reads and writes it.
    bool failed = false;
    /// Last, since its thread uses the rest.
    WorkQueue<Held> queue;
};

}  // namespace vorlane::backend
