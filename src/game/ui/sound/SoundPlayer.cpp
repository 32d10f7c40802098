/*
 * Each frame weighs the player's age against its delay and its limit, starts the clip when due,
 * and ends the player when time runs out or the voice falls silent. Age counts from creation or
 * the last reset and runs on through a pause.
 */
#include "game/ui/sound/SoundPlayer.h"

#include "engine/Time.h"
#include "engine/audio/Audio.h"

namespace vorlane {

void SoundPlayer::OnCreate() {
    m_Audio = node->GetOrAdd<Voice>();
    m_fCreatedTime = Time::Now();
}

void SoundPlayer::OnFrame() {
    const double age = Time::Now() - m_fCreatedTime;
    m_Audio->volume = m_fVolume;
    if (!m_bActive && !m_bPause && age >= m_fDelay) Begin();

    const bool expired = m_fDestroy != 0 && age >= m_fDestroy;
    // A clip still waiting or paused is silent too, so both are ruled out before silence counts as
    // the end. Finish comes last because it may destroy the node.
    const bool ended = !m_bLoop && m_bActive && !m_bPause && !m_Audio->IsPlaying();
    if (expired || ended) Finish();
}

void SoundPlayer::Begin() {
    m_bActive = true;
    m_Audio->sound = m_Clip;
    m_Audio->loop = m_bLoop;
    m_Audio->volume = m_fVolume;
    m_Audio->Play();
}

void SoundPlayer::Finish() {
    if (onFinished) {
        onFinished(this);
    } else {
        node->Destroy();
    }
}

void SoundPlayer::ResetForReuse() {
    m_Audio->Stop();
    m_Audio->sound = nullptr;
    m_Audio->loop = false;

    m_Clip = nullptr;
    m_bActive = m_bPause = m_bLoop = false;
    m_fDelay = m_fDestroy = m_fVolume = 0;
    m_fCreatedTime = Time::Now();
}

void SoundPlayer::PauseSound() {
    if (!std::exchange(m_bPause, true)) m_Audio->Pause();
}

void SoundPlayer::PlaySound() {
    if (std::exchange(m_bPause, false)) m_Audio->Resume();
}

void SoundPlayer::SetTime(float t) {
    if (!m_bActive) Begin();
    if (m_Audio->sound) m_Audio->Seek(t);
}

}  // namespace vorlane
