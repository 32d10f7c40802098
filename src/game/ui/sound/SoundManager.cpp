/*
 * Plays one music track at a time through a single looping voice, and effects through a pool of
 * players. An effect asked for by number is checked against sleep, volume and the restriction
 * list, its clip is taken from a cache, and a player is set up that comes back to the pool when it
 * finishes. The player's chosen volumes are kept apart as originals, and passing changes such as
 * muting multiply them. OnCreate has to run first, since it adds the voice that the music methods
 * use.
 */
#include "game/ui/sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "game/battle/actors/BattleState.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/sound/SoundPlayer.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

using enum SOUND_EFFECT;

constexpr const char* kCharVoiceKey = "VoiceCharIndex";
constexpr const char* kEnemyVoiceKey = "VoiceEnemyIndex";
constexpr float kHalfVolume = 0.5f;
constexpr float kHighestPitch = 3;

constexpr std::array kFieldTracks = {SOUND_BGM::NO_0, SOUND_BGM::NO_4, SOUND_BGM::NO_1};
/// Popups, reveals and taps: what every restriction allows.
constexpr std::array kInterfaceEffects = {NO_5, NO_31, NO_34, NO_37, NO_38};
/// Skills and voices are heard whenever the hero's plain attack is.
constexpr SOUND_EFFECT kAttackEffect = NO_15;
constexpr SOUND_EFFECT kTapEffect = NO_34;

/// How many tracks that nothing plays any more keep their bytes. A battle's track and the field's that it left come
/// back at each change of mode, which would otherwise read a megabyte each time; more would only hold memory.
constexpr std::size_t kTracksKeptAside = 2;

/// The paths of the tracks let go but still held by the resources, the latest first.
std::vector<std::string>& TracksAside() {
    static std::vector<std::string> paths;
    // A static, so the list is registered once, on the first call.
    [[maybe_unused]] static const bool kept = RunState::Keep(paths);
    return paths;
}

std::string TrackPath(std::string_view name) {
    return Format("Sound/Bgm/{0}", name);
}

/// Notes that `letGo` no longer plays and `playing` does, and lets the resources forget the oldest track set aside.
void SetTrackAside(const std::string& letGo, const std::string& playing) {
    std::vector<std::string>& aside = TracksAside();
    // The track now playing must leave the list, or it could be released while in use; the other
    // leaves so as not to stand twice. With A and B aside, going from C to A gives C, B; going
    // from C to D gives C, A and releases B.
    std::erase_if(aside, [&](const std::string& path) { return path == letGo || path == playing; });
    aside.insert(aside.begin(), letGo);
    while (aside.size() > kTracksKeptAside) {
        Resources::Release<Sound>(aside.back());
        aside.pop_back();
    }
}

template <class List>
const auto& PickAtRandom(const List& list) {
    // The list must not be empty, as `at` throws on a bad index.
    return list.at(Random::Range(0, static_cast<int>(list.size())));
}

}  // namespace

void SoundManager::OnCreate() {
    SingletonGameObject::OnCreate();
    // The base class may have destroyed this object, which then must not add a voice or listen for
    // clicks.
    if (IsDestroyed()) return;

    m_BGMSource1 = node->Add<Voice>();
    m_BGMSource1->loop = true;
    m_BGMSource1->volume = bgmVolumeOriginal = Preferences::GetFloat(kMusicVolumeKey, 1);
    SetOriginalVolumeEffect(Preferences::GetFloat(kEffectVolumeKey, 1));

    UiInput::OnAnyClick().Add(Ref(this), [this](Ref<Node> clicked) {
        if (clicked->Get<Button>()) PlayEffect(kTapEffect);
    });
}

// ---- Music ----

void SoundManager::SetBGM(SOUND_BGM index) {
    const std::string path = TrackPath(std::to_string(static_cast<int>(index)));
    const Clip track = Sound::Load(path);
    // A track already playing runs on instead of starting over. If it was stopped it is played
    // again below, and is not set aside since it is also the previous one.
    if (m_BGMSource1->sound == track && m_BGMSource1->IsPlaying()) return;
    Clip previous = std::exchange(m_BGMSource1->sound, track);
    m_BGMSource1->Play();
    // A track is about a megabyte that would otherwise stay for the rest of the scene: the last few that nothing plays
    // any more are kept for a change of mode, and older ones are read again when next wanted.
    if (previous && previous != track) {
        // Rebuilt from the clip's name, which must be read before the reference is dropped.
        const std::string letGo = TrackPath(previous->Name());
        previous.reset();
        SetTrackAside(letGo, path);
    }
}

void SoundManager::SetRandomBGM() {
    SetBGM(PickAtRandom(kFieldTracks));
}

