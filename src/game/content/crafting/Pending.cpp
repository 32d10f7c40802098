// Neutral bodies of classes that are declared but not built yet.

#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/ManufactureTabMemory.h"
#include "game/content/crafting/ReforgeStoneExpiry.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/crafting/UIRelicManufacturing.h"

namespace vorlane {

void UIManufacturingJewel::CheckNotiImg() {}

void UIManufacturingJewel::MainMenuNotiImg() {}

void UIRelicManufacturing::FailManufacturingRelic(bool offerAd, const Tables::ProductionItem* recipe) {}

void UIManufacturingJewel::RefreshRateText() {}

void UIPartyManufacturing::RefreshRateText() {}

void UIRelicManufacturing::RefreshRateText() {}

bool CraftBusyGate::Block() {
    return false;
}

void ManufactureTabMemory::Reset() {}

void UIManufacturingJewel::RequestNotiRecheck() {}

void ReforgeStoneExpiry::BindRemainLabel(Ref<Label> label, int materialKey) {}

std::string UIRelicEnhancement::GetItemOptionInfoTxt(const Tables::Hallows* row, int enhancement) {
    return {};
}

}  // namespace vorlane
