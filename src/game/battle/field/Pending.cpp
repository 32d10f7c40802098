// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/field/CameraControl.h"

namespace vorlane {

void CameraControl::SetEnable(bool on) {}

}  // namespace vorlane

#include "game/battle/field/PoolManager.h"

namespace vorlane {

void PoolManager::ResetBossGenEffect() {}

}  // namespace vorlane
