/*
 * Checks that raising an event holds up when handlers change the list, raise again, destroy the
 * event or lose their owner.
 */
#include "base/Event.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(Event, HandlersMayChangeTheListAndRaiseAgain) {
    Event<int> event;
    std::string calls;
    HandlerId first = 0;
    HandlerId second = 0;
    // Raise 2 runs inside raise 1 and reaches both third and late; the outer raise then goes on to
    // third but not to late, which was added after it began.
    first = event.Add([&](int) {
        event.Remove(first);
        event.Remove(second);
        event.Add([&](int value) { calls += "late" + std::to_string(value) + " "; });
        event(2);
    });
    second = event.Add([&](int) { calls += "removed "; });
    event.Add([&](int value) { calls += "third" + std::to_string(value) + " "; });

    event(1);
    EXPECT_EQ(calls, "third2 late2 third1 ");
}

TEST(Event, AHandlerMayDestroyTheEvent) {
    auto event = std::make_unique<Event<>>();
    event->Add([&] { event.reset(); });
    event->Add([] { FAIL() << "called after the event was destroyed"; });
    event->Raise();
}

TEST(Event, AnOwnedHandlerGoesWithItsOwner) {
    struct Handle {
        const bool* alive;
        explicit operator bool() const { return *alive; }
    };
    bool alive = true;
    int calls = 0;
    Event<> event;
    // Once the handle tests false, the next raise skips the handler and drops it from the list.
    event.Add(Handle{&alive}, [&] { ++calls; });

    event();
    alive = false;
    event();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.IsEmpty());
}

}  // namespace
}  // namespace vorlane
