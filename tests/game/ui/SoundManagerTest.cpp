/*
 * Checks which music and effects are heard and how loud, through the shared SoundManager. An
 * effect that is heard takes an active SoundPlayer below the manager's node, so the tests count
 * those players instead of listening; the music is read from the voice m_BGMSource1. Players go
 * inactive when their clip ends, which is why several tests run two seconds before counting
 * afresh.
 */
#include "game/ui/sound/SoundManager.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/sound/SoundPlayer.h"
#include "platform/Preferences.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "widgets/Button.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

using enum SOUND_EFFECT;

class SoundManagerTest : public EngineTest {
protected:
    // Counts the players that are active now; with Search::All the idle ones kept for reuse are
    // counted too.
    std::size_t Players(Search search = Search::ActiveOnly) const {
        return sound.node->GetAllInChildren<SoundPlayer>(search).size();
    }
    // Really plays the effect, so each call that is heard leaves one more player active until its
    // clip ends.
    bool IsHeard(SOUND_EFFECT effect) {
        const std::size_t before = Players();
        sound.PlayEffect(effect);
        return Players() > before;
    }

    // Has to stay above music, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    SoundManager& sound = *SoundManager::Instance();
    Voice& music = *sound.m_BGMSource1;
};

TEST_F(SoundManagerTest, ATrackThatIsPlayingIsNotRestarted) {
    sound.SetBGM(SOUND_BGM::NO_1);
    RunSeconds(1);
    sound.SetBGM(SOUND_BGM::NO_1);
    // After one second the position is still near 1, so the second request left the track alone. A
    // different track starts at 0.
    EXPECT_GT(music.Position(), 0.9f);
    sound.SetBGM(SOUND_BGM::NO_2);
    EXPECT_EQ(music.Position(), 0);
}

