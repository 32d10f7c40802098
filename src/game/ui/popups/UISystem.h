#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace vorlane {

/// Toasts, covers and system dialogs.
class UISystem : public Component {
public:
    static inline Ref<UISystem> Instance;

    void SetMsg(const std::string& msg, float holdSec = 1);
    void OpenInformationPopup(const std::string& title, const std::string& desc, const std::string& category = "",
                              std::function<void()> action = {});
};

}  // namespace vorlane
