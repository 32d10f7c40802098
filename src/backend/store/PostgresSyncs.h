#pragma once

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "backend/store/PostgresConnection.h"

namespace vorlane::backend::postgres {

/// A session of the database: its process and when it began, which together name it for good.
struct Session {
    std::string process;
    std::string began;

    auto operator<=>(const Session&) const = default;
};

/// The wait for the disk of commits that did not wait for it themselves: on a connection of its own, one transaction
/// that waits for the disk, which then holds every commit made before it. Had the database restarted since such a
/// commit, that commit may be gone although this wait succeeds; but a restart ends every session, so a wait is sure
/// only where each session that committed since the last wait lives on after it.
class Syncs {
public:
    explicit Syncs(std::string url) : url(std::move(url)) {}

    /// Notes that `session` committed without waiting for the disk.
    void Committed(const Session& session);
    /// Waits until the disk holds every commit noted before it; throws StoreUnsure where it cannot tell.
    void Wait();

private:
    /// On a connection that another wait left, which may have been ended since, and else on a new one.
    void Flush();

    const std::string url;
    std::mutex mutex;
    /// The sessions that committed since the last wait began.
    std::set<Session> sessions;
    /// One wait at a time, on `connection`.
    std::mutex waiting;
    Connection connection{nullptr, PQfinish};
};

}  // namespace vorlane::backend::postgres
