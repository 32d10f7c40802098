#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The stat upgrade window.
class UIUpgrade : public UIPopup {
public:
    static inline Ref<UIUpgrade> Instance;

    void CheckUpgradeAbleInChild();
};

}  // namespace vorlane
