#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// The running components that want one of the loop's hooks, by priority and then in the order they joined.
/// Hooks may add and remove members while the list is being walked.
class HookList {
public:
    /// Whether the list keeps, beside its entries, the chain of those whose classes do not work for the eye, for
    /// `ForEachNotForTheEye`: worth it where most members wait for the eye.
    enum class Chain { None, NotForTheEye };

    /// `listNumber` picks the entry of Component::Life::listIndex that this list keeps. A list of hooks that wait
    /// for OnStart visits only started members; the list of the starts itself visits all.
    explicit HookList(std::size_t listNumber, bool startedOnly = true, Chain chain = Chain::None)
        : number(listNumber), startedOnly(startedOnly), chained(chain == Chain::NotForTheEye) {}

    /// A component that was disabled only a moment ago keeps its place.
    void Add(Component& component, int priority = 0);
    void Remove(Component& component);
    /// Follows a member as it starts or stops running.
    void SetRunning(Component& component, bool running);
    /// A resting member keeps its place, and walks pass it by until it wakes. Joining again wakes it.
    void SetResting(Component& component, bool resting);
    /// The same until `unscaled` (Time::Unscaled) reaches `time`, when it wakes before the walk of that frame, in its
    /// place: for a member whose hook does nothing until then. Waking it or joining again ends the rest sooner; a wait
    /// left behind may wake it again early, after which its hook sets the next.
    void RestUntil(Component& component, double time);
    /// Wakes the members whose rests end by `unscaled`: called before each walk.
    void WakeDue(double unscaled) {
        if (unscaled >= nextWake) [[unlikely]] {
            WakeDueSlowly(unscaled);
        }
    }
    /// Follows a member as it starts: walks visit only started members.
    void SetStarted(Component& component);
    bool IsEmpty() const { return entries.empty(); }

    /// Which members a walk visits, by whether their classes work for the eye alone (`Component::kWorksForTheEye`).
    enum class Members { All, NotForTheEye, ForTheEye };

    /// Visits the members that are running (and started, in a list of started members). Those that join meanwhile wait
    /// for the next walk.
    template <class Visit>
    void ForEach(Visit visit, Members members = Members::All) {
        if (untidy) Tidy();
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
        for (std::size_t i = 0; i < count; ++i) VisitEntry(visit, i, asked, wanted);
    }
    /// A tidying walk of the members whose classes do not work for the eye, as `ForEach` with `Members::NotForTheEye`
    /// visits them, that follows the chain in a list that keeps it.
    template <class Visit>
    void ForEachNotForTheEye(Visit visit) {
        if (!chained) return ForEach(visit, Members::NotForTheEye);
        if (untidy) Tidy();
        // The entries between two links work for the eye, and are read only while one of them may have stopped
        // running, as a walk that reads a stopped entry marks the list for tidying.
        const std::size_t count = entries.size();
        std::size_t passed = 0;
        for (std::size_t i = firstLinked; i < count; i = entries[i].next) {
            if (eyeStopped != 0) [[unlikely]] {
                NoteStoppedBetween(passed, i);
            }
            VisitEntry(visit, i, kVisitedAsked, kVisitedWanted);
            passed = i + 1;
        }
        if (eyeStopped != 0) NoteStoppedBetween(passed, count);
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
        /// In a chained list, for an entry not working for the eye, the place of the next such entry, or kEnd.
        std::uint32_t next;
        /// Whether `wakes` holds a wait of its member's, perhaps one that it was woken from sooner.
        bool waits;
    };
    static_assert(sizeof(Marks) == sizeof(std::uint32_t));

    static constexpr std::uint32_t kRunning = std::bit_cast<std::uint32_t>(Marks{true, false, false, false});
    static constexpr std::uint32_t kForTheEye = std::bit_cast<std::uint32_t>(Marks{false, false, true, false});
    /// A visited member runs, has started and is not resting.
    static constexpr std::uint32_t kVisitedAsked = std::bit_cast<std::uint32_t>(Marks{true, true, false, true});
    static constexpr std::uint32_t kVisitedWanted = std::bit_cast<std::uint32_t>(Marks{true, true, false, false});
    static constexpr std::uint32_t kEnd = std::numeric_limits<std::uint32_t>::max();

    /// Visits the entry's member where its marks are as the walk wants them, and marks the list for tidying where the
    /// entry has left or stopped running. An entry that has left is marked as stopped (`Remove`), so that the marks
    /// alone tell both, and the member is read only where it is visited.
    template <class Visit>
    [[gnu::always_inline]] void VisitEntry(Visit& visit, std::size_t index, std::uint32_t asked, std::uint32_t wanted) {
        const Entry& entry = entries[index];
        const auto marks = std::bit_cast<std::uint32_t>(entry.marks);
        if ((marks & asked) == wanted) [[likely]] {
            visit(*entry.component);
        } else if ((marks & kRunning) == 0) {
            untidy = true;
        }
    }
    /// Marks the list untidy where an entry of [from, to) has left or stopped running, as a walk reading it would.
    void NoteStoppedBetween(std::size_t from, std::size_t to);
    /// Notes that the entry at `index` joined, left, or had its running mark or priority set.
    void NoteChangeAt(std::size_t index) { changedFrom = std::min(changedFrom, index); }
    /// Sets the running mark, and counts the entries working for the eye that stopped since the last tidying.
    void SetRunningMark(Entry& entry, bool running);
    /// Links the entries not working for the eye from `from` on, after a tidying moved or dropped some.
    void LinkFrom(std::size_t from);
    void WakeDueSlowly(double unscaled);
    void DropWake(const Component& component);

    /// Drops the members that have stopped running and sorts the newcomers in.
    void Tidy();
    /// Whether the entry stays where it is at a tidying, as do all before it.
    bool KeepsPlace(std::size_t index) const;

    std::size_t number;
    bool startedOnly;
    bool chained;
    std::vector<Entry> entries;
    bool untidy = false;
    /// The lowest place whose entry changed since the last tidying, or kUnchanged: every entry before it keeps its
    /// place at the next.
    static constexpr std::size_t kUnchanged = std::numeric_limits<std::size_t>::max();
    std::size_t changedFrom = kUnchanged;
    /// The chain's first and last entries, or kEnd where it is empty.
    std::uint32_t firstLinked = kEnd;
    std::uint32_t lastLinked = kEnd;
    /// The entries working for the eye whose members stopped running since the last tidying.
    std::size_t eyeStopped = 0;
    /// The members resting until a time, and the earliest of those times. A member leaves it as it leaves the list.
    struct Wake {
        Component* component;
        double time;
    };
    std::vector<Wake> wakes;
    double nextWake = std::numeric_limits<double>::infinity();
};

}  // namespace vorlane
