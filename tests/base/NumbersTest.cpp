/*
 * Checks the number helpers on ties, overflow and malformed text, then the random draws built on a
 * shared stream. Random keeps that stream as global state, so tests that need repeatable draws
 * seed it first, and the one that swaps in its own stream takes it out again. Binomial draws are
 * judged statistically against chances computed here, and multinomial ones by their total and
 * shares.
 */
#include "base/Numbers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "base/Random.h"

namespace vorlane {
namespace {

TEST(Numbers, HalvesRoundToEven) {
    for (const auto& [value, rounded] : {std::pair{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.51, 3}}) {
        EXPECT_EQ(RoundToInt(value), rounded);
    }
    // 0.125 is exact in binary, so this is a true tie between 0.12 and 0.13.
    EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(RoundHalfAway(0.125, 2), 0.13);
}

TEST(Numbers, CastsAndSumsSaturate) {
    // The float is 2^31, one above INT32_MAX. INT32_MAX itself rounds to this float, so a plain
    // "greater than" check made in floats would let it through.
    EXPECT_EQ(SaturatingCast<int>(2147483648.0f), INT32_MAX);
    EXPECT_EQ(TruncToInt64(0x1p63), INT64_MAX);
    EXPECT_EQ(TruncToInt64(-INFINITY), INT64_MIN);
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    EXPECT_EQ(TruncToUInt64(-5), 0u);
    EXPECT_EQ(SaturatingCast<std::int64_t>(UINT64_MAX), INT64_MAX);
    EXPECT_EQ(SaturatingAdd(INT64_MAX, 1), INT64_MAX);
    EXPECT_EQ(SaturatingAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(SaturatingSub(3u, 4u), 0u);
    EXPECT_EQ(SaturatingMul(INT32_MIN, -1), INT32_MAX);
    EXPECT_EQ(SaturatingMul(INT32_MAX, -2), INT32_MIN);
    // The % operator would give -1 here.
    EXPECT_EQ(FloorMod(-1, 7), 6);
}

TEST(Numbers, ParsingTakesOnlyAWholeNumberThatFits) {
    EXPECT_EQ(ParseInt(" +12\n"), 12);
    EXPECT_EQ(ParseDouble("-1.5e2"), -150);
    for (const char* text : {"", "12x", "1.0", "+-1", "2147483648"}) EXPECT_FALSE(ParseInt(text)) << text;
    for (const char* text : {"nan", "inf", "1e999", "1,5"}) EXPECT_FALSE(ParseDouble(text)) << text;
    EXPECT_FALSE(ParseUInt64("-1"));
}

TEST(Random, ASeedRepeatsAndRangesKeepTheirEnds) {
    const auto draw = [] {
        Random::Seed(7);
        std::vector<int> values(200);
        std::ranges::generate(values, [] { return Random::Range(-2, 2); });
        return values;
    };
    const std::vector<int> values = draw();
    EXPECT_EQ(draw(), values);
    // The top of an integer range is left out, so 2 never comes, except that a range with equal
    // ends gives that value.
    EXPECT_EQ(std::set(values.begin(), values.end()), (std::set{-2, -1, 0, 1}));
    EXPECT_EQ(Random::Range(3, 3), 3);
    // The width of this range, 2^32 - 1, does not fit in an int.
    EXPECT_LT(Random::Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Random, RealRangeIncludesItsTopButNextDoubleDoesNot) {
    struct AllOnes : RandomStream {
        std::uint64_t NextBits() override { return UINT64_MAX; }
    } stream;
    Random::SetStream(&stream);
    EXPECT_EQ(Random::Range(0.1f, 100.0f), 100.0f);
    EXPECT_LT(Random::NextDouble(), 1.0);
    // The stream is a local object, so the global pointer to it must go before the test returns.
    Random::SetStream(nullptr);
}

/// The chance of exactly `count` successes.
double BinomialChance(std::int64_t trials, double chance, std::int64_t count) {
    // Works with logarithms because factorials overflow a double above 170!. The chance must lie
    // strictly between 0 and 1, or a logarithm is infinite.
    const auto n = static_cast<double>(trials);
    const auto k = static_cast<double>(count);
    return std::exp(std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1) + k * std::log(chance) +
                    (n - k) * std::log1p(-chance));
}

// Samples against the exact chances, in bins of at least 2% each: a fault in either way of drawing, or in the
// squeeze and the exact test of the rejection, shows as a misfit.
TEST(Random, BinomialCountsFollowTheExactChances) {
    constexpr int kSamples = 20'000;
    const std::pair<std::int64_t, double> cases[] = {{30, 0.2},     {40, 0.5},        {250, 0.06},
                                                     {10'000, 0.4}, {1'000'000, 0.7}, {3'000'000'000, 0.001}};
    Random::Seed(11);
    for (const auto& [trials, chance] : cases) {
        const double mean = static_cast<double>(trials) * chance;
        const double deviation = std::sqrt(mean * (1 - chance));
        // Ten deviations each way leave out next to nothing. For 30 trials at 0.2 the mean is 6
        // and the deviation about 2.19, so the counts run from 0 to 28.
        const auto low = std::max<std::int64_t>(0, FloorToInt64(mean - 10 * deviation));
        const auto high = std::min<std::int64_t>(trials, CeilToInt64(mean + 10 * deviation));

        std::vector<std::int64_t> binEnds;  // The last count of each bin.
        std::vector<double> expected;
        double inBin = 0;
        for (std::int64_t k = low; k <= high; ++k) {
            inBin += BinomialChance(trials, chance, k);
            // A share of 0.02 means 400 expected samples. The last bin closes at high, so that no
            // chance added up so far is lost.
            if (inBin >= 0.02 || k == high) {
                binEnds.push_back(k);
                expected.push_back(inBin * kSamples);
                inBin = 0;
            }
        }
        std::vector<double> observed(expected.size());
        double sum = 0;
        for (int i = 0; i < kSamples; ++i) {
            const std::int64_t count = Random::Binomial(trials, chance);
            ASSERT_GE(count, 0);
            ASSERT_LE(count, trials);
            sum += static_cast<double>(count);
            // Finds the first bin whose end is not below the count. A count above high finds none
            // and goes into the last bin.
            observed[std::min(expected.size() - 1,
                              std::size_t(std::ranges::lower_bound(binEnds, count) - binEnds.begin()))] += 1;
        }

        double misfit = 0;
        for (std::size_t bin = 0; bin < expected.size(); ++bin) {
            misfit += (observed[bin] - expected[bin]) * (observed[bin] - expected[bin]) / expected[bin];
        }
        const double freedom = static_cast<double>(expected.size() - 1);
        // This is the chi-squared test: the misfit of a right sampler averages freedom, with
        // variance twice that. With 41 bins the limit is 40 + 6 * sqrt(80), about 93.7.
        EXPECT_LT(misfit, freedom + 6 * std::sqrt(2 * freedom)) << trials << " at " << chance;
        EXPECT_NEAR(sum / kSamples, mean, 6 * deviation / std::sqrt(kSamples)) << trials << " at " << chance;
    }
}

TEST(Random, MultinomialCountsShareEveryTrialAndRepeatForASeed) {
    EXPECT_EQ(Random::Binomial(0, 0.5), 0);
    EXPECT_EQ(Random::Binomial(9, 1), 9);
    EXPECT_EQ(Random::Binomial(9, std::nan("")), 0);

    // The weights add up to about 4/3, not 1, so only their proportions count: the third one gets
    // a quarter of the trials, and the tiny one expects about 1.5.
    const std::vector<double> weights = {0.1, 0, 1.0 / 3, 0.2, 1e-12, 0.7};
    const auto draw = [&] {
        Random::Seed(5);
        return Random::Multinomial(2'000'000'000'000, weights);
    };
    const std::vector<std::int64_t> counts = draw();
    EXPECT_EQ(draw(), counts);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}), 2'000'000'000'000);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(static_cast<double>(counts[2]) / 2e12, 1 / 3.0 / (0.1 + 1 / 3.0 + 0.2 + 0.7), 1e-5);
    // With no weight at all there is nowhere to put the trials, so the counts do not add up to 7.
    EXPECT_THAT(Random::Multinomial(7, {0, 0}), ::testing::ElementsAre(0, 0));
}

}  // namespace
}  // namespace vorlane
