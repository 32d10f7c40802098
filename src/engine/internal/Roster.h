#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <vector>

#include "engine/internal/Lasting.h"

namespace vorlane {

/// The enabled components of one class, in the order they were enabled. A visit may add and remove members.
template <class T>
class Roster {
public:
    static Roster& Get() { return Lasting<Roster>(); }

    void Add(T* member) {
        members.push_back(member);
        ++changes;
    }

    void Remove(T* member) {
        // A member is listed once; those that leave soonest mostly joined last, as pooled effects do.
        const auto last = std::ranges::find(members | std::views::reverse, member);
        if (last == members.rend()) return;
        const auto found = std::prev(last.base());
        ++changes;
        if (walks == 0) {
            members.erase(found);
        } else {
            *found = nullptr;
            hasGaps = true;
        }
    }

    /// The list itself, for loops that run no game code, of a class that ForEach never walks.
    const std::vector<T*>& Members() const { return members; }

    /// Differs from its last value once a member has joined or left: for lists kept beside this one.
    std::uint32_t Changes() const { return changes; }

    /// Those that join meanwhile wait for the next walk. `visit` must not throw.
    template <class Visit>
    void ForEach(Visit visit) {
        ++walks;
        const std::size_t count = members.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (members[i] != nullptr) visit(*members[i]);
        }
        if (--walks == 0 && std::exchange(hasGaps, false)) std::erase(members, nullptr);
    }

private:
    std::vector<T*> members;
    std::uint32_t changes = 0;
    int walks = 0;
    bool hasGaps = false;
};

}  // namespace vorlane
