/*
 * Checks how ResourceFolderOf gets from a program's path to its resources: a resources folder
 * beside bin comes first, else share/vorlane under the same prefix. The tests build small trees in
 * a temporary folder, which the fixture removes afterwards.
 */
#include "base/ProgramFolders.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace vorlane {
namespace {

namespace fs = std::filesystem;

class ProgramFolders : public testing::Test {
protected:
    ~ProgramFolders() override { fs::remove_all(top); }

    /// An empty file at `path` below the test's folder, with its folders.
    fs::path Make(const fs::path& path) {
        fs::create_directories((top / path).parent_path());
        std::FILE* file = std::fopen((top / path).c_str(), "w");
        if (file) std::fclose(file);
        return top / path;
    }

    // The process id keeps test runs going on at once apart. Tests within one process reuse the
    // name, so each must clear it.
    const fs::path top = fs::temp_directory_path() / ("vorlane-folders-" + std::to_string(getpid()));
};

TEST_F(ProgramFolders, ABuildTreeReadsItsOwnResourcesAndAnInstalledProgramItsShare) {
    const fs::path built = Make("build/release/bin/vorlane");
    fs::create_directories(top / "build/release/resources");
    EXPECT_EQ(ResourceFolderOf(built), top / "build/release/resources");

    // Installed, there is no resources folder beside bin: the packages put it under share.
    const fs::path installed = Make("usr/bin/vorlane");
    // The share folder was never created: the answer does not depend on its being there.
    EXPECT_EQ(ResourceFolderOf(installed), top / "usr/share/vorlane");
}

TEST_F(ProgramFolders, ALinkToTheProgramFindsTheProgramsOwnFolder) {
    const fs::path installed = Make("usr/bin/vorlane");
    fs::create_directories(top / "elsewhere/bin");
    // A lookup that did not follow the link would stop at this folder.
    fs::create_directories(top / "elsewhere/resources");
    fs::create_symlink(installed, top / "elsewhere/bin/vorlane");
    EXPECT_EQ(ResourceFolderOf(top / "elsewhere/bin/vorlane"), top / "usr/share/vorlane");
}

TEST_F(ProgramFolders, TheRunningProgramIsTheDefault) {
    EXPECT_EQ(ResourceFolderOf(), ResourceFolderOf(fs::read_symlink("/proc/self/exe")));
}

}  // namespace
}  // namespace vorlane
