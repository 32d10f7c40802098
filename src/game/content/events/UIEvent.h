#pragma once

#include "game/foundation/tables/Tables.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class UIAccessTimeEvent;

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
    static const Tables::Attendance* AmHotTime();
    static const Tables::Attendance* PmHotTime();
    Ref<Node> hotTimeNotiImg;
    Ref<UIAccessTimeEvent> accessTimeEvent;
};

}  // namespace vorlane
