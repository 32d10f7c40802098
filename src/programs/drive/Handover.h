#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace vorlane {

/// What a run passes on to the process that replaces it when the game restarts.
struct Handover {
    int linesDone = 0;
    DateTime now;
    std::string dataFolder;
    int windowWidth = 0;
    int windowHeight = 0;
    bool offline = false;

    /// None in a first run.
    static std::optional<Handover> Receive();
    /// Becomes a new run of this program, with the same command line. Throws if that cannot be done.
    [[noreturn]] void Relaunch(char* const* argv) const;
};

}  // namespace vorlane
