#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// A bare popup of the smithy that fades in when it opens and out when it closes, and holds nothing.
class UIItemUpgrade : public UIPopup {
public:
    static inline Ref<UIItemUpgrade> Instance;

    void PopupOpen() override;
    void PopupClose() override;
};

}  // namespace vorlane
