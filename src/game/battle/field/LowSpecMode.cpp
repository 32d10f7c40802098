/*
 * Turns the stored ultra-low preference into texture, particle and camera settings. The preference
 * is read afresh on each use, so Apply must run again after it changes.
 */
#include "game/battle/field/LowSpecMode.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/session/GameManager.h"
#include "platform/Preferences.h"

namespace vorlane {

bool LowSpecMode::UltraOn() {
    return Preferences::GetInt(PREF) == 1;
}

float LowSpecMode::NormalRenderScale() {
    return UltraOn() ? RENDER_SCALE_ULTRA : GameManager::RENDER_SCALE_DEFAULT;
}

void LowSpecMode::Apply() {
    constexpr int kReducedMaxParticles = 24;
    int& mipmapLimit = Graphics::Settings().mipmapLimit;
    // Noted on the first call only, since a later one might find the limit already raised by ultra
    // mode.
    if (!std::exchange(_captured, true)) _baseMipLimit = mipmapLimit;

    const bool ultra = UltraOn();
    // Ultra raises a base of 0 to 1 and leaves a base of 2 alone.
    mipmapLimit = ultra ? std::max(_baseMipLimit, 1) : _baseMipLimit;
    FxBudget::LowSpecMaxParticles = ultra ? ULTRA_MAX_PARTICLES : kReducedMaxParticles;
    ApplyCamera();
}

void LowSpecMode::ApplyCamera() {
    const Ref<Camera> camera = CameraControl::Instance ? CameraControl::Instance->MainCamera : nullptr;
    if (!camera) return;
    camera->allowHdr = !UltraOn();
    // Waking up in ultra mode leaves post-processing off, as both conditions must hold.
    camera->postProcessing = !UltraOn() && !_sleeping;
}

void LowSpecMode::SetSleeping(bool value) {
    _sleeping = value;
    ApplyCamera();
}

}  // namespace vorlane
