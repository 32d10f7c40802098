#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Errors.h"
#include "game/ui/hud/HudHooks.h"

namespace vorlane {
namespace {

using Moment = HudHooks::Moment;

// A run calls the hooks of its moment in the order they came, and a hook registered during a run, even one that
// makes the list move, runs from the next run on; a hook that throws leaves the others to run.
TEST(HudHooksTest, ARunCallsItsMomentsHooksInOrderAndThoseRegisteredMeanwhileFromTheNextRunOn) {
    HudHooks::Clear();
    std::vector<std::string> calls;
    HudHooks::Add(Moment::Second, "first", [&calls] { calls.push_back("first"); });
    HudHooks::Add(Moment::Start, "other moment", [&calls] { calls.push_back("other moment"); });
    HudHooks::Add(Moment::Second, "registers", [&calls] {
        calls.push_back("registers");
        // Enough newcomers that the list moves while this hook runs.
        for (int i = 0; i < 64; ++i) HudHooks::Add(Moment::Start, "filler", [] {});
        HudHooks::Add(Moment::Second, "newcomer", [&calls] { calls.push_back("newcomer"); });
    });
    HudHooks::Add(Moment::Second, "throws", [] { throw std::runtime_error("a hook's fault"); });
    HudHooks::Add(Moment::Second, "last", [&calls] { calls.push_back("last"); });

    HudHooks::Run(Moment::Second);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "registers", "last"}));

    calls.clear();
    HudHooks::Run(Moment::Second);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "registers", "last", "newcomer"}))
        << "the first run's newcomer, and not the second's";
    EXPECT_EQ(Errors::Take().size(), 2u) << "the fault of each run, reported";
    HudHooks::Clear();
}

}  // namespace
}  // namespace vorlane
