/*
 * Helpers that need no open store: the bounds of a key prefix, the retry loop around a
 * transaction, and a check of a location's scheme.
 */
#include "backend/store/Store.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/Random.h"

namespace vorlane::backend {

KeyRange KeyRange::WithPrefix(std::string_view prefix) {
    // Raising a trailing 0xFF would wrap it to 0, so those bytes go first: "a\xFF" ends before
    // "b".
    std::string past(prefix.substr(0, prefix.find_last_not_of('\xFF') + 1));
    ++past.back();
    return {std::string(prefix), past};
}

void RetryConflicts(const std::function<void()>& work) {
    constexpr int kAttempts = 30;
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const StoreConflict&) {
            // Only conflicts are retried; any other exception leaves at once.
            if (attempt == kAttempts) throw;
        }
        // Spread out, so that the same two do not meet again at once.
        const std::string noise = SecureRandom::Bytes(sizeof(uint32_t));
        uint32_t draw = 0;
        std::memcpy(&draw, noise.data(), sizeof draw);
        // Doubles from 2,000 to 32,000 microseconds, then stays at 50,000 from the sixth attempt;
        // the capped shift cannot overflow.
        const uint32_t most = std::min(1000u << std::min(attempt, 6), 50'000u);
        std::this_thread::sleep_for(std::chrono::microseconds(100 + draw % most));
    }
}

bool IsPostgresUrl(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

}  // namespace vorlane::backend
