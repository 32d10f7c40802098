#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/protocol/Request.h"

namespace vorlane::backend {

class Store;

/// The document store, with an index on every top-level field. It checks no access rights.
class Documents {
public:
    static constexpr int64_t kMaxFound = 1000;

    explicit Documents(Store& store) : store(store) {}

    /// The map of fields; null when absent.
    Json Get(const Path& path) const;
    /// Replaces the document; null deletes it.
    void Set(const Path& path, const Json& fields);
    /// Changes the given fields, inside nested maps too, and keeps the others.
    void Merge(const Path& path, const Json& fields);
    void DeleteCollection(const Path& collection);

    /// A list of {"id", "fields"}.
    Json Find(const Path& collection, const Query& query) const;
    int64_t Count(const Path& collection, const Query& query) const;

    /// The documents written since the last call.
    std::vector<Path> TakeChanges() { return std::exchange(changes, {}); }

    /// For a transaction whose steps write the same documents again and again: from here on a write puts the
    /// document's text at once, but its index entries wait, and move once per document, from what the index held to
    /// what the document then is, at Release or before the next query. Release must come before the transaction
    /// commits, and Drop when it is undone.
    void Hold();
    /// A step of the held transaction begins.
    void Step();
    /// The step failed, and the store has undone its writes: what it did to the waiting entries is taken back too.
    void UndoStep();
    /// Moves every waiting index entry, and writes them at once again.
    void Release();
    /// The held transaction was undone: nothing waits any more.
    void Drop();

private:
    /// A document as the store last gave or took it: its text, and its fields parsed from that text.
    struct Parsed {
        std::string text;
        Json fields;
    };

    /// The fields of the document under `key`, null when absent. The store is read every time, and its text parsed
    /// only when it is not the one remembered, so that a write by anybody else, or a transaction undone, is seen.
    const Json& Current(const std::string& key) const;
    const Json& Remember(const std::string& key, std::string text, Json fields) const;

    /// A held document whose index entries wait: they are those of `indexed`.
    struct Waiting {
        Path path;
        Json indexed;
    };

    /// Writes `fields` in place of `old`, the document as it is, moving only the index entries that change. `old` may
    /// be the one remembered, which this replaces.
    void Replace(const Path& path, const Json& old, Json fields);
    /// Moves the index entries of the document at `path` from those of `old` to those of `fields`.
    void MoveIndex(const Path& path, const Json& old, const Json& fields) const;
    /// Moves the waiting index entries, so that a query finds what the documents are.
    void Settle() const;
    /// Calls `found` for each match in order, until it returns false.
    void Search(const Path& collection, const Query& query,
                const std::function<bool(std::string_view id, Json fields)>& found) const;

    Store& store;
    std::vector<Path> changes;
    /// By document key: a call reads the same few documents again and again.
    mutable std::unordered_map<std::string, Parsed> parsed;
    bool holding = false;
    /// By document key. A query moves them, so they are part of what it reads.
    mutable std::unordered_map<std::string, Waiting> waiting;
    /// What the running step changed in `waiting`: each key with what it had there before, in order.
    mutable std::vector<std::pair<std::string, std::optional<Waiting>>> stepChanges;
};

}  // namespace vorlane::backend
