#include "engine/audio/Audio.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <unistd.h>

#include "base/Format.h"
#include "engine/Resources.h"
#include "engine/app/App.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundMixer.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

class AudioTest : public EngineTest {
protected:
    AudioTest() { voice->sound = Sound::FromSamples("one second", std::vector<std::int16_t>(8000), 8000); }

    Ref<Voice> voice = Spawn<Voice>();
};

TEST_F(AudioTest, AVoiceKeepsTimeWithoutADevice) {
    voice->pitch = 2;
    voice->Play(0.5F);
    RunSeconds(0.9);
    EXPECT_TRUE(voice->IsPlaying());
    RunSeconds(0.2);
    EXPECT_FALSE(voice->IsPlaying());

    voice->pitch = 1;
    voice->loop = true;
    voice->Seek(0.5F);
    voice->Play();
    RunSeconds(1.25);
    EXPECT_NEAR(voice->Position(), 0.75, 0.02);
}

TEST_F(AudioTest, EveryKindOfPauseHoldsThePosition) {
    const std::function<void(bool)> pauses[] = {[&](bool paused) { paused ? voice->Pause() : voice->Resume(); },
                                                Audio::SetPaused, App::SetPaused};
    for (const auto& pause : pauses) {
        voice->Play();
        RunSeconds(0.5);
        pause(true);
        RunSeconds(2);
        pause(false);
        RunSeconds(0.25);
        EXPECT_NEAR(voice->Position(), 0.75, 0.04);
    }
}

