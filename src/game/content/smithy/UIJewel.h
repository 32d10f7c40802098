#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The smithy's page for jewel sockets.
class UIJewel : public UIPopup {
public:
    static inline Ref<UIJewel> Instance;
};

}  // namespace vorlane
