#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "platform/DataFolder.h"
#include "platform/FileHandle.h"

namespace vorlane {
namespace {

using Names = std::vector<std::string>;

class FilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DataFolder::Open(DataFolder::PathOf(SecureRandom::Hex(4)))); }
    void TearDown() override {
        Files::SetFaultInjector({});
        Files::SetSwapRefused(false);
        DataFolder::Close();
    }

    static void Fail(FileOperation failing) {
        Files::SetFaultInjector([failing](FileOperation operation, const std::string&) {
            return operation == failing ? FileError::DiskFull : FileError::None;
        });
    }
};

TEST_F(FilesTest, WritesPrivateFilesAndListsOnlyTheTopLevel) {
    const std::string bytes("a\0b", 3);
    ASSERT_TRUE(Files::CreateDirectory("sub.json"));
    for (const char* name : {"b.json", "a.json", "a.json.bak", "sub.json/c.json"})
        ASSERT_TRUE(Files::Write(name, bytes));

    EXPECT_EQ(Files::Read(DataFolder::PathOf("a.json")), bytes);
    EXPECT_EQ(Files::List("", "*.json"), (Names{"a.json", "b.json"}));
    EXPECT_EQ(std::filesystem::status(Files::Resolve("a.json")).permissions(), std::filesystem::perms(0600));
}

TEST_F(FilesTest, AListingTakesFilesAndLinksToFilesAndNothingElse) {
    ASSERT_TRUE(Files::CreateDirectory("place/folder.json"));
    for (const char* name : {"place/b.json", "place/.hidden.json", "place/c.txt", "place/folder.json/inner.json"}) {
        ASSERT_TRUE(Files::Write(name, "x"));
    }
    const auto link = [](const char* to, const char* name) {
        std::filesystem::create_symlink(Files::Resolve(to), Files::Resolve(name));
    };
    link("place/b.json", "place/to-file.json");
    link("place/folder.json", "place/to-folder.json");
    link("place/gone", "place/to-nothing.json");

    EXPECT_EQ(Files::List("place", "*.json"), (Names{".hidden.json", "b.json", "to-file.json"}));
    EXPECT_EQ(Files::List("place", "*"), (Names{".hidden.json", "b.json", "c.txt", "to-file.json"}));
    EXPECT_EQ(Files::List("place", "?.*"), (Names{"b.json", "c.txt"}));
    EXPECT_EQ(Files::List("place/folder.json", "*"), (Names{"inner.json"}));
    EXPECT_EQ(Files::List(Files::Resolve("place/to-folder.json") + "/", "*"), (Names{"inner.json"}));
}

TEST_F(FilesTest, AListingMatchesEachNameAsThePatternsGeneralMatchingDoes) {
    // Names that end like the patterns, or almost, with dots, brackets, stars, backslashes and bytes of other scripts.
    const Names names = {".json",       "a.json",   "a.json.bak", "a.jsonx",  "ajson",         ".hidden.json",
                         "x.JSON",      "[a].json", "*.json",     "a\\.json", "\xC3\xA9.json", "\xFF\xFE.json",
                         "a.json.json", "save",     "save.bak",   "a]b",      "tail.rows",     "rows"};
    for (const std::string& name : names) ASSERT_TRUE(Files::Write(name, "x")) << name;
    for (const char* pattern : {"*.json", "*", "*.bak", "*json", "*]b", "*rows", "*.JSON", "save*", "*.js?n",
                                "*[.]json", "*\\.json", "**.json", "?json", "a*"}) {
        // Every file of the folder, those that the folder holds of its own too.
        Names expected;
        for (const auto& entry : std::filesystem::directory_iterator(Files::Resolve(""))) {
            const std::string name = entry.path().filename();
            if (entry.is_regular_file() && ::fnmatch(pattern, name.c_str(), 0) == 0) expected.push_back(name);
        }
        std::ranges::sort(expected);
        EXPECT_EQ(Files::List("", pattern), expected) << pattern;
    }
}

