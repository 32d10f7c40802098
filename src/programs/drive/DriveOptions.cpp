/*
 * Turns the driver's command line into its settings, throwing std::invalid_argument for anything
 * it cannot accept. One pass keeps the driver's own options and gathers the game's, which the
 * game's parser then reads in a single call. The clock's mode is settled last, since it depends on
 * the server address which that call yields.
 */
#include "programs/drive/DriveOptions.h"

#include <stdexcept>
#include <vector>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Random.h"

namespace vorlane {
namespace {

// Turns a parser's empty result into an exception that carries `problem`, so callers can use the
// value directly.
template <class T>
T Required(const std::optional<T>& value, const std::string& problem) {
    if (!value) throw std::invalid_argument(problem);
    return *value;
}

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments) {
    std::string problem;
    const std::optional<LaunchOptions> options = LaunchOptions::Parse(arguments, &problem);
    return Required(options, problem);
}

}  // namespace

DriveOptions DriveOptions::Parse(std::span<const std::string> arguments) {
    // Without `--seed` or `--now`, these starting values stand.
    DriveOptions options{.seed = Random::Stream().NextBits(), .now = Clock::UtcNow()};
    std::vector<std::string> gameArguments;
    bool clockGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves `i` on to the option's value, so the loop does not read it again as an argument.
        // `argument` still refers to the option itself, so a trailing `--seed` reports "--seed
        // needs a value".
        const auto value = [&] {
            if (++i == arguments.size()) throw std::invalid_argument(argument + " needs a value");
            return arguments[i];
        };
        if (argument == "--seed") {
            options.seed = Required(ParseUInt64(value()), "--seed needs a whole number");
        } else if (argument == "--now") {
            options.now = Required(DateTime::ParseUtc(value()), "--now needs a time such as 2026-03-04T10:00:00Z");
            clockGiven = true;
        } else if (argument == "--no-render") {
            options.renders = false;
        } else if (argument == "--data-dir" || argument == "--server" || argument == "--window") {
            gameArguments.insert(gameArguments.end(), {argument, value()});
        } else if (argument.starts_with('-')) {
            // Passed on alone: a game option that takes a value must be named in the branch above,
            // or its value would be taken for the script.
            gameArguments.push_back(argument);
        } else if (options.script.empty()) {
            options.script = argument;
        } else {
            throw std::invalid_argument("only one script can be played");
        }
    }
    options.launch = ParseLaunchOptions(gameArguments);
    options.virtualClock = options.launch.serverUrl.empty() || clockGiven;
    return options;
}

const char* DriveOptions::Usage() {
    return R"(Usage: vorlane-drive [--data-dir DIR] [--server URL] [--window WxH] [--seed N] [--now ISO-8601]
                     [--no-render] [SCRIPT]

Plays the game from SCRIPT or standard input, with no display, on a virtual clock.
One command a line; # starts a comment; quote an argument that has spaces.

  run SECONDS              until TEXT [SECONDS]     tap TARGET           hold TARGET SECONDS
  drag X1 Y1 X2 Y2         type TEXT                back                 resize WxH
  pause                    resume                   offline              online
  set PATH JSON            shot FILE                widgets              stats
  enter                    account                  grant KEY COUNT      stage KEY
  popups                   open CLASS               monkey COUNT         cut COUNT [FILE]

docs/drive.md describes them.
)";
}

// Wraps the size as a `--window` option, so only the window fields of the result reflect the
// caller's input.
LaunchOptions ParseWindowSize(const std::string& size) {
    return ParseLaunchOptions({"--window", size});
}

}  // namespace vorlane
