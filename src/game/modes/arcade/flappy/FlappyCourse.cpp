/*
 * Turns a seed into an endless row of gates. The generator picks a pattern, keeps it for a few
 * gates, and shapes each gate from the pattern, the distance flown and the gate before it. Both
 * classes advance their state with each call, so the same seed gives the same course only if the
 * calls come in the same order with the same arguments.
 */
#include "game/modes/arcade/flappy/FlappyCourse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vorlane {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeedBase = 161803398;
constexpr float kEarly = 200;

}  // namespace

FlappyRandom::FlappyRandom(std::int32_t seed) {
    // The absolute value of the smallest integer does not fit in 32 bits, so kMax stands in for
    // it.
    const std::int32_t magnitude = seed == std::numeric_limits<std::int32_t>::min() ? kMax : std::abs(seed);
    std::int32_t m = kSeedBase - magnitude;
    table[55] = m;
    std::int32_t k = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 reaches each slot from 1 to 54 once: 21, 42, 8
        // and so on.
        const int j = 21 * i % 55;
        table[j] = k;
        k = m - k;
        if (k < 0) k += kMax;
        m = table[j];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            table[i] -= table[1 + (i + 30) % 55];
            if (table[i] < 0) table[i] += kMax;
        }
    }
}

std::int32_t FlappyRandom::Draw() {
    if (++first >= 56) first = 1;
    if (++second >= 56) second = 1;
    std::int32_t value = table[first] - table[second];
    // Lowered by one so that NextDouble stays below 1.
    if (value == kMax) --value;
    if (value < 0) value += kMax;
    table[first] = value;
    return value;
}

double FlappyRandom::NextDouble() {
    return Draw() * (1.0 / kMax);
}

std::int32_t FlappyRandom::Next(std::int32_t n) {
    return static_cast<std::int32_t>(NextDouble() * n);
}

std::int32_t FlappyRandom::Next(std::int32_t a, std::int32_t b) {
    return a + static_cast<std::int32_t>(NextDouble() * (static_cast<double>(b) - a));
}

float FlappyRandom::Range(float a, float b) {
    return a + (b - a) * std::clamp(static_cast<float>(NextDouble()), 0.0f, 1.0f);
}

float FlappyGate::CenterAt(float seconds) const {
    return center + amplitude * std::sin(1.5f * seconds + phase);
}

FlappyGate CourseGenerator::Next(float metres, float speed) {
    using enum FlappyPattern;
    // 0 up to 200 metres, 0.5 at 700, and 1 from 1200 on.
    const float t = std::clamp((metres - kEarly) / 1000, 0.0f, 1.0f);
    const bool early = metres < kEarly;
    if (left == 0) {
        if (early) {
            constexpr FlappyPattern kFirst[] = {StairUp, StairDown, Rest, Candy};
            pattern = kFirst[rng.Next(4)];
        } else if (rng.NextDouble() < (1 - t) * 0.25) {
            pattern = Rest;
        } else {
            pattern = static_cast<FlappyPattern>(rng.Next(8));
        }
        left = pattern == Rest ? 2 : rng.Next(3, 6);
        index = 0;
    }
    float factor = 0;
    switch (pattern) {
        case StairUp:
        case StairDown:
        case Tunnel: factor = rng.Range(1.12f, 1.3f) - 0.16f * t; break;
        case Rest:
        case Leap: factor = rng.Range(1.55f, 1.85f); break;
        default: factor = rng.Range(1.08f, 1.65f) - 0.12f * t; break;
    }
    FlappyGate gate;
    gate.pattern = pattern;
    gate.gap = early ? rng.Range(205, 238) : rng.Range(170, 192);
    gate.phase = rng.Range(0, 6.2831855f);
    gate.candies = pattern == Candy ? 3 : 2;
    if (!early) {
        if (pattern == Tunnel && index % 2 == 0) {
            gate.gap = rng.Range(118, 134);
        } else if (rng.NextDouble() < 0.08 + 0.22 * t) {
            gate.gap = rng.Range(118, 134);
        }
    }
    // A narrow gate is always followed by a wide one.
    if (lastGap < 140 || pattern == Rest) gate.gap = rng.Range(232, 250);
    if (gate.gap < 140 || pattern == Moving || pattern == Leap) gate.candies = 3;
    const float limit = early ? 55 : 128;
    // Drawn even for patterns that replace it below; skipping the draw would shift all later
    // numbers of the seed.
    float target = rng.Range(-limit, limit);
    switch (pattern) {
        case StairUp: target = lastCenter + 35; break;
        case StairDown: target = lastCenter - 35; break;
        case Zigzag: target = index % 2 == 0 ? 100 : -100; break;
        case Tunnel: target = -65; break;
        case Rest: target = lastCenter * 0.5f; break;
        case Moving: gate.amplitude = 12; break;
        case Candy: target = lastCenter + rng.Range(-25, 25); break;
        case Leap: target = index % 2 == 0 ? 128 : -128; break;
    }
    // The factor is flight time in seconds: 1.2 at speed 295 gives 354, while at 145 it gives 174
    // and the minimum of 235 applies.
    gate.spacing = std::max(235.0f, factor * speed);
    // The closer the gates, the smaller the climb between them: about 42 at spacing 235, and 90
    // from 393 on. A stair step of 35 thus fits at any spacing.
    const float shift = std::min(90.0f, 90 * std::max(0.0f, (gate.spacing - 98) / 295));
    target = std::clamp(target, lastCenter - shift, lastCenter + shift);
    // Keeps the gap's edges within 236 of the middle, even at the far end of a moving gate's
    // swing.
    const float bound = std::min(limit, 236 - gate.gap / 2 - gate.amplitude);
    gate.center = std::clamp(target, -bound, bound);
    --left;
    ++index;
    lastCenter = gate.center;
    lastGap = gate.gap;
    return gate;
}

}  // namespace vorlane
