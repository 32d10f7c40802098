#include "backend/WorkQueue.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace vorlane::backend {
namespace {

using namespace std::chrono_literals;

// What a busy node reads as requests arrive, without the queue's lock: how many wait and how long the first has.
TEST(WorkQueueTest, TellsWhatWaitsAndForHowLongAsBatchesAreTaken) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> begun;
    std::vector<std::vector<int>> batches;
    WorkQueue<int> queue(2, [&](std::vector<int>& batch) {
        batches.push_back(batch);
        if (batch.front() == 0) {
            begun.set_value();
            released.wait();
        }
    });
    EXPECT_EQ(queue.Size(), 0U);
    EXPECT_EQ(queue.OldestWait(), std::chrono::steady_clock::duration::zero());

    // The first is taken at once and holds the thread; the rest wait behind it.
    queue.Push(0);
    begun.get_future().wait();
    EXPECT_EQ(queue.Size(), 0U);
    EXPECT_EQ(queue.OldestWait(), std::chrono::steady_clock::duration::zero());
    for (int item = 1; item <= 5; ++item) queue.Push(item);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(queue.Size(), 5U);
    EXPECT_GE(queue.OldestWait(), 20ms);

    release.set_value();
    queue.Finish();
    EXPECT_EQ(queue.Size(), 0U);
    EXPECT_EQ(queue.OldestWait(), std::chrono::steady_clock::duration::zero());
    EXPECT_THAT(batches, testing::ElementsAre(testing::ElementsAre(0), testing::ElementsAre(1, 2),
                                              testing::ElementsAre(3, 4), testing::ElementsAre(5)));
}

}  // namespace
}  // namespace vorlane::backend
