#pragma once

#include <string>
#include <string_view>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/ui/UiManager.h"

/// The forms of text that several parts of the HUD share.
namespace vorlane::HudText {

/// The text of a key, with its holes filled.
template <class... Args>
std::string Filled(std::string_view key, const Args&... args) {
    return Format(UiManager::GetText(key), args...);
}

/// Minutes and whole seconds: 61.9 gives "01:01".
inline std::string Clock(float seconds) {
    const int whole = TruncToInt(seconds);
    return Format("{0:00}:{1:00}", whole / 60, whole % 60);
}

inline std::string Level(int level) {
    return Format("Lv.{0}", level);
}

}  // namespace vorlane::HudText