TEST_F(FilesTest, FailuresCarryTheirKind) {
    FileStatus status;
    EXPECT_FALSE(Files::Read("absent", &status));
    EXPECT_EQ(status.KindName(), "NotFound");
    EXPECT_EQ(Files::Write("/dev/full", "x").error, FileError::DiskFull);
    EXPECT_TRUE(Files::Delete("absent"));

    EXPECT_TRUE(Files::List("absent", "*", &status).empty());
    EXPECT_EQ(status.error, FileError::NotFound);
    Files::List("", "*", &status);
    EXPECT_TRUE(status);
}

TEST_F(FilesTest, ReplaceKeepsThePreviousContentAsBackup) {
    Files::Write("save", "1");
    for (const char* content : {"2", "3"}) {
        Files::Write("next", content);
        ASSERT_TRUE(Files::Replace("next", "save", "save.bak"));
    }
    EXPECT_EQ(Files::Read("save"), "3");
    EXPECT_EQ(Files::Read("save.bak"), "2");
    EXPECT_EQ(Files::List("", "save*"), (Names{"save", "save.bak"}));
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFilesAlone) {
    Files::Write("save", "old");
    Files::Write("save.bak", "older");
    Files::Write("next", "new");
    Fail(FileOperation::Move);

    EXPECT_FALSE(Files::Replace("next", "save", "save.bak"));
    EXPECT_FALSE(Files::WriteAtomic("save", "new"));
    EXPECT_EQ(Files::Read("save"), "old");
    EXPECT_EQ(Files::Read("save.bak"), "older");
    EXPECT_EQ(Files::List("", "save*"), (Names{"save", "save.bak"}));
}

TEST_F(FilesTest, EveryChangeOfAFileMovesTheCountAndAReadDoesNot) {
    Files::Write("save", "1");
    Files::Write("next", "2");
    const auto moves = [](const std::function<void()>& operation) {
        const std::uint64_t before = Files::Changes();
        operation();
        return Files::Changes() != before;
    };
    EXPECT_FALSE(moves([] { Files::Read("save"); }));
    EXPECT_FALSE(moves([] { Files::Exists("save"); }));
    EXPECT_FALSE(moves([] { Files::List(""); }));
    EXPECT_TRUE(moves([] { Files::Write("save", "3"); }));
    EXPECT_TRUE(moves([] { Files::Append("save", "4"); }));
    EXPECT_TRUE(moves([] { Files::Copy("save", "copy"); }));
    EXPECT_TRUE(moves([] { Files::Move("copy", "moved"); }));
    EXPECT_TRUE(moves([] { Files::Replace("next", "save", "save.bak"); }));
    EXPECT_TRUE(moves([] { Files::Delete("moved"); }));
    // A failure may have changed the file halfway, so it counts too.
    Fail(FileOperation::Write);
    EXPECT_TRUE(moves([] { Files::Write("save", "5"); }));
}

