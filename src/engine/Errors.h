#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// What the frame loop has caught. A player's game logs it and goes on; tests and scripted runs fail on it.
class Errors {
public:
    /// Runs `work`, and reports what it throws instead of passing it on. `where` names the work in the log.
    template <class Work>
    static void Guard(std::string_view where, Work&& work) {
        try {
            work();
        } catch (...) {
            ReportCurrent(where);
        }
    }

    /// Reports the exception that is being handled.
    static void ReportCurrent(std::string_view where);

    /// How many have been reported since the last Take.
    static int Count();
    /// The messages reported since the last call; only the first few of a flood are kept.
    static std::vector<std::string> Take();
};

}  // namespace vorlane
