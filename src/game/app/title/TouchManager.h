#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

class UiEffect;

/// Watches the raw input of the whole app: it routes the back key and, in battle, marks touches, zooms with two
/// fingers and starts the sleep screen when the player has been away.
class TouchManager : public SingletonGameObject<TouchManager> {
public:
    /// The preference that picks the sleep delay: 0 never, 1 five minutes, 2 fifteen.
    static constexpr const char* kAutoSleepKey = "AutoSleepIndex";

    /// Applies the preference. An unknown choice changes nothing.
    void SetEnterSleepModeTime();
    /// At most once a frame.
    void OnTouchBack();

    void OnCreate() override;

    /// Switched off while a purchase, an ad or a result animation runs.
    bool canUseBackTouch = true;
    int EnterSleepModeTime = 300;  ///< In seconds; 0 for never.
    float m_fFieldOfView = 40;     ///< What the zoom is heading for.
    Ref<Node> TouchEffObj;         ///< Lent by the HUD, with its effect.
    Ref<UiEffect> TouchEff;

    /// Counts the idle time toward the sleep screen from now, as a touch does.
    void ResetIdle() { inputCheckTime = 0; }
    /// Whether the player's choice of delay puts the game to sleep after that many seconds without his input.
    bool SleepsAfter(double idleSeconds) const;

private:
    void OnFrame() override;
    void ShowTouchEffect();
    void Zoom();
    void CountIdleTime();

    int lastBackFrame = -1;
    float inputCheckTime = 0;  ///< Since the last touch.
    float m_fOldToucDis = 0;   ///< The squared distance between the fingers at the last step.
};

}  // namespace vorlane
