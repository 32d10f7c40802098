#pragma once

#include <cstdint>
#include <functional>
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

private:
    /// Writes `fields` in place of `old`, the document as it is, moving only the index entries that change.
    void Replace(const Path& path, const Json& old, const Json& fields);
    /// Calls `found` for each match in order, until it returns false.
    void Search(const Path& collection, const Query& query,
                const std::function<bool(std::string_view id, Json fields)>& found) const;

    Store& store;
    std::vector<Path> changes;
};

}  // namespace vorlane::backend
