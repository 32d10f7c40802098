#include "backend/Acknowledgements.h"

#include <algorithm>
#include <exception>

#include "backend/store/Store.h"
#include "base/Log.h"

namespace vorlane::backend {

Acknowledgements::Acknowledgements(std::function<void()> sync, Duration mostHeld)
    : sync(std::move(sync)), mostHeld(mostHeld), thread([this] { Run(); }) {}

void Acknowledgements::Push(std::vector<Action> sends, std::vector<Action> lost, bool othersWait) {
    std::unique_lock lock(mutex);
    moreComing = othersWait;
    if (othersWait || busy || !waiting.empty()) {
        if (waiting.empty()) heldSince = std::chrono::steady_clock::now();
        waiting.push_back({std::move(sends), std::move(lost)});
        wake.notify_all();
        return;
    }
    busy = true;
    lock.unlock();
    std::vector<Held> held;
    held.push_back({std::move(sends), std::move(lost)});
    Release(held);
    lock.lock();
    busy = false;
    wake.notify_all();
}

void Acknowledgements::Finish() {
    {
        const std::lock_guard lock(mutex);
        finishing = true;
        wake.notify_all();
    }
    if (thread.joinable()) thread.join();
}

void Acknowledgements::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return (finishing && !busy) || (!waiting.empty() && !busy); });
        if (waiting.empty()) return;
        // The commits that the backend is about to make share this wait, unless it would keep the first waiting
        // longer than a wait takes.
        const auto until = heldSince + std::min(lastWait, mostHeld);
        wake.wait_until(lock, until, [this] { return finishing || !moreComing; });
        std::vector<Held> held(std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
        waiting.clear();
        busy = true;
        lock.unlock();
        Release(held);
        lock.lock();
        busy = false;
        wake.notify_all();
    }
}

void Acknowledgements::Release(std::vector<Held>& held) {
    bool unsure = false;
    if (!failed) {
        const auto began = std::chrono::steady_clock::now();
        try {
            sync();
            const std::lock_guard lock(mutex);
            lastWait = std::chrono::steady_clock::now() - began;
        } catch (const StoreUnsure& fault) {
            // Only what was committed before this wait may be missing; the next wait tells of its own.
            Log::Error("[Backend] committed work may be lost, and is not acknowledged: {0}", fault.what());
            unsure = true;
        } catch (const std::exception& fault) {
            // A failed wait may have dropped pages that no later wait would write again, so none is trusted after it.
            Log::Error("[Backend] the disk failed under committed work, which is acknowledged no more: {0}",
                       fault.what());
            failed = true;
        }
    }
    for (const Held& each : held) {
        for (const Action& action : failed || unsure ? each.lost : each.sends) action();
    }
}

}  // namespace vorlane::backend
