#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Tasks.h"

namespace vorlane {

class Sound;

/// A sound's bytes on their way from the file to the device.
struct SoundData {
    int channels = 1;
    int sampleRate = 0;
    float length = 0;

    /// The Ogg Vorbis file; empty for a sound made from samples.
    std::string encoded;
    /// Interleaved. Only the decoding task touches them until it is completed.
    std::vector<std::int16_t> samples;
    std::optional<Task> decoding;
    /// The device's copy, or 0.
    unsigned buffer = 0;

    /// Reads the format and length from `encoded`. Returns false if it is no Ogg Vorbis file.
    bool ReadHeader();
    void Decode();
};

/// The OpenAL device and its channels. A channel is named by a number, and 0 is none.
class AudioDevice {
public:
    static AudioDevice& Get();

    void Open();
    void Close();
    bool IsOpen() const { return context != nullptr; }

    /// Readies a channel with a sound, `position` seconds in. Gives 0 while the sound is being decoded or no channel is
    /// free.
    unsigned Cue(Sound& sound, float position);
    void Begin(unsigned channel);
    void Adjust(unsigned channel, float volume, float pitch, bool loop);
    /// Gives a channel back. With `letRingOut` the end of its sound is still heard.
    void Release(unsigned channel, bool letRingOut);
    /// Frees the device's copy of a sound that is going away.
    void Forget(SoundData& data);

private:
    /// Returns false while the samples are not ready.
    static bool Upload(Sound& sound);
    unsigned TakeChannel();

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    /// The channels that no voice holds.
    std::vector<unsigned> spare;
};

}  // namespace vorlane
