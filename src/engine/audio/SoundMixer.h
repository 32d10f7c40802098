#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vorlane {

/// A sound's bytes: its Ogg Vorbis file, and for a short sound the samples it decodes to.
struct SoundData {
    int channels = 1;
    int sampleRate = 0;
    float length = 0;
    /// Read from the file a piece at a time while it plays, and never decoded whole: the music.
    bool streamed = false;

    /// The Ogg Vorbis file; empty for a sound made from samples.
    std::string encoded;
    /// Interleaved; empty until a short sound is first heard, and always for a streamed one.
    std::vector<std::int16_t> samples;

    /// Reads the format and length from `encoded`. Returns false if it is no Ogg Vorbis file.
    bool ReadHeader();
    /// Decodes the whole of a short sound into `samples`, once.
    void Decode();
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

/// Mixes any number of sounds into one stereo stream, each with its own volume, rate and loop. A channel is named by
/// a number, and 0 is none. Not safe from two threads at once: the device calls Mix on its own thread, under its lock.
class SoundMixer {
public:
    /// Mixes `outputRate` frames a second, usually `framesPerMix` at a time.
    explicit SoundMixer(int outputRate, std::size_t framesPerMix = 0);
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;
    ~SoundMixer();

    /// A sound readied to play, apart from the mixer.
    struct Channel;
    struct Drop {
        void operator()(Channel* channel) const;
    };
    using Cued = std::unique_ptr<Channel, Drop>;

    int OutputRate() const { return outputRate; }
    /// For a new device, which may mix at another rate. Not while the device's thread mixes.
    void SetOutputRate(int rate, std::size_t framesPerMix);

    /// Readies a sound to be heard from `position` seconds in: the slow part of Cue, which touches no mixer and so
    /// needs no lock. A short sound is decoded here. Null for a sound that cannot be read.
    static Cued Prepare(std::shared_ptr<SoundData> data, double position);
    /// Gives a prepared sound a channel; it is silent until Begin. Gives 0 for none.
    unsigned Add(Cued cued);
    unsigned Cue(std::shared_ptr<SoundData> data, double position);
    void Begin(unsigned channel);
    void Adjust(unsigned channel, float volume, float pitch, bool loop);
    /// Gives a channel up. With `letRingOut` the rest of its sound is still heard, once, and the channel goes at its
    /// end.
    void Release(unsigned channel, bool letRingOut);
    /// Gives a channel up once it has glided to silence over the next mix, so that no step is heard; at once if it is
    /// silent already or has not begun.
    void FadeOut(unsigned channel);
    /// Drops the channels that have come to their end, outside the device's thread.
    void Sweep();

    /// Fills `out`, interleaved stereo, with the channels that are playing, and moves them on. Where together they
    /// would be too loud, all are turned down for a moment instead of clipped.
    void Mix(std::span<std::int16_t> out);

    /// The channels that are cued, playing or ringing out.
    std::size_t ChannelCount() const { return channels.size(); }
    /// Whether any channel still reads this sound.
    bool Holds(const SoundData& data) const;

private:
    /// Turns the mix down where it would clip, and back up as it quietens.
    void Limit();

    int outputRate;
    float limiterGain = 1;
    unsigned nextChannel = 1;
    std::map<unsigned, Cued> channels;
    std::vector<float> scratch;
};

}  // namespace vorlane
