#include "engine/audio/Audio.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "base/Format.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/internal/Roster.h"

namespace vorlane {
namespace {

struct Mixer {
    bool IsHeld() const { return paused || suspended; }

    float volume = 1;
    bool paused = false;
    bool suspended = false;
    bool justResumed = false;
    double clock = 0;
    /// Carries the voices of PlayOnce.
    Ref<Node> effects;
};

// A new run starts at full volume, neither paused nor suspended, at the start of its own clock.
const bool kForgotten = RunState::OnNewRun([] { Lasting<Mixer>() = {}; });

/// Longer sounds, the music, are decoded a piece at a time as they play, so that they never lie in memory whole and
/// no frame waits for them.
constexpr float kLongestDecodedWhole = 5;

/// Where the build writes the headers of the shipped sounds.
constexpr std::string_view kShippedHeaders = "Sound/headers.tsv";
/// The sounds' folder.
constexpr std::string_view kSounds = "Sound";

/// What the headers of the files read so far said. Reading one sets up a whole decoder, several million
/// instructions for a track, and a track that nothing plays any more is let go and read again when next wanted: the
/// music changes with every mode that a battle enters and leaves. Kept with the file's bytes' size and a hash of its
/// ends, so that other bytes at the same path are read afresh. The header is all in the ends: the stream's first
/// pages say its channels and rate, and carry its serial number, which each encoding draws anew; its last page, within
/// the last 64 KB (a page holds at most 65,307 bytes), gives its length. A track of a megabyte is so not hashed whole
/// at each reading.
///
/// The build writes what the headers of the shipped sounds say (`kShippedHeaders`, Sound::HeaderListing), so that a
/// start, and the first play of each effect, reads none of them; a line is taken for a file only as a header read
/// here would be, where the file's size and hash are the ones it was written of.
class Headers {
public:
    bool Recall(std::string_view path, SoundData& data) {
        const std::lock_guard lock(mutex);
        if (!shippedRead) TakeShipped();
        const auto found = headers.find(path);
        if (found == headers.end() || !found->second.Describes(data.encoded)) return false;
        data.channels = found->second.channels;
        data.sampleRate = found->second.sampleRate;
        data.length = found->second.length;
        return true;
    }

    void Note(std::string_view path, const SoundData& data) {
        const std::lock_guard lock(mutex);
        headers.insert_or_assign(std::string(path), Header{.size = data.encoded.size(),
                                                           .hash = HashOf(data.encoded),
                                                           .channels = data.channels,
                                                           .sampleRate = data.sampleRate,
                                                           .length = data.length});
    }

    /// One line of the shipped headers: the path as sounds are loaded by it, and the header's fields, its length by
    /// its bits.
    static std::string LineOf(std::string_view path, const SoundData& data) {
        return Format("{0}\t{1}\t{2}\t{3}\t{4}\t{5}\n", path, data.encoded.size(), HashOf(data.encoded), data.channels,
                      data.sampleRate, std::bit_cast<std::uint32_t>(data.length));
    }

private:
    struct Header {
        std::size_t size = 0;
        std::size_t hash = 0;
        int channels = 0;
        int sampleRate = 0;
        float length = 0;

        bool Describes(std::string_view bytes) const { return bytes.size() == size && HashOf(bytes) == hash; }
    };

    static std::size_t HashOf(std::string_view bytes) {
        constexpr std::size_t kEnd = 65536;
        const std::hash<std::string_view> hash;
        if (bytes.size() <= 2 * kEnd) return hash(bytes);
        return hash(bytes.substr(0, kEnd)) * 31 + hash(bytes.substr(bytes.size() - kEnd));
    }

