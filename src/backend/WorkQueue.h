#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorlane::backend {

/// A thread that takes what has been pushed, in order and in batches.
template <class Item>
class WorkQueue {
public:
    /// `work` must not throw.
    WorkQueue(size_t maxBatch, std::function<void(std::vector<Item>&)> work)
        : maxBatch(maxBatch), work(std::move(work)), thread([this] { Run(); }) {}
    ~WorkQueue() { Finish(); }

    void Push(Item item) {
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard lock(mutex);
        waiting.push_back(std::move(item));
        pushedAt.push_back(now);
        NoteWaiting();
        wake.notify_one();
    }

    /// As of a moment ago: read without the lock, which every request's arrival would otherwise take twice more,
    /// beside the thread that takes the batches.
    size_t Size() const { return count.load(std::memory_order_acquire); }

    /// How long the first of what waits has waited: zero when nothing does. As of a moment ago, as `Size`.
    std::chrono::steady_clock::duration OldestWait() const {
        const int64_t since = oldestSince.load(std::memory_order_acquire);
        if (since == kNothing) return std::chrono::steady_clock::duration::zero();
        return std::chrono::steady_clock::now() - std::chrono::steady_clock::time_point(Duration(since));
    }

    /// Works off what is waiting and ends the thread. What is pushed later is never run.
    void Finish() {
        {
            const std::lock_guard lock(mutex);
            finishing = true;
            wake.notify_one();
        }
        if (thread.joinable()) thread.join();
    }

private:
    void Run() {
        while (true) {
            std::vector<Item> batch = WaitForBatch();
            if (batch.empty()) return;
            work(batch);
        }
    }

    std::vector<Item> WaitForBatch() {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return finishing || !waiting.empty(); });
        std::vector<Item> batch;
        for (; !waiting.empty() && batch.size() < maxBatch; waiting.pop_front(), pushedAt.pop_front()) {
            batch.push_back(std::move(waiting.front()));
        }
        NoteWaiting();
        return batch;
    }

    using Duration = std::chrono::steady_clock::duration;
    static constexpr int64_t kNothing = INT64_MIN;

    /// Under the lock: what `Size` and `OldestWait` tell.
    void NoteWaiting() {
        count.store(waiting.size(), std::memory_order_release);
        oldestSince.store(pushedAt.empty() ? kNothing : pushedAt.front().time_since_epoch().count(),
                          std::memory_order_release);
    }

    const size_t maxBatch;
    const std::function<void(std::vector<Item>&)> work;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> waiting;
    std::deque<std::chrono::steady_clock::time_point> pushedAt;
    std::atomic<size_t> count{0};
    std::atomic<int64_t> oldestSince{kNothing};
    bool finishing = false;
    std::thread thread;
};

}  // namespace vorlane::backend
