/*
 * Runs coroutine routines and delayed calls, each held as a job in a numbered slot and named from
 * outside by slot and serial. Starting a job adds it to its owner's linked list and, for a
 * routine, runs it at once up to its first wait. Each wait is noted in a heap or a list; a pass
 * moves the due ones into `due`, and `RunDue` sorts and executes them. Stopping a job only zeroes
 * its serial and unlinks it, so waits left behind are recognised later by their numbers and not
 * searched for.
 */
#include "engine/internal/Scheduler.h"

#include <algorithm>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "engine/internal/Lasting.h"

namespace vorlane {
namespace {

/// A wait of a whole number of frames must not slip by one through rounding.
constexpr double kTimeTolerance = 1e-5;

/// Sorts after every timed wait.
constexpr double kNotTimed = -1;

// Kinds that are not timed read game time too, but their due time is never used.
double ClockOf(Wait::Kind kind) {
    return kind == Wait::Kind::RealTime ? Time::Unscaled() : Time::Now();
}

bool IsTimed(Wait::Kind kind) {
    return kind == Wait::Kind::GameTime || kind == Wait::Kind::RealTime;
}

std::size_t ClockNumber(Wait::Kind kind) {
    return kind == Wait::Kind::RealTime ? 1 : 0;
}

/// Puts the earliest due time on top of a heap.
constexpr auto kLaterDue = [](const auto& a, const auto& b) { return a.dueTime > b.dueTime; };

}  // namespace

Scheduler& Scheduler::Get() {
    return Lasting<Scheduler>();
}

// ---- Starting ----

bool Scheduler::CanHostRoutine(const Component* owner) {
    return owner == nullptr || (!owner->life.destroying && owner->node->ActiveInHierarchy());
}

// The routine runs up to its first wait before this returns, so the handle may already belong to a
// finished job.
RoutineHandle Scheduler::Start(Component* owner, std::string_view name, Routine routine) {
    if (!CanHostRoutine(owner)) return {};
    const RoutineHandle handle = Add(owner);
    jobs[handle.slot].name = name;
    jobs[handle.slot].routine = std::move(routine);
    Execute(handle);
    return handle;
}

RoutineHandle Scheduler::Start(Component* owner, std::function<Routine()> body) {
    if (!CanHostRoutine(owner)) return {};
    const RoutineHandle handle = Add(owner);
    Job& job = jobs[handle.slot];
    // The routine points into the lambda, so the lambda must reach its final place first.
    job.body = std::move(body);
    job.routine = job.body();
    Execute(handle);
    return handle;
}

RoutineHandle Scheduler::CallAfter(Component* owner, float seconds, std::function<void()> call) {
    if (!call || (owner != nullptr && owner->life.destroying)) return {};
    const RoutineHandle handle = Add(owner);
    jobs[handle.slot].call = std::move(call);
    // Even with zero seconds the call does not run here: `TakeDueTimed` holds back waits begun in
    // the current frame.
    BeginWait(handle.slot, Wait::Kind::GameTime, seconds);
    return handle;
}

// Serials come from one rising counter, shared with the wait orders, so a handle kept from an
// earlier job never matches a later one in the same slot.
RoutineHandle Scheduler::Add(Component* owner) {
    if (vacant.empty()) {
        vacant.push_back(static_cast<std::uint32_t>(jobs.size()));
        jobs.Grow();
    }
    RoutineHandle handle;
    handle.slot = vacant.back();
    handle.serial = ++lastSerial;
    vacant.pop_back();

    Job& job = jobs[handle.slot];
    job.serial = handle.serial;
    job.owner = owner;
    // A reused slot may still say `Condition` from its last job, and `Advance` would then ask a
    // new routine for a condition before its first step.
    job.waitKind = Wait::Kind::NextFrame;
    if (owner != nullptr) job.next = std::exchange(owner->life.firstJob, static_cast<int>(handle.slot));
    return handle;
}

void Scheduler::BeginWait(std::uint32_t slot, Wait::Kind kind, float seconds) {
    Job& job = jobs[slot];
    job.waitKind = kind;
    job.waitFrame = Time::FrameCount();
    // A new order puts every earlier wait of this job out of date, wherever it is still noted.
    job.waitOrder = ++lastSerial;
    // A negative or NaN duration counts as zero.
    job.dueTime = ClockOf(kind) + (seconds > 0 ? seconds : 0);

    const Waiting wait{slot, job.serial, job.waitOrder};
    if (IsTimed(kind)) {
        std::vector<Timed>& heap = timed[ClockNumber(kind)];
        // Stopped jobs leave their waits behind until they fall due: a heap far larger than the jobs is cleared.
        if (heap.size() > 2 * jobs.size() + 64) {
            // With 10 slots this happens once the heap holds more than 84 entries. Erasing breaks
            // the heap order, so it is built again before the push.
            std::erase_if(heap, [this](const Timed& entry) { return !IsCurrent(entry.wait); });
            std::ranges::make_heap(heap, kLaterDue);
        }
        heap.push_back({job.dueTime, wait});
        std::ranges::push_heap(heap, kLaterDue);
    } else {
        WaitsOf(kind).push_back(wait);
    }
}

bool Scheduler::IsCurrent(const Waiting& wait) const {
    const Job& job = jobs[wait.slot];
    return job.serial == wait.serial && job.waitOrder == wait.waitOrder;
}

std::vector<Scheduler::Waiting>& Scheduler::WaitsOf(Wait::Kind kind) {
    switch (kind) {
        case Wait::Kind::FixedStep: return fixedStepWaits;
        case Wait::Kind::EndOfFrame: return endOfFrameWaits;
        default: return untimed;
    }
}

// ---- Stopping ----

bool Scheduler::IsRunning(RoutineHandle handle) const {
    // Stopped jobs have serial 0, so a zero handle would match them; testing it first also avoids
    // looking up its slot.
    return handle.serial != 0 && jobs[handle.slot].serial == handle.serial;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Job& job = jobs[handle.slot];
    // Zeroed before anything else, so that a second stop of the same handle does nothing.
    job.serial = 0;
    if (job.owner != nullptr) {
        int* link = &job.owner->life.firstJob;
        while (*link != static_cast<int>(handle.slot)) link = &jobs[static_cast<std::size_t>(*link)].next;
        *link = job.next;
    }
    // A job that is on the stack is released when it returns to Execute.
    if (!job.executing) Release(handle.slot);
}

void Scheduler::Release(std::uint32_t slot) {
    Job& job = jobs[slot];
    // The routine's destructors may use the lambda's captures, and may start and stop other jobs.
    job.routine = {};
    job.body = nullptr;
    job.call = nullptr;
    job.name.clear();
    // The slot is offered again only once it is cleared, so a job started by one of the
    // destructors above cannot be given it.
    vacant.push_back(slot);
}

template <class Test>
void Scheduler::StopWhere(Component& owner, Test test) {
    // Stopping runs destructors, which may change the list: begin again after each, sparing newcomers.
    const std::uint64_t newest = lastSerial;
    // Serials above `newest` belong to jobs started by those destructors, so the walk ends even if
    // each stop starts another job.
    int slot = owner.life.firstJob;
    while (slot >= 0) {
        const Job& job = jobs[static_cast<std::size_t>(slot)];
        if (job.serial <= newest && test(job)) {
            Stop(HandleOf(static_cast<std::uint32_t>(slot)));
            slot = owner.life.firstJob;
        } else {
            slot = job.next;
        }
    }
}

void Scheduler::StopNamed(Component& owner, std::string_view name) {
    if (!name.empty()) StopWhere(owner, [&](const Job& job) { return job.name == name; });
}

void Scheduler::StopRoutines(Component& owner) {
    StopWhere(owner, [](const Job& job) { return !job.call; });
}

void Scheduler::CancelDelayedCalls(Component& owner) {
    StopWhere(owner, [](const Job& job) { return static_cast<bool>(job.call); });
}

void Scheduler::StopEverything(Component& owner) {
    StopWhere(owner, [](const Job&) { return true; });
}

void Scheduler::StopAll() {
    // Vacant slots give a handle with serial 0, which `Stop` ignores.
    for (std::uint32_t slot = 0; slot < jobs.size(); ++slot) Stop(HandleOf(slot));
}

RoutineHandle Scheduler::HandleOf(std::uint32_t slot) const {
    RoutineHandle handle;
    handle.slot = slot;
    handle.serial = jobs[slot].serial;
    return handle;
}

// ---- Running ----

void Scheduler::RunFrameWaits() {
    const int frame = Time::FrameCount();
    TakeDueTimed(Wait::Kind::GameTime, frame);
    TakeDueTimed(Wait::Kind::RealTime, frame);
    TakeUntimed(frame);
    RunDue();
}

void Scheduler::TakeDueTimed(Wait::Kind clock, int frame) {
    std::vector<Timed>& heap = timed[ClockNumber(clock)];
    const double now = ClockOf(clock);
    // Those that began this frame wait at least until the next one.
    std::size_t kept = 0;
    // With the tolerance, a wait due at 1.000004 is taken when the clock reads 1.0.
    while (!heap.empty() && now - heap.front().dueTime >= -kTimeTolerance) {
        std::ranges::pop_heap(heap, kLaterDue);
        const Timed entry = heap.back();
        heap.pop_back();
        if (!IsCurrent(entry.wait)) continue;
        const Job& job = jobs[entry.wait.slot];
        if (job.waitFrame == frame) {
            // Set aside in `taken` until the loop ends: put back at once, it would come to the top
            // again and the loop would not finish.
            taken.push_back(entry.wait);
            ++kept;
            continue;
        }
        due.push_back({HandleOf(entry.wait.slot), now - job.dueTime, job.waitOrder});
    }
    for (; kept > 0; --kept) {
        const Waiting wait = taken.back();
        taken.pop_back();
        heap.push_back({jobs[wait.slot].dueTime, wait});
        std::ranges::push_heap(heap, kLaterDue);
    }
}

void Scheduler::TakeUntimed(int frame) {
    taken.clear();
    std::swap(taken, untimed);
    // One look at each job: those out of date leave, those that began this frame wait on, the rest are due and stay
    // taken, in their order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const Waiting wait = taken[i];
        const Job& job = jobs[wait.slot];
        if (job.serial != wait.serial || job.waitOrder != wait.waitOrder) continue;
        if (job.waitFrame == frame) {
            untimed.push_back(wait);
            continue;
        }
        RoutineHandle handle;
        handle.slot = wait.slot;
        handle.serial = wait.serial;
        due.push_back({handle, kNotTimed, wait.waitOrder});
        taken[kept++] = wait;
    }
    taken.resize(kept);
}

