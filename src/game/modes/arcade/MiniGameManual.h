#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// The mini-games' manual and their texts in the player's language: entry "UI_MG_" + key of the game's texts.
class MiniGameManual {
public:
    /// The key itself when there is no such entry.
    static std::string Get(std::string_view key);
};

}  // namespace vorlane
