#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// The running components that want one of the loop's hooks, by priority and then in the order they joined.
/// Hooks may add and remove members while the list is being walked.
class HookList {
public:
    /// `listNumber` picks the entry of Component::Life::listIndex that this list keeps.
    explicit HookList(std::size_t listNumber) : number(listNumber) {}

    /// A component that was disabled only a moment ago keeps its place.
    void Add(Component& component, int priority = 0);
    void Remove(Component& component);
    bool IsEmpty() const { return entries.empty(); }

    /// Visits the members that are running. Those that join meanwhile wait for the next walk.
    template <class Visit>
    void ForEach(Visit visit) {
        Tidy();
        ForEachInPlace(visit);
    }
    /// The same without tidying first, which keeps every entry in its place: safe within another walk of the list.
    /// Newcomers since the last walk are visited last.
    template <class Visit>
    void ForEachInPlace(Visit visit) {
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = entries[i].component;
            if (component != nullptr && component->life.running) {
                visit(*component);
            } else {
                untidy = true;
            }
        }
    }

private:
    struct Entry {
        Component* component;
        int priority;
    };

    /// Drops the members that have stopped running and sorts the newcomers in.
    void Tidy();

    std::size_t number;
    std::vector<Entry> entries;
    bool untidy = false;
};

}  // namespace vorlane
