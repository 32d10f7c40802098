/*
 * Checks that OrderedMap lists keys by first insertion, where an erased key returns at the end,
 * and that its values stay put in memory.
 */
#include "base/OrderedMap.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(OrderedMap, KeepsInsertionOrderThroughChanges) {
    OrderedMap<int, std::string> map = {{9, "a"}, {1, "b"}, {5, "c"}};
    map.insert_or_assign(9, "changed");
    map.erase(1);
    map[1] = "back";
    EXPECT_FALSE(map.emplace(5, "ignored").second);
    EXPECT_EQ(map.Keys(), (std::vector{9, 5, 1}));
    EXPECT_EQ(map.Values(), (std::vector<std::string>{"changed", "c", "back"}));
}

TEST(OrderedMap, CopiesAreIndependentAndReferencesLast) {
    OrderedMap<int, int> map;
    int& first = map[0];
    for (int key = 1; key < 1000; ++key) map[key] = key;

    OrderedMap<int, int> copy;
    copy = map;
    const OrderedMap<int, int> moved = std::move(map);
    // The reference was taken before 999 insertions and a move, and must still reach the value now
    // held by moved.
    first = 42;
    EXPECT_EQ(moved.at(0), 42);
    EXPECT_EQ(copy.at(0), 0);
}

}  // namespace
}  // namespace vorlane
