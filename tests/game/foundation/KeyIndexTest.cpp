/*
 * Fills an index with 40,000 number and text keys, then checks that each is found at its own
 * position, that a repeat gives back the first one, and that an unknown key gives -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {
namespace {

// Keys as tables have them: steps of ten or a hundred, negative ones, long texts that differ only at their end.
TEST(KeyIndexTest, FindsEveryKeyAcrossGrowthAndKeepsTheFirstPositionOfARepeat) {
    KeyIndex index;
    constexpr int kCount = 20000;
    // Multiples of three give negative keys, the rest positive ones: 0 gives -100, 1 gives 100010
    // and 3 gives -400. No two values of i share a key, so each first insert must return i.
    const auto number = [](int i) { return i % 3 == 0 ? -(i + 1) * 100 : 100000 + i * 10; };
    const auto text = [](int i) { return "UI_SOME_LONG_SHARED_PREFIX_" + std::to_string(i); };
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(index.Insert(number(i), i), i);
        ASSERT_EQ(index.Insert(text(i), i), i);
    }
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(index.Find(number(i)), i) << number(i);
        ASSERT_EQ(index.Find(text(i)), i) << text(i);
        ASSERT_EQ(index.Insert(number(i), kCount + i), i) << "a known key keeps its position";
        ASSERT_EQ(index.Insert(text(i), kCount + i), i);
    }
    EXPECT_EQ(index.Find(7), -1);
    // Falls between two steps of ten, so no key can equal it.
    EXPECT_EQ(index.Find(100005), -1);
    EXPECT_EQ(index.Find("UI_SOME_LONG_SHARED_PREFIX_"), -1);
    EXPECT_EQ(index.Find(""), -1);
    EXPECT_EQ(index.Insert("", 3), 3);
    EXPECT_EQ(index.Find(""), 3);
    // Zero and the empty text are looked up before they are inserted, so neither may pass for an
    // unused entry.
    EXPECT_EQ(index.Find(0), -1);
    EXPECT_EQ(index.Insert(0, 4), 4);
    EXPECT_EQ(index.Find(0), 4);
}

TEST(KeyIndexTest, AnEmptyIndexFindsNothing) {
    const KeyIndex index;
    EXPECT_EQ(index.Find(1), -1);
    EXPECT_EQ(index.Find("a"), -1);
}

}  // namespace
}  // namespace vorlane::Tables
