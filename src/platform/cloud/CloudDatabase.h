#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cloud/CloudResult.h"

namespace vorlane {

class CloudConnection;

/// The realtime database: one tree of values, addressed by paths such as "saves/<cid>/sver".
///
/// Null and empty maps are not stored: writing one removes the node. A map's members come back in key order, whole
/// numbers first; lists stay lists and maps stay maps.
class CloudDatabase {
public:
    /// Listen-only nodes that the client keeps itself: a boolean, and server minus device time in milliseconds.
    static constexpr char kConnectedPath[] = ".info/connected";
    static constexpr char kServerTimeOffsetPath[] = ".info/serverTimeOffset";

    /// Takes the stored value (null when absent) and returns the new one, or nothing to abort.
    using TransactionHandler = std::function<std::optional<Json>(const Json& current)>;

    explicit CloudDatabase(CloudConnection& connection) : connection(connection) {}

    void Read(const std::string& path, CloudCallback done);

    /// Delivers the present value, also an absent one, then the whole node after every change in it and again after
    /// each reconnection. Attaching never fails: without a connection the listener waits. An error ends it.
    CloudListener Listen(const std::string& path, CloudCallback changed);
    /// The same, for a node of many children of which few change at a time: the server sends only those that changed,
    /// and the whole node is put together here, a new child after the others.
    CloudListener ListenToChildren(const std::string& path, CloudCallback changed);

    /// Replaces the node.
    void Set(const std::string& path, Json value, CloudCallback done = {});

    /// Replaces the named children all together or not at all. The keys of `children` are paths below `path`, which
    /// is empty for the root; null deletes.
    void Update(const std::string& path, Json children, CloudCallback done = {});

    void Remove(const std::string& path, CloudCallback done = {});

    /// Writes under a fresh key below `path`, which the server makes from its time of the write and answers as
    /// `key` in the result's value. Keys sort in the order of the writes.
    void Push(const std::string& path, Json value, CloudCallback done = {});

    /// Writes what `handler` makes of the stored value, running it again when another writer came between. `done`
    /// gets the committed value, or the error Aborted when the handler returned nothing.
    void RunTransaction(const std::string& path, TransactionHandler handler, CloudCallback done = {});

private:
    CloudConnection& connection;
};

}  // namespace vorlane
