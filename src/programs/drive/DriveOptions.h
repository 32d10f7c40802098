#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/DateTime.h"
#include "platform/LaunchOptions.h"

namespace vorlane {

/// What vorlane-drive's command line asks for.
struct DriveOptions {
    LaunchOptions launch;  ///< The options that the game itself has.
    std::uint64_t seed = 0;
    DateTime now;  ///< Where the virtual clock starts.
    /// Off with a shared server, which keeps real time, unless `--now` is given: then the game plays on the virtual
    /// clock as fast as it can, and waits in each frame for the server's answers that are due.
    bool virtualClock = true;
    bool renders = true;
    std::string script;  ///< Empty for standard input.

    /// Takes the arguments without the program's name. Throws std::invalid_argument.
    static DriveOptions Parse(std::span<const std::string> arguments);
    static const char* Usage();
};

/// Reads "WxH" by the game's own rules. Throws std::invalid_argument.
LaunchOptions ParseWindowSize(const std::string& size);

}  // namespace vorlane
