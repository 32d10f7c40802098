#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::backend {

/// Sign-ins waiting for the slow hash of their passwords, which a few threads compute.
///
/// A connection and an address each have a bounded number of sign-ins in flight, waiting or being hashed. The
/// threads take turns between the addresses that have some waiting, and within an address between its connections,
/// so that many connections from one place hold up a sign-in from another by one hash at most.
class SignInQueue {
public:
    struct Limits {
        size_t threads = 1;
        size_t perConnection = 1;
        size_t perAddress = 1;
    };

    /// `hash` given to Push must not throw.
    explicit SignInQueue(Limits limits);
    ~SignInQueue() { Finish(); }

    SignInQueue(const SignInQueue&) = delete;
    SignInQueue& operator=(const SignInQueue&) = delete;

    /// Queues the work of one sign-in. False, and nothing queued, when the connection or its address has all that it
    /// may have in flight.
    bool Push(const void* connection, const std::string& address, std::function<void()> hash);

    /// Works off what is waiting and ends the threads. What is pushed later is never run.
    void Finish();

private:
    struct Address {
        /// Connections with work waiting, in the order of their turns; each has its work in `waiting`.
        std::deque<const void*> turns;
        std::map<const void*, std::deque<std::function<void()>>> waiting;
        std::map<const void*, size_t> inFlight;
        size_t total = 0;
    };

    struct Taken {
        std::function<void()> hash;
        std::string address;
        const void* connection = nullptr;
    };

    void Run();
    /// Waits for the next turn's work; none once finishing and all is done.
    bool Take(Taken& taken);
    void Done(const Taken& taken);

    const Limits limits;
    std::mutex mutex;
    std::condition_variable wake;
    std::map<std::string, Address> addresses;
    /// Addresses with work waiting, in the order of their turns.
    std::deque<std::string> turns;
    bool finishing = false;
    std::vector<std::thread> threads;
};

}  // namespace vorlane::backend
