#include "platform/MemoryUsage.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorlane
