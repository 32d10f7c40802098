#pragma once

namespace vorlane {

/// Shows the popups that announce live events.
class EventPopupManager {
public:
    static void FetchAndShow(bool force);
    /// An event's picture is on screen.
    static bool ImagePopupOpen();
};

}  // namespace vorlane
