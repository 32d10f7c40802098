/*
 * Tests what the game settles with the system around it: its launch options, the lock on its data
 * folder, its version, the links it opens, and what it knows of the device. The folder tests work
 * with real files and locks, so the order of opening, closing and locking matters in them.
 */
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "platform/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/FileHandle.h"
#include "platform/Files.h"
#include "platform/Url.h"
#include "support/NoLinkOpener.h"

namespace vorlane {
namespace {

TEST(LaunchOptions, ReadsBothFormsOfAnOption) {
    // Only the first equals sign divides a name from its value, so the folder is a=b; the server
    // address loses its closing slash.
    const auto options = LaunchOptions::Parse(
        Split("--data-dir=a=b --server https://host:9/ --window 720x1600 vorlane://authorize?x=1", ' '));
    ASSERT_TRUE(options);
    EXPECT_EQ(options->dataDir, "a=b");
    EXPECT_EQ(options->serverUrl, "https://host:9");
    EXPECT_EQ(std::pair(options->windowWidth, options->windowHeight), std::pair(720, 1600));
    EXPECT_EQ(options->deepLink, "vorlane://authorize?x=1");
}

TEST(LaunchOptions, ABadArgumentGivesOneLine) {
    // Among these, an option may not be taken as the value of another, as in --data-dir --help,
    // and a window needs exactly two sizes, neither of them zero.
    for (const char* line : {"--fast", "stray", "--data-dir", "--data-dir --help", "--server ftp://host",
                             "--server http://", "--window 1280", "--window 0x720", "--window 300x300x300"}) {
        std::string error;
        EXPECT_FALSE(LaunchOptions::Parse(Split(line, ' '), &error)) << line;
        EXPECT_TRUE(!error.empty() && !Contains(error, "\n")) << error;
    }
}

TEST(DataFolder, IsRefusedWhenInUseOrUnwritable) {
    const std::string folder = DataFolder::PathOf("in/use");
    // A plain file stands where a parent folder would be needed, so nothing can be created below
    // it.
    Files::Write("file", "");
    std::string error;
    EXPECT_FALSE(DataFolder::Open(DataFolder::PathOf("file/below"), &error));
    EXPECT_TRUE(error.starts_with("cannot write")) << error;

    ASSERT_TRUE(DataFolder::Open(folder));
    // A flock lock belongs to the open file and not to the process, so a second open of the same
    // file meets it just as another running copy would.
    const FileHandle otherCopy(folder + "/vorlane.lock", O_RDWR);
    EXPECT_NE(flock(otherCopy.Descriptor(), LOCK_EX | LOCK_NB), 0);

    DataFolder::Close();
    // Closing the folder frees the lock, and this handle takes it. It is then held to the end of
    // the test, which is why the next Open is refused.
    ASSERT_EQ(flock(otherCopy.Descriptor(), LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(DataFolder::Open(folder, &error));
    EXPECT_TRUE(error.starts_with("another copy")) << error;
}

TEST(DataFolder, AFolderInTheLocksPlaceIsReplacedWhenEmptyAndNamedOtherwise) {
    const std::string folder = DataFolder::PathOf("locked");
    const std::string lock = folder + "/vorlane.lock";
    // Makes a folder under the lock file's own name.
    ASSERT_TRUE(std::filesystem::create_directories(lock));
    std::string error;
    EXPECT_TRUE(DataFolder::Open(folder, &error)) << error;
    DataFolder::Close();

    // The Open above left a lock file in place of the empty folder, and it has to go before a
    // folder can take the name again.
    std::filesystem::remove(lock);
    ASSERT_TRUE(std::filesystem::create_directories(lock + "/kept"));
    EXPECT_FALSE(DataFolder::Open(folder, &error));
    // The message gives the resolved path, so the expected one is made canonical as well.
    EXPECT_EQ(error, "cannot write the lock file " + std::filesystem::canonical(folder).string() +
                         "/vorlane.lock: Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(lock + "/kept")) << "what was in the way was not the game's to delete";
}

TEST(Application, VersionSwitchesOnEveryVersionedRule) {
    EXPECT_GE(CompareVersions(Application::Version(), "0.0.200"), 0);
}

TEST(Application, ATestSetsTheVersionOfItsOwnRunAlone) {
    const std::string own = Application::Version();
    Application::SetVersionForTest("1.9.5");
    EXPECT_EQ(Application::Version(), "1.9.5");
    // The version set for a test is dropped with the run it was set in.
    RunState::StartNewRun();
    EXPECT_EQ(Application::Version(), own);
}

TEST(Application, OpensOnlyWebAndMailLinks) {
    for (const char* link : {"https://host/a?b=$(c)", "HTTP://host", "mailto:help@host?subject=Hi there"}) {
        EXPECT_TRUE(Application::OpenUrl(link)) << link;
    }
    // Besides other schemes, bare options and paths, a web address with a line break in it is
    // refused.
    for (const char* link : {"", "file:///etc/passwd", "javascript:x()", "--manual", "/bin/sh", "https://host/\nx"}) {
        EXPECT_FALSE(Application::OpenUrl(link)) << link;
    }
    // The refused links leave the last opened one as it was, with its space written as %20.
    EXPECT_EQ(Application::LastOpenedUrl(), "mailto:help@host?subject=Hi%20there");
}

// A desktop without its opener cannot open an accepted link; that is told, so that the game can give the address.
TEST(Application, ALinkThatNothingCanOpenIsReported) {
    std::vector<std::string> failed;
    const HandlerId telling = Application::LinkFailed().Add([&](const std::string& link) { failed.push_back(link); });
    // The handler writes to the local list, so it is removed however the test ends. The guard is
    // declared after the list and therefore runs before the list is destroyed.
    const ScopeGuard stopTelling([telling] { Application::LinkFailed().Remove(telling); });
    {
        const NoLinkOpener desktop;
        EXPECT_FALSE(Application::OpenUrl("https://vorlane.example/community"));
        EXPECT_FALSE(Application::OpenUrl("file:///etc/passwd"));
    }
    // The file link is missing because it was refused as a link, which is not reported as a
    // failure to open.
    EXPECT_THAT(failed, ::testing::ElementsAre("https://vorlane.example/community"));
}

TEST(Url, KnowsThisMachineFromLookalikes) {
    for (const char* own : {"http://127.0.0.1:80", "http://LOCALHOST/x", "http://[::1]:5"}) {
        EXPECT_TRUE(Url::Parse(own).value().IsLoopback()) << own;
    }
    // The first only begins like a loopback address; in the second localhost is the user name
    // before the @ and the host is example.org.
    for (const char* other : {"http://127.example.org", "http://localhost@example.org"}) {
        EXPECT_FALSE(Url::Parse(other).value().IsLoopback()) << other;
    }
}

TEST(Device, IdBelongsToTheDataFolder) {
    const std::string id = Device::Id();
    ASSERT_TRUE(DataFolder::Open(DataFolder::PathOf("second")));
    EXPECT_NE(Device::Id(), id);
    // With the second folder closed, the first one's id must come back unchanged.
    DataFolder::Close();
    EXPECT_EQ(Device::Id(), id);
}

TEST(Device, LanguageOfLocale) {
    // Region and script matter for Chinese: zh_CN, zh-Hant and plain zh give three numbers. An
    // encoding or an @ suffix is ignored, and an empty locale gives 10, as C does.
    const std::pair<const char*, int> cases[] = {{"ko_KR.UTF-8", 23}, {"zh_CN", 40}, {"zh-Hant", 41}, {"zh", 6},
                                                 {"de@euro", 15},     {"C", 10},     {"nl_NL", 10},   {"", 10}};
    for (const auto& [locale, number] : cases) EXPECT_EQ(ToInt(Device::LanguageOfLocale(locale)), number) << locale;
}

TEST(Device, SystemDescriptionHasTheApiLevelAfterItsFirstHyphen) {
    const std::string description = Device::OperatingSystem();
    // Compares two characters, so it holds for API levels of two digits.
    EXPECT_EQ(description.substr(description.find('-') + 1, 2), std::to_string(Device::ApiLevel()));
}

}  // namespace
}  // namespace vorlane
