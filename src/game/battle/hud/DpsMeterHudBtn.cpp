/*
 * Makes a HUD icon button that flips the damage meter's visibility and tints its icon white or
 * grey to match. Make wires the tap to Toggle, which stores the result in the preferences and ends
 * in Refresh.
 */
#include "game/battle/hud/DpsMeterHudBtn.h"

#include "game/battle/hud/UIDpsMeter.h"
#include "game/foundation/util/UiText.h"
#include "platform/Preferences.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color ON = Color::White;
constexpr Color OFF{0.55F, 0.55F, 0.55F};

std::string Caption() {
    return UiText::Get("UiMsg_DpsMeter_Hud", "딜 미터", "DPS");
}

}  // namespace

Ref<DpsMeterHudBtn> DpsMeterHudBtn::Make(Ref<Node> parent, Vec2 position, float size) {
    const Ref<Button> button =
        Theme::IconButton(parent, "DpsMeterButton", "hud_dps_meter", position, size, {}, Caption());
    const Ref<DpsMeterHudBtn> made = button->node->Add<DpsMeterHudBtn>();
    made->icon = button->icon;
    made->label = button->label;
    button->onClick.Set(CLICK_ON(made, Toggle));
    return made;
}

void DpsMeterHudBtn::OnStart() {
    // Comes before Refresh, which paints from DpsMeter::Visible.
    UIDpsMeter::SetVisible(false);
    Refresh();
}

void DpsMeterHudBtn::Refresh() {
    icon->SetColor(DpsMeter::Visible ? ON : OFF);
    label->SetText(Caption());
}

void DpsMeterHudBtn::Toggle() {
    UIDpsMeter::SetVisible(!DpsMeter::Visible);
    // Reads the flag again after SetVisible, so the stored value and the tint follow the state now
    // in force.
    Preferences::SetInt(PREF_KEY, DpsMeter::Visible ? 1 : 0);
    Preferences::Flush();
    Refresh();
}

}  // namespace vorlane
