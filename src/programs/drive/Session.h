#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Random.h"
#include "programs/drive/DriveOptions.h"
#include "widgets/UiPlayer.h"

namespace vorlane {

/// The game, running without a display under a script's control.
class Session {
public:
    /// Thrown out of a frame after which the game wants to quit or restart.
    struct GameEnded {};

    /// Starts the game in the data folder that is open. Throws when that fails.
    Session(const DriveOptions& options, bool offline);

    /// Quits as the game does; when it has asked to restart, without saving.
    void Close();
    /// Throws if the frame loop has caught something, or something was missing, since the last check.
    static void CheckHealth();

    void SetOffline(bool offline);
    void SetAsOperator(const std::string& path, const Json& value);
    void SaveShot(const std::string& file);
    /// The cost of the frames since the last call, and of drawing one now.
    Json TakeStatistics();
    /// Whether the game plays against a shared server, whose answers come when they come.
    bool Served() const { return served; }

    UiPlayer player;
    /// Apart from the game's own randomness, so that random play does not disturb it.
    RandomStream monkeyRandom;

private:
    struct FrameCosts {
        int frames = 0;
        std::chrono::nanoseconds time{};
        std::uint64_t allocations = 0;
    };

    void RunFrame();
    /// Frames back to back: their time is read at the stretch's ends, as a reading of the thread's clock costs about
    /// as much as a tenth of a frame with nothing drawn.
    void RunFrames(const std::function<bool()>& another);
    void CountFrame();

    std::optional<VirtualClock> clock;  ///< None with a shared server and no `--now`: real time.
    bool served = false;
    FrameCosts costs;
};

}  // namespace vorlane
