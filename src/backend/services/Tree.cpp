#include "backend/services/Tree.h"

#include <algorithm>
#include <charconv>

#include "backend/protocol/Refusal.h"
#include "backend/store/Store.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

constexpr size_t kMaxEntryKeyBytes = 1024;

std::string EntryKey(const Path& path) {
    return "node/" + path.Text();
}

std::optional<size_t> AsIndex(std::string_view key) {
    size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return index;
}

bool KeyComesFirst(std::string_view a, std::string_view b) {
    const auto rank = [](std::string_view key) { return std::pair(AsIndex(key).value_or(SIZE_MAX), key); };
    return rank(a) < rank(b);
}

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
    return ReadNode(path, SIZE_MAX);
}

Json Tree::ReadToCompare(const Path& path) const {
    return ReadNode(path, kComparedWhole);
}

Json Tree::ReadNode(const Path& path, size_t unreadFrom) const {
    const std::string prefix = EntryKey(path);
    Json node;
    store.Scan(KeyRange::WithPrefix(prefix), Store::Direction::Forward,
               [&](std::string_view key, std::string_view text) {
                   Json* place = &node;
                   for (const std::string_view step : SplitViews(key.substr(prefix.size()), '/', EmptyParts::Skip)) {
                       place = &place->Slot(step);
                   }
                   if (text.size() >= unreadFrom && text.front() == '"') {
                       *place = std::string(text);
                   } else {
                       *place = Json::Parse(text).value();
                   }
                   return true;
               });

    if (!node.IsNull()) {
        SortMembers(node);
    } else if (const std::optional<Holder> holder = FindHolder(path)) {
        node = holder->value.AtPath(Join(path.Keys().subspan(holder->path.Depth()), "/"));
    }
    return node;
}

void Tree::ForeseeRead(const Path& path, Foreseen& foreseen) {
    foreseen.ranges.push_back(KeyRange::WithPrefix(EntryKey(path)));
    // Where the range holds nothing, the entries above it, one of which may hold the node.
    ForeseeWrite(path, foreseen);
}

void Tree::ForeseeWrite(const Path& path, Foreseen& foreseen) {
    for (size_t depth = 1; depth < path.Depth(); ++depth) foreseen.keys.push_back(EntryKey(path.First(depth)));
}

std::vector<std::string> Tree::ChildKeys(const Path& path) const {
    const std::string prefix = EntryKey(path);
    KeyRange rest{prefix + '\0', KeyRange::WithPrefix(prefix).to};
    std::vector<std::string> keys;
    for (size_t found = 0;; ++found) {
        store.Scan(rest, Store::Direction::Forward, [&](std::string_view key, std::string_view) {
            key.remove_prefix(prefix.size());
            keys.emplace_back(key.substr(0, key.find('/')));
            return false;
        });
        if (keys.size() == found) return keys;
        rest.from = KeyRange::WithPrefix(prefix + keys.back() + '/').to;
    }
}

void Tree::Write(const Path& path, const Json& value) {
    if (path.Depth() == 0) throw Refusal::Invalid("the root cannot be replaced");

    std::optional<Holder> holder = FindHolder(path);
    if (holder && holder->value.IsArray()) {
        Assign(holder->value, path.Keys().subspan(holder->path.Depth()), value);
        Write(holder->path, holder->value);
        return;
    }
    if (holder && !value.IsNull()) store.Erase(EntryKey(holder->path));

    const std::string key = EntryKey(path);
    store.Erase(KeyRange::WithPrefix(key));
    PutEntries(key, value);
    changes.push_back(path);
}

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
