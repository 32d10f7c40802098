#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Event.h"
#include "platform/LaunchOptions.h"

namespace vorlane {

/// This run of the game: its version, its options, how it ends, and links to and from other programs.
///
///     int main(int argc, char** argv) {
///         if (const auto exitCode = Application::Start(argc, argv)) return *exitCode;
///         ... run frames until Application::QuitRequested() ...
///         return Application::Finish();
///     }
class Application {
public:
    /// Dotted integers. Several rules switch on by version. The project's own, unless a test has set another.
    static const std::string& Version();
    /// For tests: makes this run report `version`, as an older or a newer build of the game would, to the rules that
    /// switch on by version and to the servers that it tells. A new run reports the project's own again. Main thread,
    /// before what is to see it asks.
    static void SetVersionForTest(std::string version);
    /// Set by the environment variable VORLANE_DEVELOPMENT=1.
    static bool IsDevelopmentBuild();

    /// Reads the command line and opens the data folder. Gives an exit code when the program should
    /// end at once, having printed the help, the version or one line on what is wrong.
    static std::optional<int> Start(int argc, const char* const* argv);
    /// Flushes the preferences, releases the data folder and, after Restart, becomes a new run of the
    /// program. Otherwise gives the exit code.
    static int Finish();

    static const LaunchOptions& Options();
    static void SetOptions(LaunchOptions options);

    /// Asks for the game to end after this frame.
    static void Quit();
    /// Asks for the game to end after this frame and start again with the same options.
    static void Restart();
    static bool QuitRequested();
    static bool RestartRequested();
    /// Takes back a Quit or Restart that was asked for, as a new run starts: for a process that runs the game
    /// several times, as a program of tests does.
    static void ForgetEnding();

    /// Hands an http, https or mailto link to the desktop, never through a shell. Any other link is
    /// refused. Before Start nothing is launched, so tests open no browser.
    static bool OpenUrl(std::string_view url);
    /// The last link that OpenUrl accepted.
    static const std::string& LastOpenedUrl();
    /// Raised with a link that OpenUrl accepted but that nothing on the desktop could open.
    static Event<const std::string&>& LinkFailed();

    /// The last "vorlane://" link received, at launch or since.
    static const std::string& DeepLink();
    static void ReceiveDeepLink(std::string link);
    static Event<const std::string&>& DeepLinkActivated();
};

}  // namespace vorlane
