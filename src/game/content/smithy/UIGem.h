#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The smithy's page for gems.
class UIGem : public UIPopup {
public:
    static inline Ref<UIGem> Instance;
};

}  // namespace vorlane
