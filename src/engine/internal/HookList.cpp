#include "engine/internal/HookList.h"

namespace vorlane {

void HookList::Add(Component& component, int priority) {
    int& index = component.life.listIndex[number];
    if (index < 0) {
        index = static_cast<int>(entries.size());
        entries.push_back({&component, priority, false, component.life.type->worksForTheEye});
    }
    Entry& entry = entries[static_cast<std::size_t>(index)];
    entry.priority = priority;
    entry.running = component.life.running;
    entry.resting = false;
    untidy = true;
}

void HookList::SetRunning(Component& component, bool running) {
    const int index = component.life.listIndex[number];
    if (index >= 0) entries[static_cast<std::size_t>(index)].running = running;
}

void HookList::SetResting(Component& component, bool resting) {
    const int index = component.life.listIndex[number];
    if (index >= 0) entries[static_cast<std::size_t>(index)].resting = resting;
}

void HookList::Remove(Component& component) {
    int& index = component.life.listIndex[number];
    if (index < 0) return;
    entries[static_cast<std::size_t>(index)].component = nullptr;
    index = -1;
    untidy = true;
}

void HookList::Tidy() {
    if (!std::exchange(untidy, false)) return;

    // An insertion sort: stable, free of allocation, and linear on a list that is nearly in order.
    std::size_t kept = 0;
    for (const Entry entry : entries) {
        if (entry.component == nullptr) continue;
        if (!entry.running) {
            entry.component->life.listIndex[number] = -1;
            continue;
        }
        std::size_t place = kept++;
        for (; place > 0 && entries[place - 1].priority > entry.priority; --place) entries[place] = entries[place - 1];
        entries[place] = entry;
    }
    entries.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) entries[i].component->life.listIndex[number] = static_cast<int>(i);
}

}  // namespace vorlane
