/*
 * Drives coroutines by hand and recycles their frames through one pool. Awaiting stores a Wait or
 * a link to a nested routine in the promise; Step resumes the innermost routine of the chain,
 * again and again, until it meets a real wait, which CurrentWait then reports. Starting, stopping
 * and asking whether a routine runs are passed on to the Scheduler.
 */
#include "engine/Routine.h"

#include <array>

#include "engine/internal/Scheduler.h"

namespace vorlane {
namespace {

/// Finished coroutine frames, kept by size for the next routine. Main thread only.
class FramePool {
public:
    void* Take(std::size_t size) {
        const std::size_t bucket = BucketOf(size);
        // Buckets run to 63, so frames over 63 * 64 = 4032 bytes bypass the pool; with the
        // sanitizer all do.
        if (bucket >= spare.size()) return ::operator new(size);
        // Allocates the full bucket, not just size: 100 bytes falls in bucket 2 and gets 128, so
        // any later frame of 65 to 128 bytes fits the block.
        if (spare[bucket] == nullptr) return ::operator new(bucket * kStep);
        return std::exchange(spare[bucket], spare[bucket]->next);
    }

    void Give(void* memory, std::size_t size) {
        const std::size_t bucket = BucketOf(size);
        if (bucket >= spare.size()) {
            ::operator delete(memory);
            return;
        }
        spare[bucket] = new (memory) Spare{spare[bucket]};
    }

private:
    struct Spare {
        Spare* next;
    };

    static constexpr std::size_t kStep = 64;
    // Recycled memory would hide a use after free from the address sanitizer.
#if __has_feature(address_sanitizer)
    static constexpr std::size_t kBuckets = 1;
#else
    static constexpr std::size_t kBuckets = 64;
#endif

    static std::size_t BucketOf(std::size_t size) { return (size + kStep - 1) / kStep; }

    std::array<Spare*, kBuckets> spare{};
};

constinit FramePool framePool;

/// The routine at the end of a chain of awaits, which is the one that is really waiting.
Routine::Frame Innermost(Routine::Frame frame) {
    while (frame.promise().inner && !frame.promise().inner.done()) frame = frame.promise().inner;
    return frame;
}

}  // namespace

Wait While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

bool RoutineHandle::IsRunning() const {
    return Scheduler::Get().IsRunning(*this);
}

void RoutineHandle::Stop() const {
    Scheduler::Get().Stop(*this);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // The new frame is in place before old destroys the previous one, and assigning a routine to
    // itself changes nothing.
    const Routine old(std::exchange(frame, std::exchange(other.frame, nullptr)));
    return *this;
}

Routine::~Routine() {
    if (frame) frame.destroy();
}

bool Routine::Step() {
    if (!frame) return false;
    while (!frame.done()) {
        const Frame current = Innermost(frame);
        // If a nested routine has finished, resuming destroys its frame, so the link must go first
        // or it would dangle.
        current.promise().inner = nullptr;
        current.resume();
        // Entering or leaving a nested routine is no wait: the step goes on.
        if (!current.done() && !current.promise().inner) return true;
    }
    if (frame.promise().error) std::rethrow_exception(std::exchange(frame.promise().error, nullptr));
    return false;
}

const Wait& Routine::CurrentWait() const {
    return Innermost(frame).promise().wait;
}

void Routine::Nested::await_suspend(Frame outer) noexcept {
    // Only links the two; the loop in Step does the resuming.
    outer.promise().inner = inner.frame;
}

void Routine::Nested::await_resume() const {
    // Throws at the co_await in the outer routine, which may catch it.
    if (inner.frame && inner.frame.promise().error) std::rethrow_exception(inner.frame.promise().error);
}

void* Routine::promise_type::operator new(std::size_t size) {
    return framePool.Take(size);
}

void Routine::promise_type::operator delete(void* memory, std::size_t size) noexcept {
    framePool.Give(memory, size);
}

Routine::promise_type::Pause Routine::promise_type::await_transform(Wait next) {
    wait = std::move(next);
    // A condition that already holds skips the suspension; the other kinds always suspend, even
    // Seconds(0).
    return {wait.kind == Wait::Kind::Condition && wait.condition()};
}

Routine::promise_type::Pause Routine::promise_type::await_transform(RoutineHandle other) {
    return await_transform(Until([other] { return !other.IsRunning(); }));
}

RoutineHandle StartGlobal(Routine routine) {
    return Scheduler::Get().Start(nullptr, {}, std::move(routine));
}

RoutineHandle StartGlobal(std::function<Routine()> body) {
    return Scheduler::Get().Start(nullptr, std::move(body));
}

}  // namespace vorlane
