#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The paid shop.
class UIPayShop : public UIPopup {
public:
    static inline Ref<UIPayShop> Instance;

    void UpdateSlot();

    static void RebuildListsIfPresent();
};

}  // namespace vorlane
