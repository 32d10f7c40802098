/*
 * Runs the game in a window: Application::Start comes first, Play runs frames until an end is
 * asked for, and Application::Finish gives the exit code.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/app/App.h"
#include "engine/app/Window.h"
#include "game/Game.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/cloud/Cloud.h"
#include "widgets/TextInput.h"

namespace vorlane {
namespace {

/// Plays from the title until the game or the player ends it.
void Play() {
    const LaunchOptions& options = Application::Options();
    Window window("Vorlane", options.windowWidth, options.windowHeight);
    Cloud::Open();
    TextInput::SystemClipboard() = {Device::Clipboard, Device::SetClipboard};
    InstallGame();
    App::Boot(kTitleScene);

    while (!Application::QuitRequested() && !window.CloseRequested()) window.RunFrame();

    if (Application::RestartRequested()) {
        App::ShutdownForRestart();
    } else {
        App::Shutdown();
    }
}

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using vorlane::Application;
    // A value here means that the program ends at once, before any window opens.
    if (const auto exitCode = Application::Start(argc, argv)) return *exitCode;
    try {
        vorlane::Play();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return Application::Finish();
}
