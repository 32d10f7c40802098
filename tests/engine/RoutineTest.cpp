/*
 * Checks when routines resume, in which order, and what ends them. A routine runs until it awaits
 * something; the frames that the tests step on a virtual clock then end that wait and run it on to
 * the next. Most tests let routines append to a list of notes and compare the list with the
 * expected order, so the moment and the sequence are checked together. Others count frames, stop
 * routines through a handle, a name or their owner, or step one without any frame. The last test
 * leaves the virtual clock out and looks at a task's failure.
 */
#include "engine/Routine.h"

#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class RoutineTest : public EngineTest {
protected:
    // Both parameters are taken by value because they are read after the caller's expression is
    // over: the routine's frame keeps its own copies, while references to temporaries would dangle
    // at the first resumption.
    Routine NoteAfter(Wait wait, std::string note) {
        co_await wait;
        notes.push_back(note);
    }

    // The loop never ends by itself, so the note appears only when the suspended routine is
    // destroyed and its locals with it.
    Routine Forever(std::string cleanUpNote) {
        const ScopeGuard cleanUp([&] { notes.push_back(cleanUpNote); });
        while (true) co_await NextFrame();
    }

    static Routine Throwing() {
        co_await NextFrame();
        throw std::runtime_error("inner failure");
    }

    std::vector<std::string> notes;
    Ref<Component> host = Spawn<Component>();
};

TEST_F(RoutineTest, EachWaitEndsInItsFrame) {
    // Frames are a sixtieth of a second here, so 0.2 seconds take 12 of them and 0.5 take 30. A
    // wait of zero seconds still costs a frame, but a condition that already holds costs none:
    // that routine ends within Start.
    const std::pair<Wait, int> cases[] = {
        {NextFrame(), 1},    {EndOfFrame(), 1},       {Seconds(0), 1},
        {Seconds(0.2F), 12}, {RealSeconds(0.5F), 30}, {Until([] { return true; }), 0},
    };
    for (const auto& [wait, frames] : cases) {
        const int start = Time::FrameCount();
        const RoutineHandle handle = host->Start(NoteAfter(wait, "done"));
        RunUntil([&] { return !handle; });
        EXPECT_EQ(Time::FrameCount() - start, frames);
    }
}

// The clock leaps 0.3 seconds, so all five waits fall due in a single frame. They are started in
// exactly the reverse of the expected order, so the order of starting cannot produce the result by
// chance.
TEST_F(RoutineTest, WaitsOfOneFrameEndInTheOrderTheyFellDue) {
    host->Start(NoteAfter(EndOfFrame(), "end"));
    host->Start(NoteAfter(NextFrame(), "frame"));
    host->Start(NoteAfter(Seconds(0.21F), "0.21"));
    host->Start(NoteAfter(Seconds(0.2F), "0.2"));
    host->Start(NoteAfter(NextFixedStep(), "step"));
    clock.AdvanceSeconds(0.3);
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("step", "0.2", "0.21", "frame", "end"));
}

// Waits are noted where they belong as they begin, and a note outlives a job that stops: the next job in its place,
// a later wait of the same job and a condition that does not hold yet must each keep their own end.
TEST_F(RoutineTest, AWaitEndsAsItsLatestBeginningSaysWhateverWentBefore) {
    const Wait kinds[] = {NextFrame(),   EndOfFrame(),      NextFixedStep(),
                          Seconds(0.1F), RealSeconds(0.1F), Until([] { return false; })};
    for (const Wait& wait : kinds) {
        notes.clear();
        for (int i = 0; i < 50; ++i) host->Start(NoteAfter(wait, "stopped")).Stop();
        host->Start(NoteAfter(Seconds(1), "later"));
        // Half a second is past each of the 0.1 second waits of the stopped jobs, so a note they
        // left behind would wake the later job too early. The next 0.6 seconds bring the total to
        // 1.1, past its own wait.
        RunSeconds(0.5);
        EXPECT_THAT(notes, IsEmpty());
        RunSeconds(0.6);
        EXPECT_THAT(notes, ElementsAre("later"));
    }

    notes.clear();
    bool holds = false;
    int checks = 0;
    host->Start([&]() -> Routine {
        co_await Seconds(0.5F);
        notes.push_back("timed");
        // The comma counts the check first and then returns whether the condition holds, which
        // lets the test see exactly one check a frame.
        co_await Until([&] { return ++checks, holds; });
        notes.push_back("held");
        co_await Seconds(0.5F);
        notes.push_back("timed again");
    });
    RunSeconds(0.6);
    EXPECT_THAT(notes, ElementsAre("timed"));
    const int checksBefore = checks;
    RunFrames(10);
    EXPECT_EQ(checks, checksBefore + 10);
    holds = true;
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("timed", "held"));
    RunSeconds(0.6);
    EXPECT_THAT(notes, ElementsAre("timed", "held", "timed again"));
}

