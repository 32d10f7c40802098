#pragma once

#include <string>

#include "game/foundation/util/UiText.h"

/// The wording that every dialog about changing servers shares.
namespace vorlane::ServerTexts {

inline std::string Title() {
    return UiText::Get("UI_Server_Title", "서버 선택", "Select Server");
}

inline std::string Enter() {
    return UiText::Get("UI_Server_Enter", "이동", "Go");
}

inline std::string Cancel() {
    return UiText::Get("UI_Server_Cancel", "취소", "Cancel");
}

}  // namespace vorlane::ServerTexts
