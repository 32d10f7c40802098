#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/protocol/Path.h"
#include "base/Json.h"

namespace vorlane::backend {

class Store;
struct Foreseen;

/// The realtime database: one tree of values. It checks no access rights.
///
/// Each scalar and each list is one entry of the store under its path; a map is only the entries below it, so an
/// empty one does not exist.
class Tree {
public:
    explicit Tree(Store& store) : store(store) {}

    /// Null when absent. A map's members come in key order, whole numbers first.
    Json Read(const Path& path) const;
    /// The same, but each text of at least `kComparedWhole` bytes stored in an entry of its own comes as the text
    /// that the store holds for it, quoted, unread: what the access rules compare before and after a write, which
    /// tells two of them apart as their values do, without decoding a 50 KB save twice at every upload.
    Json ReadToCompare(const Path& path) const;
    static constexpr size_t kComparedWhole = 16 << 10;
    /// The keys of a map, without reading its values.
    std::vector<std::string> ChildKeys(const Path& path) const;

    /// Replaces the node; null removes it.
    void Write(const Path& path, const Json& value);

    /// What Read of `path` reads of the store, and what Write there does, added to `foreseen`.
    static void ForeseeRead(const Path& path, Foreseen& foreseen);
    static void ForeseeWrite(const Path& path, Foreseen& foreseen);

    /// The nodes written since the last call.
    std::vector<Path> TakeChanges() { return std::exchange(changes, {}); }

private:
    /// Read, with texts of `unreadFrom` bytes or more as they are stored.
    Json ReadNode(const Path& path, size_t unreadFrom) const;
    /// An entry above `path`, that is a scalar or a list which the path leads into.
    struct Holder {
        Path path;
        Json value;
    };

    std::optional<Holder> FindHolder(const Path& path) const;
    void PutEntries(const std::string& key, const Json& value);

    Store& store;
    std::vector<Path> changes;
};

}  // namespace vorlane::backend