TEST_F(FilesTest, EveryChangeMovesTheCountOfEachFileItTouchesAndAReadMovesNone) {
    using Counts = std::vector<std::uint64_t>;
    const std::vector<std::string> names = {"save", "save.bak", "next", "copy", "moved"};
    const auto counts = [&] {
        Counts now;
        for (const std::string& name : names) now.push_back(Files::ChangesOf(name));
        return now;
    };
    ASSERT_TRUE(Files::Write("save", "1"));
    ASSERT_TRUE(Files::Write("save.bak", "0"));
    ASSERT_TRUE(Files::Write("next", "2"));
    struct Case {
        std::string what;
        std::function<void()> operation;
        std::vector<std::string> touched;
    };
    const std::vector<Case> cases = {
        {"a read", [] { Files::Read("save"); }, {}},
        {"a look", [] { Files::Exists("save"); }, {}},
        {"a check", [] { Files::Holds("save", "1"); }, {}},
        {"a listing", [] { Files::List(""); }, {}},
        {"a write", [] { Files::Write("save", "3"); }, {"save"}},
        {"a write by another name of it", [] { Files::Write(Files::Resolve("save"), "3"); }, {"save"}},
        {"an addition", [] { Files::Append("save", "4"); }, {"save"}},
        {"a lazy write", [] { Files::WriteLazily("next", "5"); }, {"next"}},
        {"a copy", [] { Files::Copy("save", "copy"); }, {"copy"}},
        {"a move", [] { Files::Move("copy", "moved"); }, {"copy", "moved"}},
        {"a staging over the backup", [] { Files::WriteStaging("next", "6", "save", "save.bak"); }, {"next"}},
        {"a swap", [] { Files::Replace("next", "save", "save.bak"); }, {"next", "save", "save.bak"}},
        {"an atomic write", [] { Files::WriteAtomic("moved", "7"); }, {"moved"}},
        {"a deletion", [] { Files::Delete("moved"); }, {"moved"}},
    };
    for (const Case& item : cases) {
        const Counts before = counts();
        item.operation();
        const Counts after = counts();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Files share the counts, so one that was not touched may move with one that was; a read moves none.
            if (std::ranges::find(item.touched, names[i]) != item.touched.end()) {
                EXPECT_GT(after[i], before[i]) << item.what << " of " << names[i];
            } else if (item.touched.empty()) {
                EXPECT_EQ(after[i], before[i]) << item.what << " of " << names[i];
            }
        }
    }
    // A failure may have changed the file halfway, so it counts too.
    Fail(FileOperation::Write);
    const std::uint64_t before = Files::ChangesOf("save");
    EXPECT_FALSE(Files::Write("save", "8"));
    EXPECT_GT(Files::ChangesOf("save"), before);
}

TEST_F(FilesTest, AnAtomicWriteOfWhatLandedLastTouchesNothing) {
    ASSERT_TRUE(Files::WriteAtomic("save", "same"));
    EXPECT_TRUE(Files::Holds("save", "same"));
    EXPECT_FALSE(Files::Holds("save", "other"));
    const std::uint64_t before = Files::Changes();
    EXPECT_TRUE(Files::WriteAtomic("save", "same"));
    EXPECT_EQ(Files::Changes(), before);

    // A plain write lands too, and a move takes what it landed to its new name.
    ASSERT_TRUE(Files::Write("next", "moved"));
    ASSERT_TRUE(Files::Replace("next", "save", "save.bak"));
    EXPECT_TRUE(Files::Holds("save", "moved"));
    EXPECT_FALSE(Files::Holds("next", "moved"));
    EXPECT_FALSE(Files::Holds("save.bak", "same"));
    EXPECT_FALSE(Files::Holds("absent", ""));
}

TEST_F(FilesTest, AFileChangedOrGoneSinceItsWriteIsWrittenAgain) {
    const auto outside = [](const std::string& bytes) {
        return [bytes] {
            std::FILE* file = std::fopen(Files::Resolve("save").c_str(), "wb");
            ASSERT_TRUE(file);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        };
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"deleted", [] { Files::Delete("save"); }},
        {"deleted from outside", [] { std::filesystem::remove(Files::Resolve("save")); }},
        {"appended", [] { Files::Append("save", "x"); }},
        {"copied over",
         [] {
             Files::Write("other", "other");
             Files::Copy("other", "save");
         }},
        {"moved over",
         [] {
             Files::Write("other", "other");
             Files::Move("other", "save");
         }},
        {"moved away", [] { Files::Move("save", "elsewhere"); }},
        {"written from outside, other bytes", outside("other")},
        {"written from outside, as long", outside("samf")},
        {"replaced from outside by a copy",
         [] {
             std::filesystem::copy_file(Files::Resolve("save"), Files::Resolve("copy"));
             std::filesystem::rename(Files::Resolve("copy"), Files::Resolve("save"));
         }},
        {"written, then failed",
         [] {
             Fail(FileOperation::Write);
             Files::Write("save", "same");
             Files::SetFaultInjector({});
         }},
    };
    for (const auto& [name, change] : changes) {
        ASSERT_TRUE(Files::WriteAtomic("save", "same")) << name;
        change();
        EXPECT_FALSE(Files::Holds("save", "same")) << name;
        ASSERT_TRUE(Files::WriteAtomic("save", "same")) << name;
        EXPECT_EQ(Files::Read("save"), "same") << name;
        EXPECT_TRUE(Files::Holds("save", "same")) << name;
    }
}

