/*
 * Appends time-stamped JSON lines to a file, setting a full one aside first, and parses the
 * current file back on request.
 */
#include "platform/telemetry/JournalFile.h"

#include <mutex>

#include "base/Clock.h"
#include "base/Strings.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr const char* kFolder = "logs";

// Shared by all journals, since callers make a new JournalFile for each use and a mutex inside it
// would guard nothing.
std::mutex writeMutex;

}  // namespace

JournalFile::JournalFile(const std::string& name) : path(std::string(kFolder) + "/" + name) {}

void JournalFile::Append(Json entry) const {
    const std::string line = entry.Set("at", Clock::UtcNow().ToIso()).Dump() + "\n";

    const std::lock_guard lock(writeMutex);
    const std::optional<std::uint64_t> size = Files::Size(path);
    if (!size) {
        Files::CreateDirectory(kFolder);
    } else if (*size + line.size() > kMaxBytes) {
        Files::Move(path, path + ".old");
    }
    Files::Append(path, line);
}

std::vector<Json> JournalFile::Read() const {
    std::vector<Json> entries;
    for (const std::string& line : Split(Files::Read(path).value_or(""), '\n')) {
        // A line that does not parse is skipped, so a damaged one does not hide the rest.
        if (std::optional<Json> entry = Json::Parse(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace vorlane
