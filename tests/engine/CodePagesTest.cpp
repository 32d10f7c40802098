#include "engine/CodePages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const auto kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

/// Whether the page at `address` is in the process's resident memory, by its page map.
bool Resident(const void* address) {
    const int map = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    std::uint64_t entry = 0;
    const auto at = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(address) / kPage * sizeof(entry));
    const bool read = pread(map, &entry, sizeof(entry), at) == sizeof(entry);
    close(map);
    return read && (entry >> 63 & 1);
}

/// Whether the process may read its page map, which tells a file's pages from private copies.
bool PageMapReadable() {
    return access("/proc/self/pagemap", R_OK) == 0;
}

/// Kilobytes resident of the test program's own code, from its executable mappings.
std::int64_t OwnCodeKb() {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::ifstream maps("/proc/self/smaps");
    std::int64_t kb = 0;
    bool code = false;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos && line.find('-') < space) {
            code = line.ends_with(self) && line.compare(space + 1, 4, "r-xp") == 0;
        } else if (code && line.starts_with("Rss:")) {
            kb += std::stoll(line.substr(4));
        }
    }
    return kb;
}

/// Reads a byte of every page of the test program's own code, as code that has not run brings it in; its size.
std::size_t TouchOwnCode() {
    std::size_t size = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* data) {
            auto& size = *static_cast<std::size_t*>(data);
            if (size > 0 || (object->dlpi_name && object->dlpi_name[0])) return 1;  // the program comes first
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = object->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                const auto* code = reinterpret_cast<const volatile char*>(object->dlpi_addr + segment.p_vaddr);
                for (std::size_t at = 0; at < segment.p_memsz; at += kPage) static_cast<void>(code[at]);
                size += segment.p_memsz;
            }
            return 1;
        },
        &size);
    return size;
}

/// A file of `kPages` pages, each filled with its number, mapped read-only and privately, as a library's code is.
class CodePagesTest : public testing::Test {
protected:
    static constexpr int kPages = 16;
    static constexpr int kWritten = 5;

    CodePagesTest() {
        {
            std::ofstream out(file, std::ios::binary);
            for (int page = 0; page < kPages; ++page) out << std::string(kPage, static_cast<char>('a' + page));
        }
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        bytes = static_cast<char*>(mmap(nullptr, kPages * kPage, PROT_READ, MAP_PRIVATE, fd, 0));
        close(fd);
    }
    ~CodePagesTest() override {
        munmap(bytes, kPages * kPage);
        std::filesystem::remove(file);
    }

    void SetUp() override {
        if (!PageMapReadable()) GTEST_SKIP() << "where the page map cannot be read, every page stays";
    }

    char* Page(int page) const { return bytes + page * kPage; }
    std::uintptr_t Address(int page) const { return reinterpret_cast<std::uintptr_t>(Page(page)); }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("code-pages-" + std::to_string(getpid()));
    char* bytes = nullptr;
};

TEST_F(CodePagesTest, TheFilesOwnPagesGoAndComeBackAsTheyWereWhileAPrivateCopyStays) {
    // A breakpoint or a probe writes its page as this does: the page becomes the process's own copy.
    ASSERT_EQ(mprotect(Page(kWritten), kPage, PROT_READ | PROT_WRITE), 0);
    Page(kWritten)[7] = '!';
    ASSERT_EQ(mprotect(Page(kWritten), kPage, PROT_READ), 0);
    volatile char sum = 0;
    for (int page = 0; page < kPages; ++page) sum = sum + Page(page)[0];
    for (int page = 0; page < kPages; ++page) ASSERT_TRUE(Resident(Page(page))) << page;

    // Part of the first page and of the last lie outside: those two stay too.
    CodePages::LetGo(Address(0) + 1, Address(kPages - 1) + 1);

    EXPECT_TRUE(Resident(Page(0)));
    EXPECT_TRUE(Resident(Page(kPages - 1)));
    EXPECT_TRUE(Resident(Page(kWritten)));
    for (int page = 1; page < kPages - 1; ++page) {
        if (page != kWritten) EXPECT_FALSE(Resident(Page(page))) << page;
    }
    EXPECT_EQ(Page(kWritten)[7], '!');
    EXPECT_EQ(Page(kWritten)[8], 'a' + kWritten);
    for (int page = 0; page < kPages; ++page) {
        if (page != kWritten) EXPECT_EQ(Page(page)[7], 'a' + page) << page;
    }
}

TEST_F(CodePagesTest, TheProgramsOwnCodeLeavesResidentMemoryAndRunsOn) {
    const std::int64_t before = OwnCodeKb();
    ASSERT_GT(before, 1024) << "the test program has run its start and the tests before";
    CodePages::LetGo();
    EXPECT_LT(OwnCodeKb(), before / 4);

    // What runs again reads its pages back, and runs as before.
    EXPECT_EQ(std::filesystem::path("a/b").filename(), "b");
    CodePages::LetGo();
    CodePages::LetGo();
    EXPECT_LT(OwnCodeKb(), before / 4);
}

TEST_F(CodePagesTest, LooksLetThePagesGoOnlyWhereTheyFindSomethingNew) {
    CodePages::Looks looks;
    EXPECT_TRUE(looks.Look(100)) << "the first";
    EXPECT_LT(OwnCodeKb(), 1024);
    EXPECT_FALSE(looks.Look(110)) << "what runs again came back";
    EXPECT_FALSE(looks.Look(120)) << "nothing new";

    // Code that had not run: the pages have grown by far more than a megabyte.
    ASSERT_GT(TouchOwnCode(), std::size_t{2} << 20);
    EXPECT_GT(CodePages::ResidentPages() * kPage, std::size_t{2} << 20);
    EXPECT_TRUE(looks.Look(130));
    EXPECT_LT(OwnCodeKb(), 1024);
    EXPECT_FALSE(looks.Look(140));
    EXPECT_FALSE(looks.Look(189));
    EXPECT_TRUE(looks.Look(190)) << "a minute after they last went";
    EXPECT_FALSE(looks.Look(200));
    EXPECT_TRUE(looks.Look(5)) << "a clock set back";
    EXPECT_TRUE(looks.Look(65)) << "the look after they went, a minute later, as where frames are drawn seldom";
}

}  // namespace
}  // namespace vorlane
