#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "backend/store/PostgresStore.h"

// The store on PostgreSQL: its connection, its table, and the news that nodes tell each other. Its transactions
// are in PostgresTransactions.cpp, its statements in PostgresPipeline.cpp and its reads in PostgresReads.cpp.

namespace vorlane::backend::postgres {
namespace {

/// Makes the table in parts and its functions, or brings the older form to them, in one transaction that leaves the
/// database as it was where it fails.
void MakeSchema(PGconn* connection) {
    const Result made(PQexec(connection, CreateStatement().c_str()), PQclear);
    const ExecStatusType status = made ? PQresultStatus(made.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = made ? PQresultErrorField(made.get(), PG_DIAG_SQLSTATE) : nullptr;
    // A relation that stands under a name the parts take: the message names it and what to do, and no statement's
    // context is of use to the operator.
    if (state && std::strcmp(state, "42P07") == 0 && PQstatus(connection) == CONNECTION_OK) {
        throw std::runtime_error("store: " + Trimmed(PQresultErrorField(made.get(), PG_DIAG_MESSAGE_PRIMARY)));
    }
    try {
        ThrowFailure(connection, made.get());
    } catch (const StoreConflict&) {
        throw;
    } catch (const std::runtime_error&) {
        if (!state || std::strcmp(state, "42501") != 0) throw;
        // The cause first: the database's own refusal only says what it would not do, and the statement's context
        // is the whole making of the schema.
        throw std::runtime_error(
            "store: the table \"entries\", its parts or the functions \"vorlane_expect\" are missing or older than "
            "this server, and this database user may not create them in the schema: grant it CREATE on the schema, "
            "or start one node as the schema's owner first (the database said: " +
            Trimmed(PQresultErrorField(made.get(), PG_DIAG_MESSAGE_PRIMARY)) + ")");
    }
}

}  // namespace

PostgresStore::PostgresStore(std::string url) : url(std::move(url)) {
    std::string why;
    std::optional<Connection> opened = TryConnect(this->url, why);
    if (!opened) throw std::runtime_error("store: cannot reach the database: " + why);
    constexpr char kUnknown[] =
        "store: the table \"entries\" is of a form that this server does not know, as a newer server's, and it "
        "leaves it as it is";
    Form form = FormOf(opened->get());
    if (form == Form::Unknown) throw std::runtime_error(kUnknown);
    if (form != Form::Current) {
        MakeSchema(opened->get());
        // Another process may have made the schema first, and of another form.
        if ((form = FormOf(opened->get())) != Form::Current) throw std::runtime_error(kUnknown);
    }
    Execute(opened->get(), TuneStatement().c_str());
    channel = std::string(Bytes(Execute(opened->get(), kChannel).get(), 0, 0));
    Adopt(std::move(*opened));
}

PostgresStore::~PostgresStore() {
    StopFollowing();
    if (wake >= 0) close(wake);
}

void PostgresStore::Announce(std::string_view news) {
    if (news.size() > kMaxNewsBytes) throw std::length_error("store: the news is too long");
    Send(kNotify, {channel, news});
}

void PostgresStore::Follow(std::function<void(std::string news)> heard) {
    StopFollowing();
    if (!heard) return;
    if (wake < 0 && (wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) < 0) {
        throw std::runtime_error("store: cannot make an event");
    }
    // Listening before this returns, so that no news of a write made after it is missed.
    auto listening = std::make_shared<std::optional<Connection>>(Listen());
    follower = std::jthread([this, heard = std::move(heard), listening](const std::stop_token& stop) {
        FollowUntil(stop, heard, std::move(*listening));
    });
}

std::function<void()> PostgresStore::DeferSyncs() {
    if (depth != 0) throw std::logic_error("store: the syncs are deferred between transactions");
    Quiet();
    syncs = std::make_shared<Syncs>(url);
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) Defer(connection.get());
    return [syncs = syncs] { syncs->Wait(); };
}

std::optional<int64_t> PostgresStore::ClockMs() {
    if (depth > 0) throw std::logic_error("store: the clock is read outside transactions");
    Quiet();
    Reconnect();
    const Result rows = Execute(connection.get(), kClock);
    return std::stoll(std::string(Bytes(rows.get(), 0, 0)));
}

bool PostgresStore::CommitAhead() {
    if (depth > 0) throw std::logic_error("store: commits go ahead from between transactions on");
    commitsAhead = true;
    return true;
}

void PostgresStore::Settle() {
    if (depth > 0) throw std::logic_error("store: a commit is settled between transactions");
    if (!ahead) return;
    Quiet();
    // Told, it keeps its containers' room for the next commit that goes ahead.
    const std::exception_ptr failure = std::exchange(ahead->failure, nullptr);
    if (failure) std::rethrow_exception(failure);
}

Form PostgresStore::FormOf(PGconn* connection) {
    const std::array<std::string, 7> parameters = FormParameters();
    std::array<const char*, 7> values{};
    for (size_t index = 0; index < parameters.size(); ++index) values[index] = parameters[index].c_str();
    const Result rows = Check(connection, PQexecParams(connection, kForm, static_cast<int>(values.size()), nullptr,
                                                       values.data(), nullptr, nullptr, 0));
    const std::string_view form = PQgetvalue(rows.get(), 0, 0);
    if (form == "none") return Form::None;
    if (form == "whole") return Form::Whole;
    if (form == "current") return Form::Current;
    if (form == "older") return Form::OlderFunctions;
    return Form::Unknown;
}

void PostgresStore::Adopt(Connection opened) {
    queued = 0;
    queuedBytes = 0;
    owners.clear();
    rangeChecks.clear();
    Execute(opened.get(), kSessionSettings);
    for (const std::span<const Sql> statements : {std::span<const Sql>(kStatements), PartStatements()}) {
        for (const Sql& sql : statements) {
            Check(opened.get(), PQprepare(opened.get(), sql.name, sql.text, sql.parameterCount, sql.types.data()));
        }
    }
    if (syncs) Defer(opened.get());
    ownProcess = PQbackendPID(opened.get());
    connection = std::move(opened);
}

void PostgresStore::Defer(PGconn* opened) {
    const Result rows = Execute(opened, kDeferSyncs);
    if (PQntuples(rows.get()) != 1) throw std::runtime_error("store: the database does not show its own session");
    session = {std::string(Bytes(rows.get(), 0, 0)), std::string(Bytes(rows.get(), 0, 1))};
}

void PostgresStore::Reconnect() {
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) return;
    if (depth > 0) throw std::runtime_error("store: the database is unreachable, and the transaction was lost");
    // A commit that went ahead on the lost connection has no outcome to read.
    connection.reset();
    ReadAhead();
    std::string why;
    std::optional<Connection> opened = TryConnect(url, why);
    if (!opened) throw std::runtime_error("store: the database is unreachable: " + why);
    Adopt(std::move(*opened));
}

