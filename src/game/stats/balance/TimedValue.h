#pragma once

#include <limits>

#include "engine/Time.h"

namespace vorlane {

/// A value that is costly to work out and may be a little stale: it is computed at most once in its lifetime.
template <class T>
class TimedValue {
public:
    /// @param lifetime in seconds of the unscaled clock.
    constexpr explicit TimedValue(double lifetime) : lifetime(lifetime) {}

    template <class Compute>
    const T& Get(Compute compute) {
        if (Time::Unscaled() - computedAt >= lifetime) {
            computedAt = Time::Unscaled();
            value = compute();
        }
        return value;
    }

    void Invalidate() { computedAt = kNever; }

private:
    static constexpr double kNever = -std::numeric_limits<double>::infinity();

    double lifetime;
    double computedAt = kNever;
    T value{};
};

}  // namespace vorlane
