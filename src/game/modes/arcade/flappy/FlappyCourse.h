#pragma once

#include <array>
#include <cstdint>

namespace vorlane {

/// The seeded generator of the flappy course: the subtractive generator of Knuth, as the standard seeded generator of
/// the platform's library makes it, so that one seed gives one course everywhere.
class FlappyRandom {
public:
    explicit FlappyRandom(std::int32_t seed);
    double NextDouble();
    /// 0 to n - 1.
    std::int32_t Next(std::int32_t n);
    /// a to b - 1.
    std::int32_t Next(std::int32_t a, std::int32_t b);
    /// a to b, in single precision.
    float Range(float a, float b);

private:
    std::int32_t Draw();

    std::array<std::int32_t, 56> table{};
    int first = 0;
    int second = 21;
};

enum class FlappyPattern : std::int32_t { StairUp = 0, StairDown, Zigzag, Tunnel, Rest, Moving, Candy, Leap };

/// One gate of pillars: where its gap is, how high, how far after the one before, and its candies.
struct FlappyGate {
    float center = 0;
    float gap = 0;
    float spacing = 0;
    float amplitude = 0;
    float phase = 0;
    std::int32_t candies = 0;
    FlappyPattern pattern = FlappyPattern::StairUp;

    float CenterAt(float seconds) const;
};

/// The gates of one run, in patterns that get harder with the distance flown.
class CourseGenerator {
public:
    explicit CourseGenerator(std::int32_t seed) : rng(seed) {}
    FlappyGate Next(float metres, float speed);

private:
    FlappyRandom rng;
    std::int32_t left = 0;
    std::int32_t index = 0;
    FlappyPattern pattern = FlappyPattern::StairUp;
    float lastCenter = 0;
    float lastGap = 240;
};

}  // namespace vorlane
