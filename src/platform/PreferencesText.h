#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// The text of `Preferences::Values()` with the whole number `value` set at `key` (in its place where the key is kept,
/// else last), as that object's `Dump()` prints it. Each member's text is kept until its value changes.
std::string PrintedPreferencesWith(std::string_view key, int value);

}  // namespace vorlane
