// Neutral bodies of classes that are declared but not built yet.

#include "game/content/crafting/ReforgeStoneExpiry.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicManufacturing.h"

namespace vorlane {

void UIManufacturingJewel::CheckNotiImg() {}

void UIManufacturingJewel::MainMenuNotiImg() {}

void UIRelicManufacturing::FailManufacturingRelic(bool offerAd, const Tables::ProductionItem* recipe) {}

}  // namespace vorlane

#include "game/content/crafting/UIManufacturingJewel.h"

namespace vorlane {
void UIManufacturingJewel::RefreshRateText() {}
}  // namespace vorlane

#include "game/content/crafting/UIPartyManufacturing.h"

namespace vorlane {
void UIPartyManufacturing::RefreshRateText() {}
}  // namespace vorlane

#include "game/content/crafting/UIRelicManufacturing.h"

namespace vorlane {
void UIRelicManufacturing::RefreshRateText() {}
}  // namespace vorlane

#include "game/content/crafting/CraftBusyGate.h"

namespace vorlane {

bool CraftBusyGate::Block() {
    return false;
}

}  // namespace vorlane

#include "game/content/crafting/ManufactureTabMemory.h"

namespace vorlane {

void ManufactureTabMemory::Reset() {}

}  // namespace vorlane

#include "game/content/crafting/UIManufacturingJewel.h"

namespace vorlane {

void UIManufacturingJewel::RequestNotiRecheck() {}

void ReforgeStoneExpiry::BindRemainLabel(Ref<Label> label, int materialKey) {}

}  // namespace vorlane
