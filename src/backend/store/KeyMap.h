#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vorlane::backend {

/// An ordered map of keys that finds a key by its hash: the store's keys share long beginnings ("node/saves/<uid>/"),
/// so each step down a tree of them compares those bytes again, and the large maps are looked up at every write.
/// Ordered walks and lower bounds go through the tree as in std::map.
template <typename Mapped>
class KeyMap {
public:
    using Ordered = std::map<std::string, Mapped, std::less<>>;
    using iterator = typename Ordered::iterator;
    using const_iterator = typename Ordered::const_iterator;

    KeyMap() = default;
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;
    /// A moved tree keeps its nodes, and so the index its views and iterators.
    KeyMap(KeyMap&&) noexcept = default;
    KeyMap& operator=(KeyMap&&) noexcept = default;

    iterator begin() { return ordered.begin(); }
    iterator end() { return ordered.end(); }
    const_iterator begin() const { return ordered.begin(); }
    const_iterator end() const { return ordered.end(); }
    bool empty() const { return ordered.empty(); }
    size_t size() const { return ordered.size(); }

    iterator find(std::string_view key) {
        const auto found = index.find(key);
        return found == index.end() ? ordered.end() : found->second;
    }
    const_iterator find(std::string_view key) const {
        const auto found = index.find(key);
        return found == index.end() ? ordered.end() : const_iterator(found->second);
    }
    bool contains(std::string_view key) const { return index.contains(key); }
    iterator lower_bound(std::string_view key) { return ordered.lower_bound(key); }
    const_iterator lower_bound(std::string_view key) const { return ordered.lower_bound(key); }

    template <typename Value>
    iterator insert_or_assign(std::string_view key, Value&& value) {
        if (const iterator found = find(key); found != end()) {
            found->second = std::forward<Value>(value);
            return found;
        }
        return Add(ordered.emplace(std::string(key), std::forward<Value>(value)).first);
    }
    template <typename Value>
    iterator insert_or_assign(std::string&& key, Value&& value) {
        if (const iterator found = find(key); found != end()) {
            found->second = std::forward<Value>(value);
            return found;
        }
        return Add(ordered.emplace(std::move(key), std::forward<Value>(value)).first);
    }
    /// Adds the entry where the key is not there yet.
    template <typename... Arguments>
    std::pair<iterator, bool> try_emplace(std::string_view key, Arguments&&... arguments) {
        if (const iterator found = find(key); found != end()) return {found, false};
        return {Add(ordered.try_emplace(std::string(key), std::forward<Arguments>(arguments)...).first), true};
    }

    iterator erase(iterator at) {
        index.erase(std::string_view(at->first));
        return ordered.erase(at);
    }
    void erase(std::string_view key) {
        if (const iterator found = find(key); found != end()) erase(found);
    }
    /// Erases the entries from `from` up to `to`.
    void erase(iterator from, iterator to) {
        while (from != to) from = erase(from);
    }
    void clear() {
        index.clear();
        ordered.clear();
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    iterator Add(iterator placed) {
        // The view is of the key in the tree's node, which stays where it is until the entry is erased.
        index.emplace(std::string_view(placed->first), placed);
        return placed;
    }

    Ordered ordered;
    std::unordered_map<std::string_view, iterator, Hash, std::equal_to<>> index;
};

}  // namespace vorlane::backend
