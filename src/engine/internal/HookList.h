#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// The running components that want one of the loop's hooks, by priority and then in the order they joined.
/// Hooks may add and remove members while the list is being walked.
class HookList {
public:
    /// `listNumber` picks the entry of Component::Life::listIndex that this list keeps. A list of hooks that wait
    /// for OnStart visits only started members; the list of the starts itself visits all.
    explicit HookList(std::size_t listNumber, bool startedOnly = true) : number(listNumber), startedOnly(startedOnly) {}

    /// A component that was disabled only a moment ago keeps its place.
    void Add(Component& component, int priority = 0);
    void Remove(Component& component);
    /// Follows a member as it starts or stops running.
    void SetRunning(Component& component, bool running);
    /// A resting member keeps its place, and walks pass it by until it wakes. Joining again wakes it.
    void SetResting(Component& component, bool resting);
    /// Follows a member as it starts: walks visit only started members.
    void SetStarted(Component& component);
    bool IsEmpty() const { return entries.empty(); }

    /// Which members a walk visits, by whether their classes work for the eye alone (`Component::kWorksForTheEye`).
    enum class Members { All, NotForTheEye, ForTheEye };

    /// Visits the members that are running (and started, in a list of started members). Those that join meanwhile wait
    /// for the next walk.
    template <class Visit>
    void ForEach(Visit visit, Members members = Members::All) {
        Tidy();
        ForEachInPlace(visit, members);
    }
    /// The same without tidying first, which keeps every entry in its place: safe within another walk of the list.
    /// Newcomers since the last walk are visited last.
    template <class Visit>
    void ForEachInPlace(Visit visit, Members members = Members::All) {
        // The entry knows what the walk asks, so that the members it passes by are not read: its marks are read as
        // one word, and a member is visited where those the walk asks about are as it wants them.
        const std::uint32_t asked = members == Members::All ? kVisitedAsked : kVisitedAsked | kForTheEye;
        const std::uint32_t wanted = members == Members::ForTheEye ? kVisitedWanted | kForTheEye : kVisitedWanted;
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& entry = entries[i];
            const auto marks = std::bit_cast<std::uint32_t>(entry.marks);
            if (entry.component == nullptr || (marks & kRunning) == 0) {
                untidy = true;
            } else if ((marks & asked) == wanted) {
                visit(*entry.component);
            }
        }
    }

private:
    struct Marks {
        /// The component's own `running`, kept beside it, and its `started` where the list waits for that.
        bool running;
        bool started;
        bool forTheEye;
        bool resting;
    };
    struct Entry {
        Component* component;
        int priority;
        Marks marks;
    };
    static_assert(sizeof(Marks) == sizeof(std::uint32_t));

    static constexpr std::uint32_t kRunning = std::bit_cast<std::uint32_t>(Marks{true, false, false, false});
    static constexpr std::uint32_t kForTheEye = std::bit_cast<std::uint32_t>(Marks{false, false, true, false});
    /// A visited member runs, has started and is not resting.
    static constexpr std::uint32_t kVisitedAsked = std::bit_cast<std::uint32_t>(Marks{true, true, false, true});
    static constexpr std::uint32_t kVisitedWanted = std::bit_cast<std::uint32_t>(Marks{true, true, false, false});

    /// Drops the members that have stopped running and sorts the newcomers in.
    void Tidy();
    /// Whether the entry stays where it is at a tidying, as do all before it.
    bool KeepsPlace(std::size_t index) const;

    std::size_t number;
    bool startedOnly;
    std::vector<Entry> entries;
    bool untidy = false;
};

}  // namespace vorlane
