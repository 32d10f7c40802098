#include "base/Random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "base/Encoding.h"
#include "base/Numbers.h"

namespace vorlane {
namespace {

RandomStream* replacement = nullptr;

/// SplitMix64, which spreads a small seed over the whole state.
std::uint64_t NextSeedWord(std::uint64_t& seed) {
    std::uint64_t word = seed += 0x9E3779B97F4A7C15;
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EB;
    return word ^ (word >> 31);
}

std::uint64_t UnguessableSeed() {
    std::uint64_t seed = 0;
    std::memcpy(&seed, SecureRandom::Bytes(sizeof seed).data(), sizeof seed);
    return seed;
}

/// Below this most likely count, counting up from none is quicker than drawing by rejection.
constexpr std::int64_t kLeastModeForRejection = 11;
/// Within this distance of the most likely count, the rejection test multiplies the chances out exactly.
constexpr std::int64_t kExactSteps = 15;

/// log(k!) less Stirling's approximation of it.
double StirlingCorrection(std::int64_t k) {
    if (k < 10) {
        const double x = static_cast<double>(k);
        return std::lgamma(x + 1) - ((x + 0.5) * std::log(x + 1) - (x + 1) + 0.5 * std::log(2 * std::numbers::pi));
    }
    const double inverse = 1 / static_cast<double>(k + 1);
    const double square = inverse * inverse;
    return (1.0 / 12 - (1.0 / 360 - square / 1260) * square) * inverse;
}

RandomStream& OwnStream() {
    static RandomStream stream(UnguessableSeed());
    return stream;
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
    for (std::uint64_t& word : state) word = NextSeedWord(seed);
}

std::uint64_t RandomStream::NextBits() {
    const std::uint64_t result = std::rotl(state[1] * 5, 7) * 9;
    const std::uint64_t shifted = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= shifted;
    state[3] = std::rotl(state[3], 45);
    return result;
}

int RandomStream::Range(int min, int max) {
    if (min == max) return min;
    const auto width = static_cast<std::uint64_t>(std::abs(std::int64_t{max} - min));
    // With 64 bits over at most 32, the remainder's bias is too small to observe.
    const auto step = static_cast<std::int64_t>(NextBits() % width);
    return static_cast<int>(min < max ? min + step : min - step);
}

float RandomStream::Range(float min, float max) {
    constexpr int kBits = 24;
    const double t = static_cast<double>(NextBits() >> (64 - kBits)) / ((1 << kBits) - 1);
    return static_cast<float>(min + (double{max} - min) * t);
}

double RandomStream::NextDouble() {
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

std::int64_t RandomStream::Binomial(std::int64_t trials, double chance) {
    if (trials <= 0 || !(chance > 0)) return 0;
    if (chance >= 1) return trials;
    // Both ways below want the rarer of the two results.
    if (chance > 0.5) return trials - Binomial(trials, 1 - chance);

    const double mode = std::floor((static_cast<double>(trials) + 1) * chance);
    return mode < kLeastModeForRejection ? BinomialByInversion(trials, chance) : BinomialByRejection(trials, chance);
}

// Walks up the counts from none until the uniform draw is used up by their chances.
std::int64_t RandomStream::BinomialByInversion(std::int64_t trials, double chance) {
    const double odds = chance / (1 - chance);
    const double scaledOdds = (static_cast<double>(trials) + 1) * odds;
    const double none = std::exp(static_cast<double>(trials) * std::log1p(-chance));
    for (;;) {
        double left = NextDouble();
        double term = none;
        for (std::int64_t count = 0; term > 0 && count <= trials;) {
            if (left < term) return count;
            left -= term;
            ++count;
            term *= scaledOdds / static_cast<double>(count) - odds;
        }
        // Rounding left the draw beyond the last chance: a rare event, and drawing again keeps the sample exact.
    }
}

// Transformed rejection with a decomposed hat: a few draws a sample however many the trials. The chance is at most
// one half and the most likely count at least kLeastModeForRejection.
std::int64_t RandomStream::BinomialByRejection(std::int64_t trials, double chance) {
    const double n = static_cast<double>(trials);
    const double odds = chance / (1 - chance);
    const double scaledOdds = (n + 1) * odds;
    const double variance = n * chance * (1 - chance);
    const double deviation = std::sqrt(variance);
    const double mode = std::floor((n + 1) * chance);
    const std::int64_t modeCount = FloorToInt64(mode);

    const double b = 1.15 + 2.53 * deviation;
    const double a = -0.0873 + 0.0248 * b + 0.01 * chance;
    const double c = n * chance + 0.5;
    const double alpha = (2.83 + 5.1 / b) * deviation;
    const double boxWidth = 0.92 - 4.2 / b;
    const double sureWidth = 0.86 * boxWidth;
    const auto countAt = [&](double u, double edge) { return FloorToInt64((2 * a / edge + b) * u + c); };

    for (;;) {
        double v = NextDouble();
        if (v <= sureWidth) {
            const double u = v / boxWidth - 0.43;
            return std::clamp<std::int64_t>(countAt(u, 0.5 - std::abs(u)), 0, trials);
        }
        double u = 0;
        if (v >= boxWidth) {
            u = NextDouble() - 0.5;
        } else {
            u = v / boxWidth - 0.93;
            u = std::copysign(0.5, u) - u;
            v = NextDouble() * boxWidth;
        }

        const double edge = 0.5 - std::abs(u);
        const std::int64_t count = countAt(u, edge);
        if (count < 0 || count > trials) continue;
        v *= alpha / (a / (edge * edge) + b);

        const std::int64_t distance = std::abs(count - modeCount);
        if (distance <= kExactSteps) {
            // The chance of `count` over that of the mode, one factor a step.
            double chanceRatio = 1;
            for (std::int64_t i = modeCount + 1; i <= count; ++i)
                chanceRatio *= scaledOdds / static_cast<double>(i) - odds;
            for (std::int64_t i = count + 1; i <= modeCount; ++i) v *= scaledOdds / static_cast<double>(i) - odds;
            if (v <= chanceRatio) return count;
            continue;
        }

        // Bounds on the logarithm of that ratio first; the exact one only between them.
        v = std::log(v);
        const double km = static_cast<double>(distance);
        const double rho = (km / variance) * (((km / 3 + 0.625) * km + 1.0 / 6) / variance + 0.5);
        const double t = -km * km / (2 * variance);
        if (v < t - rho) return count;
        if (v > t + rho) continue;

        const double k = static_cast<double>(count);
        const double nm = n - mode + 1;
        const double nk = n - k + 1;
        const double h = (mode + 0.5) * std::log((mode + 1) / (odds * nm)) + StirlingCorrection(modeCount) +
                         StirlingCorrection(trials - modeCount);
        const double logRatio = h + (n + 1) * std::log1p((k - mode) / nk) + (k + 0.5) * std::log(nk * odds / (k + 1)) -
                                StirlingCorrection(count) - StirlingCorrection(trials - count);
        if (v <= logRatio) return count;
    }
}

std::vector<std::int64_t> RandomStream::Multinomial(std::int64_t trials, const std::vector<double>& weights) {
    std::vector<std::int64_t> counts(weights.size());
    const auto weightAt = [&](std::size_t i) { return weights[i] > 0 ? weights[i] : 0.0; };
    // Summed from the end, so that each share is taken of what the outcomes after it weigh.
    std::vector<double> weightFrom(weights.size() + 1);
    for (std::size_t i = weights.size(); i-- > 0;) weightFrom[i] = weightFrom[i + 1] + weightAt(i);

    for (std::size_t i = 0; i < weights.size() && trials > 0; ++i) {
        if (weightAt(i) <= 0) continue;
        // The last outcome with a weight takes what is left, which rounding must not lose.
        counts[i] = weightFrom[i + 1] > 0 ? Binomial(trials, weightAt(i) / weightFrom[i]) : trials;
        trials -= counts[i];
    }
    return counts;
}

void Random::Seed(std::uint64_t seed) {
    OwnStream() = RandomStream(seed);
}

RandomStream* Random::SetStream(RandomStream* stream) {
    return std::exchange(replacement, stream);
}

RandomStream& Random::Stream() {
    return replacement ? *replacement : OwnStream();
}

std::string SecureRandom::Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system gave no random bytes");
    }
    return bytes;
}

std::string SecureRandom::Hex(std::size_t byteCount) {
    return HexEncode(Bytes(byteCount));
}

std::string SecureRandom::Uuid() {
    std::string bytes = Bytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // variant
    std::string text = HexEncode(bytes);
    for (const std::size_t position : {8, 13, 18, 23}) text.insert(position, 1, '-');
    return text;
}

}  // namespace vorlane
