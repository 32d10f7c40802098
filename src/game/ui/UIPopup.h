#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Base of every screen of the in-game scene but the HUD.
class UIPopup : public Component {
public:
    bool isInitOpenPopup = false;  ///< Takes part in the start-up popup sequence.

    virtual void PopupOpen();
    virtual void ManagerClosePopup();

    /// Whether the popup is in the manager's list of open popups.
    bool IsOpen() const;

    /// Whether the alpha of the popup's panel is above 0.
    bool IsVisible() const;
};

}  // namespace vorlane
