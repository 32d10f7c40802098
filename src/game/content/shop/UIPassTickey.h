#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The season pass popup.
class UIPassTickey : public UIPopup {
public:
    static inline Ref<UIPassTickey> Instance;

    void RefreshRoundData();
};

}  // namespace vorlane
