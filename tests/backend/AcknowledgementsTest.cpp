#include "backend/Acknowledgements.h"

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

/// A disk whose waits the test lets end one at a time, keeping a log of what happened in order.
class HeldDisk {
public:
    /// Each wait blocks until the test lets it end.
    void Sync() {
        std::unique_lock lock(mutex);
        log.push_back("sync " + std::to_string(++begun));
        changed.notify_all();
        changed.wait(lock, [&] { return allowed >= begun; });
        if (failAt == begun) throw std::runtime_error("the disk is gone");
        if (unsureAt == begun) throw StoreUnsure("the database went away and came back");
    }

    void Note(const std::string& what) {
        const std::lock_guard lock(mutex);
        log.push_back(what);
        changed.notify_all();
    }

    void WaitForSync(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return begun >= count; });
    }

    void Allow(int count) {
        const std::lock_guard lock(mutex);
        allowed = count;
        changed.notify_all();
    }

    /// Waits until the log has `count` lines.
    std::vector<std::string> Log(size_t count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return log.size() >= count; });
        return log;
    }

    int failAt = 0;
    int unsureAt = 0;

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;
    int begun = 0;
    int allowed = 0;
};

Acknowledgements::Action Noting(HeldDisk& disk, std::string what) {
    return [&disk, what] { disk.Note(what); };
}

TEST(AcknowledgementsTest, NothingIsSentBeforeTheWaitThatBeganAfterItsCommitAndCommitsMeanwhileShareTheNext) {
    HeldDisk disk;
    Acknowledgements held([&] { disk.Sync(); });
    held.Push({Noting(disk, "reply 1")}, {Noting(disk, "lost 1")});
    disk.WaitForSync(1);
    // Committed while the disk is busy with the first wait: the second one holds them both.
    held.Push({Noting(disk, "reply 2"), Noting(disk, "event 2")}, {Noting(disk, "lost 2")});
    held.Push({Noting(disk, "reply 3")}, {Noting(disk, "lost 3")});
    disk.Allow(1);
    EXPECT_THAT(disk.Log(3), testing::ElementsAre("sync 1", "reply 1", "sync 2"));
    disk.Allow(2);
    EXPECT_THAT(disk.Log(6), testing::ElementsAre("sync 1", "reply 1", "sync 2", "reply 2", "event 2", "reply 3"));
}

TEST(AcknowledgementsTest, AFailedWaitTellsWhatItHeldAndAllThatCommitsLaterAsLostWithoutAnotherWait) {
    HeldDisk disk;
    disk.failAt = 2;
    Acknowledgements held([&] { disk.Sync(); });
    held.Push({Noting(disk, "reply 1")}, {Noting(disk, "lost 1")});
    disk.Allow(1);
    disk.Log(2);
    held.Push({Noting(disk, "reply 2")}, {Noting(disk, "lost 2")});
    disk.WaitForSync(2);
    disk.Allow(10);
    EXPECT_THAT(disk.Log(4), testing::ElementsAre("sync 1", "reply 1", "sync 2", "lost 2"));
    held.Push({Noting(disk, "reply 3")}, {Noting(disk, "lost 3a"), Noting(disk, "lost 3b")});
    held.Finish();
    EXPECT_THAT(disk.Log(6), testing::ElementsAre("sync 1", "reply 1", "sync 2", "lost 2", "lost 3a", "lost 3b"));
}

TEST(AcknowledgementsTest, AnUnsureWaitTellsWhatItHeldAsLostAndTheNextWaitSendsAgain) {
    HeldDisk disk;
    disk.unsureAt = 2;
    Acknowledgements held([&] { disk.Sync(); });
    held.Push({Noting(disk, "reply 1")}, {Noting(disk, "lost 1")});
    disk.Allow(1);
    disk.Log(2);
    held.Push({Noting(disk, "reply 2")}, {Noting(disk, "lost 2")});
    disk.WaitForSync(2);
    disk.Allow(10);
    EXPECT_THAT(disk.Log(4), testing::ElementsAre("sync 1", "reply 1", "sync 2", "lost 2"));
    held.Push({Noting(disk, "reply 3")}, {Noting(disk, "lost 3")});
    held.Finish();
    EXPECT_THAT(disk.Log(6), testing::ElementsAre("sync 1", "reply 1", "sync 2", "lost 2", "sync 3", "reply 3"));
}

TEST(AcknowledgementsTest, WhereNoOtherWorkWaitsTheCommittingThreadWaitsAndSendsItselfButNeverBeforeWhatIsHeld) {
    HeldDisk disk;
    Acknowledgements held([&] { disk.Sync(); });
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id sentOn;
    disk.Allow(1);
    held.Push({[&] { sentOn = std::this_thread::get_id(); }}, {}, false);
    EXPECT_EQ(sentOn, caller);
    EXPECT_THAT(disk.Log(1), testing::ElementsAre("sync 1"));

    // Behind what the thread holds, it waits its turn there.
    held.Push({Noting(disk, "reply 2")}, {});
    disk.WaitForSync(2);
    held.Push({Noting(disk, "reply 3")}, {}, false);
    disk.Allow(3);
    EXPECT_THAT(disk.Log(5), testing::ElementsAre("sync 1", "sync 2", "reply 2", "sync 3", "reply 3"));
}

TEST(AcknowledgementsTest, WhileMoreWorkIsQueuedAWaitHoldsOffForItsCommitsAsLongAsTheLastWaitTook) {
    HeldDisk disk;
    Acknowledgements held([&] { disk.Sync(); }, std::chrono::hours(1));
    held.Push({Noting(disk, "reply 1")}, {});
    disk.WaitForSync(1);
    // A slow disk: a wait begun at once would leave the next commit for one more such wait.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    disk.Allow(1);
    disk.Log(2);
    held.Push({Noting(disk, "reply 2")}, {});
    held.Push({Noting(disk, "reply 3")}, {}, false);
    disk.Allow(2);
    EXPECT_THAT(disk.Log(5), testing::ElementsAre("sync 1", "reply 1", "sync 2", "reply 2", "reply 3"));

    // After a quick wait, more work said to come and never coming holds the next wait off hardly at all.
    held.Push({Noting(disk, "reply 4")}, {});
    disk.Allow(3);
    EXPECT_THAT(disk.Log(7),
                testing::ElementsAre("sync 1", "reply 1", "sync 2", "reply 2", "reply 3", "sync 3", "reply 4"));
}

}  // namespace
}  // namespace vorlane::backend
