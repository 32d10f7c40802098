#pragma once

#include <string>

namespace vorlane {

/// Colours the notes that tell where a bonus is capped.
class CapNoteColor {
public:
    /// Wraps each note such as "(Max 30%)", in any of the game's languages. One that follows a tag is left alone,
    /// so a second pass changes nothing.
    static std::string Red(const std::string& text);
};

}  // namespace vorlane