void SoundManager::StopBGM() {
    m_BGMSource1->Stop();
}

void SoundManager::SetPitchBgm(float pitchBgm) {
    m_BGMSource1->pitch = std::clamp(pitchBgm, -kHighestPitch, kHighestPitch);
}

// ---- Volumes ----

float SoundManager::GetBGMVolume(float volume, bool isException) const {
    // Sleep silences even an exception. Otherwise an exception gets the volume it asks for, while
    // FULL and the halving put a fixed one in its place; FULL is tested first and so wins over the
    // effect restriction.
    if (BattleState::IsAsleep()) return 0;
    if (!isException) {
        if (restrictionBgm == RESTRICTION_BGM::FULL) return 1;
        if (restrictionBgm == RESTRICTION_BGM::HALF || isRestrectionEffectMode) return kHalfVolume;
    }
    return Math::Clamp01(volume);
}

void SoundManager::SetBGMVolume(float volume, bool isException) {
    // A chosen volume of 0.8 under HALF gives 0.8 * 0.5 = 0.4. The original is left untouched, so
    // the next call starts from it again.
    m_BGMSource1->volume = bgmVolumeOriginal * GetBGMVolume(volume, isException);
}

void SoundManager::SetEffectVolume(float volume) {
    volumeEffect = Math::Clamp01(volume) * effectVolumeOriginal;
}

void SoundManager::SetMute(bool isMute) {
    const float volume = isMute ? 0 : 1;
    SetBGMVolume(volume);
    SetEffectVolume(volume);
}

void SoundManager::SetOriginalVolumeBgm(float vol) {
    bgmVolumeOriginal = vol;
    // Applies the new original at once, still under the current restriction.
    SetBGMVolume(1);
}

void SoundManager::SetOriginalVolumeEffect(float vol) {
    // Sets both, so any passing change of the effect volume ends here.
    effectVolumeOriginal = volumeEffect = vol;
}

// ---- Effects ----

bool SoundManager::CanPlayEffect(SOUND_EFFECT effect) const {
    // Refused before a clip is loaded or a player taken.
    if (BattleState::IsAsleep() || volumeEffect == 0 || effectVolumeOriginal == 0) return false;
    return !isRestrectionEffectMode || std::ranges::find(restrectionEffects, effect) != restrectionEffects.end();
}

const SoundManager::Clip& SoundManager::EffectClip(SOUND_EFFECT index) {
    // The entry is made before loading, so each effect is loaded once; a load that yields nothing
    // is remembered as well and not tried again.
    const auto [entry, isNew] = effectList.try_emplace(index);
    if (isNew) entry->second = Sound::Load(Format("Sound/Effect/{0}", static_cast<int>(index)));
    return entry->second;
}

// The tap check swaps in the current frame and compares the old one: a tap in frame 120 after one
// in 119 plays, and a second in 120 is dropped. Refused effects return earlier and leave the
// stored frame alone.
void SoundManager::PlayEffect(SOUND_EFFECT index, float delay, bool loop) {
    if (!CanPlayEffect(index)) return;
    // Every button clicks by itself, and must not click twice when its handler asks for the same.
    if (index == kTapEffect && std::exchange(lastTapFrame, Time::FrameCount()) == Time::FrameCount()) return;
    PlayClip(EffectClip(index), delay, loop);
}

void SoundManager::PlayEffect(std::string_view fileName) {
    const std::optional<int> number = ParseInt(fileName);
    // Text that is no number, or a number below zero or above NO_77, plays nothing.
    if (number && *number >= 0 && *number <= static_cast<int>(NO_77)) PlayEffect(static_cast<SOUND_EFFECT>(*number));
}

void SoundManager::PlayEffectWithVolume(SOUND_EFFECT index, float volume) {
    // Replaces the common effect volume that PlayClip has just put in.
    PlayClip(EffectClip(index), 0, false)->m_fVolume = volume;
}

void SoundManager::PlaySkillEffect(int skillKey) {
    const auto [entry, isNew] = SkillEffects.try_emplace(skillKey);
    if (isNew) entry->second = Sound::Load(Format("Sound/Skill/{0}", skillKey));
    // The clip is cached even when it may not be heard now; a skill without one stays silent.
    if (entry->second && CanPlayEffect(kAttackEffect)) PlayClip(entry->second, 0, false);
}

