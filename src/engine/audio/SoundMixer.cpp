#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Numbers.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace vorlane {
namespace {

/// Frames that a streamed channel decodes at a time: an eighth of a second of music.
constexpr std::size_t kStreamWindow = 4096;
constexpr float kFromSample = 1.0F / 32768.0F;
/// Where many loud sounds at once are turned down rather than clipped, and how fast: the attack in frames and the
/// recovery in seconds.
constexpr float kCeiling = 0.98F;
constexpr std::size_t kLimiterAttack = 32;
constexpr float kLimiterRecovery = 0.25F;

using Decoder = std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)>;

Decoder OpenDecoder(const std::string& bytes) {
    int error = 0;
    return {stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                   &error, nullptr),
            &stb_vorbis_close};
}

std::int16_t ToSample(float value) {
    return SaturatingCast<std::int16_t>(RoundHalfEven(value * 32768.0F));
}

}  // namespace

// ---- SoundData ----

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
    if (streamed || encoded.empty()) return;
    if (const Decoder decoder = OpenDecoder(encoded)) {
        const auto channelCount = static_cast<std::size_t>(channels);
        samples.resize(stb_vorbis_stream_length_in_samples(decoder.get()) * channelCount);
        const int decoded = stb_vorbis_get_samples_short_interleaved(decoder.get(), channels, samples.data(),
                                                                     static_cast<int>(samples.size()));
        samples.resize(static_cast<std::size_t>(std::max(decoded, 0)) * channelCount);
        samples.shrink_to_fit();
    }
    // The samples are all that is heard from now on.
    encoded = std::string();
}

// ---- A channel ----

struct SoundMixer::Channel {
    std::shared_ptr<SoundData> data;
    /// In frames of the sound. A streamed sound's count on past its end as it loops; a decoded one's wrap.
    double position = 0;
    float volume = 1;
    /// The volume at the end of the last mix, from which the next one glides to `volume`.
    float heardVolume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    bool finished = false;
    /// Ends once the next mix has glided it to silence.
    bool fading = false;

    // A streamed sound's decoder, and the frames of it at hand: [windowFirst, windowFirst + windowFrames).
    Decoder decoder{nullptr, &stb_vorbis_close};
    std::vector<std::int16_t> window;
    std::int64_t windowFirst = 0;
    std::size_t windowFrames = 0;
    /// The frame at which a streamed sound that no longer loops ends, once its decoder has reached it.
    std::int64_t streamEnd = -1;

    int Channels() const { return data->channels; }

    /// The frame `frame` for a decoded sound, which wraps while it loops and is silent past its end.
    const std::int16_t* DecodedFrame(std::int64_t frame) const {
        const auto count = static_cast<std::int64_t>(data->Frames());
        if (frame >= count) {
            if (!loop) return nullptr;
            frame %= count;
        }
        return &data->samples[static_cast<std::size_t>(frame) * static_cast<std::size_t>(Channels())];
    }

    /// Decodes on until the window holds `frame` or the sound has ended; the window then starts at `keep`.
    void Stream(std::int64_t keep, std::int64_t frame) {
        const auto channelCount = static_cast<std::size_t>(Channels());
        const auto dropped = static_cast<std::size_t>(
            std::clamp<std::int64_t>(keep - windowFirst, 0, static_cast<std::int64_t>(windowFrames)));
        std::memmove(window.data(), window.data() + dropped * channelCount,
                     (windowFrames - dropped) * channelCount * sizeof(std::int16_t));
        windowFirst += static_cast<std::int64_t>(dropped);
        windowFrames -= dropped;

        bool rewound = false;
        while (windowFrames < kStreamWindow && streamEnd < 0 &&
               frame >= windowFirst + static_cast<std::int64_t>(windowFrames)) {
            const int got = stb_vorbis_get_samples_short_interleaved(
                decoder.get(), Channels(), window.data() + windowFrames * channelCount,
                static_cast<int>((kStreamWindow - windowFrames) * channelCount));
            if (got > 0) {
                windowFrames += static_cast<std::size_t>(got);
                rewound = false;
            } else if (loop && !rewound) {
                // The end runs straight on into the start: no frame is lost or heard twice.
                stb_vorbis_seek_start(decoder.get());
                rewound = true;
            } else {
                streamEnd = windowFirst + static_cast<std::int64_t>(windowFrames);
            }
        }
    }

