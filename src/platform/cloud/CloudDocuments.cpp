/*
 * Sends each document operation as one request with its path or query packed into a Json message,
 * and passes the caller's callback straight on. Find and Count build their message with the same
 * function, so a query means the same to both. Times go through the backend's own value helpers,
 * so that what is written here has the form the backend reads.
 */
#include "platform/cloud/CloudDocuments.h"

#include "backend/protocol/Values.h"
#include "platform/cloud/CloudConnection.h"

namespace vorlane {
namespace {

Json MessageOf(const DocumentQuery& query) {
    Json message = Json::Object({{"path", query.collection},
                                 {"descending", query.descending},
                                 {"limit", query.limit},
                                 {"startAfter", query.startAfter}});
    // An empty order is left out of the message instead of being sent as an empty field name.
    if (!query.orderBy.empty()) message.Set("orderBy", query.orderBy);
    for (const DocumentQuery::Filter& filter : query.filters) {
        // The list comes into being with the first filter, so a query without filters has no such
        // member. A filter for scores from 10 up becomes {"field": "score", "is": ">=", "value":
        // 10}.
        message.Slot("filters").Push(
            Json::Object({{"field", filter.field}, {"is", filter.comparison}, {"value", filter.value}}));
    }
    return message;
}

}  // namespace

Json DocumentTime::FromUnixMs(int64_t unixMs) {
    return backend::MakeTime(unixMs);
}

std::optional<int64_t> DocumentTime::ToUnixMs(const Json& value) {
    return backend::ReadTime(value);
}

void CloudDocuments::Get(const std::string& path, CloudCallback done) {
    connection.Request("doc.get", Json::Object({{"path", path}}), std::move(done));
}

CloudListener CloudDocuments::Listen(const std::string& path, CloudCallback changed) {
    return connection.Listen("doc.listen", path, std::move(changed));
}

void CloudDocuments::Set(const std::string& path, Json fields, CloudCallback done) {
    connection.Request("doc.set", Json::Object({{"path", path}, {"fields", std::move(fields)}}), std::move(done));
}

void CloudDocuments::Merge(const std::string& path, Json fields, CloudCallback done) {
    // The message has the same shape as that of Set; the operation's name alone decides whether
    // the other fields survive.
    connection.Request("doc.merge", Json::Object({{"path", path}, {"fields", std::move(fields)}}), std::move(done));
}

void CloudDocuments::Delete(const std::string& path, CloudCallback done) {
    connection.Request("doc.delete", Json::Object({{"path", path}}), std::move(done));
}

void CloudDocuments::Find(const DocumentQuery& query, CloudCallback done) {
    connection.Request("doc.find", MessageOf(query), std::move(done));
}

void CloudDocuments::Count(const DocumentQuery& query, CloudCallback done) {
    connection.Request("doc.count", MessageOf(query), std::move(done));
}

}  // namespace vorlane
