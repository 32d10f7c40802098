#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlane {

/// The revision of one key of the preferences, for a copy of its value read every tick: it moves whenever that key's
/// value may have changed (a set that changes it, its deletion, a reload, a wipe), and at times when another key's did,
/// since the keys share a few counters. A copy kept with the revision at which it was read, asked before the read,
/// stays good while the revision does. Safe on any thread.
class PreferenceRevision {
public:
    explicit PreferenceRevision(std::string_view key);

    std::uint64_t Now() const;

private:
    std::size_t counter;
};

}  // namespace vorlane
