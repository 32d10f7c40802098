#pragma once

#include <string_view>

#include "game/foundation/records/GuideEnums.h"
#include "game/foundation/records/ScreenEnums.h"

namespace vorlane {

enum class OBJ_TYPE;

/// What the bag's actions tell the player and the rest of the game. Each is harmless where nobody listens.
namespace BagFeedback {

inline constexpr float kFadeSeconds = 0.1f;

void Play(SOUND_EFFECT effect);
void PlayTabSound();
/// Shows what has been added to the shared reward popup, under finished texts.
void ShowRewards(std::string_view title, std::string_view result, std::string_view system);

void CountForGuide(GUIDE_MISSION_TYPE type, int subType, int count = 1);
/// For the guide's quests that ask for a mythic S item in one of the hero's slots.
void CountMythicWorn(int itemType);

/// Shows the change of the team's power from `before`, which `GameManager::CalculateTeamPower` measured.
void ShowPowerChange(std::int64_t before);
/// Redraws a unit's equipment in the character panel.
void ShowEquipmentOf(OBJ_TYPE unit);

/// The full-screen popup beside which the bag stands; NONE while it stands alone.
FULL_POPUP_TYPE Host();
bool IsStandalone();

}  // namespace BagFeedback
}  // namespace vorlane
