#pragma once

#include <string_view>

#include "game/ui/popups/RewardPopup.h"

namespace vorlane {

/// Shows a few rewards and closes itself after two seconds. Add the items, then open it through the manager.
class UIItemSmallResultPopup : public RewardPopup {
public:
    static inline Ref<UIItemSmallResultPopup> Instance;

    /// Ignored: this popup has no title.
    void SetText(std::string_view /*title*/) {}

    void PopupOpen() override;
    void PopupClose() override;

    bool isOpen = false;

private:
    void BuildLayout() override;
    void OnOpenFrame() override;

    float time = 0;  ///< Since it opened.
};

}  // namespace vorlane