TEST_F(AudioTest, ShippedSoundsPlayOnADeviceAndASwitchOfTrackLetsTheOldOneGo) {
    // SDL's device that plays to nobody, in real time.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Open();
    AudioDevice& device = AudioDevice::Get();
    ASSERT_TRUE(device.IsOpen());
    const std::shared_ptr<Sound> first = Sound::Load("Sound/Bgm/0");
    const std::shared_ptr<Sound> second = Sound::Load("Sound/Bgm/1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Name(), "0");
    EXPECT_GT(first->Length(), 5);
    EXPECT_EQ(Sound::Load("Sound/Bgm/none"), nullptr);

    voice->sound = first;
    voice->loop = true;
    voice->Play();
    const std::vector<std::shared_ptr<Sound>> calls = Sound::LoadAll("Sound/Voice1");
    ASSERT_FALSE(calls.empty());
    const auto queued = std::chrono::steady_clock::now();
    for (const auto& effect : calls) Audio::PlayOnce(effect);
    RunFrames(2);
    // Each call has a channel of its own, but the device plays in real time: on a machine whose cores are all taken,
    // a call shorter than the time it took to get here may have ended already. Those that last longer still play.
    const std::size_t channels = device.ChannelCount();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - queued).count();
    std::size_t lasting = 0;
    for (const auto& effect : calls) lasting += effect->Length() > elapsed;
    EXPECT_GE(channels, lasting + 1) << elapsed << " s after the calls";
    EXPECT_LE(channels, calls.size() + 1);
    EXPECT_TRUE(device.Holds(*first));

    // The calls end, on the device's own clock, and give their channels back; the music plays on.
    RunSeconds(1.5);
    for (int wait = 0; wait < 300 && device.ChannelCount() > 1; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(device.ChannelCount(), 1U);
    voice->sound = second;
    voice->Play();
    RunFrames(2);
    EXPECT_FALSE(device.Holds(*first));
    EXPECT_TRUE(device.Holds(*second));
    EXPECT_EQ(device.ChannelCount(), 1U);

    voice->Stop();
    EXPECT_EQ(device.ChannelCount(), 0U);
    Audio::Close();
}

TEST_F(AudioTest, TheDeviceThreadMixesOnWhileTheGameChangesEveryPartOfTheSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Open();
    AudioDevice& device = AudioDevice::Get();
    ASSERT_TRUE(device.IsOpen());
    const std::shared_ptr<Sound> tracks[] = {Sound::Load("Sound/Bgm/0"), Sound::Load("Sound/Bgm/1")};
    const std::vector<std::shared_ptr<Sound>> calls = Sound::LoadAll("Sound/Voice1");
    ASSERT_TRUE(tracks[0] && tracks[1] && !calls.empty());
    voice->sound = tracks[0];
    voice->loop = true;
    voice->Play();

    // Each step is taken on the main thread while the device's own one mixes, a fiftieth of a second at a time.
    const std::function<void(int)> steps[] = {
        [](int round) { Audio::SetVolume(static_cast<float>(round % 10) / 10); },
        [&](int round) { voice->volume = static_cast<float>(round % 7) / 7; },
        [&](int round) {
            Audio::PlayOnce(calls[static_cast<std::size_t>(round) % calls.size()], 1,
                            0.5F + 0.1F * static_cast<float>(round % 10));
        },
        [&](int round) {
            voice->sound = tracks[round % 2];
            voice->Play();
        },
        [&](int round) { voice->pitch = round % 3 == 0 ? 1.5F : 1; },
        [](int round) { Audio::SetPaused(round % 2 == 0); },
        [](int round) { App::SetPaused(round % 2 == 0); },
        [&](int /*round*/) {
            voice->Stop();
            voice->Play();
        },
        [&](int /*round*/) { device.Removed(device.Id()); },
    };
    for (int round = 0; round < 40; ++round) {
        for (const auto& step : steps) {
            step(round);
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    Audio::SetPaused(false);
    App::SetPaused(false);
    voice->pitch = 1;
    voice->sound = tracks[1];
    voice->Play();
    RunFrames(2);

    // The device that took over still mixes: the calls end on its clock, and only the music is left.
    ASSERT_TRUE(device.IsOpen());
    for (int wait = 0; wait < 500 && device.ChannelCount() > 1; ++wait) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(device.ChannelCount(), 1U);
    EXPECT_TRUE(device.Holds(*tracks[1]));
    Audio::Close();
    EXPECT_FALSE(device.IsOpen());
}

// What nobody would hear is not mixed: a voice turned down to nothing gives up its channel, and once no channel has
// been left for a while the device closes, so that its thread no longer wakes. Heard again, the voice comes back where
// its time has reached, on a device opened again; an effect opens it too.
TEST_F(AudioTest, ASilentGameLetsItsDeviceRestAndASoundHeardAgainOpensIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Open();
    AudioDevice& device = AudioDevice::Get();
    ASSERT_TRUE(device.IsOpen());
    const std::shared_ptr<Sound> music = Sound::Load("Sound/Bgm/0");
    ASSERT_TRUE(music);
    voice->sound = music;
    voice->loop = true;
    voice->Play();
    RunSeconds(0.5);
    ASSERT_EQ(device.ChannelCount(), 1U);

    const std::function<void(bool)> silences[] = {
        [&](bool silent) { voice->volume = silent ? 0 : 1; },
        [&](bool silent) { voice->mute = silent; },
        [](bool silent) { Audio::SetVolume(silent ? 0 : 1); },
    };
    for (const auto& silence : silences) {
        silence(true);
        RunFrames(1);
        // The channel glides to silence over the device's next mix, on its own clock.
        for (int wait = 0; wait < 300 && device.ChannelCount() > 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(device.ChannelCount(), 0U) << "a silent voice kept its channel";
        EXPECT_TRUE(device.IsOpen()) << "the device closed at once";
        const float before = voice->Position();
        RunSeconds(AudioDevice::kRestAfter + 0.5);
        EXPECT_TRUE(device.IsResting());
        EXPECT_FALSE(device.IsOpen());
        EXPECT_NEAR(voice->Position(), before + AudioDevice::kRestAfter + 0.5, 0.05) << "its time stood still";

        // A device added meanwhile waits for the next sound.
        device.Added();
        EXPECT_FALSE(device.IsOpen());
        silence(false);
        RunFrames(1);
        EXPECT_TRUE(device.IsOpen());
        EXPECT_FALSE(device.IsResting());
        EXPECT_EQ(device.ChannelCount(), 1U);
        EXPECT_TRUE(device.Holds(*music));
    }

    voice->Stop();
    RunSeconds(AudioDevice::kRestAfter + 0.5);
    ASSERT_TRUE(device.IsResting());
    const std::vector<std::shared_ptr<Sound>> calls = Sound::LoadAll("Sound/Voice1");
    ASSERT_FALSE(calls.empty());
    Audio::PlayOnce(calls.front());
    RunFrames(1);
    EXPECT_TRUE(device.IsOpen());
    Audio::Close();
    EXPECT_FALSE(device.IsResting());
}

// The build writes what every shipped sound's header says, which loads take in place of the files' own: it must say
// what reading each file says, to the bit of each length.
TEST_F(AudioTest, TheShippedHeadersSayWhatEachSoundsOwnHeaderSays) {
    const std::optional<std::string> shipped = Resources::Read("Sound/headers.tsv");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(*shipped, Sound::HeaderListing());
    EXPECT_NE(shipped->find("Sound/Bgm/0\t"), std::string::npos);
    EXPECT_NE(shipped->find("Sound/Effect/34\t"), std::string::npos);
}

// A track let go is read again when next wanted, its header from what the first reading found: each is as long as its
// own bytes tell, whichever was read first.
TEST_F(AudioTest, ATrackReadAgainHasTheHeaderThatItsBytesTell) {
    for (const char* path : {"Sound/Bgm/1", "Sound/Bgm/0", "Sound/Bgm/1", "Sound/Effect/34", "Sound/Bgm/0"}) {
        std::shared_ptr<Sound> sound = Sound::Load(path);
        ASSERT_TRUE(sound) << path;
        SoundData own;
        own.encoded = *Resources::Read(path);
        ASSERT_TRUE(own.ReadHeader());
        EXPECT_EQ(sound->Length(), own.length) << path;
        sound.reset();
        Resources::Release<Sound>(path);
    }
}

// Other bytes at a track's path, as a new build of the resources brings, are read afresh: the header is the new one's.
TEST_F(AudioTest, OtherBytesAtATracksPathAreReadForTheirOwnHeader) {
    const std::filesystem::path shipped = Resources::Folder();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / Concat("vorlane-audio-", ::getpid());
    std::filesystem::create_directories(folder / "Sound");
    struct Restore {
        std::filesystem::path shipped, folder;
        ~Restore() {
            Resources::SetFolder(shipped);
            std::filesystem::remove_all(folder);
        }
    } restore{shipped, folder};
    const std::string first = *Resources::Read("Sound/Bgm/1");
    const std::string second = *Resources::Read("Sound/Bgm/0");
    ASSERT_GT(second.size(), first.size());
    Resources::SetFolder(folder);
    // The second cut to the first's size: the same size, other bytes, and a length of its own.
    for (const std::string& bytes : {first, second.substr(0, first.size()), first}) {
        std::ofstream(folder / "Sound/Track.ogg", std::ios::binary | std::ios::trunc) << bytes;
        std::shared_ptr<Sound> sound = Sound::Load("Sound/Track");
        ASSERT_TRUE(sound);
        SoundData own;
        own.encoded = *Resources::Read("Sound/Track");
        ASSERT_TRUE(own.ReadHeader());
        EXPECT_EQ(sound->Length(), own.length);
        sound.reset();
        Resources::Release<Sound>("Sound/Track");
    }
}

}  // namespace
}  // namespace vorlane
