#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "engine/Screen.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/cloud/Cloud.h"
#include "programs/drive/Commands.h"
#include "programs/drive/GameCommands.h"
#include "programs/drive/Handover.h"
#include "programs/drive/ScriptLine.h"
#include "programs/drive/Session.h"

namespace vorlane {
namespace {

constexpr int kExitBadUsage = 2;

/// The lines of a script, numbered across restarts.
class Script {
public:
    /// Standard input when `path` is empty. The first `linesDone` lines are left out.
    Script(const std::string& path, int linesDone) {
        if (path.empty()) {
            // Unbuffered, so that the lines not yet played are still there for the process after a restart.
            std::setvbuf(stdin, nullptr, _IONBF, 0);
            number = linesDone;
            return;
        }
        opened.reset(std::fopen(path.c_str(), "re"));
        if (!opened) throw std::system_error(errno, std::generic_category(), path);
        while (number < linesDone && Next()) continue;
    }

    /// False at the end.
    bool Next() {
        std::FILE* file = opened ? opened.get() : stdin;
        line.clear();
        int byte = std::getc(file);
        if (byte == EOF) return false;
        for (; byte != EOF && byte != '\n'; byte = std::getc(file)) line += static_cast<char>(byte);
        ++number;
        return true;
    }

    std::string line;
    int number = 0;

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened{nullptr, std::fclose};
};

std::string MakeTemporaryFolder() {
    std::string path = std::filesystem::temp_directory_path() / "vorlane-drive-XXXXXX";
    if (mkdtemp(path.data()) == nullptr) throw std::system_error(errno, std::generic_category(), path);
    return path;
}

/// Plays until the script ends or the game wants to restart. What it throws names the line.
void Play(Session& session, Script& script) {
    while (!Application::RestartRequested() && script.Next()) {
        try {
            if (Application::QuitRequested() && !ScriptLine(script.line).AtEnd()) {
                throw std::runtime_error("the game has quit");
            }
            try {
                RunCommand(session, script.line);
            } catch (const Session::GameEnded&) {
                // The rest of the command has no game to act on.
            }
            Session::CheckHealth();
        } catch (const std::exception& error) {
            const std::string where = "line " + std::to_string(script.number) + " (" + Trim(script.line) + "): ";
            throw std::runtime_error(where + error.what());
        }
    }
}

int Drive(DriveOptions options, char* const* argv) {
    const std::optional<Handover> handover = Handover::Receive();
    Script script(options.script, handover ? handover->linesDone : 0);

    const bool ownsFolder = options.launch.dataDir.empty();
    if (handover) {
        options.now = handover->now;
        options.launch.dataDir = handover->dataFolder;
        options.launch.windowWidth = handover->windowWidth;
        options.launch.windowHeight = handover->windowHeight;
    } else if (ownsFolder) {
        options.launch.dataDir = MakeTemporaryFolder();
    }
    const ScopeGuard removeFolder([&] {
        std::error_code ignored;
        if (ownsFolder) std::filesystem::remove_all(options.launch.dataDir, ignored);
    });
    if (std::string problem; !DataFolder::Open(options.launch.dataDir, &problem)) throw std::runtime_error(problem);

    Session session(options, handover && handover->offline);
    GameCommands::SetGuideTalks(false);
    Play(session, script);
    const Handover next{script.number,   Clock::UtcNow(),  DataFolder::Path(),
                        Screen::Width(), Screen::Height(), Cloud::Client().IsOffline()};
    session.Close();
    if (Application::RestartRequested()) next.Relaunch(argv);
    return EXIT_SUCCESS;
}

int Fail(const std::exception& error, int exitCode) {
    std::fprintf(stderr, "vorlane-drive: %s\n", error.what());
    return exitCode;
}

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using namespace vorlane;
    DriveOptions options;
    try {
        options = DriveOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        return Fail(error, kExitBadUsage);
    }
    if (options.launch.showHelp || options.launch.showVersion) {
        std::fputs(options.launch.showHelp ? DriveOptions::Usage() : "vorlane-drive " VORLANE_VERSION "\n", stdout);
        return EXIT_SUCCESS;
    }
    try {
        return Drive(options, argv);
    } catch (const std::exception& error) {
        // The game is still up, threads and all: its static objects must not be torn down under it.
        std::fflush(stdout);
        std::_Exit(Fail(error, EXIT_FAILURE));
    }
}
