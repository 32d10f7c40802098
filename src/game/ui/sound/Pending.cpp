// Neutral bodies of classes that are declared but not built yet.

#include "game/ui/sound/SoundManager.h"

namespace vorlane {

void SoundManager::PlayEffect(SOUND_EFFECT effect) {}

void SoundManager::SetPitchBgmFever() {}

}  // namespace vorlane
