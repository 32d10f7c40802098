/*
 * Keeps a tree of values as flat store entries, and puts a node together again by scanning the
 * range of keys below its path. Reads gather the entries into nested maps and sort them; where
 * there are none, an entry above the path may hold the value, as when the path leads into a list.
 * Writes look for such an entry first, then replace the whole range. No node may have both an
 * entry of its own and entries below it, and reads and writes alike rest on that.
 */
#include "backend/services/Tree.h"

#include <algorithm>
#include <charconv>

#include "backend/protocol/Refusal.h"
#include "backend/store/Store.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

// Counts the whole entry key, with the "node/" in front and the slash after each step.
constexpr size_t kMaxEntryKeyBytes = 1024;

std::string EntryKey(const Path& path) {
    return "node/" + path.Text();
}

// The whole key must be digits that fit: "12" gives 12, while "12a", "-1" and an overflowing
// number give nothing.
std::optional<size_t> AsIndex(std::string_view key) {
    size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return index;
}

// Numbers compare by value, so "2" comes before "10" and both before "a"; the text decides between
// equals such as "07" and "7".
bool KeyComesFirst(std::string_view a, std::string_view b) {
    const auto rank = [](std::string_view key) { return std::pair(AsIndex(key).value_or(SIZE_MAX), key); };
    return rank(a) < rank(b);
}

// Sorts maps at each depth but does not go into lists. The views in `keys` point into `node`, so
// it may be replaced only once all members are moved out.
void SortMembers(Json& node) {
    if (!node.IsObject()) return;
    std::vector<std::string_view> keys;
    for (const JsonMember& member : node.Members()) keys.push_back(member.key);
    std::ranges::sort(keys, KeyComesFirst);

    Json sorted = Json::Object();
    for (const std::string_view key : keys) SortMembers(sorted.Slot(key) = std::move(*node.Find(key)));
    node = std::move(sorted);
}

/// Writes into a list, whose items can be replaced or added at the end.
void Assign(Json& node, std::span<const std::string> keys, const Json& value) {
    if (keys.empty()) {
        node = value;
    } else if (node.IsArray()) {
        const std::optional<size_t> index = AsIndex(keys.front());
        // A list of three items takes index 0 to 2 to replace and 3 to append; 4 would leave a gap
        // and is refused.
        if (!index || *index > node.Size()) throw Refusal::Invalid("the path names no item of the list");
        if (*index == node.Size()) node.Push(nullptr);
        Assign(node.Items()[*index], keys.subspan(1), value);
    } else if (keys.size() == 1 && value.IsNull()) {
        node.Erase(keys.front());
    } else {
        Assign(node.Slot(keys.front()), keys.subspan(1), value);
    }
}

}  // namespace

Json Tree::Read(const Path& path) const {
    return ReadNode(path, Reading::Whole);
}

Json Tree::ReadToCompare(const Path& path, bool after) const {
    return ReadNode(path, after ? Reading::After : Reading::Before);
}

Json Tree::TokenOf(std::optional<size_t> index) {
    // 0xFF begins no UTF-8 sequence.
    return Json(index ? "\xFF" + std::to_string(*index) : std::string("\xFF-"));
}

// Each entry's key, less the prefix, gives the steps down to its place; the node's own entry has
// no steps left and becomes the node itself.
Json Tree::ReadNode(const Path& path, Reading reading) const {
    const std::string prefix = EntryKey(path);
    Json node;
    store.Scan(KeyRange::WithPrefix(prefix), Store::Direction::Forward,
               [&](std::string_view key, std::string_view text) {
                   Json* place = &node;
                   for (const std::string_view step : SplitViews(key.substr(prefix.size()), '/', EmptyParts::Skip)) {
                       place = &place->Slot(step);
                   }
                   // Only strings become tokens, judged by the size of their stored JSON; numbers,
                   // lists and short texts are parsed in every reading.
                   if (reading == Reading::Whole || text.size() < kComparedWhole || text.front() != '"') {
                       *place = Json::Parse(text).value();
                   } else {
                       const auto first = kept.begin();
                       // Entries of `kept` past `keptCount` are left from earlier comparisons and
                       // must not be matched.
                       const auto end = first + static_cast<std::ptrdiff_t>(keptCount);
                       const auto found = std::find_if(first, end, [&](const Kept& entry) { return entry.key == key; });
                       const auto index = static_cast<size_t>(found - first);
                       // The key must match as well as the text, so the same bytes moved to
                       // another place do not pass as unchanged.
                       if (reading == Reading::After) {
                           *place = TokenOf(found != end && found->text == text ? std::optional(index) : std::nullopt);
                       } else if (found != end) {
                           // Read before by another node's reading: nothing was written since.
                           *place = TokenOf(index);
                       } else {
                           if (keptCount == kept.size()) kept.emplace_back();
                           // Assigned, the room of the text kept here last is used again.
                           kept[keptCount].key.assign(key);
                           kept[keptCount].text.assign(text);
                           *place = TokenOf(keptCount++);
                       }
                   }
                   return true;
               });

    if (!node.IsNull()) {
        SortMembers(node);
    } else if (const std::optional<Holder> holder = FindHolder(path)) {
        // For "a/b/2" with a list stored at "a/b", the holder has depth 2 and the remaining "2" is
        // looked up in its value.
        node = holder->value.AtPath(Join(path.Keys().subspan(holder->path.Depth()), "/"));
    }
    return node;
}

