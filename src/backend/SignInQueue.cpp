/*
 * Runs hashing work on a few threads, taking turns between addresses and, within an address,
 * between its connections, so that a long queue cannot hold up the others. Push admits work within
 * both limits, Run executes it outside the lock, and Done frees its place.
 */
#include "backend/SignInQueue.h"

#include <algorithm>

namespace vorlane::backend {

SignInQueue::SignInQueue(Limits limits) : limits(limits) {
    for (size_t index = 0; index < std::max<size_t>(limits.threads, 1); ++index)
        threads.emplace_back([this] { Run(); });
}

bool SignInQueue::Push(const void* connection, const std::string& address, std::function<void()> hash) {
    const std::lock_guard lock(mutex);
    if (finishing) return false;
    Address& place = addresses[address];
    size_t& ofConnection = place.inFlight[connection];
    // Both counts take in running work as well as waiting, since only Done lowers them.
    if (ofConnection >= limits.perConnection || place.total >= limits.perAddress) {
        // The lookups above may have just made these entries; a refusal must not leave empty ones
        // behind.
        if (ofConnection == 0) place.inFlight.erase(connection);
        if (place.total == 0) addresses.erase(address);
        return false;
    }
    ++ofConnection;
    ++place.total;

    std::deque<std::function<void()>>& own = place.waiting[connection];
    // Each address and connection with waiting work stands in its list of turns once; a second
    // entry could lead Take to an empty queue.
    if (own.empty()) {
        if (place.turns.empty()) turns.push_back(address);
        place.turns.push_back(connection);
    }
    own.push_back(std::move(hash));
    wake.notify_one();
    return true;
}

void SignInQueue::Finish() {
    {
        const std::lock_guard lock(mutex);
        finishing = true;
        wake.notify_all();
    }
    for (std::thread& thread : threads) {
        if (thread.joinable()) thread.join();
    }
}

void SignInQueue::Run() {
    while (true) {
        // A new one each time: the work holds its connection, which must go as soon as the work is done.
        Taken taken;
        if (!Take(taken)) return;
        taken.hash();
        Done(taken);
    }
}

bool SignInQueue::Take(Taken& taken) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return finishing || !turns.empty(); });
    // Work queued before Finish still runs: a thread ends only when no turn is left.
    if (turns.empty()) return false;

    taken.address = std::move(turns.front());
    turns.pop_front();
    Address& place = addresses.at(taken.address);
    taken.connection = place.turns.front();
    place.turns.pop_front();

    const auto own = place.waiting.find(taken.connection);
    taken.hash = std::move(own->second.front());
    own->second.pop_front();
    if (own->second.empty()) {
        place.waiting.erase(own);
    } else {
        place.turns.push_back(taken.connection);
    }
    // Back to the end of the line: if A queues two and then B one, they are taken as A, B, A.
    if (!place.turns.empty()) turns.push_back(taken.address);
    return true;
}

void SignInQueue::Done(const Taken& taken) {
    const std::lock_guard lock(mutex);
    Address& place = addresses.at(taken.address);
    if (--place.inFlight.at(taken.connection) == 0) place.inFlight.erase(taken.connection);
    if (--place.total == 0) addresses.erase(taken.address);
}

}  // namespace vorlane::backend
