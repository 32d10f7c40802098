#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The rules of the two arcade mini-games, tree-chop and gift-stack, as integer simulations stepped at 60 ticks a
/// second. The game drives them tap by tap; a server re-runs a run from its seed and its recorded inputs, the replay,
/// and gets the same score bit for bit. Nothing here reads a clock, the screen or the network.
namespace vorlane::MiniGameArcade {

inline constexpr std::array<std::string_view, 2> Games = {"treechop", "giftstack"};

/// 0 running; 1 the fatal move; 2 the gauge ran out; 3 no first chop in time; 4 a limit, or aborted.
enum Ending : std::int32_t { Running = 0, Fatal = 1, GaugeOut = 2, NoStart = 3, Limit = 4 };

/// What a re-run gives; all zero when the replay does not hold.
struct ReplayResult {
    bool ok = false;
    std::int32_t score = 0;
    std::int32_t ticks = 0;
    std::int32_t end = 0;  ///< 1 when the run ended on its fatal move.
    bool operator==(const ReplayResult&) const = default;
};

/// The seeded generator of both games (32 bits of state, the well-known "mulberry" mix).
class Rng {
public:
    explicit Rng(std::int32_t seed) : state(static_cast<std::uint32_t>(seed)) {}
    explicit Rng(std::uint32_t seed) : state(seed) {}
    std::uint32_t Next();
    /// 0 to n - 1. Throws std::invalid_argument for n below 1.
    std::int32_t NextInt(std::int32_t n);

    std::uint32_t state;
};

/// Lists of small numbers as URL-safe text: five bits a character, lowest first, a set sixth bit for "more".
namespace Codec {
inline constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
inline constexpr std::int32_t MaxValue = 1073741824;
/// Throws std::out_of_range for a value below 0 or above MaxValue.
std::string Encode(std::span<const std::int32_t> values);
/// False, with an empty list, for a text that is not a whole list of values up to MaxValue.
bool TryDecode(std::string_view text, std::vector<std::int32_t>& values);
}  // namespace Codec

class TreeChop {
public:
    static constexpr std::int32_t GaugeMax = 48000;
    static constexpr std::int32_t GaugeStart = 30000;
    static constexpr std::int32_t Gain = 1500;
    static constexpr std::int32_t DrainBase = 100;
    static constexpr std::int32_t DrainPerLevel = 5;
    static constexpr std::int32_t LevelStep = 20;
    static constexpr std::int32_t MinInterval = 4;
    static constexpr std::int32_t StartTimeout = 900;
    static constexpr std::int32_t MaxTicks = 36000;
    static constexpr std::int32_t MaxMoves = 6000;

    explicit TreeChop(std::int32_t seed);

    std::int32_t Score() const { return score; }
    std::int32_t Gauge() const;
    bool Over() const { return over; }
    std::int32_t EndReason() const { return endReason; }
    std::int32_t Ticks() const { return ticks + (started ? sinceLast : preTicks); }
    std::int32_t PlayerSide() const { return playerSide; }
    std::int32_t Index() const { return idx; }
    std::int32_t Level() const { return score / LevelStep; }
    bool CanChop() const { return !over && (!started || sinceLast >= MinInterval); }
    std::string Replay() const { return Codec::Encode(moves); }

    /// The branch on segment i: 0 none, 1 left, 2 right. Throws std::invalid_argument for a negative i.
    std::int32_t Branch(std::int32_t i);
    /// A tap, 1 left or 2 right: -1 refused, 0 scored, 1 met a branch, 2 the gauge ran out meanwhile.
    std::int32_t Chop(std::int32_t side);
    void Tick();
    void Abort();
    /// A chop after `dt` ticks of waiting, without the tap's own checks: what a re-run feeds.
    std::int32_t Apply(std::int32_t dt, std::int32_t side);

private:
    std::int32_t Drain() const { return DrainBase + DrainPerLevel * Level(); }

    Rng random;
    std::vector<std::int32_t> branches;
    std::vector<std::int32_t> moves;
    std::int32_t gauge = GaugeStart;
    std::int32_t score = 0;
    std::int32_t idx = 0;
    std::int32_t ticks = 0;
    std::int32_t preTicks = 0;
    std::int32_t sinceLast = 0;
    bool started = false;
    bool over = false;
    std::int32_t endReason = Running;
    std::int32_t playerSide = 1;
};

class GiftStack {
public:
    static constexpr std::int32_t W0 = 2400;
    static constexpr std::int32_t Range = 3600;
    static constexpr std::int32_t SpeedBase = 60;
    static constexpr std::int32_t SpeedPerLayer = 2;
    static constexpr std::int32_t SpeedMax = 240;
    static constexpr std::int32_t Jitter = 10;
    static constexpr std::int32_t PerfectStreak = 3;
    static constexpr std::int32_t Grow = 120;
    static constexpr std::int32_t MinDrop = 6;
    static constexpr std::int32_t AutoDrop = 600;
    static constexpr std::int32_t MaxTicks = 36000;
    static constexpr std::int32_t MaxLayers = 3000;
    static constexpr std::size_t KeptLayers = 12;

    struct Layer {
        std::int32_t Left = 0;
        std::int32_t Width = 0;
        bool operator==(const Layer&) const = default;
    };

    explicit GiftStack(std::int32_t seed);

    std::int32_t Score() const { return score; }
    bool Over() const { return over; }
    std::int32_t EndReason() const { return endReason; }
    std::int32_t Ticks() const { return ticks + k; }
    std::int32_t TopLeft() const { return left; }
    std::int32_t TopWidth() const { return width; }
    std::int32_t MovingCenter() const { return Position(k); }
    std::int32_t MovingWidth() const { return width; }
    std::int32_t Speed() const { return speed; }
    std::int32_t Side() const { return side; }
    std::int32_t Streak() const { return streak; }
    bool LastPerfect() const { return lastPerfect; }
    std::int32_t LastCut() const { return lastCut; }
    std::int32_t LastAuto() const { return lastAuto; }
    std::span<const Layer> Layers() const { return layers; }
    bool CanDrop() const { return !over && k >= MinDrop; }
    std::string Replay() const { return Codec::Encode(moves); }

    /// A tap: -1 refused, 0 placed, 1 missed.
    std::int32_t Drop();
    /// One tick; a block left too long drops by itself, with that drop's result in LastAuto.
    void Tick();
    void Abort();
    /// A drop `elapsed` ticks after the block appeared: what a re-run feeds.
    std::int32_t Apply(std::int32_t elapsed);

private:
    void Spawn();
    std::int32_t Position(std::int32_t elapsed) const;

    Rng random;
    std::vector<std::int32_t> moves;
    std::vector<Layer> layers;
    std::int32_t left = -W0 / 2;
    std::int32_t width = W0;
    std::int32_t score = 0;
    std::int32_t streak = 0;
    std::int32_t ticks = 0;
    std::int32_t k = 0;
    std::int32_t speed = 0;
    std::int32_t side = 0;
    bool over = false;
    bool lastPerfect = false;
    std::int32_t endReason = Running;
    std::int32_t lastCut = 0;
    std::int32_t lastAuto = -1;
};

bool Is(std::string_view game);
/// Re-runs a recorded run of either game; any other game gives the failure value.
ReplayResult Replay(std::string_view game, std::int32_t seed, std::string_view replay);
ReplayResult ReplayTreeChop(std::int32_t seed, std::string_view replay);
ReplayResult ReplayGiftStack(std::int32_t seed, std::string_view replay);

}  // namespace vorlane::MiniGameArcade
