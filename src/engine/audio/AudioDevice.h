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

    /// Opens the default device. Without one the game is silent until one is added.
    void Open();
    void Close();
    bool IsOpen() const { return device != 0; }
    /// SDL's number for the device, as its events name it; 0 while none is open.
    std::uint32_t Id() const { return device; }

    /// A device of the system's went away. If it was ours, the sound moves to the system's default one, where every
    /// channel goes on from where it was; without one the game is silent until a device is added.
    void Removed(std::uint32_t removed);
    /// A device was added: the game's sound comes back on the default one if it had lost its own.
    void Added();

    /// Readies a channel with a sound, `position` seconds in. Gives 0 without a device or for a sound that cannot be
    /// read.
    unsigned Cue(Sound& sound, float position);
    void Begin(unsigned channel);
    void Adjust(unsigned channel, float volume, float pitch, bool loop);
    /// Gives a channel back. With `letRingOut` the end of its sound is still heard.
    void Release(unsigned channel, bool letRingOut);
    /// Gives a channel back once it has faded to silence, which takes the device's next mix.
    void FadeOut(unsigned channel);

    /// Called in each frame with the real seconds since the last. Once no channel has been left for `kRestAfter`, the
    /// device is closed, so that its thread no longer wakes to mix silence; the next Cue opens it again, and a device
    /// added meanwhile is left for then.
    void RestWhileSilent(double seconds);
    /// Closed by RestWhileSilent, and not yet opened again.
    bool IsResting() const { return resting; }
    static constexpr double kRestAfter = 2;

    /// The channels that are cued, playing or ringing out.
    std::size_t ChannelCount();
    /// Whether any channel still reads that sound.
    bool Holds(const Sound& sound);

private:
    class Lock;

    static void Fill(void* self, std::uint8_t* stream, int bytes);
    /// Opens the default device onto `mixer`, and sets the mixer to its rate. Returns false without one.
    bool Connect();

    std::uint32_t device = 0;
    std::unique_ptr<SoundMixer> mixer;
    bool resting = false;
    double silentFor = 0;
};

}  // namespace vorlane
