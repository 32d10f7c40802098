#pragma once

#include "game/foundation/records/Enums.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// Plays music and effects.
class SoundManager : public SingletonGameObject<SoundManager> {
public:
    void PlayEffect(SOUND_EFFECT effect);
    void SetPitchBgmFever();
};

}  // namespace vorlane
