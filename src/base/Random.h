#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

/// A stream of random numbers that is the same for one seed on every platform (xoshiro256**).
/// The draws are virtual so that a test can script them.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0);
    virtual ~RandomStream() = default;

    virtual std::uint64_t NextBits();
    /// From `min` up to but not including `max`; `min` when they are equal.
    virtual int Range(int min, int max);
    /// Both ends included.
    virtual float Range(float min, float max);
    /// 0..1, both ends included.
    float Value() { return Range(0.0f, 1.0f); }
    /// From 0 up to but not including 1.
    virtual double NextDouble();

    /// How many of `trials` tries succeed, each with the chance `chance`: an exact sample, in a time that does not
    /// grow with the number of trials.
    std::int64_t Binomial(std::int64_t trials, double chance);
    /// How `trials` tries fall among outcomes of these weights (their sum need not be 1), one count an outcome.
    std::vector<std::int64_t> Multinomial(std::int64_t trials, const std::vector<double>& weights);

private:
    std::int64_t BinomialByInversion(std::int64_t trials, double chance);
    std::int64_t BinomialByRejection(std::int64_t trials, double chance);

    std::array<std::uint64_t, 4> state;
};

/// The one door to the game's randomness, for the main thread. Unseeded, every run differs.
/// What is only for show (particles, art) should draw from a RandomStream of its own.
class Random {
public:
    static void Seed(std::uint64_t seed);
    /// Draws from `stream` until called with null. Gives the stream set before.
    static RandomStream* SetStream(RandomStream* stream);
    static RandomStream& Stream();

    /// From `min` up to but not including `max`; `min` when they are equal.
    static int Range(int min, int max) { return Stream().Range(min, max); }
    /// Both ends included.
    static float Range(float min, float max) { return Stream().Range(min, max); }
    /// 0..1, both ends included.
    static float Value() { return Stream().Value(); }
    /// From 0 up to but not including 1.
    static double NextDouble() { return Stream().NextDouble(); }
    static std::int64_t Binomial(std::int64_t trials, double chance) { return Stream().Binomial(trials, chance); }
    static std::vector<std::int64_t> Multinomial(std::int64_t trials, const std::vector<double>& weights) {
        return Stream().Multinomial(trials, weights);
    }

    template <class List>
    static void Shuffle(List& list) {
        for (int last = static_cast<int>(std::size(list)) - 1; last > 0; --last) {
            std::iter_swap(std::begin(list) + last, std::begin(list) + Range(0, last + 1));
        }
    }
};

/// Unguessable values from the system, for ids and secrets. No seed affects them. Any thread.
class SecureRandom {
public:
    static std::string Bytes(std::size_t count);
    /// Two lower-case digits for each byte: `Hex(16)` is a 32-digit id.
    static std::string Hex(std::size_t byteCount);
    /// A version 4 UUID with its hyphens.
    static std::string Uuid();
};

}  // namespace vorlane
