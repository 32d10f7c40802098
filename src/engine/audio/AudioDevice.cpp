#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <span>

#include "base/Log.h"
#include "engine/audio/Audio.h"
#include "engine/internal/Lasting.h"

namespace vorlane {
namespace {

constexpr int kPreferredRate = 48000;
/// About a fiftieth of a second at that rate.
constexpr Uint16 kFramesPerMix = 1024;

}  // namespace

/// Holds the device's thread out of the mixer. Without a device no thread but ours touches it.
class AudioDevice::Lock {
public:
    explicit Lock(SDL_AudioDeviceID held) : device(held) {
        if (device != 0) SDL_LockAudioDevice(device);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() {
        if (device != 0) SDL_UnlockAudioDevice(device);
    }

private:
    SDL_AudioDeviceID device;
};

AudioDevice& AudioDevice::Get() {
    return Lasting<AudioDevice>();
}

void AudioDevice::Open() {
    if (mixer) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("[Audio] No device was found, so the game is silent");
        return;
    }
    mixer = std::make_unique<SoundMixer>(kPreferredRate, kFramesPerMix);
    // Without a device yet, the mixer waits for one to be added, as after losing its own.
    if (!Connect()) Log::Info("[Audio] No device was found, so the game is silent until one is added");
}

bool AudioDevice::Connect() {
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kFramesPerMix;
    wanted.callback = Fill;
    wanted.userdata = this;
    SDL_AudioSpec given{};
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (opened == 0) return false;
    // The device's thread waits for the unpause, so the mixer can be set without its lock.
    mixer->SetOutputRate(given.freq, given.samples);
    device = opened;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioDevice::Close() {
    resting = false;
    silentFor = 0;
    if (!mixer) return;
    if (IsOpen()) SDL_CloseAudioDevice(std::exchange(device, 0));
    mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Removed(std::uint32_t removed) {
    if (!IsOpen() || removed != device) return;
    // Closing waits for the device's thread, which mixes no more: the channels keep their places for the next one.
    SDL_CloseAudioDevice(std::exchange(device, 0));
    if (Connect()) {
        Log::Info("[Audio] The sound device went away, so the sound moved to the default one");
    } else {
        Log::Info("[Audio] The sound device went away, so the game is silent until another is added");
    }
}

void AudioDevice::Added() {
    if (mixer && !IsOpen() && !resting && Connect()) {
        Log::Info("[Audio] A sound device was added, so the sound plays on it");
    }
}

void AudioDevice::RestWhileSilent(double seconds) {
    if (!IsOpen()) return;
    {
        const Lock lock(device);
        mixer->Sweep();
        if (mixer->ChannelCount() > 0) {
            silentFor = 0;
            return;
        }
    }
    silentFor += seconds;
    if (silentFor < kRestAfter) return;
    // Closing waits for the device's thread, which has nothing left to mix.
    SDL_CloseAudioDevice(std::exchange(device, 0));
    resting = true;
    silentFor = 0;
}

void AudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto& opened = *static_cast<AudioDevice*>(self);
    opened.mixer->Mix({reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2});
}

unsigned AudioDevice::Cue(Sound& sound, float position) {
    if (!IsOpen() && !resting) return 0;
    // Decoding and seeking are done before the device's thread is held up.
    SoundMixer::Cued cued = SoundMixer::Prepare(sound.data, position);
    if (!cued) return 0;
    // A resting device opens again for a sound to play; without one the game is silent until one is added.
    if (std::exchange(resting, false) && !Connect()) {
        Log::Info("[Audio] The sound device could not be opened again, so the game is silent until one is added");
        return 0;
    }
    const Lock lock(device);
    mixer->Sweep();
    return mixer->Add(std::move(cued));
}

void AudioDevice::Begin(unsigned channel) {
    if (!mixer) return;
    const Lock lock(device);
    mixer->Begin(channel);
}

void AudioDevice::Adjust(unsigned channel, float volume, float pitch, bool loop) {
    if (!mixer) return;
    const Lock lock(device);
    mixer->Adjust(channel, volume, pitch, loop);
}

void AudioDevice::FadeOut(unsigned channel) {
    if (!mixer) return;
    const Lock lock(device);
    if (IsOpen()) {
        mixer->FadeOut(channel);
    } else {
        mixer->Release(channel, false);
    }
    mixer->Sweep();
}

void AudioDevice::Release(unsigned channel, bool letRingOut) {
    // A lost device's channels are let go whole, since nothing plays their ends.
    if (!mixer) return;
    const Lock lock(device);
    mixer->Release(channel, letRingOut && IsOpen());
    mixer->Sweep();
}

std::size_t AudioDevice::ChannelCount() {
    if (!mixer) return 0;
    const Lock lock(device);
    mixer->Sweep();
    return mixer->ChannelCount();
}

bool AudioDevice::Holds(const Sound& sound) {
    if (!mixer) return false;
    const Lock lock(device);
    return mixer->Holds(*sound.data);
}

}  // namespace vorlane