void PostgresStore::StopFollowing() {
    if (!follower.joinable()) return;
    follower.request_stop();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake, &one, sizeof one);
    follower.join();
    uint64_t drained = 0;
    [[maybe_unused]] const ssize_t read = ::read(wake, &drained, sizeof drained);
}

bool PostgresStore::Wait(const std::stop_token& stop, int socket, int milliseconds) const {
    std::array<pollfd, 2> waits{{{.fd = wake, .events = POLLIN}, {.fd = socket, .events = POLLIN}}};
    poll(waits.data(), socket >= 0 ? 2 : 1, milliseconds);
    return !stop.stop_requested();
}

std::optional<Connection> PostgresStore::Listen() const {
    std::string why;
    std::optional<Connection> listening = TryConnect(url, why);
    if (!listening) return std::nullopt;
    const Result listened(PQexec(listening->get(), ("LISTEN " + channel).c_str()), PQclear);
    if (PQresultStatus(listened.get()) != PGRES_COMMAND_OK) return std::nullopt;
    return listening;
}

void PostgresStore::FollowUntil(const std::stop_token& stop, const std::function<void(std::string)>& heard,
                                std::optional<Connection> listening) const {
    constexpr int kRetryMs = 250;
    bool missed = !listening;
    while (!stop.stop_requested()) {
        if (!listening && !(listening = Listen())) {
            missed = true;
            if (!Wait(stop, -1, kRetryMs)) return;
            continue;
        }
        // From here on nothing is missed, so what came while no connection listened is told now.
        if (std::exchange(missed, true)) heard({});
        PGconn* const listener = listening->get();
        while (Wait(stop, PQsocket(listener), 1000) && PQconsumeInput(listener) == 1) {
            while (PGnotify* note = PQnotifies(listener)) {
                const bool isOwn = note->be_pid == ownProcess.load();
                std::string news = note->extra;
                PQfreemem(note);
                if (!isOwn) heard(std::move(news));
            }
        }
        listening.reset();
    }
}

}  // namespace vorlane::backend::postgres

namespace vorlane::backend {

std::unique_ptr<Store> OpenPostgresStore(const std::string& url) {
    return std::make_unique<postgres::PostgresStore>(url);
}

}  // namespace vorlane::backend
