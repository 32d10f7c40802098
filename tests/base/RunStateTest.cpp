#include "base/RunState.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

constexpr int kThreads = 8;
constexpr int kStatics = 64;

/// A value of its own for each `N`, kept on its first use, as the game's statics are.
template <int N>
int& Kept() {
    static int value = N;
    static const bool kept = RunState::Keep(value);
    (void)kept;
    return value;
}

template <size_t... N>
constexpr std::array<int& (*)(), sizeof...(N)> KeptValues(std::index_sequence<N...>) {
    return {&Kept<static_cast<int>(N)>...};
}

/// Runs `work(thread)` on each of kThreads threads, all let go at once.
template <class Work>
void AtOnce(Work work) {
    std::latch ready(kThreads);
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            ready.arrive_and_wait();
            work(thread);
        });
    }
}

TEST(RunState, StaticsThatThreadsFirstUseAtOnceAreAllPutBackByANewRun) {
    static constexpr auto kValues = KeptValues(std::make_index_sequence<kStatics>());
    // Each thread starts at another static, so that several are first used at the same moment.
    AtOnce([](int thread) {
        for (int step = 0; step < kStatics; ++step) kValues[(thread * kStatics / kThreads + step) % kStatics]();
    });
    for (auto* value : kValues) value() = -1;

    RunState::StartNewRun();
    for (int n = 0; n < kStatics; ++n) EXPECT_EQ(kValues[n](), n);
}

TEST(RunState, ForgettingsThatThreadsAddAtOnceEachRunOnceInANewRun) {
    constexpr int kEach = 200;
    // Outlives the test: the forgettings stay noted for the process's life.
    static auto& runs = *new std::array<std::array<int, kEach>, kThreads>{};
    AtOnce([](int thread) {
        for (int each = 0; each < kEach; ++each) RunState::OnNewRun([thread, each] { ++runs[thread][each]; });
    });

    RunState::StartNewRun();
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int each = 0; each < kEach; ++each) {
            ASSERT_EQ(runs[thread][each], 1) << "thread " << thread << ", forgetting " << each;
        }
    }
}

TEST(RunState, AForgettingThatAddsAnotherRunsItInTheSameNewRun) {
    // As a value that a forgetting builds, whose first use keeps more.
    static std::atomic<int> outer = 0;
    static std::atomic<int> inner = 0;
    RunState::OnNewRun([] {
        if (outer++ == 0) RunState::OnNewRun([] { ++inner; });
    });

    // On a thread of its own, so that a new run that waits on itself fails here rather than hangs the test.
    auto run = std::async(std::launch::async, [] { RunState::StartNewRun(); });
    if (run.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fputs("a new run still waits after a minute on a forgetting that added another\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    run.get();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);

    RunState::StartNewRun();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 2);
}

}  // namespace
}  // namespace vorlane
