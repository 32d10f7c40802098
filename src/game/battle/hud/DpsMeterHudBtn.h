#pragma once

#include "engine/Component.h"

namespace vorlane {

class Label;
class Sprite;

/// The HUD button that shows and hides the damage meter.
class DpsMeterHudBtn : public Component {
public:
    static constexpr const char* PREF_KEY = "DpsMeterHud";

    /// Builds the button with its centre at `position`.
    static Ref<DpsMeterHudBtn> Make(Ref<Node> parent, Vec2 position, float size = 56);

    void Refresh();
    void Toggle();

private:
    void OnStart() override;

    Ref<Sprite> icon;
    Ref<Label> label;
};

}  // namespace vorlane
