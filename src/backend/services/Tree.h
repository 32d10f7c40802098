#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "backend/protocol/Path.h"
#include "backend/protocol/Request.h"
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
    /// The same, but each text of at least `kComparedWhole` bytes stored in an entry of its own comes unread, as a
    /// token that stands for its bytes: what the access rules compare before a write (`after` false) and after it
    /// (`after` true), without decoding a 50 KB save, nor copying it, at every upload. Read before, a text's bytes
    /// are kept aside until `BeginComparing`; read after, a text at the same place with the same bytes comes as
    /// the same token, any other as one that no text before is. Tokens are no text that a device can send (they
    /// begin with a byte that UTF-8 never has), so a rule tells two values apart as it would by their bytes where it
    /// compares a place before with the same place after, and those of different places as different.
    Json ReadToCompare(const Path& path, bool after) const;
    /// Forgets the texts kept for the last write's comparison: its readings before begin.
    void BeginComparing() const { keptCount = 0; }
    static constexpr size_t kComparedWhole = 16 << 10;
    /// The stored entries of a node, each key with its text, in key order.
    using Entries = std::vector<std::pair<std::string, std::string>>;
    /// Whether the node is stored in the entries that `seen` holds, as `Read` would read it from them, so that
    /// what was worked out from it then still holds; where not, `seen` takes its entries now. A node that has no
    /// entry of its own (absent, or held by an entry above it) is never the same.
    bool SameEntries(const Path& path, Entries& seen) const;
    /// The keys of a map, without reading its values.
    std::vector<std::string> ChildKeys(const Path& path) const;

    /// Replaces the node; null removes it.
    void Write(const Path& path, const Json& value) { WriteNode(path, value, false); }
    /// Each in turn, as Write does.
    void Write(std::span<const backend::Write> writes);

    /// What Read of `path` reads of the store, and what Write there does, added to `foreseen`.
    static void ForeseeRead(const Path& path, Foreseen& foreseen);
    static void ForeseeWrite(const Path& path, Foreseen& foreseen);

    /// The nodes written since the last call.
    std::vector<Path> TakeChanges() { return std::exchange(changes, {}); }

private:
    enum class Reading { Whole, Before, After };
    Json ReadNode(const Path& path, Reading reading) const;
    /// The token of a long text read before a write, at `kept[index]`, or the one of every other text after it.
    static Json TokenOf(std::optional<size_t> index);
    /// An entry above `path`, that is a scalar or a list which the path leads into.
    struct Holder {
        Path path;
        Json value;
    };

    std::optional<Holder> FindHolder(const Path& path) const;
    /// Where `holderless`, the caller knows that no entry above the path holds a value.
    void WriteNode(const Path& path, const Json& value, bool holderless);
    void PutEntries(const std::string& key, const Json& value);

    Store& store;
    std::vector<Path> changes;
    /// The long texts that the last reading before a write met, by entry key; the first `keptCount` hold, and the
    /// rest keep their room for the next upload's.
    struct Kept {
        std::string key;
        std::string text;
    };
    mutable std::vector<Kept> kept;
    mutable size_t keptCount = 0;
};

}  // namespace vorlane::backend