TEST_F(FilesTest, ALandedFileIsReadBackOnceItsStatusTimeHasSettledAndFromThenOnToldByItsStatus) {
    ASSERT_TRUE(Files::WriteAtomic("save", "same"));
    struct stat info{};
    struct statfs system{};
    ASSERT_EQ(::stat(Files::Resolve("save").c_str(), &info), 0);
    ASSERT_EQ(::statfs(Files::Resolve("save").c_str(), &system), 0);
    constexpr long kExt4 = 0xEF53, kTmpfs = 0x01021994;
    if (info.st_ctim.tv_nsec == 0 || (system.f_type != kExt4 && system.f_type != kTmpfs)) {
        GTEST_SKIP() << "the data folder's file system stamps coarsely";
    }
    int reads = 0;
    Files::SetFaultInjector([&reads](FileOperation operation, const std::string& path) {
        if (operation == FileOperation::Read && Files::NameOf(path) == "save") ++reads;
        return FileError::None;
    });
    // A few ticks of the coarse clock, far short of the two seconds that a FAT's stamps would need.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(Files::Holds("save", "same"));
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(Files::Holds("save", "same"));
    EXPECT_FALSE(Files::Holds("save", "other"));
    EXPECT_EQ(reads, 1);

    // Written from outside since, to the same length: the status time moved.
    std::FILE* file = std::fopen(Files::Resolve("save").c_str(), "r+b");
    ASSERT_TRUE(file);
    std::fwrite("samf", 1, 4, file);
    std::fclose(file);
    EXPECT_FALSE(Files::Holds("save", "same"));
    EXPECT_EQ(reads, 1);
}

TEST_F(FilesTest, WithinOneStepAFileIsCheckedOnceAndTheProcesssOwnChangesAreSeen) {
    int reads = 0;
    Files::SetFaultInjector([&reads](FileOperation operation, const std::string& path) {
        if (operation == FileOperation::Read && Files::NameOf(path) == "save") ++reads;
        return FileError::None;
    });
    // Just landed, so that each check outside a step reads the bytes back.
    ASSERT_TRUE(Files::WriteAtomic("save", "same"));
    {
        const Files::SameStep step;
        EXPECT_TRUE(Files::Holds("save", "same"));
        EXPECT_TRUE(Files::HoldsHashed("save", 4, std::hash<std::string_view>()("same")));
        EXPECT_FALSE(Files::Holds("save", "samf"));
        EXPECT_LE(reads, 1);

        // Landed again within the step, to the same length: the new bytes are read back and the old ones no longer
        // held.
        ASSERT_TRUE(Files::WriteAtomic("save", "samf"));
        const int before = reads;
        {
            const Files::SameStep inner;
            EXPECT_FALSE(Files::Holds("save", "same"));
            EXPECT_TRUE(Files::Holds("save", "samf"));
        }
        EXPECT_TRUE(Files::Holds("save", "samf"));
        EXPECT_LE(reads, before + 1);

        ASSERT_TRUE(Files::Delete("save"));
        EXPECT_FALSE(Files::Holds("save", "samf"));
        ASSERT_TRUE(Files::WriteAtomic("save", "samf"));
        EXPECT_TRUE(Files::Holds("save", "samf"));
    }

    // Written from outside once the step is over, to the same length, at once: the bytes tell.
    std::FILE* file = std::fopen(Files::Resolve("save").c_str(), "r+b");
    ASSERT_TRUE(file);
    std::fwrite("samg", 1, 4, file);
    std::fclose(file);
    EXPECT_FALSE(Files::Holds("save", "samf"));
}

/// The file's identity on its device, which a save that neither makes nor frees a file keeps.
ino_t InodeOf(const std::string& path) {
    struct stat info{};
    return ::stat(Files::Resolve(path).c_str(), &info) == 0 ? info.st_ino : 0;
}

