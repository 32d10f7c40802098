#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The smithy's page for enchanting.
class UIEnchant : public UIPopup {
public:
    static inline Ref<UIEnchant> Instance;
};

}  // namespace vorlane