// Tells whether the costume has voices, not whether one was heard: it is also true while an
// earlier voice runs or effects are refused.
bool SoundManager::PlayCostumeAttackVoice() {
    if (!AccountManager::Existing()) return false;
    const Tables::CostumeItem* costume = Tables::CostumeItem::Get(Appearance::Costume());
    if (!costume || costume->VoiceSet < 1) return false;

    const auto [entry, isNew] = costumeVoiceCache.try_emplace(costume->VoiceSet);
    if (isNew) entry->second = Sound::LoadAll(Format("Sound/Voice{0}", costume->VoiceSet));
    if (entry->second.empty()) return false;

    // Voices do not overlap: one of 1.5 seconds started at 10 blocks the next until 11.5. Unscaled
    // time keeps this right when the game's speed changes.
    if (Time::Unscaled() >= costumeVoiceBlockUntil && CanPlayEffect(kAttackEffect)) {
        const Clip& voice = PickAtRandom(entry->second);
        costumeVoiceBlockUntil = Time::Unscaled() + voice->Length();
        PlayClip(voice, 0, false);
    }
    return true;
}

bool SoundManager::CharVoiceOn() {
    // On until the player switches it off, as a missing setting reads as 1.
    return Preferences::GetInt(kCharVoiceKey, 1) == 1;
}

void SoundManager::SetCharVoiceOn(bool on) {
    Preferences::SetInt(kCharVoiceKey, on ? 1 : 0);
}

bool SoundManager::EnemyVoiceOn() {
    return Preferences::GetInt(kEnemyVoiceKey, 1) == 1;
}

void SoundManager::SetEnemyVoiceOn(bool on) {
    Preferences::SetInt(kEnemyVoiceKey, on ? 1 : 0);
}

// ---- The pool of players ----

Ref<SoundPlayer> SoundManager::PlayClip(Clip audio, float delay, bool loop) {
    // The fields are set after the player is taken, since a reused one is reset on its way out of
    // the pool. The volume is copied, so later changes of volumeEffect do not alter this field.
    const Ref<SoundPlayer> player = GetSoundPlayer();
    player->m_Clip = std::move(audio);
    player->m_fDelay = delay;
    player->m_bLoop = loop;
    player->m_fVolume = volumeEffect;
    return player;
}

Ref<SoundPlayer> SoundManager::GetSoundPlayer() {
    while (!_soundPool.empty()) {
        const Ref<SoundPlayer> idle = _soundPool.back();
        _soundPool.pop_back();
        // A pooled player may have been destroyed meanwhile; it is dropped and the next one tried.
        if (!idle) continue;

        // Reset while still inactive, so that it does not wake with the last sound's settings.
        idle->ResetForReuse();
        idle->node->SetActive(true);
        return idle;
    }

    const Ref<SoundPlayer> created = node->AddChild<SoundPlayer>("SoundPlayer");
    // The way back into the pool.
    created->onFinished = Bind(&SoundManager::ReleaseSoundPlayer);
    return created;
}

void SoundManager::ReleaseSoundPlayer(Ref<SoundPlayer> sp) {
    if (!sp) return;
    // The limit counts idle players only: more may play at once, and those that finish when the
    // pool is full are destroyed.
    if (_soundPool.size() >= SOUND_POOL_MAX) {
        sp->node->Destroy();
        return;
    }
    sp->node->SetActive(false);
    _soundPool.push_back(sp);
}

// ---- Restriction modes ----

void SoundManager::SetRestrictionEffectMode(bool isRestrectionEffectModeSound) {
    // Set before the loop below: AddRestrictionEffect calls back here while the flag is off, and
    // the two would never end.
    isRestrectionEffectMode = isRestrectionEffectModeSound;
    if (!isRestrectionEffectModeSound) {
        // Effects added by callers are forgotten too, so the next restriction begins with the
        // interface effects alone.
        restrectionEffects.clear();
        return;
    }
    for (const SOUND_EFFECT effect : kInterfaceEffects) AddRestrictionEffect(effect);
}

void SoundManager::AddRestrictionEffect(SOUND_EFFECT effect) {
    if (!isRestrectionEffectMode) SetRestrictionEffectMode(true);
    if (std::ranges::find(restrectionEffects, effect) == restrectionEffects.end()) restrectionEffects.push_back(effect);
}

void SoundManager::AddRestrictionEffect(const std::vector<SOUND_EFFECT>& arr) {
    for (const SOUND_EFFECT effect : arr) AddRestrictionEffect(effect);
}

void SoundManager::RemoveRestrictEffect(const std::vector<SOUND_EFFECT>& arr) {
    // The mode stays on even when the list runs empty, and then every effect is refused by
    // CanPlayEffect.
    for (const SOUND_EFFECT effect : arr) std::erase(restrectionEffects, effect);
}

void SoundManager::SetBgmRestrictionMode(RESTRICTION_BGM bgm) {
    restrictionBgm = bgm;
    // HALF does not end up at a quarter: GetBGMVolume returns its own half in place of the one
    // passed.
    SetBGMVolume(bgm == RESTRICTION_BGM::HALF ? kHalfVolume : 1);
}

}  // namespace vorlane