    const std::int16_t* StreamedFrame(std::int64_t frame, std::int64_t keep) {
        if (streamEnd >= 0 && frame >= streamEnd) return nullptr;
        if (frame >= windowFirst + static_cast<std::int64_t>(windowFrames)) Stream(keep, frame);
        if (frame < windowFirst || frame >= windowFirst + static_cast<std::int64_t>(windowFrames)) return nullptr;
        return &window[static_cast<std::size_t>(frame - windowFirst) * static_cast<std::size_t>(Channels())];
    }

    bool HasEnded() const {
        if (decoder) return streamEnd >= 0 && position >= static_cast<double>(streamEnd);
        return !loop && position >= static_cast<double>(data->Frames());
    }

    /// Adds this channel's share to `mix`, `outputRate` frames a second.
    void MixInto(std::span<float> mix, int outputRate) {
        const double step = static_cast<double>(data->sampleRate) / outputRate * pitch;
        const std::size_t frames = mix.size() / 2;
        if (step <= 0 || frames == 0) return;
        const float from = heardVolume;
        const float glide = (volume - from) / static_cast<float>(frames);
        const bool stereo = Channels() == 2;
        const auto decodedFrames = static_cast<double>(data->Frames());

        for (std::size_t at = 0; at < frames; ++at) {
            if (HasEnded()) {
                finished = true;
                break;
            }
            const auto first = SaturatingCast<std::int64_t>(position);
            const auto within = static_cast<float>(position - static_cast<double>(first));
            // The later frame first: reaching it may move the window, which keeps the earlier one.
            const std::int16_t* next = decoder ? StreamedFrame(first + 1, first) : DecodedFrame(first + 1);
            const std::int16_t* here = decoder ? StreamedFrame(first, first) : DecodedFrame(first);
            const float gain = (from + glide * static_cast<float>(at + 1)) * kFromSample;
            for (std::size_t side = 0; side < 2; ++side) {
                const std::size_t index = stereo ? side : 0;
                const float now = here ? here[index] : 0.0F;
                const float then = next ? next[index] : 0.0F;
                mix[at * 2 + side] += gain * (now + (then - now) * within);
            }
            position += step;
            if (!decoder && loop && position >= decodedFrames && decodedFrames > 0) {
                position = std::fmod(position, decodedFrames);
            }
        }
        heardVolume = volume;
        if (HasEnded() || fading) finished = true;
    }
};

// ---- SoundMixer ----

void SoundMixer::Drop::operator()(Channel* channel) const {
    delete channel;
}

SoundMixer::SoundMixer(int outputRate, std::size_t framesPerMix) : outputRate(outputRate) {
    // The device's thread then allocates nothing.
    scratch.reserve(framesPerMix * 2);
}

SoundMixer::~SoundMixer() = default;

void SoundMixer::SetOutputRate(int rate, std::size_t framesPerMix) {
    outputRate = rate;
    scratch.reserve(framesPerMix * 2);
}

SoundMixer::Cued SoundMixer::Prepare(std::shared_ptr<SoundData> data, double position) {
    if (!data || data->sampleRate <= 0) return nullptr;
    Cued cued(new Channel());
    const double frame = std::max(position, 0.0) * data->sampleRate;
    if (data->streamed) {
        cued->decoder = OpenDecoder(data->encoded);
        if (!cued->decoder) return nullptr;
        cued->window.resize(kStreamWindow * static_cast<std::size_t>(data->channels));
        const auto first = SaturatingCast<unsigned>(frame);
        if (first > 0 && stb_vorbis_seek(cued->decoder.get(), first) == 0) return nullptr;
        cued->windowFirst = first;
        cued->position = static_cast<double>(first);
    } else {
        data->Decode();
        if (data->Frames() == 0) return nullptr;
        cued->position = frame;
    }
    cued->data = std::move(data);
    return cued;
}

