#include "platform/MemoryUsage.h"

#include <malloc.h>
#include <fstream>
#include <sstream>
#include <string>

namespace vorlane {

namespace {

constexpr std::int64_t kBytesPerKb = 1024;

/// Reads a line such as "VmRSS:  1234 kB" from one of the system's status files.
std::optional<std::int64_t> ReadKb(const char* path, std::string_view label) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::int64_t kb = 0;
        if (line.starts_with(label) && std::istringstream(line.substr(label.size())) >> kb) return kb;
    }
    return std::nullopt;
}

}  // namespace

MemoryUsage MemoryUsage::Read() {
    const struct mallinfo2 heap = mallinfo2();
    return {
        .heapInUse = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd),
        .heapSize = static_cast<std::int64_t>(heap.arena + heap.hblkhd),
        .resident = Resident(),
        .reserved = ReadKb("/proc/self/status", "VmData:").value_or(0) * kBytesPerKb,
    };
}

std::int64_t MemoryUsage::Resident() {
    if (residentOverride) return *residentOverride;
    return ReadKb("/proc/self/status", "VmRSS:").value_or(0) * kBytesPerKb;
}

std::optional<std::int64_t> MemoryUsage::ProportionalKb() {
    return ReadKb("/proc/self/smaps_rollup", "Pss:");
}

void MemoryUsage::Trim() {
    malloc_trim(0);
}

}  // namespace vorlane
