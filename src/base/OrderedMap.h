/*
 * Keeps the entries in a linked list, which gives the order, and a hash index from each key to its
 * list position, which gives the speed. Lookups go through the index and iteration through the
 * list. Adding, erasing and clearing must change both together, or the index would miss entries or
 * point at destroyed ones. This works because a list iterator stays valid while other entries come
 * and go.
 */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane {

/// A map that iterates in insertion order, with constant-time lookup, insertion and removal.
///
/// References and iterators stay valid until their own entry is erased. The lower-case members
/// behave as those of the standard maps do.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> initial) {
        // With a repeated key the last value wins but the first place stays: {a,1}, {b,2}, {a,3}
        // gives a=3, then b=2.
        for (const auto& [key, value] : initial) insert_or_assign(key, value);
    }
    // A memberwise copy would leave the new index pointing into the other map's list, so the
    // entries are added afresh and indexed here.
    OrderedMap(const OrderedMap& other) {
        reserve(other.size());
        for (const auto& [key, value] : other) try_emplace(key, value);
    }
    // Moving hands over the list's nodes themselves, so the iterators in the index still point at
    // the right entries.
    OrderedMap(OrderedMap&&) noexcept = default;
    // The copy is finished before anything here changes, so a copy that throws leaves this map as
    // it was, and self-assignment works.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    auto rbegin() const { return entries.rbegin(); }
    auto rend() const { return entries.rend(); }
    value_type& front() { return entries.front(); }
    value_type& back() { return entries.back(); }
    const value_type& front() const { return entries.front(); }
    const value_type& back() const { return entries.back(); }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    // Only the index has buckets to prepare; the list allocates a node per entry regardless.
    void reserve(std::size_t count) { index.reserve(count); }
    void clear() {
        index.clear();
        entries.clear();
    }

    bool contains(const Key& key) const { return index.contains(key); }
    iterator find(const Key& key) {
        const auto found = index.find(key);
        return found == index.end() ? end() : found->second;
    }
    const_iterator find(const Key& key) const {
        const auto found = index.find(key);
        return found == index.end() ? end() : const_iterator(found->second);
    }
    // Throws std::out_of_range for an absent key and adds nothing, unlike operator[].
    Value& at(const Key& key) { return index.at(key)->second; }
    const Value& at(const Key& key) const { return index.at(key)->second; }
    // An absent key is added at the end with a value-initialized Value, so even reading through
    // this can grow the map.
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        // Returns before the arguments are forwarded, so a value moved in by the caller is left
        // untouched when the key exists.
        if (const iterator existing = find(key); existing != end()) return {existing, false};
        const iterator added = entries.emplace(end(), key, Value(std::forward<Args>(args)...));
        // The list entry has to exist first, since the index stores its iterator.
        index.emplace(added->first, added);
        return {added, true};
    }
    std::pair<iterator, bool> emplace(const Key& key, Value value) { return try_emplace(key, std::move(value)); }
    /// An existing key keeps its place.
    std::pair<iterator, bool> insert_or_assign(const Key& key, Value value) {
        const iterator existing = find(key);
        if (existing == end()) return try_emplace(key, std::move(value));
        existing->second = std::move(value);
        return {existing, false};
    }

    iterator erase(const_iterator position) {
        // The index goes first: the key is read from the list entry, which the next line destroys.
        // The position must be a real entry, not end(). The result is the entry after it, so a
        // loop can erase and carry on from there.
        index.erase(position->first);
        return entries.erase(position);
    }
    std::size_t erase(const Key& key) {
        // The key is not read again after this lookup, so it may be a reference to the erased
        // entry's own key.
        const const_iterator position = find(key);
        if (position == entries.cend()) return 0;
        erase(position);
        return 1;
    }

    /// The value, or null when the key is absent.
    Value* Find(const Key& key) {
        const iterator found = find(key);
        return found == end() ? nullptr : &found->second;
    }
    // The pointer lasts until that entry is erased or the map is cleared; adding others does not
    // disturb it.
    const Value* Find(const Key& key) const {
        const const_iterator found = find(key);
        return found == end() ? nullptr : &found->second;
    }
    // Returns a copy and never adds the key. The fallback is built even when the key is found.
    Value ValueOr(const Key& key, Value fallback = Value()) const {
        const Value* found = Find(key);
        return found ? *found : std::move(fallback);
    }

    /// A copy of the keys, safe to walk while the map changes.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        keys.reserve(size());
        for (const value_type& entry : entries) keys.push_back(entry.first);
        return keys;
    }
    /// A copy of the values, safe to walk while the map changes.
    std::vector<Value> Values() const {
        std::vector<Value> values;
        values.reserve(size());
        for (const value_type& entry : entries) values.push_back(entry.second);
        return values;
    }

    /// Order counts.
    bool operator==(const OrderedMap& other) const { return entries == other.entries; }

private:
    std::list<value_type> entries;
    // Holds its own copy of each key, and mutable iterators, which the const find converts before
    // handing them out.
    std::unordered_map<Key, iterator> index;
};

}  // namespace vorlane
