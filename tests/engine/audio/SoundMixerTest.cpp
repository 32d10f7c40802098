/*
 * Drives SoundMixer by hand, with no audio device, and checks the samples it writes. A test cues a
 * sound at a start time, sets the channel with Adjust, starts it with Begin, then pulls
 * interleaved stereo through Mix. Sweep follows Mix before a finished channel is expected to be
 * gone, while a release that cuts the sound off, or a fade of a silent or unbegun channel, must
 * take effect without either.
 */
#include "engine/audio/SoundMixer.h"

#include <gtest/gtest.h>

#include "engine/Resources.h"

namespace vorlane {
namespace {

// The check is an EXPECT, so a header that cannot be read fails the test and names the path, yet
// the data is still returned.
std::shared_ptr<SoundData> Read(std::string_view path, bool streamed) {
    auto data = std::make_shared<SoundData>();
    data->encoded = Resources::Read(path).value_or("");
    EXPECT_TRUE(data->ReadHeader()) << path;
    data->streamed = streamed;
    return data;
}

/// What a channel of `frames` frames puts out when heard at its own rate, at full volume and pitch 1.
std::vector<std::int16_t> Heard(SoundMixer& mixer, unsigned channel, std::size_t frames) {
    EXPECT_NE(channel, 0U);
    mixer.Adjust(channel, 1, 1, true);
    mixer.Begin(channel);
    std::vector<std::int16_t> out(frames * 2);
    // In pieces of an odd size, as a device asks, so that they straddle the decoder's own.
    for (std::size_t at = 0; at < out.size(); at += 2 * 997) {
        mixer.Mix(std::span(out).subspan(at, std::min<std::size_t>(2 * 997, out.size() - at)));
    }
    return out;
}

TEST(SoundMixerTest, ALoopRunsOnFromItsEndToItsStartWithNoGapOrRepeat) {
    struct Case {
        const char* path;
        double start;
        double loops;
    };
    for (const auto [path, start, loops] : {Case{"Sound/Effect/12", 0, 2.5}, Case{"Sound/Effect/12", 0.4, 2.5},
                                            Case{"Sound/Bgm/6", 0, 1.2}, Case{"Sound/Bgm/6", 30, 0.5}}) {
        const std::shared_ptr<SoundData> whole = Read(path, false);
        whole->Decode();
        const std::size_t frames = whole->Frames();
        const auto channels = static_cast<std::size_t>(whole->channels);
        const auto first = static_cast<std::size_t>(start * whole->sampleRate);
        ASSERT_GT(frames, first);

        for (const bool streamed : {true, false}) {
            SCOPED_TRACE(testing::Message() << path << " from " << start << (streamed ? ", streamed" : ", decoded"));
            SoundMixer mixer(whole->sampleRate);
            const std::shared_ptr<SoundData> data = streamed ? Read(path, true) : whole;
            const auto total = static_cast<std::size_t>(static_cast<double>(frames) * loops);
            const std::vector<std::int16_t> out = Heard(mixer, mixer.Cue(data, start), total);
            // Streaming must leave `samples` empty, while the decoded case reuses `whole`, whose
            // samples were filled above.
            EXPECT_TRUE(data->samples.empty() == streamed);

            std::size_t wrong = 0;
            std::size_t firstWrong = total;
            for (std::size_t at = 0; at < total; ++at) {
                // The expected frame wraps at the sound's length: with 1000 frames and a start at
                // frame 400, output frame 600 must be frame 0 again.
                const std::size_t frame = (first + at) % frames;
                const std::int16_t left = whole->samples[frame * channels];
                // With one channel this index is the left sample again, so a mono sound is
                // expected alike on both sides; with two it is the right one.
                const std::int16_t right = whole->samples[frame * channels + channels - 1];
                if (out[at * 2] != left || out[at * 2 + 1] != right) {
                    ++wrong;
                    firstWrong = std::min(firstWrong, at);
                }
            }
            EXPECT_EQ(wrong, 0U) << "first at frame " << firstWrong << " of " << total << ", a loop being " << frames;
        }
    }
}

TEST(SoundMixerTest, ASoundThatDoesNotLoopEndsAtItsLengthAtAnyRateAndPitch) {
    const std::shared_ptr<SoundData> effect = Read("Sound/Effect/12", false);
    effect->Decode();
    const auto frames = static_cast<double>(effect->Frames());
    struct Case {
        int outputRate;
        float pitch;
        bool streamed;
    };
    for (const auto [outputRate, pitch, streamed] :
         {Case{effect->sampleRate, 1, false}, Case{48000, 1, false}, Case{48000, 2, true}, Case{44100, 0.5F, true}}) {
        SCOPED_TRACE(testing::Message() << outputRate << " Hz at pitch " << pitch << (streamed ? ", streamed" : ""));
        SoundMixer mixer(outputRate);
        const unsigned channel = mixer.Cue(streamed ? Read("Sound/Effect/12", true) : effect, 0);
        mixer.Adjust(channel, 1, pitch, false);
        mixer.Begin(channel);

        // A higher output rate takes more frames and a higher pitch fewer: 22050 frames at 22050
        // Hz last 48000 output frames at 48000 Hz, or 24000 at pitch 2.
        const double expected = frames * outputRate / effect->sampleRate / pitch;
        // Stopping about four frames short must leave the channel playing; the 100 frames of
        // `rest` then carry it past the end.
        std::vector<std::int16_t> out(static_cast<std::size_t>(expected - 4) * 2);
        mixer.Mix(out);
        mixer.Sweep();
        EXPECT_EQ(mixer.ChannelCount(), 1U) << "ended early";

        std::vector<std::int16_t> rest(200);
        mixer.Mix(rest);
        mixer.Sweep();
        EXPECT_EQ(mixer.ChannelCount(), 0U) << "still playing";
        // The first 10 frames may still hold the sound's tail; after them the output must be exact
        // silence.
        EXPECT_TRUE(std::ranges::all_of(std::span(rest).subspan(20), [](std::int16_t sample) { return sample == 0; }));
    }
}

TEST(SoundMixerTest, SoundsTooLoudTogetherAreTurnedDownAndNotClipped) {
    const std::shared_ptr<SoundData> effect = Read("Sound/Effect/12", false);
    SoundMixer mixer(effect->sampleRate);
    for (int copy = 0; copy < 6; ++copy) {
        const unsigned channel = mixer.Cue(effect, copy * 0.01);
        mixer.Adjust(channel, 1, 1, false);
        mixer.Begin(channel);
    }
    std::vector<std::int16_t> out(effect->Frames() * 2);
    for (std::size_t at = 0; at < out.size(); at += 2048) {
        mixer.Mix(std::span(out).subspan(at, std::min<std::size_t>(2048, out.size() - at)));
    }
    const auto loudest = std::ranges::max(out, {}, [](std::int16_t sample) { return std::abs(sample); });
    // The projection only ranks the samples, so `loudest` keeps its sign and needs abs again. A
    // peak this near full scale shows that the mix was not merely made quiet.
    EXPECT_GT(std::abs(loudest), 30000);
    EXPECT_EQ(std::ranges::count_if(out, [](std::int16_t sample) { return std::abs(sample) >= 32767; }), 0);
}

TEST(SoundMixerTest, AReleasedChannelLetsItsSoundGoAtOnceOrAtItsEnd) {
    const std::shared_ptr<SoundData> music = Read("Sound/Bgm/6", true);
    SoundMixer mixer(music->sampleRate);
    std::vector<std::int16_t> out(2 * 4000);

    const unsigned cut = mixer.Cue(music, 0);
    Heard(mixer, cut, 1000);
    ASSERT_EQ(mixer.ChannelCount(), 1U);
    // No Mix or Sweep follows, so the sound must be let go within Release itself.
    mixer.Release(cut, false);
    EXPECT_FALSE(mixer.Holds(*music));
    EXPECT_EQ(mixer.ChannelCount(), 0U);

    // Ringing out, a looping track plays on to its end, once, and then goes.
    const unsigned ringing = mixer.Cue(music, music->length - 0.2);
    // At 44100 Hz, for example, 0.2 s is 8820 frames: 2000 are heard here, the next mix of 4000
    // leaves 2820, and the one after runs past the end.
    Heard(mixer, ringing, 2000);
    mixer.Release(ringing, true);
    mixer.Mix(out);
    mixer.Sweep();
    EXPECT_TRUE(mixer.Holds(*music));
    mixer.Mix(out);
    mixer.Sweep();
    EXPECT_FALSE(mixer.Holds(*music));
}

// A channel that fades out glides to silence over the next mix, with no step to be heard, and then goes; one that is
// silent already, or has not begun, goes at once.
TEST(SoundMixerTest, AFadedChannelGlidesToSilenceOverOneMixAndGoes) {
    const auto tone = std::make_shared<SoundData>();
    tone->sampleRate = 8000;
    // A constant level, so that a change in the output comes from the fade alone.
    tone->samples.assign(8000, 16000);
    SoundMixer mixer(8000);
    const unsigned fading = mixer.Cue(tone, 0);
    Heard(mixer, fading, 100);
    mixer.FadeOut(fading);
    ASSERT_TRUE(mixer.Holds(*tone));
    std::vector<std::int16_t> out(2 * 200);
    mixer.Mix(out);
    EXPECT_NEAR(out.front(), 16000, 100);
    // The middle of `out` is frame 100 of 200, where an even glide has halved 16000 to 8000.
    EXPECT_NEAR(out[out.size() / 2], 8000, 100);
    EXPECT_LE(std::abs(out.back()), 100);
    // Two samples back is the same side one frame earlier, so neither side may rise.
    for (std::size_t at = 2; at < out.size(); ++at) EXPECT_LE(out[at], out[at - 2]) << at;
    mixer.Sweep();
    EXPECT_FALSE(mixer.Holds(*tone));

    const unsigned silent = mixer.Cue(tone, 0);
    mixer.Adjust(silent, 0, 1, true);
    mixer.Begin(silent);
    mixer.FadeOut(silent);
    const unsigned unbegun = mixer.Cue(tone, 0);
    mixer.FadeOut(unbegun);
    EXPECT_EQ(mixer.ChannelCount(), 0U);
}

}  // namespace
}  // namespace vorlane
