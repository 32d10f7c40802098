/*
 * Turns each database operation into a message on the shared CloudConnection and passes the
 * caller's callback along. Single reads and writes are one request each, and the two listening
 * calls use the same operation and differ only in a flag. A transaction keeps state between
 * requests: it reads the node, then sends compare-and-swap requests until one is taken, the
 * handler declines, a request fails or the tries run out.
 */
#include "platform/cloud/CloudDatabase.h"

#include <algorithm>

#include "platform/cloud/CloudConnection.h"

namespace vorlane {
namespace {

// Bounds the handler's runs: it is asked at most 25 times, and a 26th entry into Try ends with
// Unavailable before asking it again.
constexpr int kMaxTransactionTries = 25;

/// Reads, lets the handler decide, and writes only if the node is still what the handler saw.
struct Transaction {
    CloudConnection& connection;
    std::string path;
    CloudDatabase::TransactionHandler handler;
    CloudCallback done;
    int tries = 0;

    void Finish(const CloudResult& result) const {
        if (done) done(result);
    }

    void Try(const Json& current) {
        if (++tries > kMaxTransactionTries) return Finish({CloudErrorCode::Unavailable, "the node keeps changing"});
        std::optional<Json> next = handler(current);
        if (!next) return Finish({CloudErrorCode::Aborted, "the transaction was aborted"});

        // The callback owns a copy of the whole transaction, because this object lives only inside
        // the callback now running. The copy takes `tries` with it, so the count goes on from
        // round to round.
        connection.Request("db.swap", Json::Object({{"path", path}, {"expected", current}, {"value", *next}}),
                           [self = *this](const CloudResult& result) mutable { self.OnSwapped(result); });
    }

    void OnSwapped(const CloudResult& result) {
        if (!result.Ok()) return Finish(result);
        // Both outcomes bring a value in the same member: the committed one after a swap, the
        // node's present one after a refusal. The next try therefore needs no new read.
        if (result.value["swapped"].AsBool()) return Finish({.value = result.value["value"]});
        Try(result.value["value"]);
    }
};

Json MessageOf(const std::string& path, std::string_view member, Json value) {
    Json message = Json::Object({{"path", path}});
    message.Set(member, std::move(value));
    return message;
}

}  // namespace

void CloudDatabase::Read(const std::string& path, CloudCallback done) {
    connection.Request("db.read", Json::Object({{"path", path}}), std::move(done));
}

CloudListener CloudDatabase::Listen(const std::string& path, CloudCallback changed) {
    return connection.Listen("db.listen", path, std::move(changed));
}

CloudListener CloudDatabase::ListenToChildren(const std::string& path, CloudCallback changed) {
    return connection.Listen("db.listen", path, std::move(changed), true);
}

void CloudDatabase::Set(const std::string& path, Json value, CloudCallback done) {
    connection.Request("db.set", MessageOf(path, "value", std::move(value)), std::move(done));
}

void CloudDatabase::Update(const std::string& path, Json children, CloudCallback done) {
    connection.Request("db.update", MessageOf(path, "children", std::move(children)), std::move(done));
}

void CloudDatabase::Remove(const std::string& path, CloudCallback done) {
    // Goes out as "db.set" with null, which the tree does not store, so the node disappears.
    Set(path, nullptr, std::move(done));
}

void CloudDatabase::Push(const std::string& path, Json value, CloudCallback done) {
    connection.Request("db.push", MessageOf(path, "value", std::move(value)), std::move(done));
}

void CloudDatabase::RunTransaction(const std::string& path, TransactionHandler handler, CloudCallback done) {
    Read(path, [transaction = Transaction{connection, path, std::move(handler), std::move(done)}](
                   const CloudResult& result) mutable {
        if (!result.Ok()) return transaction.Finish(result);
        transaction.Try(result.value);
    });
}

}  // namespace vorlane
