#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The smithy's page for enhancing and awakening.
class UIEnhancement : public UIPopup {
public:
    static inline Ref<UIEnhancement> Instance;

    bool isAwakenMode = false;
    bool isCraftMode = false;
};

}  // namespace vorlane