TEST_F(SoundManagerTest, TheLastTwoTracksLetGoAreKeptAndOlderOnesAreReadAgainWhenWanted) {
    sound.SetBGM(SOUND_BGM::NO_1);
    // Weak pointers, so that the test itself does not keep a track alive and expired() tells
    // whether the manager has let it go.
    const std::weak_ptr<Sound> first = music.sound;
    sound.SetBGM(SOUND_BGM::NO_2);
    const std::weak_ptr<Sound> second = music.sound;

    // A change of mode and back finds the track it left as it was.
    sound.SetBGM(SOUND_BGM::NO_1);
    EXPECT_EQ(music.sound, first.lock());
    EXPECT_TRUE(music.IsPlaying());

    // The one playing again counts as the latest: the third track pushes out only the older of the two set aside.
    sound.SetBGM(SOUND_BGM::NO_3);
    // Set aside so far: 2, then 1 when track 3 starts, then 3 when track 4 starts. With room for
    // two, track 2 goes and track 1 stays until track 5 pushes it out in turn.
    sound.SetBGM(SOUND_BGM::NO_4);
    EXPECT_TRUE(second.expired());
    EXPECT_FALSE(first.expired());
    sound.SetBGM(SOUND_BGM::NO_5);
    EXPECT_TRUE(first.expired());

    // One that something else still holds stays shared.
    const std::shared_ptr<Sound> held = music.sound;
    for (const SOUND_BGM other : {SOUND_BGM::NO_1, SOUND_BGM::NO_2, SOUND_BGM::NO_3}) sound.SetBGM(other);
    EXPECT_EQ(Sound::Load("Sound/Bgm/" + held->Name()), held);
    sound.SetBGM(SOUND_BGM::NO_2);
    ASSERT_NE(music.sound, nullptr);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(SoundManagerTest, RestrictionsOverrideTheMusicsVolume) {
    sound.SetOriginalVolumeBgm(0.8f);
    sound.SetBgmRestrictionMode(SoundManager::RESTRICTION_BGM::HALF);
    // Half of the chosen 0.8. With the second argument true, 0.25 is then applied to the chosen
    // volume and not to the halved one, giving 0.2. Under FULL the plain call with 0 changes
    // nothing, and 0.8 remains.
    EXPECT_FLOAT_EQ(music.volume, 0.4f);
    sound.SetBGMVolume(0.25f, true);
    EXPECT_FLOAT_EQ(music.volume, 0.2f);
    sound.SetBgmRestrictionMode(SoundManager::RESTRICTION_BGM::FULL);
    sound.SetBGMVolume(0);
    EXPECT_FLOAT_EQ(music.volume, 0.8f);
}

TEST_F(SoundManagerTest, OnlyAllowedEffectsAreHeard) {
    sound.AddRestrictionEffect(NO_20);
    // Adding an effect turns the restriction on. NO_5 is heard without having been added, while
    // NO_15 stays silent until the mode is switched off.
    EXPECT_TRUE(IsHeard(NO_20) && IsHeard(NO_5));
    EXPECT_FALSE(IsHeard(NO_15));
    sound.SetRestrictionEffectMode(false);
    EXPECT_TRUE(IsHeard(NO_15));

    sound.SetOriginalVolumeEffect(0);
    EXPECT_FALSE(IsHeard(NO_5));
    const std::size_t before = Players();
    // Brings its own volume, so it is heard even with the effects' volume at 0.
    sound.PlayEffectWithVolume(NO_41, 0.5f);
    EXPECT_EQ(Players(), before + 1);
}

TEST_F(SoundManagerTest, AButtonClicksOnceWhetherOrNotItsHandlerDoes) {
    const Ref<Button> button = Spawn<Button>();
    UiInput::SendClick(button->node);
    EXPECT_EQ(Players(), 1U);

    // Lets the first click end, so that the count below starts from none. A handler that plays a
    // sound must replace the button's own click: two players would mean both were heard.
    RunSeconds(2);
    button->onClick.Set([this] { sound.PlayEffect(NO_34); });
    UiInput::SendClick(button->node);
    EXPECT_EQ(Players(), 1U);
}

TEST_F(SoundManagerTest, FinishedPlayersAreKeptUpToTheLimitAndReused) {
    for (int i = 0; i < 30; ++i) sound.PlayEffect(NO_5);
    RunFrames(2);
    EXPECT_EQ(Players(), 30U);
    RunSeconds(2);
    EXPECT_EQ(Players(), 0U);

    // The same effect ended within two seconds above, so being active after two seconds shows that
    // the third argument makes it repeat.
    sound.PlayEffect(NO_5, 0, true);
    RunSeconds(2);
    EXPECT_EQ(Players(), 1U);
    // The total is still the limit, although one player is active: it was taken from the idle ones
    // and not added to them.
    EXPECT_EQ(Players(Search::All), SoundManager::SOUND_POOL_MAX);
}

class CostumeVoiceTest : public GameTest {
protected:
    std::vector<Ref<SoundPlayer>> Playing() const {
        return sound.node->GetAllInChildren<SoundPlayer>(Search::ActiveOnly);
    }
    /// Plays until the voice that is playing has ended.
    void RunOutTheVoice() const { RunSeconds(Playing().at(0)->m_Clip->Length() + 0.1f); }

    SoundManager& sound = *SoundManager::Instance();
};

TEST_F(CostumeVoiceTest, TheLastVoiceFinishesBeforeTheNextAndTheCostumeAnswersForItMeanwhile) {
    constexpr int kSilent = 810301;  // no voice set
    constexpr int kVoiced = 810309;
    Account().equippedCostume = kSilent;
    EXPECT_FALSE(sound.PlayCostumeAttackVoice());

    Account().equippedCostume = kVoiced;
    EXPECT_TRUE(sound.PlayCostumeAttackVoice());
    // True although no second voice starts: the answer means that the costume takes care of the
    // attack's sound, and the count of one shows that the first voice was left to finish.
    EXPECT_TRUE(sound.PlayCostumeAttackVoice());
    RunFrames(1);
    EXPECT_EQ(Playing().size(), 1U);

    RunOutTheVoice();
    EXPECT_TRUE(sound.PlayCostumeAttackVoice());
    RunFrames(1);
    EXPECT_EQ(Playing().size(), 1U);

    // The voice is an attack's sound, and is not heard when the attack's would not be.
    RunOutTheVoice();
    sound.SetRestrictionEffectMode(true);
    EXPECT_TRUE(sound.PlayCostumeAttackVoice());
    // The answer is still true under the restriction, but no player becomes active.
    EXPECT_TRUE(Playing().empty());
}

class StoredVolumesTest : public EngineTest {
protected:
    // Written in the constructor, before the test body asks for the manager, which has to take
    // them up by itself.
    StoredVolumesTest() {
        Preferences::SetFloat(SoundManager::kMusicVolumeKey, 0.6f);
        Preferences::SetFloat(SoundManager::kEffectVolumeKey, 0.3f);
    }
};

TEST_F(StoredVolumesTest, TheChosenVolumesAreHeardFromTheStartAndComeBackAfterAMute) {
    SoundManager& sound = *SoundManager::Instance();
    const Voice& music = *sound.m_BGMSource1;
    // At which volume a new effect is heard, with none other playing; -1 for not at all.
    const auto effectHeardAt = [&sound] {
        // Two seconds let earlier effects end, so that exactly one player is left to read the
        // volume from.
        RunSeconds(2);
        sound.PlayEffect(NO_5);
        RunFrames(1);
        const auto players = sound.node->GetAllInChildren<SoundPlayer>(Search::ActiveOnly);
        return players.size() == 1 ? players.front()->m_Audio->volume : -1.0f;
    };
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    EXPECT_FLOAT_EQ(effectHeardAt(), 0.3f);

    sound.SetMute(true);
    EXPECT_EQ(music.volume, 0);
    EXPECT_EQ(effectHeardAt(), -1.0f);
    // Nothing sets the volumes again here, so muting must not have overwritten the chosen 0.6 and
    // 0.3.
    sound.SetMute(false);
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    EXPECT_FLOAT_EQ(effectHeardAt(), 0.3f);
}

}  // namespace
}  // namespace vorlane
