#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The daily attendance popup.
class UIAttendance : public UIPopup {
public:
    static inline Ref<UIAttendance> Instance;

    void CreateSlot();
};

}  // namespace vorlane
