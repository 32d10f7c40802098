#include "engine/CodePages.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace vorlane::CodePages {
namespace {

/// The page map's entry of a page: whether it is resident, and whether it is the file's own page (or shared).
constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
constexpr std::uint64_t kFilePage = std::uint64_t{1} << 61;
/// Entries read at once.
constexpr std::size_t kEntriesARead = 512;
/// When `Looks::Look` lets every page go: once they have grown by this much since what runs again came back, and this
/// long after they last went.
constexpr std::size_t kGrowthBytes = std::size_t{1} << 20;
constexpr double kRestSeconds = 60;

std::uintptr_t PageSize() {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return page;
}

/// The process's page map, open for as long as the process runs; -1 where it cannot be read.
int PageMap() {
    static const int map = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    return map;
}

void Drop(std::uintptr_t from, std::uintptr_t to) {
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

/// Drops the pages of [from, to), both on page bounds, but those that hold a private copy; or, with `counted`, only
/// adds to it how many of them are resident.
void DropFileOwn(std::uintptr_t from, std::uintptr_t to, std::size_t* counted = nullptr) {
    const int map = PageMap();
    if (map < 0) return;
    const std::uintptr_t page = PageSize();
    std::array<std::uint64_t, kEntriesARead> entries{};
    std::uintptr_t run = from;  // where the pages that may go began
    const auto drop = [&](std::uintptr_t end) {
        if (!counted) Drop(run, end);
    };
    for (std::uintptr_t at = from; at < to;) {
        const std::size_t count = std::min<std::size_t>(kEntriesARead, (to - at) / page);
        const auto bytes = static_cast<ssize_t>(count * sizeof(std::uint64_t));
        if (pread(map, entries.data(), bytes, static_cast<off_t>(at / page * sizeof(std::uint64_t))) != bytes) {
            drop(at);  // what was read so far; the rest stays as it is
            return;
        }
        for (std::size_t i = 0; i < count; ++i, at += page) {
            if (!(entries[i] & kPresent)) continue;
            if (!(entries[i] & kFilePage)) {
                drop(at);
                run = at + page;
            } else if (counted) {
                ++*counted;
            }
        }
    }
    drop(to);
}

/// Whether an object's code was relocated where it lies, so that its pages are written as it loads.
bool RelocatesItsText(const dl_phdr_info& object) {
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        if (segment.p_type != PT_DYNAMIC) continue;
        for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + segment.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL))) {
                return true;
            }
        }
    }
    return false;
}

/// What a walk of the loaded objects does: counts the resident pages, or lets them go, of every object or of the
/// compiler's alone.
struct Walk {
    std::size_t* counted = nullptr;
    bool compilerAlone = false;
};

/// The code of a shader compiler that is a library of its own: the software device's, which is built with LLVM.
constexpr std::string_view kCompilerLibrary = "libLLVM";

/// Asked inside the walk of the loaded objects, which holds the loader's lock, so that none is unloaded meanwhile.
int LetObjectGo(dl_phdr_info* object, std::size_t, void* data) {
    const Walk& walk = *static_cast<const Walk*>(data);
    const std::string_view name = object->dlpi_name ? object->dlpi_name : "";
    const std::size_t slash = name.rfind('/');
    if (walk.compilerAlone &&
        !name.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with(kCompilerLibrary)) {
        return 0;
    }
    // The kernel's own object is no file's.
    if (name.starts_with("linux-vdso") || name.starts_with("linux-gate") || RelocatesItsText(*object)) return 0;
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        const std::uintptr_t page = PageSize();
        // Only the pages that lie wholly within: a segment's first and last may share a page with a written one.
        DropFileOwn((start + page - 1) / page * page, (start + segment.p_memsz) / page * page, walk.counted);
    }
    return 0;
}

/// Looked up each time: a context closed may unload the driver and its compiler, and another load them elsewhere.
void WalkObjects(Walk walk) {
    dl_iterate_phdr(LetObjectGo, &walk);
}

}  // namespace

void LetGo(std::uintptr_t begin, std::uintptr_t end) {
    const std::uintptr_t page = PageSize();
    DropFileOwn((begin + page - 1) / page * page, end / page * page);
}

void LetGo() {
    WalkObjects({});
}

std::size_t ResidentPages() {
    std::size_t counted = 0;
    WalkObjects({.counted = &counted});
    return counted;
}

bool Looks::Look(double now) {
    WalkObjects({.compilerAlone = true});
    const std::size_t resident = ResidentPages();
    const bool rested = now - wentAt >= kRestSeconds || now < wentAt;
    if (std::exchange(gone, false) && !rested) {
        settled = resident;
        return false;
    }
    const bool grown = !settled || resident >= *settled + kGrowthBytes / PageSize();
    if (!grown && !rested) return false;
    LetGo();
    wentAt = now;
    gone = true;
    return true;
}

}  // namespace vorlane::CodePages
