#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"

namespace vorlane {

/// Work running off the main thread. It must touch no node, component or Ref.
class Task {
public:
    /// An empty task, which counts as completed.
    Task() = default;

    /// Runs `work` on a thread of its own. On the virtual clock it runs on the main thread instead, at the
    /// start of the next frame, so that a run repeats exactly.
    static Task Run(std::function<void()> work);

    /// True once the work has returned or thrown; all that it wrote can then be read.
    bool IsCompleted() const;
    bool IsFaulted() const;
    /// What the work threw; empty unless it is faulted.
    std::string Error() const;

    /// For `co_await task.Completion()`.
    Wait Completion() const;
    /// Blocks until the work is completed.
    void Join() const;

private:
    friend class MainThread;
    struct State;

    std::shared_ptr<State> state;
};

/// The way back from other threads.
class MainThread {
public:
    /// Queues a call for the start of the next frame. Safe from any thread; calls keep their order.
    static void Post(std::function<void()> call);

private:
    friend class App;
    friend class FrameLoop;

    static void RunPosted();
    static void JoinWorkers();
};

}  // namespace vorlane
