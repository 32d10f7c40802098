#include "engine/audio/Audio.h"

#include <AL/al.h>

#include <cstdlib>

#include "engine/app/App.h"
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

TEST_F(AudioTest, ShippedSoundsPlayOnADeviceWithoutErrors) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    Audio::Open();
    voice->sound = Sound::Load("Sound/Bgm/0");
    ASSERT_TRUE(voice->sound);
    EXPECT_EQ(voice->sound->Name(), "0");
    EXPECT_GT(voice->sound->Length(), 5);
    EXPECT_EQ(Sound::Load("Sound/Bgm/none"), nullptr);

    voice->Play();
    for (const auto& effect : Sound::LoadAll("Sound/Voice1")) Audio::PlayOnce(effect);
    RunSeconds(3);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    Audio::Close();
}

}  // namespace
}  // namespace vorlane
