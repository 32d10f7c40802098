/*
 * Turns each frame's raw input into a back action, a touch effect, a camera zoom or a step toward
 * sleep mode. OnFrame handles the back key first, whatever scene is active, and goes on only in
 * the game scene with the main camera enabled. There one finger leads to ShowTouchEffect and more
 * lead to Zoom, and CountIdleTime ends the frame. One finger also clears the idle counter, which
 * CountIdleTime raises until it passes the chosen delay.
 */
#include "game/app/title/TouchManager.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/app/services/DeviceScreens.h"
#include "game/app/title/PrologueVideoPlayer.h"
#include "game/app/title/TitleManager.h"
#include "game/app/title/UISignInForm.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/UiManager.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/UiEffect.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr std::array kSleepSeconds = {0, 300, 900};
constexpr int kDefaultSleepChoice = 1;
constexpr float kDegreesPerSquarePixel = -0.01f;
constexpr float kNarrowestView = 15;
constexpr float kWidestView = 40;
constexpr float kZoomRate = 5;

}  // namespace

void TouchManager::OnCreate() {
    SingletonGameObject::OnCreate();
    if (!IsDestroyed()) Device::SetKeepAwake(true);
}

void TouchManager::SetEnterSleepModeTime() {
    const int choice = Preferences::GetInt(kAutoSleepKey, kDefaultSleepChoice);
    if (choice >= 0 && choice < std::ssize(kSleepSeconds)) EnterSleepModeTime = kSleepSeconds.at(choice);
}

void TouchManager::OnFrame() {
    if (Input::BackPressed()) OnTouchBack();
    if (Scene::ActiveName() != kInGameScene) return;
    if (!CameraControl::Instance || !CameraControl::Instance->MainCamera->Enabled()) return;

    if (Input::TouchCount() == 1) {
        inputCheckTime = 0;
        ShowTouchEffect();
    } else if (Input::TouchCount() > 1) {
        Zoom();
    }
    CountIdleTime();
}

void TouchManager::OnTouchBack() {
    // The method is public, so a second call can arrive in the same frame; the stored frame number
    // drops it.
    if (!canUseBackTouch || lastBackFrame == Time::FrameCount()) return;
    // These lie over every scene.
    if (UISignInForm::IsOpen() || DeviceScreens::IsCoveringGame() || PrologueVideoPlayer::IsPlaying) return;
    lastBackFrame = Time::FrameCount();

    if (TitleManager::Instance) {
        TitleManager::Instance->OnTouchBack();
    } else if (GameManager::Instance) {
        GameManager::Instance->OnTouchBack();
    }
}

void TouchManager::ShowTouchEffect() {
    if (!TouchEff) return;
    const Vec2 at = UiScreen::FromPixels(Input::PointerPosition());
    TouchEffObj->SetActive(true);
    TouchEffObj->SetPosition(at);
    if (!Input::PointerPressed()) return;
    // A button gives under the finger by itself, and the ring and sparkles would lie over its label.
    const Ref<Node> hit = UiInput::HitTest(at);
    if (hit && hit->Get<Button>()) return;
    TouchEff->Play();
}

void TouchManager::Zoom() {
    if (UiInput::IsPointerOverUi()) return;

    const std::span<const Touch> fingers = Input::Touches();
    const auto eitherIs = [fingers](TouchPhase phase) {
        return fingers[0].phase == phase || fingers[1].phase == phase;
    };
    const Vec2 apart = fingers[0].position - fingers[1].position;
    const float spread = apart.x * apart.x + apart.y * apart.y;
    // A new finger sets a fresh base, so that the first move is not measured against the gap of an
    // earlier pinch.
    if (eitherIs(TouchPhase::Began)) {
        m_fOldToucDis = spread;
        return;
    }
    if (fingers.size() != 2 || !eitherIs(TouchPhase::Moved)) return;

    // Fingers going from 100 to 110 apart take the square from 10000 to 12100, so the change is
    // 2100 * -0.01 = -21 degrees and a target of 40 becomes 19: spreading the fingers narrows the
    // view.
    const float change = (spread - std::exchange(m_fOldToucDis, spread)) * kDegreesPerSquarePixel;
    m_fFieldOfView = std::clamp(m_fFieldOfView + change, kNarrowestView, kWidestView);
    Camera& camera = *CameraControl::BattleCamera();
    // Each step covers a part of the remaining gap: a frame of 0.02 s gives 0.02 * 5 = 0.1, so a
    // camera at 40 heading for 19 moves to 37.9.
    camera.fieldOfView = std::lerp(camera.fieldOfView, m_fFieldOfView, Math::Clamp01(Time::Delta() * kZoomRate));
}

bool TouchManager::SleepsAfter(double idleSeconds) const {
    return EnterSleepModeTime > 0 && idleSeconds > EnterSleepModeTime && !AccountManager::IsBossFarmWindowActive();
}

void TouchManager::CountIdleTime() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui->IsSleepMode) inputCheckTime += Time::Delta();
    if (EnterSleepModeTime <= 0 || inputCheckTime <= static_cast<float>(EnterSleepModeTime)) return;

    // Cleared before the window is checked, so an active boss farm window puts sleep off by
    // another full delay, not by one frame.
    inputCheckTime = 0;
    if (!AccountManager::IsBossFarmWindowActive()) ui->OnClickSleepModeOn();
}

}  // namespace vorlane
