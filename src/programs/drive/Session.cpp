/*
 * Runs the game frame by frame for a script, without a window. The constructor sets up the clock,
 * the randomness, the screen and the cloud before it boots the title scene, and Close takes the
 * game down again. In between, `player` asks for frames through the two callbacks it was given;
 * both add to `costs`, which TakeStatistics reads and resets. Errors that the frame loop caught
 * surface as exceptions through CheckHealth.
 */
#include "programs/drive/Session.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Errors.h"
#include "engine/FrameLoop.h"
#include "engine/Missing.h"
#include "engine/Screen.h"
#include "engine/app/App.h"
#include "engine/render/Graphics.h"
#include "game/Game.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/MemoryUsage.h"
#include "platform/cloud/Cloud.h"
#include "programs/drive/Allocations.h"

namespace vorlane {
namespace {

/// The processor time of this thread, which leaves out a frame's sleep and the machine's other work.
std::chrono::nanoseconds ThreadTime() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

double ResidentMegabytes() {
    constexpr double kMegabyte = 1024 * 1024;
    return static_cast<double>(MemoryUsage::Resident()) / kMegabyte;
}

/// Where the operator writes a node, or with `kDocuments` in front a document.
constexpr std::string_view kDocuments = "docs/";

void SetOnServer(std::string_view path, const Json& value) {
    const char* token = std::getenv("VORLANE_OPERATOR_TOKEN");
    if (token == nullptr) throw std::runtime_error("VORLANE_OPERATOR_TOKEN is not set");
    // "/docs/a/b" loses its slash, then its "docs/", and goes to /docs/a/b.json; "a/b" goes to
    // /db/a/b.json.
    if (path.starts_with('/')) path.remove_prefix(1);
    const bool document = path.starts_with(kDocuments);
    if (document) path.remove_prefix(kDocuments.size());

    const char* certificate = std::getenv("VORLANE_SERVER_CERT");
    const HttpResponse response =
        PerformHttp({.url = Cloud::Url(Format("/{0}/{1}.json", document ? "docs" : "db", path)),
                     .method = "PUT",
                     .headers = {{"Authorization", Format("Bearer {0}", token)}},
                     .body = value.Dump(),
                     .followRedirects = false},
                    certificate != nullptr ? certificate : "");
    // No answer at all and an answer that refuses are told apart, since only the second has a
    // status and a body to show.
    if (!response.Answered()) throw std::runtime_error(response.error);
    if (!response.Ok())
        throw std::runtime_error(Format("the server answered {0}: {1}", response.status, response.body));
}

}  // namespace

// The callbacks hold `this`, so a session must stay where it was built.
Session::Session(const DriveOptions& options, bool offline)
    : player([this] { RunFrame(); }, [this](const std::function<bool()>& another) { RunFrames(another); }),
      monkeyRandom(options.seed),
      served(!options.launch.serverUrl.empty()) {
    // The clock and the seed come before the boot, so that the game's first frame already runs on
    // them.
    if (options.virtualClock) clock.emplace(options.now);
    Random::Seed(options.seed);
    Application::SetOptions(options.launch);
    Screen::SetSize(options.launch.windowWidth, options.launch.windowHeight);
    if (options.renders) Graphics::OpenOffscreen();
    FrameLoop::SetPicturesMade(options.renders);

    Cloud::Open();
    // Needs the open cloud client, and comes before the boot so that a run that was offline when
    // it restarted starts offline again.
    if (offline) SetOffline(true);
    InstallGame();
    App::Boot(kTitleScene);
    // The first frame starts the scene, so that the first command finds it as a player would.
    App::StepFrame();
    CheckHealth();
}

// The order matters: the game shuts down first, then the graphics it may still use, and the
// preferences are saved last.
void Session::Close() {
    if (Application::RestartRequested()) {
        App::ShutdownForRestart();
    } else {
        App::Shutdown();
    }
    if (Graphics::IsOpen()) Graphics::Close();
    // Since Application::Start was never called, this only saves the preferences and releases the folder.
    if (Application::Finish() != EXIT_SUCCESS) throw std::runtime_error("the preferences could not be saved");
    // Shutting down can report problems too, and no later command would check for them.
    CheckHealth();
}

void Session::CheckHealth() {
    // Both lists are taken before anything is thrown, so one message names all the problems, as in
    // "a; missing b", and none is reported again by the next check.
    std::vector<std::string> problems = Errors::Take();
    for (const std::string& missing : Missing::Take()) problems.push_back("missing " + missing);
    if (!problems.empty()) throw std::runtime_error(Join(problems, "; "));
}

void Session::RunFrame() {
    const std::uint64_t allocationsBefore = AllocationCount();
    const std::chrono::nanoseconds before = ThreadTime();
    App::StepFrame();
    costs.time += ThreadTime() - before;
    costs.allocations += AllocationCount() - allocationsBefore;
    // Comes last because it may throw, and the frame's cost must be in by then.
    CountFrame();
}

void Session::RunFrames(const std::function<bool()>& another) {
    // Counted however the stretch ends, an ended game's or a failure's throw among them.
    struct Stretch {
        // The destructor adds the cost on every way out. What `another` spends between frames is
        // part of the stretch and is counted too.
        FrameCosts& costs;
        std::uint64_t allocationsBefore = AllocationCount();
        std::chrono::nanoseconds before = ThreadTime();
        ~Stretch() {
            costs.time += ThreadTime() - before;
            costs.allocations += AllocationCount() - allocationsBefore;
        }
    } stretch{costs};
    // Asked before each frame, so a condition that is false at the start runs none.
    while (another()) {
        App::StepFrame();
        CountFrame();
    }
}

void Session::CountFrame() {
    ++costs.frames;
    // Checked before quitting, so that a frame that both fails and ends the game reports the
    // failure. Something merely missing does not stop the frames; it waits for the next
    // CheckHealth.
    if (Errors::Count() > 0) CheckHealth();
    if (Application::QuitRequested()) throw GameEnded();
}

void Session::SetOffline(bool offline) {
    // The client and the device must agree, or the game would see a network that its cloud calls
    // cannot use. Going online removes the override instead of setting a reachable state.
    Cloud::Client().SetOffline(offline);
    Device::Override().reachability = offline ? std::optional(NetworkReachability::NotReachable) : std::nullopt;
}

void Session::SetAsOperator(const std::string& path, const Json& value) {
    // An embedded server is written to directly; a shared one takes the same change over HTTP with
    // the operator's token.
    if (Cloud::Client().IsEmbedded()) {
        if (path.starts_with(kDocuments)) {
            Cloud::Client().OperatorSetDocument(path.substr(kDocuments.size()), value);
        } else {
            Cloud::Client().OperatorSet(path, value);
        }
    } else {
        SetOnServer(path, value);
    }
}

void Session::SaveShot(const std::string& file) {
    if (!Graphics::IsOpen()) throw std::runtime_error("nothing is drawn with --no-render");
    FrameLoop::DrawNow();
    const TexturePtr picture = Graphics::Capture();
    if (!picture || !picture->SavePng(file)) throw std::runtime_error("the picture could not be saved");
}

Json Session::TakeStatistics() {
    constexpr int kDecimals = 3;
    // Draws now, so that the graphics figures below belong to the present scene. This drawing
    // stays out of `costs`, which only the frame runners add to.
    if (Graphics::IsOpen()) FrameLoop::DrawNow();
    const FrameCosts spent = std::exchange(costs, {});
    // 6 ms over 4 frames gives 1.5. With no frame run the divisor is 1, which avoids a division by
    // zero.
    const auto perFrame = [&](double total) { return RoundHalfEven(total / std::max(spent.frames, 1), kDecimals); };
    return Json::Object({{"frames", spent.frames},
                         {"logicMsPerFrame", perFrame(std::chrono::duration<double, std::milli>(spent.time).count())},
                         {"allocationsPerFrame", perFrame(static_cast<double>(spent.allocations))},
                         {"drawCalls", Graphics::Statistics().drawCalls},
                         {"triangles", Graphics::Statistics().triangles},
                         {"plainPixels", Graphics::Statistics().plainPixels},
                         {"haloPixels", Graphics::Statistics().haloPixels},
                         {"opaquePixels", Graphics::Statistics().opaquePixels},
                         {"layerPixels", Graphics::Statistics().layerPixels},
                         {"repaintedPixels", Graphics::Statistics().repaintedPixels},
                         {"layerUnlikeWhole", Graphics::Statistics().layerUnlikeWhole},
                         {"hiddenPixels", Graphics::Statistics().hiddenPixels},
                         {"sceneStateChanges", Graphics::Statistics().sceneStateChanges},
                         {"rssMb", RoundHalfEven(ResidentMegabytes(), 1)},
                         {"drawInterval", App::DrawInterval()},
                         {"sceneHidden", Graphics::Settings().sceneHidden}});
}

}  // namespace vorlane
