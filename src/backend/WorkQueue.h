#pragma once

#include <chrono>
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
        wake.notify_one();
    }

    size_t Size() const {
        const std::lock_guard lock(mutex);
        return waiting.size();
    }

    /// How long the first of what waits has waited: zero when nothing does.
    std::chrono::steady_clock::duration OldestWait() const {
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard lock(mutex);
        return pushedAt.empty() ? std::chrono::steady_clock::duration::zero() : now - pushedAt.front();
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
        return batch;
    }

    const size_t maxBatch;
    const std::function<void(std::vector<Item>&)> work;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> waiting;
    std::deque<std::chrono::steady_clock::time_point> pushedAt;
    bool finishing = false;
    std::thread thread;
};

}  // namespace vorlane::backend
