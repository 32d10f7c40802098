#include <libpq-fe.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "backend/store/PostgresStore.h"

// The store's statements and their parameters, sent in the connection's pipeline and their outcome read.

namespace vorlane::backend::postgres {

namespace {

/// The parameters of a statement, all bytes.
struct Parameters {
    explicit Parameters(std::initializer_list<std::string_view> parameters) {
        size_t position = 0;
        for (const std::string_view bytes : parameters) {
            // A null pointer would send SQL's NULL.
            values[position] = bytes.empty() ? "" : bytes.data();
            lengths[position] = static_cast<int>(bytes.size());
            formats[position++] = 1;
        }
    }
    std::array<const char*, 3> values{};
    std::array<int, 3> lengths{};
    std::array<int, 3> formats{};
};

}  // namespace

Result PostgresStore::Run(const Sql& sql, std::initializer_list<std::string_view> parameters) {
    if (depth > 0) {
        Queue(sql.name, nullptr, parameters);
        return Flush();
    }
    Reconnect();
    const Parameters bound(parameters);
    Result rows =
        Check(connection.get(), PQexecPrepared(connection.get(), sql.name, sql.parameterCount, bound.values.data(),
                                               bound.lengths.data(), bound.formats.data(), 1));
    // A statement alone commits as it ends.
    if (syncs) syncs->Committed(session);
    return rows;
}

void PostgresStore::Send(const Sql& sql, std::initializer_list<std::string_view> parameters) {
    if (depth == 0) {
        Run(sql, parameters);
        return;
    }
    Queue(sql.name, nullptr, parameters);
    // Bounded, so that neither side waits on the other's full socket.
    if (queued >= kMostInPipeline || queuedBytes > kMostBytesInPipeline) Flush();
}

void PostgresStore::Queue(const char* name, const char* text, std::initializer_list<std::string_view> parameters) {
    PGconn* const raw = connection.get();
    const Parameters bound(parameters);
    const int count = static_cast<int>(parameters.size());
    const int sent =
        name ? PQsendQueryPrepared(raw, name, count, bound.values.data(), bound.lengths.data(), bound.formats.data(), 1)
             : PQsendQueryParams(raw, text, 0, nullptr, nullptr, nullptr, nullptr, 1);
    if (sent != 1) ThrowFailure(raw, nullptr);
    owners.push_back(steps.empty() ? 0 : steps.back());
    ++queued;
    queuedBytes += bound.lengths[0] + bound.lengths[1] + bound.lengths[2];
}

Result PostgresStore::Flush() {
    Result last(nullptr, PQclear);
    if (doomed) throw StoreConflict(*doomed);
    if (queued == 0) return last;
    PGconn* const raw = connection.get();
    Result failure(nullptr, PQclear);
    // The step that sent the failed statement.
    uint64_t failed = 0;
    bool broken = PQpipelineSync(raw) != 1;
    for (size_t statement = 0, ends = 0; !broken;) {
        PGresult* result = PQgetResult(raw);
        if (!result) {
            // The end of one statement's results; two in a row mean that no more come.
            if (++ends > 1 || PQstatus(raw) != CONNECTION_OK) broken = true;
            ++statement;
            continue;
        }
        ends = 0;
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (status == PGRES_FATAL_ERROR && !failure) {
            failure.reset(result);
            failed = statement < owners.size() ? owners[statement] : 0;
        } else {
            if (status == PGRES_TUPLES_OK) LearnWritten(result);
            last.reset(result);
        }
    }
    queued = 0;
    queuedBytes = 0;
    owners.clear();
    if (broken) {
        // What is left unread belongs to a connection that is no more of use.
        connection.reset();
        throw std::runtime_error("store: the database is unreachable: the connection broke amid a transaction");
    }
    if (!failure) return last;
    // A step that has ended, or one that encloses the running one, failed: the database skipped everything
    // after it, the steps' savepoints among it, so only the whole transaction can be undone. It is to run again,
    // with each step's outcome read within it, so that a failure which is not a conflict is its step's own.
    if (!steps.empty() && failed != steps.back()) {
        const char* state = PQresultErrorField(failure.get(), PG_DIAG_SQLSTATE);
        if (!state || (std::strcmp(state, "40001") != 0 && std::strcmp(state, "40P01") != 0)) {
            stepsApartNext = true;
        }
        doomed = "store: " + Trimmed(PQresultErrorMessage(failure.get()));
        throw StoreConflict(*doomed);
    }
    ThrowFailure(raw, failure.get());
}

}  // namespace vorlane::backend::postgres
