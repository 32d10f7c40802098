/*
 * Checks what reaches the log's sink: level filtering, and formatting that leaves braces alone
 * when no arguments are given.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(Log, FiltersFormatsAndSurvivesAListenerThatLogs) {
    std::vector<std::string> lines;
    const Log::Sink previous =
        Log::SetSink([&](LogLevel level, std::string_view message) { lines.push_back(Concat(level, ' ', message)); });
    // Logs from inside a log call. Its own message must neither recurse nor reach the sink, so two
    // lines are expected.
    const int listener = Log::AddListener([](LogLevel, std::string_view) { Log::Info("from a listener"); });

    Log::Verbose("dropped");
    Log::Info("{{as it is}}");
    Log::Error("{0:N0} lost", 1000);

    Log::RemoveListener(listener);
    Log::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"Info {{as it is}}", "Error 1,000 lost"}));
}

}  // namespace
}  // namespace vorlane
