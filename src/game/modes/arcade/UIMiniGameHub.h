#pragma once

#include <string>
#include <string_view>

#include "game/app/services/PipBridge.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// Offers the arcade's games.
class UIMiniGameHub : public UIPopup {
public:
    static inline Ref<UIMiniGameHub> Instance;

    /// A run is starting, being played or being submitted.
    static bool Busy();

    /// A text of the mini-games: "UI_MG_" and the key, else the Korean text given.
    static std::string Text(std::string_view key, std::string_view korean);

    /// The hub's games take the whole screen, so going home must no longer shrink the game. The hub is
    /// counted as open once it is listed, on the next frame.
    void PopupOpen() override {
        CallAfter(0, [] { PipBridge::Recheck(); });
    }
};

}  // namespace vorlane
