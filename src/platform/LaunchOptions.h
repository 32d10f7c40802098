#pragma once

#include <optional>
#include <span>
#include <string>

namespace vorlane {

/// What the game's command line asks for.
struct LaunchOptions {
    bool showHelp = false;
    bool showVersion = false;
    /// Empty for DataFolder::DefaultPath.
    std::string dataDir;
    /// An http or https address with no slash at the end; empty for the backend inside the game.
    std::string serverUrl;
    int windowWidth = 1280;
    int windowHeight = 720;
    /// A "vorlane://" link that the game was started with.
    std::string deepLink;

    /// @param arguments without the program's name.
    /// @param error receives one line for the player when the result is empty.
    static std::optional<LaunchOptions> Parse(std::span<const std::string> arguments, std::string* error = nullptr);
    /// The text of `--help`.
    static std::string Usage();
};

}  // namespace vorlane
