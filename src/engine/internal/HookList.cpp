#include "engine/internal/HookList.h"

#include <algorithm>
#include <utility>

namespace vorlane {

void HookList::Add(Component& component, int priority) {
    int& index = component.life.listIndex[number];
    if (index < 0) {
        index = static_cast<int>(entries.size());
        // A newcomer stands as stopped until its marks are set below.
        const bool forTheEye = component.life.type->worksForTheEye;
        entries.push_back({&component, priority, {false, false, forTheEye, false}, kEnd, false});
        NoteChangeAt(static_cast<std::size_t>(index));
        if (forTheEye) {
            ++eyeStopped;
        } else if (chained) {
            const auto place = static_cast<std::uint32_t>(index);
            (lastLinked == kEnd ? firstLinked : entries[lastLinked].next) = place;
            lastLinked = place;
        }
    }
    Entry& entry = entries[static_cast<std::size_t>(index)];
    NoteChangeAt(static_cast<std::size_t>(index));
    entry.priority = priority;
    SetRunningMark(entry, component.life.running);
    entry.marks.started = !startedOnly || component.life.started;
    entry.marks.resting = false;
    untidy = true;
}

void HookList::SetRunning(Component& component, bool running) {
    const int index = component.life.listIndex[number];
    if (index < 0) return;
    NoteChangeAt(static_cast<std::size_t>(index));
    SetRunningMark(entries[static_cast<std::size_t>(index)], running);
}

void HookList::SetRunningMark(Entry& entry, bool running) {
    if (entry.marks.forTheEye && entry.marks.running != running) {
        if (running) {
            --eyeStopped;
        } else {
            ++eyeStopped;
        }
    }
    entry.marks.running = running;
}

void HookList::SetResting(Component& component, bool resting) {
    const int index = component.life.listIndex[number];
    if (index >= 0) entries[static_cast<std::size_t>(index)].marks.resting = resting;
}

void HookList::RestUntil(Component& component, double time) {
    const int index = component.life.listIndex[number];
    if (index < 0) return;
    Entry& entry = entries[static_cast<std::size_t>(index)];
    // A wait that was ended early, or that this one replaces, is dropped.
    if (entry.waits) DropWake(component);
    entry.marks.resting = true;
    entry.waits = true;
    wakes.push_back({&component, time});
    nextWake = std::min(nextWake, time);
}

void HookList::WakeDueSlowly(double unscaled) {
    nextWake = std::numeric_limits<double>::infinity();
    std::erase_if(wakes, [&](const Wake& wake) {
        if (!(unscaled >= wake.time)) {
            nextWake = std::min(nextWake, wake.time);
            return false;
        }
        // One woken meanwhile, or not in the list, stays as it is.
        const int index = wake.component->life.listIndex[number];
        if (index >= 0) {
            Entry& entry = entries[static_cast<std::size_t>(index)];
            entry.marks.resting = false;
            entry.waits = false;
        }
        return true;
    });
}

void HookList::DropWake(const Component& component) {
    std::erase_if(wakes, [&](const Wake& wake) { return wake.component == &component; });
    if (wakes.empty()) nextWake = std::numeric_limits<double>::infinity();
}

void HookList::SetStarted(Component& component) {
    const int index = component.life.listIndex[number];
    if (index >= 0) entries[static_cast<std::size_t>(index)].marks.started = true;
}

void HookList::Remove(Component& component) {
    int& index = component.life.listIndex[number];
    if (index < 0) return;
    Entry& entry = entries[static_cast<std::size_t>(index)];
    if (entry.waits) DropWake(component);
    NoteChangeAt(static_cast<std::size_t>(index));
    entry.component = nullptr;
    // As stopped for the walks, which read the marks alone; the count of stopped entries working for the eye is left
    // as it was, since leaving marks the list for tidying.
    entry.marks.running = false;
    index = -1;
    untidy = true;
}

void HookList::NoteStoppedBetween(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (entries[i].component == nullptr || !entries[i].marks.running) untidy = true;
    }
}

void HookList::LinkFrom(std::size_t from) {
    // The chain before `from` stands: it goes on from its last link there.
    std::uint32_t last = kEnd;
    for (std::size_t i = std::min(from, entries.size()); i-- > 0;) {
        if (!entries[i].marks.forTheEye) {
            last = static_cast<std::uint32_t>(i);
            break;
        }
    }
    if (last == kEnd) firstLinked = kEnd;
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (entries[i].marks.forTheEye) continue;
        (last == kEnd ? firstLinked : entries[last].next) = static_cast<std::uint32_t>(i);
        last = static_cast<std::uint32_t>(i);
    }
    if (last != kEnd) entries[last].next = kEnd;
    lastLinked = last;
}

bool HookList::KeepsPlace(std::size_t index) const {
    const Entry& entry = entries[index];
    return entry.component != nullptr && entry.marks.running &&
           (index == 0 || entries[index - 1].priority <= entry.priority);
}

void HookList::Tidy() {
    untidy = false;

    // The entries before the first that leaves or stands out of order keep their places, and their members need not
    // be told: those are most, as newcomers join at the end. A tidying leaves every entry in its place, so those
    // before the first that changed since are known to, and are passed by unread.
    std::size_t first = std::min(std::exchange(changedFrom, kUnchanged), entries.size());
    while (first < entries.size() && KeepsPlace(first)) ++first;

    // An insertion sort: stable, free of allocation, and linear on a list that is nearly in order.
    std::size_t kept = first;
    std::size_t lowestMoved = first;
    for (std::size_t i = first; i < entries.size(); ++i) {
        const Entry entry = entries[i];
        if (entry.component == nullptr) continue;
        if (!entry.marks.running) {
            entry.component->life.listIndex[number] = -1;
            if (entry.waits) DropWake(*entry.component);
            continue;
        }
        std::size_t place = kept++;
        for (; place > 0 && entries[place - 1].priority > entry.priority; --place) entries[place] = entries[place - 1];
        entries[place] = entry;
        lowestMoved = std::min(lowestMoved, place);
    }
    entries.resize(kept);
    // Every member left runs.
    eyeStopped = 0;
    if (chained) LinkFrom(lowestMoved);
    for (std::size_t i = lowestMoved; i < kept; ++i) entries[i].component->life.listIndex[number] = static_cast<int>(i);
}

}  // namespace vorlane
