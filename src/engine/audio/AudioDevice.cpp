#include "engine/audio/AudioDevice.h"

#include <AL/al.h>

#include <algorithm>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "base/Log.h"
#include "engine/audio/Audio.h"
#include "engine/internal/Lasting.h"

namespace vorlane {
namespace {

/// Longer sounds, the music, are decoded by a worker so that no frame stalls.
constexpr float kLongestDecodedAtOnce = 5;

using Decoder = std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)>;

Decoder OpenDecoder(const std::string& bytes) {
    int error = 0;
    return {stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                   &error, nullptr),
            &stb_vorbis_close};
}

ALint SourceValue(ALuint source, ALenum property) {
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

}  // namespace

bool SoundData::ReadHeader() {
    const Decoder decoder = OpenDecoder(encoded);
    if (!decoder) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(decoder.get());
    channels = std::min(info.channels, 2);
    sampleRate = static_cast<int>(info.sample_rate);
    length = stb_vorbis_stream_length_in_seconds(decoder.get());
    return true;
}

void SoundData::Decode() {
    const Decoder decoder = OpenDecoder(encoded);
    if (!decoder) return;
    const auto channelCount = static_cast<std::size_t>(channels);
    samples.resize(stb_vorbis_stream_length_in_samples(decoder.get()) * channelCount);
    const int decoded = stb_vorbis_get_samples_short_interleaved(decoder.get(), channels, samples.data(),
                                                                 static_cast<int>(samples.size()));
    samples.resize(static_cast<std::size_t>(decoded) * channelCount);
}

AudioDevice& AudioDevice::Get() {
    return Lasting<AudioDevice>();
}

void AudioDevice::Open() {
    if (IsOpen()) return;
    device = alcOpenDevice(nullptr);
    if (device != nullptr) context = alcCreateContext(device, nullptr);
    if (context != nullptr) {
        alcMakeContextCurrent(context);
        return;
    }
    Close();
    Log::Info("[Audio] No device was found, so the game is silent");
}

void AudioDevice::Close() {
    if (context != nullptr) {
        alDeleteSources(static_cast<ALsizei>(spare.size()), spare.data());
        spare.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(std::exchange(context, nullptr));
    }
    if (device != nullptr) alcCloseDevice(std::exchange(device, nullptr));
}

bool AudioDevice::Upload(Sound& sound) {
    SoundData& data = *sound.data;
    if (data.buffer != 0) return true;
    if (!data.decoding && !data.encoded.empty()) {
        if (data.length <= kLongestDecodedAtOnce) {
            data.Decode();
        } else {
            data.decoding = Task::Run([held = sound.data] { held->Decode(); });
        }
    }
    if (data.decoding && !data.decoding->IsCompleted()) return false;

    alGenBuffers(1, &data.buffer);
    alBufferData(data.buffer, data.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.samples.data(),
                 static_cast<ALsizei>(data.samples.size() * sizeof(std::int16_t)), data.sampleRate);
    data.samples = std::vector<std::int16_t>();
    data.encoded = std::string();
    return data.buffer != 0;
}

unsigned AudioDevice::TakeChannel() {
    const auto idle =
        std::ranges::find_if(spare, [](ALuint source) { return SourceValue(source, AL_SOURCE_STATE) != AL_PLAYING; });
    ALuint source = 0;
    if (idle != spare.end()) {
        source = *idle;
        spare.erase(idle);
    } else {
        alGenSources(1, &source);
    }
    return source;
}

unsigned AudioDevice::Cue(Sound& sound, float position) {
    if (!IsOpen() || !Upload(sound)) return 0;
    const ALuint source = TakeChannel();
    if (source == 0) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sound.data->buffer));
    alSourcef(source, AL_SEC_OFFSET, position);
    return source;
}

void AudioDevice::Adjust(unsigned channel, float volume, float pitch, bool loop) {
    alSourcef(channel, AL_GAIN, Clamp01(volume));
    alSourcef(channel, AL_PITCH, pitch);
    alSourcei(channel, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::Begin(unsigned channel) {
    alSourcePlay(channel);
}

void AudioDevice::Release(unsigned channel, bool letRingOut) {
    if (letRingOut) {
        alSourcei(channel, AL_LOOPING, AL_FALSE);
    } else {
        alSourceStop(channel);
    }
    spare.push_back(channel);
}

void AudioDevice::Forget(SoundData& data) {
    if (!IsOpen() || data.buffer == 0) return;
    for (const ALuint source : spare) {
        if (SourceValue(source, AL_BUFFER) != static_cast<ALint>(data.buffer)) continue;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    alDeleteBuffers(1, &data.buffer);
    data.buffer = 0;
}

}  // namespace vorlane
