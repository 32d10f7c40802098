#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

struct SoundData;

/// A piece of music or an effect, from an Ogg Vorbis file. An effect is decoded when first heard; music is decoded
/// while it plays, a piece at a time.
class Sound {
public:
    /// Null if the resource is missing or is no sound. Cached.
    static std::shared_ptr<Sound> Load(std::string_view path);
    /// Every sound of a resource folder, in the order of their paths.
    static std::vector<std::shared_ptr<Sound>> LoadAll(std::string_view folder);
    /// What the headers of the sounds of the resource folder say, a line each, which loads of the sounds take in
    /// place of reading each file's own where it is the file described: the build writes it beside them.
    static std::string HeaderListing();
    /// A mono sound made at run time.
    static std::shared_ptr<Sound> FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate);

    Sound(std::string soundName, std::shared_ptr<SoundData> soundData);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound();

    /// The file's name without folder or extension.
    const std::string& Name() const { return name; }
    /// In seconds.
    float Length() const;

private:
    friend class AudioDevice;

    std::string name;
    std::shared_ptr<SoundData> data;
};

/// Plays one sound at a time; make as many as are needed. It stops when it is disabled or hidden.
/// Its time runs on the frame loop's real clock, so it behaves the same with no audio device.
class Voice final : public Component {
public:
    std::shared_ptr<Sound> sound;
    float volume = 1;
    /// The rate of play: 2 is twice as fast and an octave up. At 0 and below nothing is heard.
    float pitch = 1;
    bool loop = false;
    bool mute = false;

    /// Plays `sound` from its start, or from where Seek has just put it, after `delay` real seconds.
    void Play(float delay = 0);
    void Stop();
    void Pause();
    void Resume();
    /// True during the delay, and false while paused.
    bool IsPlaying() const { return state == State::Playing; }
    bool IsPaused() const { return state == State::Paused; }

    /// Seconds into the sound.
    float Position() const { return static_cast<float>(position); }
    void Seek(float seconds);

private:
    friend class Audio;

    enum class State { Stopped, Playing, Paused };

    void OnCloned() override;
    void OnEnable() override;
    void OnDisable() override;

    void Advance(double delta);
    void SyncWithDevice();
    void ReleaseChannel(bool letRingOut = false);

    State state = State::Stopped;
    /// What Play began with: changing `sound` takes effect at the next Play.
    std::shared_ptr<Sound> playing;
    double position = 0;
    double delayLeft = 0;
    bool seekPending = false;
    bool justBegun = false;
    /// The device's channel while this is heard, else 0.
    unsigned channel = 0;
};

/// The whole of the game's sound.
class Audio {
public:
    /// Opens the default device, once in a run. Without one, or without this call, all is silent and nothing else
    /// differs.
    static void Open();
    static void Close();

    /// Plays an effect once, on a voice of the engine's own.
    static void PlayOnce(std::shared_ptr<Sound> sound, float volume = 1, float pitch = 1);

    static float Volume();
    static void SetVolume(float volume);
    static bool IsPaused();
    /// Holds every voice where it is.
    static void SetPaused(bool paused);
    /// Seconds of sound so far; it stands still while paused.
    static double Clock();

private:
    friend class App;
    friend class FrameLoop;

    static void Advance(double delta);
    /// Silences the device at once while the application is paused.
    static void Suspend(bool suspended);
};

}  // namespace vorlane
