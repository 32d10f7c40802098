/*
 * Carries one run from its command line to its exit code. Start parses the options, opens the data
 * folder and stores the command line; Quit and Restart merely raise flags for the frame loop to
 * see; Finish saves, gives the folder up and, if asked, replaces the process with a fresh one.
 * Options, links and events sit in one shared state, while the two flags are separate atomics.
 */
#include "platform/Application.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Log.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "platform/DataFolder.h"
#include "platform/Desktop.h"
#include "platform/Preferences.h"
#include "platform/Url.h"

namespace vorlane {
namespace {

constexpr int kExitBadUsage = 2;

struct Run {
    LaunchOptions options;
    /// The command line to restart with, the program first; empty until Start.
    std::vector<std::string> commandLine;
    std::string lastOpenedUrl;
    std::string deepLink;
    Event<const std::string&> deepLinkActivated;
    Event<const std::string&> linkFailed;
};

Run& ThisRun() {
    static Run run;
    [[maybe_unused]] static const bool kept = RunState::Keep(run.lastOpenedUrl, run.deepLink);
    return run;
}

// Apart from the rest, so that a signal handler can ask to quit.
std::atomic<bool> quitRequested = false;
std::atomic<bool> restartRequested = false;

int Refuse(const std::string& problem, int exitCode) {
    std::fprintf(stderr, "vorlane: %s\n", problem.c_str());
    return exitCode;
}

/// Returns only on failure.
void BecomeNewRun(std::vector<std::string>& commandLine) {
    constexpr const char* kSelf = "/proc/self/exe";
    std::vector<char*> arguments;
    // These pointers reach into the caller's strings, so that vector must stay unchanged until
    // execv has been tried. The null added after them marks the end of the list for execv.
    for (std::string& argument : commandLine) arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    // A successful execv discards this process's memory, and with it any output still held in
    // stdio buffers.
    std::fflush(nullptr);
    // By its real path first, which keeps the process's name; the link still works if that file has gone.
    std::error_code ignored;
    execv(std::filesystem::read_symlink(kSelf, ignored).c_str(), arguments.data());
    execv(kSelf, arguments.data());
}

bool IsOpenable(std::string_view url) {
    // Taking each byte as unsigned keeps UTF-8 bytes, 0x80 and up, from looking negative and being
    // counted as control characters.
    const bool hasControl = std::ranges::any_of(url, [](unsigned char c) { return c < ' ' || c == 0x7F; });
    return !hasControl && (Url::Parse(url) || StartsWithIgnoreCase(url, "mailto:"));
}

}  // namespace

namespace {

std::string& RunVersion() {
    static std::string version = VORLANE_VERSION;
    [[maybe_unused]] static const bool kept = RunState::Keep(version);
    return version;
}

}  // namespace

const std::string& Application::Version() {
    return RunVersion();
}

void Application::SetVersionForTest(std::string version) {
    RunVersion() = std::move(version);
}

bool Application::IsDevelopmentBuild() {
    const char* setting = std::getenv("VORLANE_DEVELOPMENT");
    return setting && std::string_view(setting) == "1";
}

std::optional<int> Application::Start(int argc, const char* const* argv) {
    std::vector<std::string> commandLine(argv, argv + argc);
    // With argc 0 the list would be empty, and the subspan that skips the program name would start
    // past its end.
    if (commandLine.empty()) commandLine.emplace_back("vorlane");

    std::string problem;
    const std::optional<LaunchOptions> options = LaunchOptions::Parse(std::span(commandLine).subspan(1), &problem);
    if (!options) return Refuse(problem, kExitBadUsage);
    // Answered before the data folder is opened, so help and version work even while another copy
    // of the game holds the lock.
    if (options->showHelp || options->showVersion) {
        std::fputs((options->showHelp ? LaunchOptions::Usage() : "Vorlane " + Version() + "\n").c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (!DataFolder::Open(options->dataDir.empty() ? DataFolder::DefaultPath() : options->dataDir, &problem)) {
        return Refuse(problem, EXIT_FAILURE);
    }

    // A link is acted on once: a restart must not deliver it again.
    if (!options->deepLink.empty()) std::erase(commandLine, options->deepLink);
    ThisRun().commandLine = std::move(commandLine);
    SetOptions(*options);
    Desktop::SetAvailable(true);
    return std::nullopt;
}

int Application::Finish() {
    // The order matters: the preferences are written while the folder is still open and locked,
    // since Close drops the lock and reloads them. The lock must also be gone before a new run
    // tries to take it.
    const bool saved = static_cast<bool>(Preferences::Flush());
    DataFolder::Close();
    // The command line is empty if Start never got as far as storing it; a restart then becomes a
    // plain exit. The result of the save decides the exit code only here.
    if (!restartRequested || ThisRun().commandLine.empty()) return saved ? EXIT_SUCCESS : EXIT_FAILURE;

    BecomeNewRun(ThisRun().commandLine);
    return Refuse("could not restart; please start the game again", EXIT_FAILURE);
}

const LaunchOptions& Application::Options() {
    return ThisRun().options;
}

void Application::SetOptions(LaunchOptions options) {
    // Copied out first, because the next line moves the options away.
    ThisRun().deepLink = options.deepLink;
    ThisRun().options = std::move(options);
}

void Application::Quit() {
    quitRequested = true;
}

void Application::Restart() {
    // Set before the quit flag, so whoever sees the quit request already finds the restart request
    // beside it.
    restartRequested = true;
    Quit();
}

bool Application::QuitRequested() {
    return quitRequested;
}

bool Application::RestartRequested() {
    return restartRequested;
}

void Application::ForgetEnding() {
    quitRequested = false;
    restartRequested = false;
}

bool Application::OpenUrl(std::string_view url) {
    // Outer blanks are trimmed before inner ones are encoded: " a b " becomes "a%20b", with no
    // stray %20 at either end.
    const std::string link = ReplaceAll(TrimView(url), " ", "%20");
    if (!IsOpenable(link)) {
        Log::Warning("[Application] refused a link that is not http, https or mailto");
        return false;
    }
    ThisRun().lastOpenedUrl = link;
    // Without a desktop the link still counts as accepted, and it has been recorded above, but
    // nothing is launched and linkFailed is not raised.
    if (!Desktop::IsAvailable() || Desktop::Launch({"xdg-open", link})) return true;
    Log::Warning("[Application] xdg-open is not installed, so links cannot be opened");
    ThisRun().linkFailed(link);
    return false;
}

Event<const std::string&>& Application::LinkFailed() {
    return ThisRun().linkFailed;
}

const std::string& Application::LastOpenedUrl() {
    return ThisRun().lastOpenedUrl;
}

const std::string& Application::DeepLink() {
    return ThisRun().deepLink;
}

void Application::ReceiveDeepLink(std::string link) {
    // Stored before the event is raised, so a handler that asks DeepLink gets the new link.
    ThisRun().deepLink = link;
    ThisRun().deepLinkActivated(link);
}

Event<const std::string&>& Application::DeepLinkActivated() {
    return ThisRun().deepLinkActivated;
}

}  // namespace vorlane