void Scheduler::RunWaitsOf(Wait::Kind kind) {
    std::vector<Waiting>& waits = WaitsOf(kind);
    if (waits.empty()) return;
    taken.clear();
    // Routines that begin the same kind of wait while these run are noted in the emptied list, and
    // so wait for the next call.
    std::swap(taken, waits);
    for (const Waiting& wait : taken) {
        if (IsCurrent(wait)) due.push_back({HandleOf(wait.slot), kNotTimed, wait.waitOrder});
    }
    RunDue();
}

void Scheduler::RunDue() {
    if (due.size() > 1) {
        // Lateness compares waits of both clocks: at 2.05, one due at 2.00 is 0.05 late and runs
        // before one due at 2.04. Untimed waits, all at -1, follow by wait order.
        std::ranges::sort(due, [](const Due& a, const Due& b) {
            return a.lateness != b.lateness ? a.lateness > b.lateness : a.waitOrder < b.waitOrder;
        });
    }
    for (const Due& entry : due) Execute(entry.handle);
    due.clear();
    // A condition that did not hold goes on waiting as it began.
    for (const Waiting& wait : taken) {
        if (IsCurrent(wait)) WaitsOf(jobs[wait.slot].waitKind).push_back(wait);
    }
    taken.clear();
}

void Scheduler::Execute(RoutineHandle handle) {
    // A job that ran earlier in the same pass may have stopped this one.
    if (!IsRunning(handle)) return;
    Job& job = jobs[handle.slot];
    bool goesOn = false;
    job.executing = true;
    try {
        // A delayed call no longer counts as pending while it runs.
        if (job.call) Stop(handle);
        goesOn = Advance(handle.slot);
    } catch (...) {
        Errors::ReportCurrent(job.owner != nullptr ? "A routine of " + job.owner->ClassName() : "A global routine");
    }
    // `executing` is still set here, so `Stop` leaves the release to the end of this function and
    // it happens once. After an exception `goesOn` is false, so the job ends while the rest of the
    // pass goes on.
    if (!goesOn) Stop(handle);
    job.executing = false;
    if (job.serial == 0) Release(handle.slot);
}

bool Scheduler::Advance(std::uint32_t slot) {
    Job& job = jobs[slot];
    if (job.call) {
        job.call();
        return false;
    }
    // Returning without `BeginWait` keeps the wait order, by which `RunDue` knows to note the same
    // wait again.
    if (job.waitKind == Wait::Kind::Condition && !job.routine.CurrentWait().condition()) return true;
    // The condition is game code and may have stopped this very job, which must then not be
    // stepped.
    if (job.serial == 0 || !job.routine.Step()) return false;
    const Wait& wait = job.routine.CurrentWait();
    BeginWait(slot, wait.kind, wait.seconds);
    return true;
}

}  // namespace vorlane
