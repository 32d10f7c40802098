/*
 * Commits that skipped the disk wait leave their session in a shared set. A wait takes the whole
 * set, flushes, then asks the database whether each session still lives; one that has ended, or a
 * runtime error on the way, becomes StoreUnsure.
 */
#include "backend/store/PostgresSyncs.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "backend/store/PostgresStatements.h"
#include "backend/store/Store.h"

namespace vorlane::backend::postgres {

void Syncs::Committed(const Session& session) {
    const std::lock_guard lock(mutex);
    sessions.insert(session);
}

void Syncs::Wait() {
    // Held throughout, while `mutex` guards just the swap, so Committed never waits for the
    // database.
    const std::lock_guard one(waiting);
    std::set<Session> committed;
    {
        const std::lock_guard lock(mutex);
        committed.swap(sessions);
    }
    bool isSure = true;
    try {
        Flush();
        // Asked after the flush: a session alive now lived through it, so no restart came between
        // its commit and the flush.
        for (const Session& session : committed) {
            const std::array<const char*, 2> values{session.process.c_str(), session.began.c_str()};
            const Result lives =
                Check(connection.get(), PQexecParams(connection.get(), kSessionLives.text, 2,
                                                     kSessionLives.types.data(), values.data(), nullptr, nullptr, 0));
            if (std::string_view(PQgetvalue(lives.get(), 0, 0)) != "t") isSure = false;
        }
    } catch (const std::runtime_error& failure) {
        connection.reset();
        throw StoreUnsure(std::string("store: whether the database holds the latest commits is unknown: ") +
                          failure.what());
    }
    if (!isSure) {
        throw StoreUnsure("store: a session of the database ended before its commits were known to be on its disk");
    }
}

void Syncs::Flush() {
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) {
        try {
            Execute(connection.get(), kSync);
            return;
        } catch (const std::runtime_error&) {
            // libpq may report CONNECTION_OK until a dead connection is used, so this failure
            // leads to one try on a new one.
            connection.reset();
        }
    }
    std::string why;
    std::optional<Connection> opened = TryConnect(url, why);
    if (!opened) throw std::runtime_error("the database is unreachable: " + why);
    connection = std::move(*opened);
    Execute(connection.get(), kSync);
}

}  // namespace vorlane::backend::postgres
