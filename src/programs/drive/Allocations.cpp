#include "programs/drive/Allocations.h"

#include <cstdlib>
#include <new>

namespace {

constinit thread_local std::uint64_t allocationCount = 0;

}  // namespace

std::uint64_t vorlane::AllocationCount() {
    return allocationCount;
}

// The sanitizers have operators of their own, which check more than these would.
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size > 0 ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

#endif
