#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"

namespace vorlane {

class Sound;
class Voice;

/// Plays one effect clip by itself, and says when it has finished so that it can be reused.
class SoundPlayer : public Component {
public:
    void ResetForReuse();
    void PauseSound();
    void PlaySound();
    /// Starts now if it has not, and goes to that second of the clip.
    void SetTime(float t);

    Ref<Voice> m_Audio;
    std::shared_ptr<Sound> m_Clip;
    float m_fDelay = 0;    ///< Game seconds before the clip starts.
    float m_fDestroy = 0;  ///< Game seconds after which it finishes; 0 for never.
    float m_fVolume = 0;
    bool m_bLoop = false;
    /// Without one, the player destroys its node.
    std::function<void(Ref<SoundPlayer>)> onFinished;

private:
    void OnCreate() override;
    void OnFrame() override;
    void Begin();
    void Finish();

    bool m_bActive = false;  ///< The clip has been started.
    bool m_bPause = false;
    double m_fCreatedTime = 0;
};

}  // namespace vorlane
