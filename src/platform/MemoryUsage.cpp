#include "platform/MemoryUsage.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

constexpr std::int64_t kBytesPerKb = 1024;
/// Beyond what the status files hold.
constexpr std::size_t kStatusRoom = 16 * 1024;
constexpr std::size_t kStatMemoryRoom = 256;

/// A status file of the process, kept open and read again from its start: the system makes its text afresh at each
/// read from the start, so a reading costs a read alone, where an open, a read and a close cost three calls and the
/// name's walk. Read by lines through a stream it costs several times what the system spends making it.
class StatusFile {
public:
    explicit StatusFile(const char* path) : path(path) {}
    StatusFile(const StatusFile&) = delete;
    StatusFile& operator=(const StatusFile&) = delete;

    /// The whole text, or as much of it as the room holds; empty when it cannot be read.
    std::string_view Read(std::span<char> room) {
        const std::lock_guard lock(mutex);
        // A descriptor that fails is opened again once: the file may not have been there when it was first asked for.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (descriptor < 0) descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
            if (descriptor < 0) return {};
            if (const std::optional<std::size_t> length = ReadFromStart(room)) return {room.data(), *length};
            ::close(std::exchange(descriptor, -1));
        }
        return {};
    }

private:
    /// The system makes each of these files as one piece at a read from its start, and hands out as much of it as the
    /// room takes: a read that leaves room over has reached the end. Asking on to see the end would make the whole text
    /// again only to find nothing after it, which for the memory rollup is a second walk of every mapping.
    std::optional<std::size_t> ReadFromStart(std::span<char> room) const {
        std::size_t length = 0;
        while (length < room.size()) {
            const std::size_t asked = room.size() - length;
            const ssize_t count = ::pread(descriptor, room.data() + length, asked, static_cast<off_t>(length));
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return std::nullopt;
            if (count == 0) break;
            length += static_cast<std::size_t>(count);
            if (static_cast<std::size_t>(count) < asked) break;
        }
        return length;
    }

    const char* const path;
    std::mutex mutex;
    int descriptor = -1;
};

// Never closed: a reading can come during exit.
StatusFile& ShortStatus() {
    static auto* file = new StatusFile("/proc/self/statm");
    return *file;
}

StatusFile& LongStatus() {
    static auto* file = new StatusFile("/proc/self/status");
    return *file;
}

StatusFile& MemoryRollup() {
    static auto* file = new StatusFile("/proc/self/smaps_rollup");
    return *file;
}

/// The number after a line's label, such as "VmRSS:  1234 kB".
std::optional<std::int64_t> NumberAfter(std::string_view text, std::string_view label) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(label)) continue;
        line.remove_prefix(label.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        std::int64_t value = 0;
        if (std::from_chars(line.data(), line.data() + line.size(), value).ec == std::errc()) return value;
        return std::nullopt;
    }
    return std::nullopt;
}

/// Reads a line such as "VmRSS:  1234 kB" from one of the system's status files.
std::optional<std::int64_t> ReadKb(StatusFile& file, std::string_view label) {
    std::array<char, kStatusRoom> room;
    return NumberAfter(file.Read(room), label);
}

/// The resident size and the data's address space, in KB, from one reading of the process's status.
struct StatusKb {
    std::optional<std::int64_t> resident;
    std::optional<std::int64_t> data;
};

StatusKb ReadStatus() {
    std::array<char, kStatusRoom> room;
    const std::string_view status = LongStatus().Read(room);
    return {.resident = NumberAfter(status, "VmRSS:"), .data = NumberAfter(status, "VmData:")};
}

}  // namespace

MemoryUsage MemoryUsage::Read() {
    const struct mallinfo2 heap = mallinfo2();
    const StatusKb status = ReadStatus();
    return {
        .heapInUse = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd),
        .heapSize = static_cast<std::int64_t>(heap.arena + heap.hblkhd),
        .resident = residentOverride ? *residentOverride : status.resident.value_or(0) * kBytesPerKb,
        .reserved = status.data.value_or(0) * kBytesPerKb,
    };
}

std::int64_t MemoryUsage::Resident() {
    if (residentOverride) return *residentOverride;
    // The second number of the short status is the resident size in pages, as the long status's "VmRSS" counts it.
    std::array<char, kStatMemoryRoom> room;
    const std::string_view pages = ShortStatus().Read(room);
    const std::size_t second = pages.find(' ');
    std::int64_t resident = 0;
    if (second == std::string_view::npos ||
        std::from_chars(pages.data() + second + 1, pages.data() + pages.size(), resident).ec != std::errc()) {
        return 0;
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

std::optional<std::int64_t> MemoryUsage::ProportionalKb() {
    return ReadKb(MemoryRollup(), "Pss:");
}

void MemoryUsage::Trim() {
    malloc_trim(0);
}

}  // namespace vorlane
