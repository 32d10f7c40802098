#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/Ref.h"

namespace vorlane {

/// What a routine is waiting for. A plain value: it can be kept and shared between routines.
struct Wait {
    enum class Kind { NextFrame, EndOfFrame, FixedStep, GameTime, RealTime, Condition };

    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::function<bool()> condition;
};

/// Resumes in the next frame, after every OnFrame.
inline Wait NextFrame() {
    return {};
}
/// Resumes once this frame is drawn.
inline Wait EndOfFrame() {
    return {Wait::Kind::EndOfFrame, 0, {}};
}
/// Resumes after the next fixed step.
inline Wait NextFixedStep() {
    return {Wait::Kind::FixedStep, 0, {}};
}
/// Waits in game time, which follows the time scale, and at least until the next frame.
inline Wait Seconds(float seconds) {
    return {Wait::Kind::GameTime, seconds, {}};
}
/// Waits whatever the time scale, and at least until the next frame.
inline Wait RealSeconds(float seconds) {
    return {Wait::Kind::RealTime, seconds, {}};
}
/// Tests at once, without waiting if it holds, and then once a frame.
inline Wait Until(std::function<bool()> condition) {
    return {Wait::Kind::Condition, 0, std::move(condition)};
}
Wait While(std::function<bool()> condition);

/// Names a started routine or a delayed call. Harmless to use when empty or after the end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::nullptr_t) {}
    /// A clone gets empty handles: the routines stay with the original.
    RoutineHandle(const RoutineHandle& other) noexcept
        : slot(other.slot), serial(detail::remapping ? 0 : other.serial) {}
    RoutineHandle& operator=(const RoutineHandle&) noexcept = default;

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    /// Ends the routine and runs its destructors. One that stops itself goes on to its next wait.
    void Stop() const;

private:
    friend class Scheduler;

    std::uint32_t slot = 0;
    std::uint64_t serial = 0;
};

/// Work spread over frames. A function that returns Routine may `co_await`:
/// a Wait; another Routine, which runs inside it; or a RoutineHandle, until that one ends.
///
/// Calling the function runs nothing: hand the result to Component::Start or await it.
/// Take parameters BY VALUE, since a reference would dangle at the first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Runs to the next wait, whatever the last one was, and rethrows what the routine throws.
    /// Returns false at the end. Only code that drives a routine by hand needs this.
    bool Step();
    /// What the last Step stopped at.
    const Wait& CurrentWait() const;

private:
    struct Nested;

    explicit Routine(Frame started) : frame(started) {}

    Frame frame;
};

/// Runs an awaited routine inside its caller.
struct Routine::Nested {
    Routine inner;

    bool await_ready() const noexcept { return !inner.frame || inner.frame.done(); }
    void await_suspend(Frame outer) noexcept;
    void await_resume() const;
};

struct Routine::promise_type {
    struct Pause {
        bool skipped;

        bool await_ready() const noexcept { return skipped; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    // Frames are recycled, so that short routines in a steady game allocate nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    Pause await_transform(Wait next);
    Pause await_transform(RoutineHandle other);
    Nested await_transform(Routine routine) { return {std::move(routine)}; }

    Wait wait;
    /// The routine that this one is awaiting, if any.
    Frame inner;
    std::exception_ptr error;
};

/// Starts a routine that belongs to no component and so outlives every scene.
RoutineHandle StartGlobal(Routine routine);
/// The same for a coroutine lambda, which is kept alive with its captures.
RoutineHandle StartGlobal(std::function<Routine()> body);

}  // namespace vorlane
