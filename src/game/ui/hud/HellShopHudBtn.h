#pragma once

#include "base/Event.h"
#include "engine/Component.h"
#include "game/ui/WindowEntry.h"

namespace vorlane {

/// Shows the market's button while the market can be used. It sits on another node than the button that it hides.
class HellShopHudBtn : public Component, public WindowEntry {
public:
    Ref<Node> EntryButton() const override { return Button; }
    Ref<UIPopup> EntryWindow() const override;

    /// The rule by which the market itself refuses to open.
    static bool GateOpen();

    Ref<Node> Button;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void Tick();

    double _next = 0;  ///< The unscaled time of the next check.
    HandlerId subscription = 0;
};

}  // namespace vorlane