// Compares in step with the scan, without copying while entries match. If `seen` holds A, B, C and
// B has changed, A stays, the rest is cut off, and the new B and C are appended.
bool Tree::SameEntries(const Path& path, Entries& seen) const {
    const std::string prefix = EntryKey(path);
    size_t count = 0;
    bool same = true;
    store.Scan(KeyRange::WithPrefix(prefix), Store::Direction::Forward,
               [&](std::string_view key, std::string_view text) {
                   if (same && count < seen.size() && seen[count].first == key && seen[count].second == text) {
                       ++count;
                       return true;
                   }
                   if (same) seen.resize(count);
                   same = false;
                   seen.emplace_back(key, text);
                   ++count;
                   return true;
               });
    if (count == 0) {
        seen.clear();
        return false;
    }
    if (!same) return false;
    // Every scanned entry matched, but `seen` may be longer when the last entries were removed;
    // those are cut and the node counts as changed.
    if (count == seen.size()) return true;
    seen.resize(count);
    return false;
}

void Tree::ForeseeRead(const Path& path, Foreseen& foreseen) {
    foreseen.ranges.push_back(KeyRange::WithPrefix(EntryKey(path)));
    // Where the range holds nothing, the entries above it, one of which may hold the node.
    ForeseeWrite(path, foreseen);
}

void Tree::ForeseeWrite(const Path& path, Foreseen& foreseen) {
    // The same keys that FindHolder looks up: for "a/b/c" those of "a" and "a/b", not the path's
    // own.
    for (size_t depth = 1; depth < path.Depth(); ++depth) foreseen.keys.push_back(EntryKey(path.First(depth)));
}

std::vector<std::string> Tree::ChildKeys(const Path& path) const {
    const std::string prefix = EntryKey(path);
    // Starts just past the node's own entry, so a scalar or a list has no child keys.
    KeyRange rest{prefix + '\0', KeyRange::WithPrefix(prefix).to};
    std::vector<std::string> keys;
    for (size_t found = 0;; ++found) {
        store.Scan(rest, Store::Direction::Forward, [&](std::string_view key, std::string_view) {
            key.remove_prefix(prefix.size());
            keys.emplace_back(key.substr(0, key.find('/')));
            return false;
        });
        if (keys.size() == found) return keys;
        // Jumps over everything below the child just found, so each scan stops at the first entry
        // of the next child, however large the children are.
        rest.from = KeyRange::WithPrefix(prefix + keys.back() + '/').to;
    }
}

void Tree::Write(std::span<const backend::Write> writes) {
    // An upload writes several fields of one save, whose ancestors are the same: where none of them held a value
    // above the first, none does above the next of the same parent, since a write puts entries at its own path and
    // below it alone. A write elsewhere between them may have put one there, and they are looked up again.
    const Path* holderless = nullptr;
    for (const backend::Write& write : writes) {
        const Path& path = write.path;
        const bool sameParent =
            holderless && holderless->Depth() == path.Depth() && path.Depth() > 0 &&
            std::ranges::equal(holderless->Keys().first(path.Depth() - 1), path.Keys().first(path.Depth() - 1));
        // Points into `writes`, which outlives the loop. If a holder was found, the next write
        // searches again, because this one may have erased or rewritten it.
        if (!sameParent) holderless = path.Depth() > 0 && !FindHolder(path) ? &path : nullptr;
        WriteNode(path, write.value, holderless != nullptr);
    }
}

void Tree::WriteNode(const Path& path, const Json& value, bool holderless) {
    if (path.Depth() == 0) throw Refusal::Invalid("the root cannot be replaced");

    std::optional<Holder> holder = holderless ? std::nullopt : FindHolder(path);
    // A list is one entry, so an item is changed in the parsed value and the list written back
    // whole; the change recorded is then the list's path, not the item's.
    if (holder && holder->value.IsArray()) {
        Assign(holder->value, path.Keys().subspan(holder->path.Depth()), value);
        WriteNode(holder->path, holder->value, false);
        return;
    }
    // A scalar above gives way to the map that the new node needs. Removing a node below a scalar
    // leaves the scalar alone.
    if (holder && !value.IsNull()) store.Erase(EntryKey(holder->path));

    const std::string key = EntryKey(path);
    // Clears the whole subtree first, or members missing from the new value would survive. The
    // slash ending the key keeps "ab" out of the range of "a".
    store.Erase(KeyRange::WithPrefix(key));
    PutEntries(key, value);
    changes.push_back(path);
}

// Searches from the top down and strictly above the path, so an entry at the path itself is not a
// holder.
std::optional<Tree::Holder> Tree::FindHolder(const Path& path) const {
    // The ancestors' keys, each the one before and a key more, made without a path of their own until one is found.
    std::string key = EntryKey({});
    for (size_t depth = 1; depth < path.Depth(); ++depth) {
        key.append(path.Keys()[depth - 1]).push_back('/');
        if (const std::optional<std::string> text = store.Get(key)) {
            return Holder{path.First(depth), Json::Parse(*text).value()};
        }
    }
    return std::nullopt;
}

// Goes down to scalars and lists: {"b": 1, "c": {}} under "node/a/" stores just "node/a/b/", as
// empty maps and nulls leave no entry.
void Tree::PutEntries(const std::string& key, const Json& value) {
    if (key.size() > kMaxEntryKeyBytes) throw Refusal::Invalid("the path is too long");
    if (value.IsObject()) {
        for (const auto& [name, member] : value.Members()) {
            Path::CheckKey(name);
            PutEntries(key + name + '/', member);
        }
    } else if (!value.IsNull()) {
        store.PutMoved(key, value.Dump());
    }
}

}  // namespace vorlane::backend
