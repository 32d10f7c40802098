/*
 * Runs work on detached threads and carries calls back to the main thread. A Task and the thread
 * that does its work share one State, while posted calls wait in a single Mailbox, guarded by its
 * mutex, until RunPosted runs them. On the virtual clock Task::Run posts its work there too, and
 * starts no thread.
 */
#include "engine/Tasks.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/internal/Lasting.h"

namespace vorlane {
namespace {

struct Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    /// Swapped with `posted` in each frame, so that both keep their memory.
    std::vector<std::function<void()>> running;
    std::atomic<int> workers = 0;
};

// What the last run posted and never ran belongs to objects that went with it.
const bool kForgotten = RunState::OnNewRun([] {
    Mailbox& mailbox = Lasting<Mailbox>();
    const std::lock_guard lock(mailbox.mutex);
    mailbox.posted.clear();
});

}  // namespace

struct Task::State {
    /// Does the work, unless another caller has begun it.
    void Execute() {
        // The thread or posted call may race with Join to get here; whoever sets the flag first
        // does the work, and the other returns at once.
        if (claimed.exchange(true)) return;
        try {
            work();
        } catch (const std::exception& thrown) {
            error = thrown.what();
        } catch (...) {
            error = "unknown exception";
        }
        // Frees what the work captured before a waiter can go on.
        work = nullptr;
        if (error) Log::Write(LogLevel::Exception, "A worker task: " + *error);
        // Set after `error`, so a reader that sees true can read `error` without a lock.
        completed = true;
        completed.notify_all();
    }

    std::function<void()> work;
    std::optional<std::string> error;
    std::atomic<bool> claimed = false;
    std::atomic<bool> completed = false;
};

Task Task::Run(std::function<void()> work) {
    Task task;
    task.state = std::make_shared<State>();
    task.state->work = std::move(work);
    if (Clock::Virtual() != nullptr) {
        MainThread::Post([state = task.state] { state->Execute(); });
        return task;
    }
    std::atomic<int>& workers = Lasting<Mailbox>().workers;
    // Counted before the thread starts, so that JoinWorkers cannot miss it.
    ++workers;
    std::thread([state = task.state, &workers] {
        state->Execute();
        --workers;
        workers.notify_all();
    }).detach();
    return task;
}

bool Task::IsCompleted() const {
    return !state || state->completed;
}

bool Task::IsFaulted() const {
    return state && state->completed && state->error;
}

std::string Task::Error() const {
    return IsFaulted() ? *state->error : std::string();
}

Wait Task::Completion() const {
    return Until([task = *this] { return task.IsCompleted(); });
}

void Task::Join() const {
    if (!state) return;
    // On the virtual clock the work may still lie in the mailbox, so waiting for it on the main
    // thread would never end.
    state->Execute();
    state->completed.wait(false);
}

void MainThread::Post(std::function<void()> call) {
    Mailbox& mailbox = Lasting<Mailbox>();
    const std::lock_guard lock(mailbox.mutex);
    mailbox.posted.push_back(std::move(call));
}

void MainThread::RunPosted() {
    Mailbox& mailbox = Lasting<Mailbox>();
    {
        const std::lock_guard lock(mailbox.mutex);
        // The calls run with the mutex released, so one of them may post another, which waits for
        // the next RunPosted.
        mailbox.running.swap(mailbox.posted);
    }
    for (const auto& call : mailbox.running) Errors::Guard("A posted call", call);
    mailbox.running.clear();
}

void MainThread::JoinWorkers() {
    std::atomic<int>& workers = Lasting<Mailbox>().workers;
    for (int count = workers; count > 0; count = workers) workers.wait(count);
}

}  // namespace vorlane
