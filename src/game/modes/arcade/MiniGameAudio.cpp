/*
 * Plays short clips over a fixed pool of voices made in OnCreate. Play claims a slot whose end
 * time has passed on the audio clock, so `ends`, not the voice itself, decides what is busy.
 * OnFrame carries changes of the volume setting over to sounds already running, and a pause, lost
 * focus, disabling or a volume of 0 stops them all.
 */
#include "game/modes/arcade/MiniGameAudio.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr float kSyncSeconds = 0.25f;

}  // namespace

MiniGameAudio& MiniGameAudio::For(Ref<Node> owner) {
    const Ref<UIMiniGameHub> hub = owner->GetInParents<UIMiniGameHub>();
    const Ref<Node> host = hub ? hub->node : owner;
    if (const Ref<MiniGameAudio> existing = host->Get<MiniGameAudio>()) return *existing;
    return *host->Add<MiniGameAudio>();
}

void MiniGameAudio::OnCreate() {
    for (const std::shared_ptr<Sound>& clip : Sound::LoadAll("Sound/MiniGame")) clips[clip->Name()] = clip;
    for (Ref<Voice>& voice : voices) voice = node->Add<Voice>();
    SyncSettings();
}

void MiniGameAudio::SyncSettings() {
    const Ref<SoundManager> manager = SoundManager::Existing();
    const float volume = manager ? manager->volumeEffect : Preferences::GetFloat("SoundValue1", 1);
    SettingsVolume = std::clamp(volume, 0.0f, 1.0f);
}

void MiniGameAudio::OnFrame() {
    const float now = static_cast<float>(Time::Unscaled());
    // A negative `nextSync` means no sync has run yet, so the first frame goes straight through.
    if (nextSync >= 0 && now < nextSync) return;
    nextSync = now + kSyncSeconds;
    SyncSettings();
    if (SettingsVolume != appliedVolume) {
        appliedVolume = SettingsVolume;
        // Scales from the stored gain, not the current volume, so repeated changes don't pile up:
        // gain 0.8 at setting 0.5 gives 0.4.
        for (int i = 0; i < VoiceCount; ++i) voices[i]->volume = SettingsVolume * gains[i];
    }
    if (SettingsVolume <= 0) StopAll();
}

void MiniGameAudio::Play(std::string_view name, float gain, bool varyPitch) {
    if (name == "hr_pitch" || !IsActiveAndEnabled() || paused || unfocused) return;
    SyncSettings();
    if (SettingsVolume <= 0) return;
    const auto clip = clips.find(name);
    if (clip == clips.end()) return;

    const double now = Audio::Clock();
    int same = 0;
    int free = -1;
    for (int i = 0; i < VoiceCount; ++i) {
        if (now < ends[i]) {
            if (voices[i]->sound == clip->second) ++same;
        } else if (free < 0) {
            free = i;
        }
    }
    // A fourth copy is dropped even when voices are free, and no running sound is cut off to make
    // room.
    if (same >= SameClipLimit || free < 0) return;
    const Ref<Voice> voice = voices[free];
    voice->Stop();
    voice->sound = clip->second;
    voice->pitch = varyPitch ? 0.96f + 0.08f * static_cast<float>(pitchRandom.NextDouble()) : 1.0f;
    gains[free] = std::clamp(gain, 0.0f, 1.0f);
    voice->volume = gains[free] * SettingsVolume;
    // Pitch changes the running time: a 1 s clip at pitch 0.96 holds its voice for about 1.04 s.
    ends[free] = now + clip->second->Length() / voice->pitch;
    voice->Play();
}

void MiniGameAudio::StopAll() {
    for (int i = 0; i < VoiceCount; ++i) {
        if (voices[i]) voices[i]->Stop();
        // An end time of 0 frees the slot at once, for Play and ActiveVoices alike.
        ends[i] = 0;
    }
}

int MiniGameAudio::ActiveVoices(std::string_view name) const {
    const double now = Audio::Clock();
    int count = 0;
    for (int i = 0; i < VoiceCount; ++i) {
        if (now >= ends[i] || !voices[i]->sound) continue;
        if (name.empty() || voices[i]->sound->Name() == name) ++count;
    }
    return count;
}

void MiniGameAudio::OnAppPause(bool isPaused) {
    paused = isPaused;
    if (paused) StopAll();
}

void MiniGameAudio::OnAppFocus(bool focused) {
    unfocused = !focused;
    if (unfocused) StopAll();
}

}  // namespace vorlane
