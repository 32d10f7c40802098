#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Endpoint.h"
#include "backend/SettableClock.h"
#include "backend/console/Operators.h"
#include "base/Json.h"

namespace vorlane::backend {

struct ServiceOptions {
    /// Where the store is kept, for its owner's eyes only. Empty keeps it in memory.
    std::filesystem::path folder;
    /// A PostgreSQL database, postgresql://USER@HOST:PORT/DATABASE, in place of the folder's own store. Several
    /// services may share one: each sees the others' writes, and its listeners hear of them.
    std::string storeUrl;
    /// The resource folder, for the seed documents and the summon table. Empty starts without seeds.
    std::filesystem::path resources;
    /// Empty turns the operator's web access off.
    std::string operatorToken;
    /// The named operators who sign in at the console.
    std::vector<OperatorAccount> operators;
    /// Whether the server speaks TLS alone, so that the console's cookies are kept to it.
    bool tls = false;
    /// Whether a write is acknowledged only once the disk has it.
    bool durable = true;
    /// The server's clock in Unix milliseconds, read on the submitting thread, as it is. When empty, the node's own
    /// clock (`ownClock`), set by that of a store that several nodes share, so that their times agree, unless time is
    /// virtual.
    std::function<int64_t()> clock;
    /// The node's own clock; the device's when empty.
    std::function<int64_t()> ownClock;
    /// A clock that tests and scripts set, in place of `clock`; the operator moves it on through `/clock.json`.
    std::shared_ptr<SettableClock> settableClock;
    /// A busy node's bound on what it queues: an upload of a save that arrives once the oldest request waiting for
    /// the backend has waited this long is refused at once as unavailable, which the device's upload tries again
    /// later, so that what the node takes is answered in time and its memory stays bounded. Zero queues them all.
    std::chrono::milliseconds shedUploadsAfter{0};
};

/// What a node sheds uploads after; see `ServiceOptions::shedUploadsAfter`.
inline constexpr std::chrono::milliseconds kShedUploadsAfter{250};

/// The whole backend, the same inside the game and inside the server.
///
/// One thread runs all requests, so each sees the store alone. Those that arrive together share one commit, the
/// commits made while the disk is busy share its next wait, and nothing is answered or announced before its commit
/// is on disk. Where the store lets a commit go ahead (Store::CommitAhead), the next batch runs while it is under way.
class Service final : public Endpoint {
public:
    /// Throws std::runtime_error when the store cannot be opened or a seed document not be read.
    explicit Service(ServiceOptions options);
    /// Finishes what has been submitted.
    ~Service() override;

    void Submit(std::shared_ptr<Peer> peer, std::string message) override;
    std::optional<std::string> RefusalAtOnce(std::string_view message) const override;
    void NoteTransportBehind(bool behind) override;
    void Disconnect(std::shared_ptr<Peer> peer) override;
    void Serve(WebRequest request, std::function<void(WebResponse)> done) override;
    /// Where its store lets commits go ahead: the backend's thread then never waits for the disk.
    bool BoundByBackendThread() const override;

    /// The operator's access to the realtime database from inside the process. These wait, and throw on failure.
    Json OperatorGet(const std::string& path);
    void OperatorSet(const std::string& path, const Json& value);
    /// The same for the document store; a null value deletes the document.
    Json OperatorGetDocument(const std::string& path);
    void OperatorSetDocument(const std::string& path, const Json& fields);

private:
    class Core;

    std::unique_ptr<Core> core;
};

/// The file of a service's own store in its folder.
inline constexpr char kStoreFile[] = "store.sqlite";

/// What MoveStore copied: the entries, and a SHA-256 of all of them in key order.
struct StoreMove {
    int64_t entries = 0;
    std::string hash;
};

/// Copies the whole store of a stopped service in `folder`, with every node, document and account, into an empty
/// PostgreSQL database, in one transaction. Then it reads both back, and throws std::runtime_error unless their
/// counts and hashes agree.
StoreMove MoveStore(const std::filesystem::path& folder, const std::string& url);

}  // namespace vorlane::backend
