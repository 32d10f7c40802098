#include "platform/MemoryUsage.h"

#include <malloc.h>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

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

/// The resident size and the data's address space, in KB, from one reading of the process's status.
struct StatusKb {
    std::optional<std::int64_t> resident;
    std::optional<std::int64_t> data;
};

StatusKb ReadStatus() {
    constexpr std::string_view kResident = "VmRSS:";
    constexpr std::string_view kData = "VmData:";
    StatusKb status;
    std::ifstream file("/proc/self/status");
    for (std::string line; (!status.resident || !status.data) && std::getline(file, line);) {
        for (auto [label, kb] : {std::pair{kResident, &status.resident}, std::pair{kData, &status.data}}) {
            std::int64_t value = 0;
            if (!*kb && line.starts_with(label) && std::istringstream(line.substr(label.size())) >> value) *kb = value;
        }
    }
    return status;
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
    return ReadKb("/proc/self/status", "VmRSS:").value_or(0) * kBytesPerKb;
}

std::optional<std::int64_t> MemoryUsage::ProportionalKb() {
    return ReadKb("/proc/self/smaps_rollup", "Pss:");
}

void MemoryUsage::Trim() {
    malloc_trim(0);
}

}  // namespace vorlane
