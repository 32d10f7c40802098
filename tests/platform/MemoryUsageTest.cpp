#include "platform/MemoryUsage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vorlane {
namespace {

TEST(MemoryUsageTest, AReadingHoldsTheResidentSizeAndTheDataSpaceOfOneLook) {
    const MemoryUsage memory = MemoryUsage::Read();
    EXPECT_GT(memory.resident, 0);
    EXPECT_GT(memory.reserved, 0);
    // Both are whole kilobytes, as the system gives them.
    EXPECT_EQ(memory.resident % 1024, 0);
    EXPECT_EQ(memory.reserved % 1024, 0);

    MemoryUsage::residentOverride = std::int64_t{123} << 20;
    EXPECT_EQ(MemoryUsage::Read().resident, std::int64_t{123} << 20);
    EXPECT_GT(MemoryUsage::Read().reserved, 0);
    MemoryUsage::residentOverride.reset();
}

TEST(MemoryUsageTest, TheResidentSizeOfTheShortStatusIsTheLongStatussAndTheProportionalSizeIsRead) {
    // Read in between two readings of the short status, the long one lies between them; a page or two may move.
    const std::int64_t before = MemoryUsage::Resident();
    const std::int64_t resident = MemoryUsage::Read().resident;
    const std::int64_t after = MemoryUsage::Resident();
    constexpr std::int64_t kSlack = 64 * 1024;
    EXPECT_GT(before, 0);
    EXPECT_GE(resident, std::min(before, after) - kSlack);
    EXPECT_LE(resident, std::max(before, after) + kSlack);

    const std::optional<std::int64_t> proportional = MemoryUsage::ProportionalKb();
    ASSERT_TRUE(proportional);
    EXPECT_GT(*proportional, 0);
    EXPECT_LE(*proportional * 1024, after + kSlack) << "a share of the resident pages";

    MemoryUsage::residentOverride = std::int64_t{7} << 20;
    EXPECT_EQ(MemoryUsage::Resident(), std::int64_t{7} << 20);
    MemoryUsage::residentOverride.reset();
}

}  // namespace
}  // namespace vorlane
