#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/SoundMixer.h"

namespace vorlane {

class Sound;

/// The sound device, and the mixer that its own thread asks for samples. A channel is named by a number, and 0 is
/// none.
class AudioDevice {
public:
    static AudioDevice& Get();

    void Open();
    void Close();
    bool IsOpen() const { return device != 0; }

    /// Readies a channel with a sound, `position` seconds in. Gives 0 without a device or for a sound that cannot be
    /// read.
    unsigned Cue(Sound& sound, float position);
    void Begin(unsigned channel);
    void Adjust(unsigned channel, float volume, float pitch, bool loop);
    /// Gives a channel back. With `letRingOut` the end of its sound is still heard.
    void Release(unsigned channel, bool letRingOut);

    /// The channels that are cued, playing or ringing out.
    std::size_t ChannelCount();
    /// Whether any channel still reads that sound.
    bool Holds(const Sound& sound);

private:
    class Lock;

    static void Fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device = 0;
    std::unique_ptr<SoundMixer> mixer;
};

}  // namespace vorlane
