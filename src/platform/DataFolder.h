#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// The folder that holds the player's saves and settings, locked against a second copy of the game.
///
/// Until Open is called it is a private temporary folder that goes when the process ends, so a test
/// needs no set-up and can never touch a player's files.
class DataFolder {
public:
    /// "$XDG_DATA_HOME/vorlane", or "~/.local/share/vorlane".
    static std::string DefaultPath();

    /// Creates the folder if need be, locks it and makes it current.
    /// @param error receives one line for the player when it is unwritable or in use.
    [[nodiscard]] static bool Open(const std::string& path, std::string* error = nullptr);
    /// Gives up the lock and returns to a temporary folder.
    static void Close();

    static bool IsTemporary();
    /// Absolute, with no slash at the end.
    static std::string Path();
    static std::string PathOf(std::string_view name);
};

}  // namespace vorlane
