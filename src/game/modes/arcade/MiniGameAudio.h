#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Random.h"
#include "engine/Component.h"

namespace vorlane {

class Sound;
class Voice;

/// The one sound player of the mini-games: twelve voices at the game's effect volume, at most three of one clip.
class MiniGameAudio : public Component {
public:
    static constexpr int VoiceCount = 12;
    static constexpr int SameClipLimit = 3;

    /// The player of the hub above `owner`, or of `owner` itself; made when missing.
    static MiniGameAudio& For(Ref<Node> owner);

    /// Drops the sound when the clip is unknown, the volume is 0, or its voices are taken.
    void Play(std::string_view name, float gain, bool varyPitch);
    void StopAll();
    int ActiveVoices(std::string_view name = {}) const;

    float SettingsVolume = 1;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override { StopAll(); }
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;

private:
    void SyncSettings();

    std::map<std::string, std::shared_ptr<Sound>, std::less<>> clips;
    std::array<Ref<Voice>, VoiceCount> voices;
    std::array<float, VoiceCount> gains{};
    std::array<double, VoiceCount> ends{};
    /// Pitch variety is for show, apart from the games' seeded randomness.
    RandomStream pitchRandom{0x5146};
    bool paused = false;
    bool unfocused = false;
    float nextSync = -1;
    float appliedVolume = -1;
};

}  // namespace vorlane
