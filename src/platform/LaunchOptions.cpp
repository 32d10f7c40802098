/*
 * Turns the command line into a LaunchOptions, stopping at the first argument that it cannot take.
 * Parse handles the plain flags and links itself and passes the rest to ReadValueOption, which
 * finds the name in a table and calls its setter. A setter returns a message when it refuses the
 * value, and Parse then drops the half-filled options. An option given twice keeps its last value.
 */
#include "platform/LaunchOptions.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "platform/Url.h"

namespace vorlane {
namespace {

constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 16384;

/// What is wrong, or nothing.
using Problem = std::optional<std::string>;

Problem SetDataDir(LaunchOptions& options, const std::string& value) {
    options.dataDir = value;
    return std::nullopt;
}

Problem SetServer(LaunchOptions& options, const std::string& value) {
    if (!Url::Parse(value)) return Format("--server needs an http or https address, not '{0}'", value);
    options.serverUrl = value.substr(0, value.find_last_not_of('/') + 1);
    return std::nullopt;
}

Problem SetWindow(LaunchOptions& options, const std::string& value) {
    const std::vector<std::string> sides = Split(ToLower(value), 'x');
    // A side that is no number becomes 0, which the range check below refuses.
    options.windowWidth = ParseInt(sides.front()).value_or(0);
    options.windowHeight = ParseInt(sides.back()).value_or(0);

    const auto fits = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    // The count matters: "800" alone is both front and back, and would otherwise pass as 800 by
    // 800.
    if (sides.size() == 2 && fits(options.windowWidth) && fits(options.windowHeight)) return std::nullopt;
    return Format("--window needs a size such as 1280x720, each side from {0} to {1}, not '{2}'", kMinWindowSide,
                  kMaxWindowSide, value);
}

struct ValueOption {
    std::string_view name;
    Problem (*set)(LaunchOptions&, const std::string&);
};

constexpr ValueOption kValueOptions[] = {{"--data-dir", SetDataDir}, {"--server", SetServer}, {"--window", SetWindow}};

/// Reads "--name=value" or "--name value", taking the value off `rest` in the second form.
Problem ReadValueOption(LaunchOptions& options, const std::string& argument, std::span<const std::string>& rest) {
    const std::size_t equals = argument.find('=');
    // Without an equals sign the position is npos, and the name is the whole argument.
    const std::string name = argument.substr(0, equals);
    const auto* option = std::ranges::find(kValueOptions, name, &ValueOption::name);
    if (option == std::end(kValueOptions)) return Format("unknown argument '{0}' (try --help)", argument);

    std::string value;
    if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
    } else if (!rest.empty() && !rest.front().starts_with("--")) {
        // A following argument that starts with "--" is left for the next turn, so "--data-dir
        // --version" reports a missing value; the "=" form takes such a value.
        value = rest.front();
        rest = rest.subspan(1);
    }
    return value.empty() ? Format("{0} needs a value (try --help)", name) : option->set(options, value);
}

}  // namespace

std::optional<LaunchOptions> LaunchOptions::Parse(std::span<const std::string> arguments, std::string* error) {
    LaunchOptions options;
    while (!arguments.empty()) {
        const std::string& argument = arguments.front();
        // Moved on before the argument is read, so that ReadValueOption finds a separate value at
        // the front. The reference stays good, as the span only views the caller's strings.
        arguments = arguments.subspan(1);

        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad argument later still fails the whole line.
            options.showHelp = true;
        } else if (argument == "--version") {
            options.showVersion = true;
        } else if (argument.starts_with("vorlane://")) {
            options.deepLink = argument;
        } else if (const Problem problem = ReadValueOption(options, argument, arguments)) {
            if (error) *error = *problem;
            return std::nullopt;
        }
    }
    return options;
}

std::string LaunchOptions::Usage() {
    return R"(Usage: vorlane [OPTION]...
Plays Vorlane, an idle action RPG.

  --data-dir DIR   keep saves and settings in DIR
                   (default: $XDG_DATA_HOME/vorlane, or ~/.local/share/vorlane)
  --server URL     play on a shared vorlane-server (default: a backend inside the game)
  --window WxH     the window's size in pixels (default: 1280x720)
  --version        print the version and end
  -h, --help       print this help and end
)";
}

}  // namespace vorlane