// The frame's waits end in the order they began: a job stopped after it was found due does not run, one begun
// within the frame waits for the next, and a condition that does not hold keeps its first place.
TEST_F(RoutineTest, AFramesWaitsEndInTheOrderTheyBeganWhileOthersStopAndBegin) {
    // A lambda's captures stay in the lambda and are not copied into the routine's frame, so this
    // one is named and must outlive the routines it makes.
    const auto loop = [this](std::string note, int times) -> Routine {
        for (int i = 0; i < times; ++i) {
            co_await NextFrame();
            notes.push_back(note);
        }
    };
    bool holds = false;
    // Empty until the last Start below assigns it. The routine that stops it waits a frame first,
    // so the handle is filled by then.
    RoutineHandle stopped;
    host->Start(loop("a", 3));
    host->Start([&]() -> Routine {
        co_await Until([&] { return holds; });
        notes.push_back("b");
    });
    host->Start([&]() -> Routine {
        co_await NextFrame();
        notes.push_back("c");
        stopped.Stop();
        host->Start(loop("e", 1));
        co_await NextFrame();
        notes.push_back("c again");
    });
    stopped = host->Start(loop("d", 3));

    RunFrames();
    EXPECT_THAT(notes, ElementsAre("a", "c"));
    notes.clear();
    holds = true;
    // The condition has been waiting since before the first frame, so b leads. The others began
    // anew during that frame: a in its turn, then e, started by c just before c itself waited
    // again.
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("b", "a", "e", "c again"));
    notes.clear();
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("a"));
}

// A routine that starts hundreds more goes on in its own place while theirs are made, and every slot, new or freed and
// taken again, holds its own routine to its end.
TEST_F(RoutineTest, ARoutineStartingHundredsMoreKeepsItsPlaceAndEachOfThemItsOwn) {
    constexpr int kStarted = 300;
    std::vector<int> ended;
    const auto one = [&](int number, int frames) -> Routine {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        ended.push_back(number);
    };
    host->Start([&]() -> Routine {
        // The numbers wait 1, 2 or 3 frames in turn: 0 and 3 end in the first frame, 1 and 4 in
        // the second, 2 and 5 in the third.
        for (int i = 0; i < kStarted; ++i) host->Start(one(i, 1 + i % 3));
        notes.push_back("started");
        co_await NextFrame();
        notes.push_back("again");
        for (int i = 0; i < kStarted; ++i) host->Start(one(kStarted + i, 1));
        co_await NextFrame();
        notes.push_back("last");
    });
    RunFrames(4);
    EXPECT_THAT(notes, ElementsAre("started", "again", "last"));
    ASSERT_EQ(ended.size(), 2U * kStarted);
    // By frame, each in the order its last wait began: a third of the first three hundred; the next third, whose waits
    // began before the second three hundred began theirs, and those; the last third.
    std::vector<int> expected;
    for (int i = 0; i < kStarted; i += 3) expected.push_back(i);
    for (int i = 1; i < kStarted; i += 3) expected.push_back(i);
    for (int i = 0; i < kStarted; ++i) expected.push_back(kStarted + i);
    for (int i = 2; i < kStarted; i += 3) expected.push_back(i);
    EXPECT_EQ(ended, expected);
}

TEST_F(RoutineTest, OnlyRealWaitsEndAtTimeScaleZero) {
    Time::SetScale(0);
    host->Start(NoteAfter(Seconds(0.1F), "game"));
    host->Start(NoteAfter(NextFixedStep(), "step"));
    host->Start(NoteAfter(RealSeconds(0.1F), "real"));
    RunSeconds(1);
    EXPECT_THAT(notes, ElementsAre("real"));
}

