#pragma once

#include <functional>
#include <string>

namespace vorlane::cloudsave {

/// The title of every notice of the cloud save.
std::string NoticeTitle();

/// Shows a notice that can be left only by its button. False in a scene that has no system popup.
bool ShowFinalNotice(const std::string& text, const std::function<void()>& onConfirm);

}  // namespace vorlane::cloudsave
