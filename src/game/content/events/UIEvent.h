#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The event hub.
class UIEvent : public UIPopup {
public:
    static inline Ref<UIEvent> Instance;

    /// Hides `accessNotiImg`, rebuilds the play-time slots and their time text, and shows the mark again when a slot
    /// shows its own.
    void RefreshAccessTime();

    /// Runs `CreateSlot` of `SpaecialAttendance`.
    void RebuildSpecialAttendance();

    /// Runs `CreateSlot` of every row of `hotTimeSlotList`.
    void RebuildHotTimeSlots();

    void CheckMainNoti();
};

}  // namespace vorlane
