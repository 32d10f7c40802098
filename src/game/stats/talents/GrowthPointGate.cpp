#include "game/stats/talents/GrowthPointGate.h"

#include <utility>

#include "arcade/EventTuning.h"
#include "base/RunState.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/GrowthPointPanel.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

bool _reading = false;
const bool kKept = RunState::Keep(_reading);

void OnAnswer(const CloudResult& answer) {
    _reading = false;
    const bool open = ReadGrowthPointOpen(answer.value);
    if (std::exchange(GrowthPointGate::Open, open) == open) return;

    GrowthPointEffects::MarkDirty();
    if (UIUpgrade::Instance) GrowthPointPanel::SetupTabs(UIUpgrade::Instance);
    if (GameManager::Instance) GameManager::Instance->CalculateTeamPower();
}

}  // namespace

void GrowthPointGate::Refresh() {
    if (!std::exchange(_reading, true)) Cloud::Database().Read(FB_PATH, OnAnswer);
}

}  // namespace vorlane
