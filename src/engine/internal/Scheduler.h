#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// Keeps the started routines and delayed calls, and runs each when its wait is over.
/// A null owner means that the job belongs to no component.
class Scheduler {
public:
    static Scheduler& Get();

    RoutineHandle Start(Component* owner, std::string_view name, Routine routine);
    RoutineHandle Start(Component* owner, std::function<Routine()> body);
    RoutineHandle CallAfter(Component* owner, float seconds, std::function<void()> call);

    bool IsRunning(RoutineHandle handle) const;
    void Stop(RoutineHandle handle);
    void StopNamed(Component& owner, std::string_view name);
    void StopRoutines(Component& owner);
    void CancelDelayedCalls(Component& owner);
    void StopEverything(Component& owner);
    void StopAll();

    /// Runs the jobs that wait for a frame, a time or a condition. Timed ones go first, in the order they
    /// fell due; the others follow in the order they began to wait.
    void RunFrameWaits();
    /// Runs the routines that wait for a fixed step, or for the end of the frame.
    void RunWaitsOf(Wait::Kind kind);

private:
    /// A routine or a delayed call.
    struct Job {
        /// 0 once it is stopped.
        std::uint64_t serial = 0;
        Component* owner = nullptr;
        /// The owner's next job, or -1.
        int next = -1;
        bool executing = false;

        Wait::Kind waitKind = Wait::Kind::NextFrame;
        int waitFrame = 0;
        std::uint64_t waitOrder = 0;
        double dueTime = 0;

        std::string name;
        std::function<void()> call;
        /// The lambda whose captures `routine` uses.
        std::function<Routine()> body;
        Routine routine;
    };

    struct Due {
        RoutineHandle handle;
        double lateness;
        std::uint64_t waitOrder;
    };

    /// A wait as it began. It is out of date once its job has stopped or begun another wait.
    struct Waiting {
        std::uint32_t slot;
        std::uint64_t serial;
        std::uint64_t waitOrder;
    };
    /// A timed wait, in a heap with the earliest due time on top.
    struct Timed {
        double dueTime;
        Waiting wait;
    };

    static bool CanHostRoutine(const Component* owner);
    RoutineHandle Add(Component* owner);
    void BeginWait(std::uint32_t slot, Wait::Kind kind, float seconds);
    bool IsCurrent(const Waiting& wait) const;
    std::vector<Waiting>& WaitsOf(Wait::Kind kind);
    void TakeDueTimed(Wait::Kind clock, int frame);
    void TakeUntimed(int frame);
    template <class Test>
    void StopWhere(Component& owner, Test test);
    RoutineHandle HandleOf(std::uint32_t slot) const;
    void RunDue();
    void Execute(RoutineHandle handle);
    bool Advance(std::uint32_t slot);
    void Release(std::uint32_t slot);

    /// The jobs by slot, in blocks that never move, since a job stays in use while the code it runs starts others. A
    /// slot is found by a shift and a mask, where a deque of jobs this size divides by three at every look.
    class Slots {
    public:
        Job& operator[](std::size_t slot) { return (*blocks[slot >> kShift])[slot & kMask]; }
        const Job& operator[](std::size_t slot) const { return (*blocks[slot >> kShift])[slot & kMask]; }
        std::size_t size() const { return count; }
        /// Adds a slot, with a job as a fresh one is.
        void Grow() {
            if ((count & kMask) == 0) blocks.push_back(std::make_unique<std::array<Job, kBlock>>());
            ++count;
        }

    private:
        static constexpr std::size_t kShift = 6;
        static constexpr std::size_t kBlock = std::size_t{1} << kShift;
        static constexpr std::size_t kMask = kBlock - 1;
        std::vector<std::unique_ptr<std::array<Job, kBlock>>> blocks;
        std::size_t count = 0;
    };
    Slots jobs;
    std::vector<std::uint32_t> vacant;
    std::vector<Due> due;
    std::uint64_t lastSerial = 0;

    // Each wait is noted where it belongs as it begins, so that a frame looks only at the jobs that may be due.
    /// Waits for a frame or a condition.
    std::vector<Waiting> untimed;
    /// Waits for a fixed step, and for the end of the frame.
    std::vector<Waiting> fixedStepWaits, endOfFrameWaits;
    /// Waits in game time, and in real time.
    std::array<std::vector<Timed>, 2> timed;
    /// What a pass took, noted again afterwards if it still waits (a condition that does not hold yet).
    std::vector<Waiting> taken;
};

}  // namespace vorlane
