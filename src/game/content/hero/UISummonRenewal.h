#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The summon popup.
class UISummonRenewal : public UIPopup {
public:
    static inline Ref<UISummonRenewal> Instance;
};

}  // namespace vorlane
