#pragma once

#include <string>

namespace vorlane {

/// Colours the notes that tell where a bonus is capped.
class CapNoteColor {
public:
    static std::string Red(const std::string& text);
};

}  // namespace vorlane
