// Neutral bodies of classes that are declared but not built yet.

#include "game/stats/talents/GrowthPointPanel.h"
#include "game/stats/talents/GrowthStatusIcons.h"

namespace vorlane {

void GrowthStatusIcons::Ensure() {}

void GrowthStatusIcons::MarkExecute(Ref<ObjectControl> victim) {}

void GrowthPointPanel::SetupTabs(Ref<UIUpgrade> window) {}

}  // namespace vorlane
