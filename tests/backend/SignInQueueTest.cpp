/*
 * Checks the order and the limits of a queue that runs sign-ins on its own threads. The fixture
 * blocks the single thread with a first sign-in, so what a test pushes next piles up until
 * `release` is set; each piece of work then notes its name, and Order() gives the names as they
 * ran. A test that uses the fixture must hold the thread before its pushes and release it before
 * Order().
 */
#include "backend/SignInQueue.h"

#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace vorlane::backend {
namespace {

/// One thread, held up by a first sign-in until the test lets it go, so that the order of the rest can be seen.
class SignInQueueTest : public testing::Test {
protected:
    void HoldTheThread() {
        ASSERT_TRUE(queue.Push(&holder, "holder", [this] { release.get_future().wait(); }));
    }

    std::function<void()> Note(std::string name) {
        return [this, name = std::move(name)] {
            const std::lock_guard lock(mutex);
            order.push_back(name);
        };
    }

    std::vector<std::string> Order() {
        queue.Finish();
        return order;
    }

    int holder = 0;
    std::promise<void> release;
    std::mutex mutex;
    std::vector<std::string> order;
    // Declared last, so it is destroyed first, while what its work uses still exists.
    SignInQueue queue{{.threads = 1, .perConnection = 2, .perAddress = 5}};
};

TEST_F(SignInQueueTest, AddressesAndTheirConnectionsTakeTurns) {
    HoldTheThread();
    int hostile[3];
    int player = 0;
    for (int round = 0; round < 2; ++round) {
        for (int& connection : hostile) {
            // Round 1 gives h0 the number 3, h1 4 and h2 5, so h2 alone is refused by the five per
            // address.
            EXPECT_EQ(queue.Push(&connection, "10.0.0.1", Note("h" + std::to_string(&connection - hostile))),
                      round * 3 + (&connection - hostile) < 5);
        }
    }
    EXPECT_TRUE(queue.Push(&player, "10.0.0.2", Note("player")));
    release.set_value();
    // The player was pushed last yet runs second, since its address gets the turn after h0.
    EXPECT_THAT(Order(), testing::ElementsAre("h0", "player", "h1", "h2", "h0", "h1"));
}

TEST_F(SignInQueueTest, AConnectionAndAnAddressHaveBoundedSignInsInFlight) {
    HoldTheThread();
    int first = 0;
    int second = 0;
    int third = 0;
    EXPECT_TRUE(queue.Push(&first, "a", Note("1")));
    EXPECT_TRUE(queue.Push(&first, "a", Note("2")));
    EXPECT_FALSE(queue.Push(&first, "a", Note("refused"))) << "two for one connection";
    EXPECT_TRUE(queue.Push(&second, "a", Note("3")));
    EXPECT_TRUE(queue.Push(&second, "a", Note("4")));
    EXPECT_TRUE(queue.Push(&third, "a", Note("5")));
    // This connection has one in flight, below its own limit of two, so the refusal can only come
    // from the address.
    EXPECT_FALSE(queue.Push(&third, "a", Note("refused"))) << "five for one address";
    EXPECT_TRUE(queue.Push(&third, "b", Note("6"))) << "another address has its own";

    release.set_value();
    EXPECT_THAT(Order(), testing::UnorderedElementsAre("1", "2", "3", "4", "5", "6"));
    EXPECT_FALSE(queue.Push(&first, "a", Note("late"))) << "nothing is taken once it has finished";
}

TEST(SignInQueue, WorkThatHasRunLetsGoOfWhatItHolds) {
    SignInQueue queue({.threads = 1, .perConnection = 1, .perAddress = 1});
    const auto connection = std::make_shared<int>();
    std::promise<void> ran;
    ASSERT_TRUE(queue.Push(connection.get(), "a", [connection, &ran] { ran.set_value(); }));
    ran.get_future().wait();
    // The promise is set from inside the work, so the copy it captured may still exist when the
    // wait ends.
    for (int wait = 0; connection.use_count() > 1 && wait < 1000; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(connection.use_count(), 1) << "a server could not close the connection";
}

TEST(SignInQueue, ManyThreadsWorkOffEverySignInOnce) {
    std::atomic<int> done = 0;
    int connections[64];
    {
        SignInQueue queue({.threads = 4, .perConnection = 2, .perAddress = 1000});
        for (int round = 0; round < 2; ++round) {
            for (int& connection : connections) {
                EXPECT_TRUE(queue.Push(&connection, std::to_string((&connection - connections) % 5), [&] { ++done; }));
            }
        }
    }
    // 64 connections in two rounds; the queue's destructor has to have run what was left.
    EXPECT_EQ(done, 128);
}

}  // namespace
}  // namespace vorlane::backend