/// One save as the game makes it: staged beside the file, then moved over it with the old content as the backup.
bool SaveAs(const std::string& content) {
    return Files::WriteStaging("save.tmp", content, "save", "save.bak") &&
           Files::Replace("save.tmp", "save", "save.bak");
}

/// The two ways that Replace can take: a swap of the two names in one step, or a link where the file system cannot.
constexpr bool kSwapRefused[] = {false, true};

const char* WayOf(bool swapRefused) {
    return swapRefused ? "by a link" : "by a swap";
}

TEST_F(FilesTest, ASaveOverABackupKeepsTheFilesItHad) {
    for (const bool swapRefused : kSwapRefused) {
        SCOPED_TRACE(WayOf(swapRefused));
        Files::SetSwapRefused(swapRefused);
        for (const char* name : {"save", "save.tmp", "save.bak"}) ASSERT_TRUE(Files::Delete(name));
        ASSERT_TRUE(Files::Write("save", "1"));
        ASSERT_TRUE(SaveAs("2"));
        const std::vector<ino_t> before = {InodeOf("save"), InodeOf("save.bak")};
        // Each written over a backup of another length: longer, shorter, longer again.
        for (const char* content : {"33333333", "4", "555", "66"}) ASSERT_TRUE(SaveAs(content));

        EXPECT_EQ(Files::Read("save"), "66");
        EXPECT_EQ(Files::Read("save.bak"), "555");
        EXPECT_EQ(Files::List("", "save*"), (Names{"save", "save.bak"}));
        std::vector<ino_t> after = {InodeOf("save"), InodeOf("save.bak")};
        EXPECT_TRUE(std::ranges::is_permutation(before, after));
        EXPECT_TRUE(Files::Holds("save", "66"));
    }
}

TEST_F(FilesTest, AnAtomicWriteTakesTheStagingFileLeftThere) {
    // As a journal set aside: written over and cut to each new length.
    ASSERT_TRUE(Files::Write("journal.tmp", "an older journal"));
    for (const char* content : {"short", "a journal longer than the one left", "mid-length"}) {
        ASSERT_TRUE(Files::WriteAtomic("journal", content));
        EXPECT_EQ(Files::Read("journal"), content);
        EXPECT_TRUE(Files::Holds("journal", content));
        ASSERT_TRUE(Files::Move("journal", "journal.tmp"));
    }
}

TEST_F(FilesTest, StagingTakesNoBackupThatTheFileStillNeeds) {
    // Without the file, the backup is all that is left of the old content.
    ASSERT_TRUE(Files::Write("save.bak", "older"));
    ASSERT_TRUE(Files::WriteStaging("save.tmp", "new", "save", "save.bak"));
    EXPECT_EQ(Files::Read("save.bak"), "older");

    // A backup that is another name of the file, as an interrupted replacement can leave, would change it too.
    ASSERT_TRUE(Files::Write("save", "old"));
    ASSERT_TRUE(Files::Delete("save.tmp") && Files::Delete("save.bak"));
    ASSERT_EQ(::link(Files::Resolve("save").c_str(), Files::Resolve("save.bak").c_str()), 0);
    ASSERT_TRUE(Files::WriteStaging("save.tmp", "new", "save", "save.bak"));
    EXPECT_EQ(Files::Read("save"), "old");
    ASSERT_TRUE(Files::Replace("save.tmp", "save", "save.bak"));
    EXPECT_EQ(Files::Read("save"), "new");
    EXPECT_EQ(Files::Read("save.bak"), "old");
}

