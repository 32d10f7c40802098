#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// A log in the data folder's "logs" folder, one JSON object a line, each stamped with its time.
///
/// A full file becomes "<name>.old", so the two together stay under twice the limit. A failure to
/// write is ignored: a log must never disturb the game. Safe on any thread.
class JournalFile {
public:
    static constexpr std::uint64_t kMaxBytes = 1 << 20;

    explicit JournalFile(const std::string& name);

    void Append(Json entry) const;
    /// The entries of the current file, oldest first.
    std::vector<Json> Read() const;

private:
    std::string path;
};

}  // namespace vorlane
