#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudResult.h"

namespace vorlane {

class CloudConnection;

/// A moment in a document, which stays apart from plain numbers.
struct DocumentTime {
    static Json FromUnixMs(int64_t unixMs);
    /// Nothing when `value` is of another kind.
    static std::optional<int64_t> ToUnixMs(const Json& value);
};

/// Selects documents of one collection by their top-level fields. A document that lacks the order field or a
/// filtered field is left out, and so is one that has a list, a map or a text of over 256 bytes there. Without
/// `orderBy` the field of the first range filter gives the order, or else the id; ties go by id.
struct DocumentQuery {
    /// Stands for the document's id where a field is named.
    static constexpr char kIdField[] = "$id";

    struct Filter {
        std::string field;
        std::string comparison;  ///< "==", "<", "<=", ">" or ">="; only values of the same kind compare.
        Json value;
    };

    std::string collection;
    std::vector<Filter> filters;
    std::string orderBy;
    bool descending = false;
    int limit = 0;  ///< 0 for the most that the server gives, which is 1,000.
    /// Continues a query after this element of its earlier answer.
    Json startAfter;
};

/// The document store: maps of fields at paths of the form "collection/id", nested as "collection/id/collection/id".
/// Nothing is cached, so every read asks the server.
class CloudDocuments {
public:
    explicit CloudDocuments(CloudConnection& connection) : connection(connection) {}

    /// Answers with the map of fields, or null when there is no such document.
    void Get(const std::string& path, CloudCallback done);

    /// Follows one document, as CloudDatabase::Listen follows a node.
    CloudListener Listen(const std::string& path, CloudCallback changed);

    void Set(const std::string& path, Json fields, CloudCallback done = {});

    /// Creates the document or changes the given fields, inside nested maps too, and keeps the others.
    void Merge(const std::string& path, Json fields, CloudCallback done = {});

    void Delete(const std::string& path, CloudCallback done = {});

    /// Answers with a list of {"id": text, "fields": map}.
    void Find(const DocumentQuery& query, CloudCallback done);

    /// Answers with the number of matching documents, counted on the server; a limit of 0 counts them all.
    void Count(const DocumentQuery& query, CloudCallback done);

private:
    CloudConnection& connection;
};

}  // namespace vorlane
