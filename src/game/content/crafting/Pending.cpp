// Neutral bodies of classes that are declared but not built yet.

#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicManufacturing.h"

namespace vorlane {

void UIPartyManufacturing::RefreshRateText() {}

bool UIPartyManufacturing::IsPanelVisible() {
    return false;
}

bool UIPartyManufacturing::HasCraftableNoti(int classification) {
    return false;
}

void UIPartyManufacturing::ShowPanel(MODE mode) {}

void UIPartyManufacturing::HidePanel() {}

bool UIPartyManufacturing::PanelOn() const {
    return false;
}

void UIPartyManufacturing::SetManufacturingInfo(const Tables::ProductionItem* recipe) {}

}  // namespace vorlane