TEST_F(FilesTest, AFailingSaveKeepsTheBackupOfAFileThatThisRunDidNotLandWhole) {
    // The file is there but damaged, as another program or a worn device can leave it: its backup is all that is left
    // of its content, and a save that fails halfway must not have written over it.
    const auto damage = [](const std::string& path) {
        const FileHandle file(Files::Resolve(path), O_WRONLY | O_CREAT | O_TRUNC);
        ASSERT_TRUE(file);
        ASSERT_EQ(::write(file.Descriptor(), "{\"gol", 5), 5);
    };
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"found so at the start", [&] { damage("save"); }},
        {"landed by this run, then damaged",
         [&] {
             ASSERT_TRUE(Files::Write("save", "{}"));
             damage("save");
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        for (const char* name : {"save", "save.tmp", "save.bak"}) ASSERT_TRUE(Files::Delete(name));
        ASSERT_TRUE(Files::Write("save.bak", "{\"gold\":7}"));
        test.make();

        // The disk fills halfway through the staging write.
        Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
            if (operation != FileOperation::Write || !path.ends_with("save.tmp")) return FileError::None;
            const FileHandle cut(path, O_WRONLY | O_CREAT | O_TRUNC);
            if (cut) (void)!::write(cut.Descriptor(), "{\"go", 4);
            return FileError::DiskFull;
        });
        EXPECT_FALSE(Files::WriteStaging("save.tmp", "{\"gold\":8}", "save", "save.bak"));
        Files::SetFaultInjector({});
        EXPECT_EQ(Files::Read("save.bak"), "{\"gold\":7}");
    }
}

TEST_F(FilesTest, ACrashAtAnyStepOfASaveLeavesTheFileWholeAndTheNextSaveRight) {
    const std::string older(5000, 'a');
    const std::string old(6000, 'b');
    for (const bool swapRefused : kSwapRefused) {
        Files::SetSwapRefused(swapRefused);
        // The new content is staged over the backup, which holds `older`: past its end, and short of it.
        for (const std::size_t nextSize : {7000, 3000}) {
            SCOPED_TRACE(testing::Message() << WayOf(swapRefused) << ", " << nextSize << " bytes");
            const std::string next(nextSize, 'c');
            bool finished = false;
            for (int crashAt = 0; !finished; ++crashAt) {
                ASSERT_LT(crashAt, 20) << "a save that never ends";
                for (const char* name : {"save", "save.tmp", "save.bak", "save.bak.new"})
                    ASSERT_TRUE(Files::Delete(name));
                ASSERT_TRUE(Files::Write("save", older));
                ASSERT_TRUE(SaveAs(old));
                const ino_t backup = InodeOf("save.bak");

                // The process stops where the save asks for its step number `crashAt`, or halfway through a write
                // there, which goes over what the file held.
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    Files::SetFaultInjector([&, asked = 0](FileOperation operation, const std::string& path) mutable {
                        if (asked++ < crashAt) return FileError::None;
                        if (operation == FileOperation::Write) {
                            const FileHandle cut(path, O_WRONLY | O_CREAT);
                            if (cut) (void)!::write(cut.Descriptor(), next.data(), next.size() / 2);
                        }
                        ::_exit(1);
                    });
                    ::_exit(SaveAs(next) ? 0 : 2);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status));
                finished = WEXITSTATUS(status) == 0;
                ASSERT_NE(WEXITSTATUS(status), 2) << "step " << crashAt;

                const std::optional<std::string> saved = Files::Read("save");
                EXPECT_TRUE(saved == old || saved == next) << "step " << crashAt;
                if (finished) {
                    EXPECT_EQ(saved, next);
                    EXPECT_EQ(Files::Read("save.bak"), old);
                    // The staging file was the backup's.
                    EXPECT_EQ(InodeOf("save"), backup);
                }
                // Whatever the crash left, the next save lands whole beside a backup of what the file held.
                ASSERT_TRUE(SaveAs("after")) << "step " << crashAt;
                EXPECT_EQ(Files::Read("save"), "after") << "step " << crashAt;
                EXPECT_EQ(Files::Read("save.bak"), saved) << "step " << crashAt;
                EXPECT_EQ(Files::List("", "save*"), (Names{"save", "save.bak"})) << "step " << crashAt;
            }
        }
    }
}

TEST_F(FilesTest, NamesFromOutsideCannotLeaveTheFolder) {
    EXPECT_TRUE(Files::IsPlainName("items.json"));
    for (const char* name : {"", "..", "../x", "/etc/x", "a\\b", "a\nb"})
        EXPECT_FALSE(Files::IsPlainName(name)) << name;
}

}  // namespace
}  // namespace vorlane
