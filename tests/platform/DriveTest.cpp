/*
 * Runs the toy game as a separate process on short scripts and judges it by its exit code, its
 * answers and its log. Drive writes the script into the data folder, runs the program there
 * through the shell and reads both outputs back. Runs that name the same --data-dir share a save,
 * so in those tests each call builds on the ones before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "base/Format.h"
#include "base/Json.h"
#include "platform/DataFolder.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;

struct Outcome {
    // It is -1 when the shell itself did not exit normally.
    int exitCode = 0;
    std::string answers;
    std::string log;
};

// A file that cannot be opened reads as empty text.
std::string ReadWhole(const std::string& name) {
    std::ifstream file(DataFolder::PathOf(name));
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Plays a script in tests/drive/ToyGame.cpp. With the options "<" the script comes from standard input.
Outcome Drive(const std::string& script, const std::string& options = "") {
    // The stream is a temporary, so the script is written out and closed before the shell starts.
    std::ofstream(DataFolder::PathOf("script")) << script;
    // The options stand right before the script's name, so "<" turns that name into a redirection.
    // The fixed seed and start time keep answers comparable between runs.
    const std::string command =
        Format("cd '{0}' && '{1}/toy-drive' --no-render --seed 5 --now 2026-03-04T10:00:00Z {2} script >answers 2>log",
               DataFolder::Path(), VORLANE_BIN_DIR, options);
    const int status = std::system(command.c_str());
    // The shell reports a program killed by a signal as 128 plus the signal's number, which the
    // tests of cuts expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole("answers"), ReadWhole("log")};
}

TEST(DriveTest, FailuresNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap Nothing", "nothing visible"},
        {"tap Add one", "too many arguments"},
        {"tap \"Add one", "not closed"},
        {"until Never 1", "within 1 s"},
        {"run soon", "not a number"},
        {"dance", "no such command"},
        {"set a/b {", "not JSON"},
        {"shot a.png", "--no-render"},
        {"tap Throw", "toy fault"},
        {"tap Lose", "missing sprite \"lost\""},
        {"cut 0", "at least 1"},
        {"english", "English shows on UI Root/Counter/Fine \"Fine print\""},
        {"english everything", "nothing or list"},
    };
    for (const auto& [line, reason] : cases) {
        const Outcome outcome = Drive(Format("# comment\n\n{0}\n", line));
        EXPECT_EQ(outcome.exitCode, 1) << line;
        EXPECT_THAT(outcome.log, ::testing::AllOf(HasSubstr(Format("line 3 ({0})", line)), HasSubstr(reason)));
    }
    EXPECT_THAT(Drive("tap Quit\nrun 1\n").log, HasSubstr("line 2 (run 1): the game has quit"));
}

TEST(DriveTest, EnglishListsTheLabelsThatShowItAndOnlyFailsWithoutList) {
    const Outcome outcome = Drive("english list\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.log;
    // Answers that are not JSON become an empty value, so the size check fails and prints them.
    const Json answer = Json::Parse(outcome.answers).value_or(Json());
    ASSERT_EQ(answer["shown"].Size(), 1U) << outcome.answers;
    EXPECT_EQ(answer["shown"][0]["text"], Json("Fine print"));
}

TEST(DriveTest, ARestartKeepsTheLineTheFolderAndTheClock) {
    // The script is given once as a file and once on standard input, since a restart must not lose
    // its place in either.
    for (const char* source : {"", "<"}) {
        const Outcome outcome = Drive("tap \"Add one\" # once\nrun 60\ntap Restart\naccount\ntap Nothing\n", source);
        // The one tap is still counted after the restart, and the clock stands 60 seconds past its
        // start at 10:00:00.
        EXPECT_THAT(outcome.answers, ::testing::StartsWith("[1,\"2026-03-04T10:01:00"));
        // Tapping Nothing fails on purpose: its number shows that lines are still counted from the
        // start of the script.
        EXPECT_THAT(outcome.log, HasSubstr("line 5 "));
    }
}

TEST(DriveTest, ATapByNamePressesTheMatchThatTakesItAndALabelOnlyAsAFingerWould) {
    // The label named as the restart button lies on the button to add one: the name means the button.
    EXPECT_THAT(Drive("tap Restart\naccount\n").answers, ::testing::StartsWith("[0,"));
    // Its text is the label's alone, and a finger on it presses what lies beneath.
    EXPECT_THAT(Drive("tap Tip\naccount\n").answers, ::testing::StartsWith("[1,"));
}

TEST(DriveTest, TheEndOfAScriptSaves) {
    // The folder is relative to the data folder that the command changes into, so the next run
    // finds the same save.
    EXPECT_EQ(Drive("", "--data-dir saves").exitCode, 0);
    // Quitting adds 100 to the count, so an empty script leaves 100, and the zero allows no time
    // for it to appear.
    EXPECT_EQ(Drive("until \"Count 100.\" 0", "--data-dir saves").exitCode, 0);
}

TEST(DriveTest, ASeedRepeatsExactly) {
    const Outcome first = Drive("monkey 40\naccount\n");
    EXPECT_EQ(first.exitCode, 0) << first.log;
    // A count above 10 shows that the monkey did press things, so the comparison below is not
    // between two idle runs.
    EXPECT_GT((*Json::Parse(first.answers))[0U].AsInt(), 10);
    EXPECT_EQ(Drive("monkey 40\naccount\n").answers, first.answers);
}

TEST(DriveTest, AnOperatorsWriteArrivesOnlyWhileOnline) {
    // The quotes keep #1 from being read as a comment. The widgets are listed while offline, so
    // the text must be absent there, and the last line succeeds only if it appears once online.
    const Outcome outcome = Drive("offline\nset config/news \"Sale #1\"\nrun 5\nwidgets\nonline\nuntil \"Sale #1\"\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.log;
    EXPECT_THAT(outcome.answers, ::testing::Not(HasSubstr("Sale")));
}

TEST(DriveTest, ACutKillsTheGameJustBeforeThatChange) {
    // Its quit saves 101, and only the third run adds to that.
    ASSERT_EQ(Drive("tap \"Add one\"\n", "--data-dir cut-saves").exitCode, 0);
    // The quit's save is the first change of the preferences, and the second never comes.
    EXPECT_EQ(Drive("cut 1 preferences.dat\ntap \"Add one\"\n", "--data-dir cut-saves").exitCode, 128 + SIGKILL);
    EXPECT_EQ(Drive("cut 2 preferences.dat\ntap \"Add one\"\n", "--data-dir cut-saves").exitCode, 0);
    // Of any file, the temporary copy that the save writes first.
    EXPECT_EQ(Drive("cut 1\ntap \"Add one\"\n", "--data-dir cut-saves").exitCode, 128 + SIGKILL);
    // The first run left 101; the third added its tap and the 100 of its quit, which makes 202.
    // Neither killed run left a trace.
    EXPECT_THAT(Drive("account\n", "--data-dir cut-saves").answers, ::testing::StartsWith("[202,"));
}

TEST(DriveTest, WidgetsAreListedInWindowPixelsAndLabelsWithTheSizeTheyShowAt) {
    // Rectangles are x, y, width and height in window pixels, but the font size is not: at this
    // window a size of 24.0 prints 48 high and 11.0 prints 22.
    const std::string answers = Drive("resize 2560x1440\nwidgets\n").answers;
    EXPECT_THAT(
        answers,
        HasSubstr(R"({"path":"UI Root/Counter/Add","text":"Add one","rect":[1080,580,400,120],"button":true})"));
    // The printed area is the text within its label. Both are centred at x 1280: 1096 plus half of
    // 368, and 1182 plus half of 196.
    EXPECT_THAT(
        answers,
        HasSubstr(
            R"("text":"Add one","rect":[1096,588,368,96],"button":false,"font":24.0,"printed":[1182,612,196,48]})"));
    EXPECT_THAT(answers, HasSubstr(R"("text":"Fine print","rect":[1080,1100,400,40],"button":false,"font":11.0,)"
                                   R"("printed":[1227,1109,107,22]})"));
}

}  // namespace
}  // namespace vorlane
