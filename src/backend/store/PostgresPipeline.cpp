#include <libpq-fe.h>

#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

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

/// The range whose check is the failed statement, if it is one: the check fails where another process changed the
/// range since it was remembered, and the other failures that undo a transaction tell nothing of any one range.
std::optional<size_t> ChangedRange(const std::vector<std::pair<size_t, size_t>>& checks, size_t failed) {
    for (const auto& [statement, range] : checks) {
        if (statement == failed) return range;
    }
    return std::nullopt;
}

}  // namespace

Result PostgresStore::Run(const Sql& sql, std::initializer_list<std::string_view> parameters) {
    if (depth > 0) {
        Queue(sql.name, nullptr, parameters);
        return Flush();
    }
    Quiet();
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
    if (doomed) ThrowDoomed();
    if (queued == 0) return {nullptr, PQclear};
    PGconn* const raw = connection.get();
    Answers answers;
    answers.broken = PQpipelineSync(raw) != 1;
    if (!answers.broken) ReadAhead();
    if (!answers.broken && connection) {
        answers = ReadAnswers(owners, depth > 0 ? &writtenVersions : nullptr, false);
    } else {
        answers.broken = true;
    }
    queued = 0;
    queuedBytes = 0;
    owners.clear();
    if (answers.failure) changedRange = ChangedRange(rangeChecks, answers.failedStatement);
    rangeChecks.clear();
    if (answers.broken) {
        // What is left unread belongs to a connection that is no more of use.
        connection.reset();
        throw std::runtime_error("store: the database is unreachable: the connection broke amid a transaction");
    }
    if (depth > 0) ThrowIfBehindFailed();
    if (!answers.failure) return std::move(answers.last);
    // A step that has ended, or one that encloses the running one, failed: the database skipped everything
    // after it, the steps' savepoints among it, so only the whole transaction can be undone. It is to run again,
    // with each step's outcome read within it, so that a failure which is not a conflict is its step's own.
    if (!steps.empty() && answers.failed != steps.back()) {
        const char* state = PQresultErrorField(answers.failure.get(), PG_DIAG_SQLSTATE);
        if (!state || (std::strcmp(state, "40001") != 0 && std::strcmp(state, "40P01") != 0)) {
            stepsApartNext = true;
        }
        doomed = "store: " + Trimmed(PQresultErrorMessage(answers.failure.get()));
        throw StoreConflict(*doomed);
    }
    ThrowFailure(raw, answers.failure.get());
}

PostgresStore::Answers PostgresStore::ReadAnswers(const std::vector<uint64_t>& owners, KeyMap<std::string>* written,
                                                  bool older) {
    Answers answers;
    PGconn* const raw = connection.get();
    for (size_t statement = 0, ends = 0;;) {
        PGresult* result = PQgetResult(raw);
        if (!result) {
            // The end of one statement's results; two in a row mean that no more come.
            if (++ends > 1 || PQstatus(raw) != CONNECTION_OK) {
                answers.broken = true;
                return answers;
            }
            ++statement;
            continue;
        }
        ends = 0;
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            return answers;
        }
        if (status == PGRES_FATAL_ERROR && !answers.failure) {
            answers.failure.reset(result);
            answers.failed = statement < owners.size() ? owners[statement] : 0;
            answers.failedStatement = statement;
        } else {
            if (status == PGRES_TUPLES_OK) LearnWritten(result, written, older);
            answers.last.reset(result);
        }
    }
}

void PostgresStore::ReadAhead() {
    if (!ahead || ahead->told) return;
    ahead->told = true;
    Answers answers;
    if (connection) {
        answers = ReadAnswers(ahead->owners, &ahead->writtenVersions, depth > 0);
    } else {
        answers.broken = true;
    }
    bool isConflict = false;
    std::optional<size_t> changed;
    try {
        if (answers.broken) {
            connection.reset();
            throw std::runtime_error(
                "store: the database is unreachable: the connection broke before a commit's outcome");
        }
        if (answers.failure) {
            const char* state = PQresultErrorField(answers.failure.get(), PG_DIAG_SQLSTATE);
            isConflict = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
            changed = ChangedRange(ahead->rangeChecks, answers.failedStatement);
            // As in Flush: a failure of a step, which had ended, is undone whole and run again with the steps apart.
            if (answers.failed != ahead->step) {
                if (!isConflict) stepsApartNext = true;
                throw StoreConflict("store: " + Trimmed(PQresultErrorMessage(answers.failure.get())));
            }
            ThrowFailure(connection.get(), answers.failure.get());
        }
        // A failed statement that nobody rolled back makes COMMIT a silent ROLLBACK.
        if (!answers.last || std::strcmp(PQcmdStatus(answers.last.get()), "COMMIT") != 0) {
            throw std::runtime_error("store: the transaction was undone");
        }
    } catch (const std::exception&) {
        ahead->failure = std::current_exception();
    }
    if (ahead->failure) {
        // As the database has it after an undo.
        for (const std::string& key : ahead->touched) Forget(key);
        knownRanges.Undone(ahead->rangesUsed, isConflict ? changed : std::nullopt);
        ahead->rangesUsed.clear();
    } else {
        if (syncs) syncs->Committed(ahead->session);
        if (ahead->versionsSure) {
            knownRanges.Remember({.ranges = ahead->readRanges,
                                  .entries = ahead->read,
                                  .written = ahead->writtenVersions,
                                  .seen = ahead->readVersions});
        }
        // The transaction behind it may have written there since.
        for (const std::string& key : writtenBehind) knownRanges.Forget(key);
        for (const KeyRange& range : erasedBehind) knownRanges.Forget(range);
    }
    writtenBehind.clear();
    erasedBehind.clear();
    // Only the outcome is of use from here on.
    ahead->owners.clear();
    ahead->rangeChecks.clear();
    ahead->touched.clear();
    ahead->rangesUsed.clear();
    ahead->readRanges.Clear();
    ahead->read.clear();
    ahead->readVersions.clear();
    ahead->writtenVersions.clear();
}

void PostgresStore::ThrowIfBehindFailed() {
    if (!runsBehind || !ahead || !ahead->told || !ahead->failure) return;
    behindFailed = true;
    doomed = "store: the transaction ahead of this one failed";
    throw StoreBehindFailed(*doomed);
}

void PostgresStore::Quiet() {
    const bool unread = ahead && !ahead->told;
    ReadAhead();
    LeavePipeline();
    // A commit that a failed statement before it made the database skip left that transaction open. A transaction
    // that ran behind it ends it as it is undone; here none did.
    if (unread && ahead->failure && connection) {
        try {
            Execute(connection.get(), "ROLLBACK");
        } catch (const std::exception&) {
            connection.reset();
        }
    }
}

}  // namespace vorlane::backend::postgres
