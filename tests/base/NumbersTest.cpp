#include "base/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/Random.h"

namespace vorlane {
namespace {

TEST(Numbers, HalvesRoundToEven) {
    for (const auto& [value, rounded] : {std::pair{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.51, 3}}) {
        EXPECT_EQ(RoundToInt(value), rounded);
    }
    EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(RoundHalfAway(0.125, 2), 0.13);
}

TEST(Numbers, CastsAndSumsSaturate) {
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
    EXPECT_EQ(std::set(values.begin(), values.end()), (std::set{-2, -1, 0, 1}));
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_LT(Random::Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Random, RealRangeIncludesItsTopButNextDoubleDoesNot) {
    struct AllOnes : RandomStream {
        std::uint64_t NextBits() override { return UINT64_MAX; }
    } stream;
    Random::SetStream(&stream);
    EXPECT_EQ(Random::Range(0.1f, 100.0f), 100.0f);
    EXPECT_LT(Random::NextDouble(), 1.0);
    Random::SetStream(nullptr);
}

}  // namespace
}  // namespace vorlane