TEST_F(RoutineTest, StoppingRunsTheCleanUpAndHidingSparesDelayedCalls) {
    const RoutineHandle byHandle = host->Start(Forever("handle"));
    host->Start("named", Forever("name"));
    host->Start(Forever("hidden"));
    host->CallAfter(0.1F, [&] { notes.push_back("delayed"); });
    host->CallAfter(0.1F, [&] { notes.push_back("cancelled"); }).Stop();
    host->CallAfter(1, [&] { notes.push_back("after destruction"); });

    byHandle.Stop();
    host->StopRoutine("named");
    // Disabling the component leaves its routines running: the hidden one adds its note only once
    // the node is made inactive below.
    host->SetEnabled(false);
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("handle", "name"));

    host->node->SetActive(false);
    // An inactive node gives back an empty handle and the body is never entered, so its guard does
    // not exist and leaves no note.
    EXPECT_FALSE(host->Start(Forever("never begun")));
    RunSeconds(0.5);
    host->node->Destroy();
    RunSeconds(1);
    EXPECT_THAT(notes, ElementsAre("handle", "name", "hidden", "delayed"));
}

TEST_F(RoutineTest, OneThatDestroysItsOwnerRunsOnToItsNextWait) {
    // The lambda is a temporary, but its capture is read a frame later, so Start has to keep the
    // callable itself as long as the routine.
    host->Start([this, note = std::string("a capture that outlives the call to Start")]() -> Routine {
        co_await NextFrame();
        host->node->Destroy();
        notes.push_back(note);
        co_await NoteAfter(NextFrame(), "never");
    });
    RunFrames(3);
    EXPECT_THAT(notes, ElementsAre(HasSubstr("a capture")));
}

// An inner routine goes on within the frame in which its wait ends, and so does the outer one
// after it: one frame yields three notes. The exception leaves the inner routine through the
// outer, which ends there, and is then found among the errors.
TEST_F(RoutineTest, NestingCostsNoFrameAndPassesErrorsOut) {
    const RoutineHandle other = host->Start(NoteAfter(Seconds(1), "other"));
    host->Start([&]() -> Routine {
        co_await NoteAfter(Until([] { return true; }), "at once");
        co_await NoteAfter(NextFrame(), "nested");
        notes.push_back("same frame");
        co_await other;
        co_await Throwing();
        notes.push_back("never");
    });
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("at once", "nested", "same frame"));
    RunSeconds(1.1);
    EXPECT_EQ(notes.back(), "other");
    EXPECT_THAT(Errors::Take(), ElementsAre(HasSubstr("inner failure")));
}

// Step runs to the next wait and returns whether there is one. Judging when the wait is over is
// left to the caller, so the second Step goes on at once despite the five seconds.
TEST_F(RoutineTest, CanBeSteppedByHand) {
    Routine routine = NoteAfter(RealSeconds(5), "done");
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(routine.CurrentWait().seconds, 5);
    EXPECT_FALSE(routine.Step());
    EXPECT_THAT(notes, ElementsAre("done"));
}

TEST_F(RoutineTest, OnTheVirtualClockATaskRunsAtTheNextFrame) {
    const Task task = Task::Run([&] { notes.push_back("work"); });
    host->Start(NoteAfter(task.Completion(), "completed"));
    EXPECT_THAT(notes, IsEmpty());
    RunFrames();
    EXPECT_THAT(notes, ElementsAre("work", "completed"));
}

TEST_F(RoutineTest, OneOfNoNodeEndsWithItsRunAlsoWithoutAShutdown) {
    int ticks = 0;
    const RoutineHandle handle = StartGlobal([&]() -> Routine {
        const ScopeGuard cleanUp([&] { notes.push_back("cleaned up"); });
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    });
    RunFrames(2);
    ASSERT_EQ(ticks, 2);

    // Starting a new run without App::Shutdown must still destroy the old run's routine. Its guard
    // then notes once, the ticks stay at 2, and the old handle can still be asked.
    RunState::StartNewRun();
    App::Boot("");
    RunFrames(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(notes, ElementsAre("cleaned up"));
}

// Without the fixture there is no virtual clock, so the work runs on a thread; Join has to come
// before its outcome is read. The exception does not escape the thread: its text is kept as the
// task's error.
TEST(TaskTest, AThreadsFailureIsKept) {
    const Task task = Task::Run([] { throw std::runtime_error("bad table"); });
    task.Join();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(task.Error(), "bad table");
}

}  // namespace
}  // namespace vorlane
