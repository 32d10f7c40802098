#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/TimeSpan.h"

namespace vorlane {

/// A saved game that has been opened.
struct SavedGame {
    std::string name;
    std::string description;
    TimeSpan playedTime;
};

/// Named backups beside the player's saves, in the data folder's "savedgames" folder, which no wipe
/// reaches. With one device there are never two versions to choose from. Every answer comes on a
/// later frame.
class SavedGameStore {
public:
    /// Decides the outcomes, for tests and scripted runs. Files::SetFaultInjector fails the rest.
    struct Script {
        bool refuseSignIn = false;
    };
    static Script& Scripted();

    /// Must come before Authenticate.
    static void Activate();
    static bool IsAuthenticated();
    static void Authenticate(std::function<void(bool succeeded)> done);

    /// A name never committed opens as an empty game. Fails when signed out or the file is unreadable.
    static void Open(const std::string& name, std::function<void(std::optional<SavedGame> game)> done);
    static void Read(const SavedGame& game, std::function<void(std::optional<std::string> bytes)> done);
    /// Stores the bytes with the game's description and played time as they are now.
    static void Commit(const SavedGame& game, const std::string& bytes, std::function<void(bool succeeded)> done = {});
};

}  // namespace vorlane
