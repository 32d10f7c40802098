#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The expedition popup.
class UIDispatch : public UIPopup {
public:
    static inline Ref<UIDispatch> Instance;
    void Noti();
};

}  // namespace vorlane
