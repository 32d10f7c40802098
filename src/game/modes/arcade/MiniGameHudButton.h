#pragma once

#include "base/Event.h"
#include "engine/Component.h"
#include "game/ui/WindowEntry.h"

namespace vorlane {

class Label;

/// The HUD's entry to the mini-games: shown while an event game is open and nothing covers the HUD.
class MiniGameHudButton : public Component, public WindowEntry {
public:
    Ref<Node> EntryButton() const override { return Button; }
    Ref<UIPopup> EntryWindow() const override;

    Ref<Node> Button;
    Ref<vorlane::Label> Label;

    void Refresh();
    void OnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    float next = 0;
    HandlerId configHandler = 0;
    HandlerId overlayHandler = 0;
};

}  // namespace vorlane
