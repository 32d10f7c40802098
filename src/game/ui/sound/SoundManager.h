#pragma once

#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "game/foundation/records/ScreenEnums.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class Sound;
class SoundPlayer;
class Voice;

/// The one owner of sound: the music, the effects, and the modes in which a full-screen popup quiets the battle.
/// data/sound tells what each number sounds like.
class SoundManager : public SingletonGameObject<SoundManager> {
public:
    enum class RESTRICTION_BGM { NONE = 0, HALF = 1, FULL = 2 };

    /// How many idle players are kept; any number may play at once.
    static constexpr std::size_t SOUND_POOL_MAX = 24;
    static constexpr float pitchBgmFever = 1.4f;
    /// The preferences that hold the base volumes.
    static constexpr const char* kMusicVolumeKey = "SoundValue0";
    static constexpr const char* kEffectVolumeKey = "SoundValue1";

    // ---- Music ----

    /// Does nothing while that track is playing.
    void SetBGM(SOUND_BGM index);
    /// One of the three field tracks.
    void SetRandomBGM();
    void StopBGM();
    void SetPitchBgm(float pitchBgm);
    void SetPitchBgmFever() { SetPitchBgm(pitchBgmFever); }

    // ---- Volumes, as shares of the base volumes of the settings ----

    /// @param isException takes `volume` even in a restriction mode.
    void SetBGMVolume(float volume, bool isException = false);
    void SetEffectVolume(float volume);
    void SetMute(bool isMute);
    void SetOriginalVolumeBgm(float vol);
    void SetOriginalVolumeEffect(float vol);

    // ---- Effects ----

    void PlayEffect(SOUND_EFFECT index, float delay = 0, bool loop = false);
    /// By the clip's name, which is its number: "42".
    void PlayEffect(std::string_view fileName);
    /// Plays even while effects are muted or restricted.
    void PlayEffectWithVolume(SOUND_EFFECT index, float volume);
    /// The skill's own clip, if it has one.
    void PlaySkillEffect(int skillKey);
    /// Returns whether the worn costume has attack voices, even when it is too soon for another.
    bool PlayCostumeAttackVoice();

    static bool CharVoiceOn();
    static void SetCharVoiceOn(bool on);
    static bool EnemyVoiceOn();
    static void SetEnemyVoiceOn(bool on);

    // ---- Restriction modes ----

    /// While on, only the interface's own effects and those added are heard.
    void SetRestrictionEffectMode(bool isRestrectionEffectModeSound);
    bool IsRestrectionEffectMode() const { return isRestrectionEffectMode; }
    /// Switches the mode on, and allows more.
    void AddRestrictionEffect(SOUND_EFFECT effect);
    void AddRestrictionEffect(const std::vector<SOUND_EFFECT>& arr);
    void RemoveRestrictEffect(const std::vector<SOUND_EFFECT>& arr);
    void SetBgmRestrictionMode(RESTRICTION_BGM bgm = RESTRICTION_BGM::NONE);

    void OnCreate() override;

    Ref<Voice> m_BGMSource1;
    RESTRICTION_BGM restrictionBgm = RESTRICTION_BGM::NONE;
    float volumeEffect = 1;  ///< Already multiplied by the base volume.
    float bgmVolumeOriginal = 1;
    float effectVolumeOriginal = 1;

private:
    using Clip = std::shared_ptr<Sound>;

    float GetBGMVolume(float volume, bool isException) const;
    bool CanPlayEffect(SOUND_EFFECT effect) const;
    const Clip& EffectClip(SOUND_EFFECT index);
    Ref<SoundPlayer> PlayClip(Clip audio, float delay, bool loop);
    Ref<SoundPlayer> GetSoundPlayer();
    void ReleaseSoundPlayer(Ref<SoundPlayer> sp);

    bool isRestrectionEffectMode = false;
    std::vector<SOUND_EFFECT> restrectionEffects;
    double costumeVoiceBlockUntil = 0;
    int lastTapFrame = -1;
    std::vector<Ref<SoundPlayer>> _soundPool;

    // Clips are loaded when they are first asked for.
    std::map<SOUND_EFFECT, Clip> effectList;
    std::map<int, Clip> SkillEffects;
    std::map<int, std::vector<Clip>> costumeVoiceCache;
};

}  // namespace vorlane
