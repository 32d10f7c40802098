/*
 * Checks the process's memory readings against each other and against a block that the test itself
 * maps. The resident size is read in two ways, through Read and through Resident, and both must
 * agree and follow the memory up and down. The static override replaces the resident size and
 * outlasts a test, so whoever sets it must reset it.
 */
#include "platform/MemoryUsage.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

    // 123 << 20 is 128974848 bytes. The override covers the resident size alone, so the reserved
    // size must still be a real reading.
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
    // The resident size may fall as well as rise between the readings, so the bounds are the
    // smaller and the larger of the two, not the first and the last.
    EXPECT_GE(resident, std::min(before, after) - kSlack);
    EXPECT_LE(resident, std::max(before, after) + kSlack);

    const std::optional<std::int64_t> proportional = MemoryUsage::ProportionalKb();
    ASSERT_TRUE(proportional);
    EXPECT_GT(*proportional, 0);
    // The proportional size comes in kilobytes and the resident one in bytes, hence the factor.
    EXPECT_LE(*proportional * 1024, after + kSlack) << "a share of the resident pages";

    MemoryUsage::residentOverride = std::int64_t{7} << 20;
    EXPECT_EQ(MemoryUsage::Resident(), std::int64_t{7} << 20);
    MemoryUsage::residentOverride.reset();
}

TEST(MemoryUsageTest, EachReadingFollowsTheMemoryAsItIsTakenAndGivenBack) {
    // The status files are kept open between readings: each must still tell the memory as it stands.
    constexpr std::size_t kTaken = std::size_t{64} << 20;
    // 48 of the 64 MiB leaves 16 MiB for other memory that comes or goes meanwhile.
    constexpr std::int64_t kMostOfIt = std::int64_t{48} << 20;
    const std::int64_t before = MemoryUsage::Resident();
    const std::int64_t beforeLong = MemoryUsage::Read().resident;
    void* const block = ::mmap(nullptr, kTaken, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    // Untouched anonymous pages are not resident, so without this write the readings would hardly
    // rise.
    std::memset(block, 1, kTaken);
    const std::int64_t taken = MemoryUsage::Resident();
    const std::int64_t takenLong = MemoryUsage::Read().resident;
    ASSERT_EQ(::munmap(block, kTaken), 0);
    const std::int64_t givenBack = MemoryUsage::Resident();
    const std::int64_t givenBackLong = MemoryUsage::Read().resident;

    EXPECT_GE(taken - before, kMostOfIt);
    EXPECT_GE(takenLong - beforeLong, kMostOfIt);
    EXPECT_GE(taken - givenBack, kMostOfIt);
    EXPECT_GE(takenLong - givenBackLong, kMostOfIt);
    for (int reading = 0; reading < 3; ++reading) EXPECT_TRUE(MemoryUsage::ProportionalKb()) << reading;
}

}  // namespace
}  // namespace vorlane
