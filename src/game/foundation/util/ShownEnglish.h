#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vorlane {

/// Finds English on a screen whose language has a script of its own, where it stands out: the words of a shown text
/// that neither the player's texts in the table nor the literals that every language shows as they stand contain.
class ShownEnglish {
public:
    /// The texts that every language shows as they stand, in Latin letters: the level, experience and maximum marks and
    /// the rift boss's health multiplier; the languages' own names in the settings, each written as its speakers write
    /// it; and the build's version mark on the title and the sleep screen.
    static constexpr std::array<std::string_view, 16> kFixedLiterals = {
        "Lv.{0}",         "EXP ({0:0.00}%)", "MAX LEVEL", "MAX",           "+ {0:#,0}Exp",     "HP ×{0:0.#}",
        "English",        "Deutsch",         "Español",   "Français",      "Bahasa Indonesia", "Tiếng Việt",
        "Português (BR)", "Türkçe",          "Italiano",  "ver. {0} LIVE",
    };

    /// Whether the player's language is written in a script other than the Latin one, so that English can be told.
    static bool Applies();

    /// Reads the words that the player's language uses, from its texts in both tables and the fixed literals.
    ShownEnglish();

    /// The words of the shown text, in Latin letters and two or more long, that the player's language does not use,
    /// each once, in order.
    std::vector<std::string> Words(std::string_view shown) const;

private:
    std::unordered_set<std::string> used;
};

}  // namespace vorlane