    /// A line that does not read whole is passed by, and its sound's header read from its file.
    void TakeShipped() {
        shippedRead = true;
        const std::optional<std::string> listing = Resources::Read(kShippedHeaders);
        if (!listing) return;
        for (const std::string_view line : SplitViews(*listing, '\n')) {
            const std::vector<std::string_view> fields = SplitViews(line, '\t');
            Header header;
            std::uint32_t lengthBits = 0;
            if (fields.size() != 6 || !ReadWhole(fields[1], header.size) || !ReadWhole(fields[2], header.hash) ||
                !ReadWhole(fields[3], header.channels) || !ReadWhole(fields[4], header.sampleRate) ||
                !ReadWhole(fields[5], lengthBits)) {
                continue;
            }
            header.length = std::bit_cast<float>(lengthBits);
            headers.emplace(std::string(fields[0]), header);
        }
    }

    template <class Number>
    static bool ReadWhole(std::string_view text, Number& number) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return error == std::errc() && end == text.data() + text.size();
    }

    std::mutex mutex;
    std::map<std::string, Header, std::less<>> headers;
    bool shippedRead = false;
};

Headers& KnownHeaders() {
    static Headers headers;
    return headers;
}

std::shared_ptr<Sound> ReadSound(std::string_view path) {
    std::optional<std::string> bytes = Resources::Read(path);
    if (!bytes) return nullptr;
    auto data = std::make_shared<SoundData>();
    data->encoded = std::move(*bytes);
    if (!KnownHeaders().Recall(path, *data)) {
        if (!data->ReadHeader()) return nullptr;
        KnownHeaders().Note(path, *data);
    }
    data->streamed = data->length > kLongestDecodedWhole;
    return std::make_shared<Sound>(std::filesystem::path(path).stem().string(), std::move(data));
}

/// Its construction offers sound files to Resources.
struct SoundProvider {
    SoundProvider() { Resources::AddProvider<Sound>("", ReadSound); }
};

Ref<Voice> IdleEffectVoice() {
    Ref<Node>& effects = Lasting<Mixer>().effects;
    if (!effects) {
        effects = Node::Create("Sound effects");
        effects->KeepAcrossScenes();
    }
    for (Component* component : effects->ComponentsInPlace()) {
        auto* voice = static_cast<Voice*>(component);
        if (!voice->IsPlaying()) return voice;
    }
    return effects->Add<Voice>();
}

}  // namespace

// ---- Sound ----

std::shared_ptr<Sound> Sound::Load(std::string_view path) {
    Lasting<SoundProvider>();
    return Resources::Load<Sound>(path);
}

std::string Sound::HeaderListing() {
    std::string listing;
    // The listing itself, as any file that is no sound, has no header.
    for (const std::string& path : Resources::List(kSounds)) {
        const std::optional<std::string> bytes = Resources::Read(path);
        if (!bytes) continue;
        SoundData data;
        data.encoded = *bytes;
        if (data.ReadHeader()) listing += Headers::LineOf(path, data);
    }
    return listing;
}

std::vector<std::shared_ptr<Sound>> Sound::LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<Sound>> sounds;
    for (const std::string& path : Resources::List(folder)) {
        if (std::shared_ptr<Sound> sound = Load(path)) sounds.push_back(std::move(sound));
    }
    return sounds;
}

std::shared_ptr<Sound> Sound::FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate) {
    auto data = std::make_shared<SoundData>();
    data->sampleRate = sampleRate;
    data->length = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    data->samples = std::move(samples);
    return std::make_shared<Sound>(std::move(name), std::move(data));
}

Sound::Sound(std::string soundName, std::shared_ptr<SoundData> soundData)
    : name(std::move(soundName)), data(std::move(soundData)) {}

Sound::~Sound() = default;

float Sound::Length() const {
    return data->length;
}

// ---- Voice ----

void Voice::Play(float delay) {
    if (!IsActiveAndEnabled() || !sound) return;
    ReleaseChannel();
    playing = sound;
    if (!std::exchange(seekPending, false)) position = 0;
    delayLeft = std::max(delay, 0.0F);
    state = State::Playing;
    justBegun = true;
}

void Voice::Stop() {
    ReleaseChannel();
    state = State::Stopped;
    playing = nullptr;
    position = 0;
    seekPending = false;
}

