/*
 * Checks that the event log keeps a bounded size and that crash reports gather keys and log lines.
 */
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/telemetry/Analytics.h"
#include "platform/telemetry/CrashReporter.h"
#include "platform/telemetry/JournalFile.h"

namespace vorlane {
namespace {

TEST(Analytics, TheLogStaysBoundedAndKeepsTheNewestEvents) {
    // Three fillers plus their JSON exceed one file, so a file holds at most two events; nine
    // events overflow two files and force the oldest out.
    const std::string filler(JournalFile::kMaxBytes / 3, 'x');
    for (int i = 0; i < 9; ++i) Analytics::LogEvent("Stage", Json::Object({{"no", i}, {"filler", filler}}));

    EXPECT_EQ(Analytics::Recorded("Stage").back()["no"], 8);
    ASSERT_EQ(Files::List("logs", "analytics*").size(), 2u);
    for (const std::string& name : Files::List("logs")) EXPECT_LE(Files::Size("logs/" + name), JournalFile::kMaxBytes);
}

TEST(CrashReporter, AReportCarriesTheKeysAndTheLinesSinceTheLastOne) {
    CrashReporter::SetCustomKey("file", "items.json");
    CrashReporter::Log("two\nlines");
    CrashReporter::RecordNonFatal("first");
    CrashReporter::RecordNonFatal("second");

    const std::vector<Json> reports = CrashReporter::Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["log"], Json::Array({"two\nlines"}));
    // The first report takes the logged lines with it, while custom keys stay for later reports.
    EXPECT_EQ(reports[1]["log"], Json::Array());
    EXPECT_EQ(reports[1]["keys"]["file"], "items.json");
}

}  // namespace
}  // namespace vorlane
