#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// Text lookup for callers that carry their own Korean and English wording.
class UiText {
public:
    /// The table's text for the key, or the fallback when the table has none.
    static std::string Get(std::string_view key, std::string_view korean, std::string_view english);

    /// The table's text for the key, or empty where the table has none: for a text that a screen may go without.
    static std::string Optional(std::string_view key);

    /// The same from the title's table, which is read when the title opens, before the game's tables: for the texts
    /// of the title, of sign-in and of what the device shows over any scene. The fallback shows only before then.
    static std::string Title(std::string_view key, std::string_view korean, std::string_view english);

    /// The Korean text for a Korean player, else the English one.
    static std::string Fallback(std::string_view korean, std::string_view english);

    /// The nickname that every player starts with, as it is stored.
    static constexpr const char* STARTING_NICKNAME = "모험가";
    /// A nickname as a screen shows it: the starting one in the player's language, any other as it is. The stored
    /// name never changes.
    static std::string Nickname(std::string_view stored);

    /// The name of what a reward's key gives, in the player's language: goods, a material, a ticket, a usable item,
    /// a jewel, gear, a piece, a skill, a companion or a costume; the key's number where no table knows it.
    static std::string RewardName(int key);
};

}  // namespace vorlane
