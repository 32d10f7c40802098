#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane::backend {

/// An ordered map of keys that finds a key by its hash: the store's keys share long beginnings ("node/saves/<uid>/"),
/// so each step down a tree of them compares those bytes again, and the large maps are looked up at every write.
/// Ordered walks and lower bounds go through the tree as in std::map. An erased entry's nodes, in the tree and in the
/// index, are kept for the next entry, their key's room with them, up to kMostSpares: the store's maps take and lose
/// every key of a batch at each batch, and a node made and freed each time is the allocator's work, not the map's.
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
    const_iterator cbegin() const { return ordered.cbegin(); }
    const_iterator cend() const { return ordered.cend(); }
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
        return Place(key, std::forward<Value>(value));
    }
    template <typename Value>
    iterator insert_or_assign(std::string&& key, Value&& value) {
        if (const iterator found = find(key); found != end()) {
            found->second = std::forward<Value>(value);
            return found;
        }
        return Place(std::move(key), std::forward<Value>(value));
    }
    /// The same, for keys that come in order: `hint` is where the key before was put, so that the key after it needs
    /// no walk down the tree.
    template <typename Value>
    iterator insert_or_assign(const_iterator hint, std::string_view key, Value&& value) {
        if (const iterator found = find(key); found != end()) {
            found->second = std::forward<Value>(value);
            return found;
        }
        return Place(key, std::forward<Value>(value), hint == end() ? hint : std::next(hint));
    }
    /// Adds the entry where the key is not there yet.
    template <typename... Arguments>
    std::pair<iterator, bool> try_emplace(std::string_view key, Arguments&&... arguments) {
        if (const iterator found = find(key); found != end()) return {found, false};
        return {Place(key, Mapped(std::forward<Arguments>(arguments)...)), true};
    }

    iterator erase(iterator at) {
        KeepIndex(index.extract(std::string_view(at->first)));
        const iterator next = std::next(at);
        Keep(ordered.extract(at));
        return next;
    }
    void erase(std::string_view key) {
        if (const iterator found = find(key); found != end()) erase(found);
    }
    /// Erases the entries from `from` up to `to`.
    void erase(iterator from, iterator to) {
        while (from != to) from = erase(from);
    }
    void clear() {
        while (!index.empty() && spareIndex.size() < kMostSpares) KeepIndex(index.extract(index.begin()));
        index.clear();
        while (!ordered.empty() && spares.size() < kMostSpares) Keep(ordered.extract(ordered.begin()));
        ordered.clear();
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    using Index = std::unordered_map<std::string_view, iterator, Hash, std::equal_to<>>;
    static constexpr size_t kMostSpares = 4096;

    /// Puts a key that is not there yet in a spare node, or else a new one.
    template <typename Key, typename Value>
    iterator Place(Key&& key, Value&& value) {
        return Place(std::forward<Key>(key), std::forward<Value>(value), ordered.end(), false);
    }
    /// The same beside `hint`, the place that the key is thought to go before, where `hinted`.
    template <typename Key, typename Value>
    iterator Place(Key&& key, Value&& value, const_iterator hint, bool hinted = true) {
        if (spares.empty()) {
            std::string made(std::forward<Key>(key));
            return Add(hinted ? ordered.emplace_hint(hint, std::move(made), std::forward<Value>(value))
                              : ordered.emplace(std::move(made), std::forward<Value>(value)).first);
        }
        typename Ordered::node_type node = std::move(spares.back());
        spares.pop_back();
        if constexpr (std::is_same_v<std::remove_cvref_t<Key>, std::string>) {
            node.key() = std::forward<Key>(key);
        } else {
            node.key().assign(key);
        }
        node.mapped() = std::forward<Value>(value);
        return Add(hinted ? ordered.insert(hint, std::move(node)) : ordered.insert(std::move(node)).position);
    }
    iterator Add(iterator placed) {
        // The view is of the key in the tree's node, which stays where it is until the entry is erased.
        const std::string_view key(placed->first);
        if (spareIndex.empty()) {
            index.emplace(key, placed);
            return placed;
        }
        typename Index::node_type node = std::move(spareIndex.back());
        spareIndex.pop_back();
        node.key() = key;
        node.mapped() = placed;
        index.insert(std::move(node));
        return placed;
    }
    void Keep(typename Ordered::node_type node) {
        if (spares.size() >= kMostSpares) return;
        // What the entry held goes now, as it would with the node: a value may be a 50 KB save.
        node.mapped() = Mapped{};
        spares.push_back(std::move(node));
    }
    void KeepIndex(typename Index::node_type node) {
        if (spareIndex.size() < kMostSpares) spareIndex.push_back(std::move(node));
    }

    Ordered ordered;
    Index index;
    std::vector<typename Ordered::node_type> spares;
    std::vector<typename Index::node_type> spareIndex;
};

}  // namespace vorlane::backend
