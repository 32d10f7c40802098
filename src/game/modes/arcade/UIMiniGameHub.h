#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// Offers the arcade's games.
class UIMiniGameHub : public UIPopup {
public:
    static inline Ref<UIMiniGameHub> Instance;
};

}  // namespace vorlane
