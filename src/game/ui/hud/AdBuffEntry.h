#pragma once

#include "engine/Component.h"
#include "game/ui/WindowEntry.h"

namespace vorlane {

/// One of the ad buffs' icons on the HUD, as an entry: its tap opens the blessings' window while that buff is not
/// running, and shows the running buff's description otherwise (`UiManager::OnClickAdBuffIcon`).
class AdBuffEntry : public Component, public WindowEntry {
public:
    int index = 0;

    Ref<Node> EntryButton() const override { return node; }
    Ref<UIPopup> EntryWindow() const override;  // AdBuffs.cpp
};

}  // namespace vorlane