unsigned SoundMixer::Cue(std::shared_ptr<SoundData> data, double position) {
    return Add(Prepare(std::move(data), position));
}

unsigned SoundMixer::Add(Cued cued) {
    if (!cued) return 0;
    const unsigned channel = nextChannel++;
    if (nextChannel == 0) nextChannel = 1;
    channels.emplace(channel, std::move(cued));
    return channel;
}

void SoundMixer::Begin(unsigned channel) {
    if (const auto found = channels.find(channel); found != channels.end()) {
        Channel& playing = *found->second;
        playing.playing = true;
        playing.heardVolume = playing.volume;
    }
}

void SoundMixer::Adjust(unsigned channel, float volume, float pitch, bool loop) {
    const auto found = channels.find(channel);
    if (found == channels.end()) return;
    Channel& adjusted = *found->second;
    adjusted.volume = std::clamp(volume, 0.0F, 1.0F);
    adjusted.pitch = pitch;
    adjusted.loop = loop;
    if (!adjusted.playing) adjusted.heardVolume = adjusted.volume;
}

void SoundMixer::Release(unsigned channel, bool letRingOut) {
    const auto found = channels.find(channel);
    if (found == channels.end()) return;
    Channel& released = *found->second;
    if (letRingOut && released.playing && !released.finished) {
        released.loop = false;
    } else {
        channels.erase(found);
    }
}

void SoundMixer::FadeOut(unsigned channel) {
    const auto found = channels.find(channel);
    if (found == channels.end()) return;
    Channel& fading = *found->second;
    if (!fading.playing || fading.finished || fading.heardVolume <= 0) {
        channels.erase(found);
        return;
    }
    fading.volume = 0;
    fading.fading = true;
}

void SoundMixer::Sweep() {
    std::erase_if(channels, [](const auto& entry) { return entry.second->finished; });
}

void SoundMixer::Mix(std::span<std::int16_t> out) {
    scratch.assign(out.size() - out.size() % 2, 0.0F);
    for (auto& [number, channel] : channels) {
        if (channel->playing && !channel->finished) channel->MixInto(scratch, outputRate);
    }
    Limit();
    std::ranges::transform(scratch, out.begin(), ToSample);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(scratch.size()), out.end(), 0);
}

void SoundMixer::Limit() {
    float peak = 0;
    for (const float sample : scratch) peak = std::max(peak, std::abs(sample));
    const float needed = peak > kCeiling ? kCeiling / peak : 1.0F;
    const std::size_t frames = scratch.size() / 2;
    if (needed >= 1 && limiterGain >= 1) return;

    // Loud at once, and back to full over a few tenths of a second.
    const float recovery =
        1.0F - std::exp(-static_cast<float>(frames) / (kLimiterRecovery * static_cast<float>(outputRate)));
    const float from = limiterGain;
    limiterGain = std::min(needed, from + (1.0F - from) * recovery);
    const std::size_t glide = limiterGain < from ? std::min(frames, kLimiterAttack) : frames;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float gain = frame < glide
                               ? from + (limiterGain - from) * static_cast<float>(frame + 1) / static_cast<float>(glide)
                               : limiterGain;
        scratch[frame * 2] *= gain;
        scratch[frame * 2 + 1] *= gain;
    }
}

bool SoundMixer::Holds(const SoundData& data) const {
    return std::ranges::any_of(channels, [&data](const auto& entry) { return entry.second->data.get() == &data; });
}

}  // namespace vorlane
