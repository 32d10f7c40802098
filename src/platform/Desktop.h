#pragma once

#include <string>
#include <vector>

namespace vorlane {

/// The player's desktop, reached by starting its helper programs.
class Desktop {
public:
    /// Only a real run of the game may touch the desktop; tests and scripted runs never do.
    static void SetAvailable(bool available);
    static bool IsAvailable();

    /// Starts a program from the search path, with no shell, and does not wait for it. False when it
    /// is not installed or the desktop is not available. Safe on any thread.
    static bool Launch(std::vector<std::string> command);
};

}  // namespace vorlane