void Voice::Pause() {
    if (state != State::Playing) return;
    state = State::Paused;
    ReleaseChannel();
}

void Voice::Resume() {
    if (state == State::Paused) state = State::Playing;
}

void Voice::Seek(float seconds) {
    position = std::max(seconds, 0.0F);
    seekPending = state != State::Playing;
    ReleaseChannel();
}

void Voice::OnCloned() {
    // The channel is the original's.
    channel = 0;
    Stop();
}

void Voice::OnEnable() {
    Roster<Voice>::Get().Add(this);
}

void Voice::OnDisable() {
    Roster<Voice>::Get().Remove(this);
    Stop();
}

void Voice::Advance(double delta) {
    // The frame in which Play was called had passed before the sound began.
    if (state != State::Playing || std::exchange(justBegun, false)) return;
    seekPending = false;
    if (delayLeft > 0) {
        delayLeft -= delta;
        return;
    }
    position += delta * std::max(pitch, 0.0F);
    const double length = playing->Length();
    if (position < length) return;
    if (loop && length > 0) {
        position = std::fmod(position, length);
        return;
    }
    ReleaseChannel(true);
    Stop();
}

void Voice::SyncWithDevice() {
    const Mixer& mixer = Lasting<Mixer>();
    if (state != State::Playing || delayLeft > 0 || pitch <= 0 || mixer.IsHeld()) {
        ReleaseChannel();
        return;
    }
    AudioDevice& device = AudioDevice::Get();
    // What nobody would hear is neither mixed nor decoded: the channel fades and goes, and the sound is cued again
    // where its time has reached once it is heard again, as after a pause.
    const float heard = mute ? 0 : volume * mixer.volume;
    if (heard <= 0) {
        if (channel != 0) device.FadeOut(std::exchange(channel, 0));
        return;
    }
    const bool beginning = channel == 0;
    if (beginning) channel = device.Cue(*playing, Position());
    if (channel == 0) return;
    device.Adjust(channel, heard, pitch, loop);
    if (beginning) device.Begin(channel);
}

void Voice::ReleaseChannel(bool letRingOut) {
    if (channel != 0) AudioDevice::Get().Release(std::exchange(channel, 0), letRingOut);
}

// ---- Audio ----

void Audio::Open() {
    AudioDevice::Get().Open();
}

void Audio::Close() {
    Roster<Voice>::Get().ForEach([](Voice& voice) { voice.Stop(); });
    AudioDevice::Get().Close();
}

void Audio::PlayOnce(std::shared_ptr<Sound> sound, float volume, float pitch) {
    if (!sound) return;
    const Ref<Voice> voice = IdleEffectVoice();
    voice->sound = std::move(sound);
    voice->volume = volume;
    voice->pitch = pitch;
    voice->Play();
}

float Audio::Volume() {
    return Lasting<Mixer>().volume;
}

void Audio::SetVolume(float volume) {
    Lasting<Mixer>().volume = Clamp01(volume);
}

bool Audio::IsPaused() {
    return Lasting<Mixer>().paused;
}

void Audio::SetPaused(bool paused) {
    Lasting<Mixer>().paused = paused;
}

double Audio::Clock() {
    return Lasting<Mixer>().clock;
}

void Audio::Advance(double delta) {
    Mixer& mixer = Lasting<Mixer>();
    const double realDelta = delta;
    // The first frame after a suspension is as long as the suspension was.
    if (std::exchange(mixer.justResumed, false) || mixer.IsHeld()) delta = 0;
    mixer.clock += delta;
    Roster<Voice>::Get().ForEach([delta](Voice& voice) {
        voice.Advance(delta);
        voice.SyncWithDevice();
    });
    AudioDevice::Get().RestWhileSilent(realDelta);
}

void Audio::Suspend(bool suspended) {
    Mixer& mixer = Lasting<Mixer>();
    mixer.suspended = suspended;
    mixer.justResumed = !suspended;
    Roster<Voice>::Get().ForEach([](Voice& voice) { voice.SyncWithDevice(); });
}

}  // namespace vorlane
