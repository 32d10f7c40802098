#pragma once

#include <cstdint>
#include <string_view>

#include "base/Numbers.h"

namespace vorlane::art {

/// Random numbers that depend only on their seed, so that the same recipe always gives the same art and the game's own
/// random numbers are left alone.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state(seed) {}
    explicit Dice(std::string_view name) {
        for (const char letter : name) state = (state ^ static_cast<std::uint8_t>(letter)) * 0x100000001b3;
    }

    /// In 0..1, never 1.
    float Next() {
        std::uint64_t mixed = state += 0x9e3779b97f4a7c15;
        mixed = (mixed ^ mixed >> 30) * 0xbf58476d1ce4e5b9;
        mixed = (mixed ^ mixed >> 27) * 0x94d049bb133111eb;
        return static_cast<float>(mixed >> 40) / (1 << 24);
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }
    /// In -reach..reach.
    float Around(float reach) { return Between(-reach, reach); }
    /// In 0..count - 1.
    std::size_t Index(std::size_t count) {
        return SaturatingCast<std::size_t>(double{Next()} * static_cast<double>(count));
    }

private:
    std::uint64_t state = 0xcbf29ce484222325;
};

}  // namespace vorlane::art
