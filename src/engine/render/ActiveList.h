#pragma once

#include <algorithm>
#include <vector>

namespace vorlane {

/// The enabled components of one kind, in the order they were enabled, so that drawing never visits an inactive one.
template <class T>
class ActiveList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        // Short-lived things come and go at the end of the list.
        const auto found = std::find(Items().rbegin(), Items().rend(), item);
        if (found != Items().rend()) Items().erase(std::next(found).base());
    }

private:
    static std::vector<T*>& Items() {
        // Never destroyed, as components may still be disabled while the process exits.
        static auto* items = new std::vector<T*>;
        return *items;
    }
};

}  // namespace vorlane
