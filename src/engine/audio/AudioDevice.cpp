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

/// Holds the device's thread out of the mixer.
class AudioDevice::Lock {
public:
    explicit Lock(SDL_AudioDeviceID held) : device(held) { SDL_LockAudioDevice(device); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() { SDL_UnlockAudioDevice(device); }

private:
    SDL_AudioDeviceID device;
};

AudioDevice& AudioDevice::Get() {
    return Lasting<AudioDevice>();
}

void AudioDevice::Open() {
    if (IsOpen()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("[Audio] No device was found, so the game is silent");
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kFramesPerMix;
    wanted.callback = Fill;
    wanted.userdata = this;
    SDL_AudioSpec given{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Log::Info("[Audio] No device was found, so the game is silent");
        return;
    }
    mixer = std::make_unique<SoundMixer>(given.freq, given.samples);
    SDL_PauseAudioDevice(device, 0);
}

void AudioDevice::Close() {
    if (!IsOpen()) return;
    SDL_CloseAudioDevice(std::exchange(device, 0));
    mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto& opened = *static_cast<AudioDevice*>(self);
    opened.mixer->Mix({reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2});
}

unsigned AudioDevice::Cue(Sound& sound, float position) {
    if (!IsOpen()) return 0;
    // Decoding and seeking are done before the device's thread is held up.
    SoundMixer::Cued cued = SoundMixer::Prepare(sound.data, position);
    if (!cued) return 0;
    const Lock lock(device);
    mixer->Sweep();
    return mixer->Add(std::move(cued));
}

void AudioDevice::Begin(unsigned channel) {
    if (!IsOpen()) return;
    const Lock lock(device);
    mixer->Begin(channel);
}

void AudioDevice::Adjust(unsigned channel, float volume, float pitch, bool loop) {
    if (!IsOpen()) return;
    const Lock lock(device);
    mixer->Adjust(channel, volume, pitch, loop);
}

void AudioDevice::Release(unsigned channel, bool letRingOut) {
    if (!IsOpen()) return;
    const Lock lock(device);
    mixer->Release(channel, letRingOut);
    mixer->Sweep();
}

std::size_t AudioDevice::ChannelCount() {
    if (!IsOpen()) return 0;
    const Lock lock(device);
    mixer->Sweep();
    return mixer->ChannelCount();
}

bool AudioDevice::Holds(const Sound& sound) {
    if (!IsOpen()) return false;
    const Lock lock(device);
    return mixer->Holds(*sound.data);
}

}  // namespace vorlane
