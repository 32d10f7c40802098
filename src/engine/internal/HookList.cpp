#include "engine/internal/HookList.h"

#include <algorithm>
#include <utility>

namespace vorlane {

void HookList::Add(Component& component, int priority) {
    int& index = component.life.listIndex[number];
    if (index < 0) {
        index = static_cast<int>(entries.size());
        entries.push_back({&component, priority, {false, false, component.life.type->worksForTheEye, false}});
    }
    Entry& entry = entries[static_cast<std::size_t>(index)];
    entry.priority = priority;
    entry.marks.running = component.life.running;
    entry.marks.started = !startedOnly || component.life.started;
    entry.marks.resting = false;
    untidy = true;
}

void HookList::SetRunning(Component& component, bool running) {
    const int index = component.life.listIndex[number];
    if (index >= 0) entries[static_cast<std::size_t>(index)].marks.running = running;
}

void HookList::SetResting(Component& component, bool resting) {
    const int index = component.life.listIndex[number];
    if (index >= 0) entries[static_cast<std::size_t>(index)].marks.resting = resting;
}

void HookList::SetStarted(Component& component) {
    const int index = component.life.listIndex[number];
    if (index >= 0) entries[static_cast<std::size_t>(index)].marks.started = true;
}

void HookList::Remove(Component& component) {
    int& index = component.life.listIndex[number];
    if (index < 0) return;
    entries[static_cast<std::size_t>(index)].component = nullptr;
    index = -1;
    untidy = true;
}

bool HookList::KeepsPlace(std::size_t index) const {
    const Entry& entry = entries[index];
    return entry.component != nullptr && entry.marks.running &&
           (index == 0 || entries[index - 1].priority <= entry.priority);
}

void HookList::Tidy() {
    if (!std::exchange(untidy, false)) return;

    // The entries before the first that leaves or stands out of order keep their places, and their members need not
    // be told: those are most, as newcomers join at the end.
    std::size_t first = 0;
    while (first < entries.size() && KeepsPlace(first)) ++first;

    // An insertion sort: stable, free of allocation, and linear on a list that is nearly in order.
    std::size_t kept = first;
    std::size_t lowestMoved = first;
    for (std::size_t i = first; i < entries.size(); ++i) {
        const Entry entry = entries[i];
        if (entry.component == nullptr) continue;
        if (!entry.marks.running) {
            entry.component->life.listIndex[number] = -1;
            continue;
        }
        std::size_t place = kept++;
        for (; place > 0 && entries[place - 1].priority > entry.priority; --place) entries[place] = entries[place - 1];
        entries[place] = entry;
        lowestMoved = std::min(lowestMoved, place);
    }
    entries.resize(kept);
    for (std::size_t i = lowestMoved; i < kept; ++i) entries[i].component->life.listIndex[number] = static_cast<int>(i);
}

}  // namespace vorlane
