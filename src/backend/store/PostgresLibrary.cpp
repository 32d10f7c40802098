// The database client's functions that the store calls, each a call into the library, which is opened at the first.
// Only a server on PostgreSQL calls them.

#include <libpq-fe.h>

#include "base/LateLibrary.h"

namespace {

// One handle shared by the wrappers below. A static local is constructed once, even when several
// threads make the first call together.
vorlane::LateLibrary& Postgres() {
    static vorlane::LateLibrary library("libpq.so.5");
    return library;
}

}  // namespace

extern "C" {

// C linkage and libpq's own signatures let these definitions stand in for the library's at link
// time, so callers include libpq-fe.h as usual. A signature here must stay equal to the header's.
int PQbackendPID(const PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQbackendPID);
    return real(conn);
}

// Also the deleter of Result. Pointers got from PQgetvalue or PQresultErrorField end with the
// result.
void PQclear(PGresult* res) {
    LATE_FUNCTION(Postgres(), PQclear);
    real(res);
}

// ReadAhead needs this tag because a COMMIT that ended as a rollback still reports success as its
// status.
char* PQcmdStatus(PGresult* res) {
    LATE_FUNCTION(Postgres(), PQcmdStatus);
    return real(res);
}

// Blocks until the attempt succeeds or fails; the outcome is read with PQstatus, not from the
// pointer alone.
PGconn* PQconnectdb(const char* conninfo) {
    LATE_FUNCTION(Postgres(), PQconnectdb);
    return real(conninfo);
}

int PQconsumeInput(PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQconsumeInput);
    return real(conn);
}

int PQenterPipelineMode(PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQenterPipelineMode);
    return real(conn);
}

// The text belongs to the connection and later calls may change it, so Trimmed copies it into a
// string.
char* PQerrorMessage(const PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQerrorMessage);
    return real(conn);
}

// Not allowed in pipeline mode, hence Quiet calls LeavePipeline before its ROLLBACK.
PGresult* PQexec(PGconn* conn, const char* query) {
    LATE_FUNCTION(Postgres(), PQexec);
    return real(conn, query);
}

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat) {
    LATE_FUNCTION(Postgres(), PQexecParams);
    return real(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

// The three arrays are read up to nParams. Run passes format 1 with explicit lengths, so values
// holding zero bytes arrive whole.
PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                         const int* paramLengths, const int* paramFormats, int resultFormat) {
    LATE_FUNCTION(Postgres(), PQexecPrepared);
    return real(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

// Fails while results are still unread, so the pipeline has to be drained first.
int PQexitPipelineMode(PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQexitPipelineMode);
    return real(conn);
}

// Also the deleter of Connection; it frees the object as well as closing the socket.
void PQfinish(PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQfinish);
    real(conn);
}

char* PQfname(const PGresult* res, int field_num) {
    LATE_FUNCTION(Postgres(), PQfname);
    return real(res, field_num);
}

// For memory that libpq allocated and handed over, such as a notification from PQnotifies; a
// PGresult goes to PQclear instead.
void PQfreemem(void* ptr) {
    LATE_FUNCTION(Postgres(), PQfreemem);
    real(ptr);
}

// Null ends one statement's results, not the whole pipeline, which is why ReadAnswers counts nulls
// in a row. A result returned is the caller's to clear.
PGresult* PQgetResult(PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQgetResult);
    return real(conn);
}

int PQgetlength(const PGresult* res, int tup_num, int field_num) {
    LATE_FUNCTION(Postgres(), PQgetlength);
    return real(res, tup_num, field_num);
}

char* PQgetvalue(const PGresult* res, int tup_num, int field_num) {
    LATE_FUNCTION(Postgres(), PQgetvalue);
    return real(res, tup_num, field_num);
}

int PQnfields(const PGresult* res) {
    LATE_FUNCTION(Postgres(), PQnfields);
    return real(res);
}

// Looks only at input already taken in, so PQconsumeInput comes first when waiting on the socket.
PGnotify* PQnotifies(PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQnotifies);
    return real(conn);
}

int PQntuples(const PGresult* res) {
    LATE_FUNCTION(Postgres(), PQntuples);
    return real(res);
}

PGpipelineStatus PQpipelineStatus(const PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQpipelineStatus);
    return real(conn);
}

// Marks the point where the server reports PGRES_PIPELINE_SYNC, at which ReadAnswers stops; Flush
// sends it before reading.
int PQpipelineSync(PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQpipelineSync);
    return real(conn);
}

PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes) {
    LATE_FUNCTION(Postgres(), PQprepare);
    return real(conn, stmtName, query, nParams, paramTypes);
}

// Null when the field is absent, so callers test the pointer before comparing a SQLSTATE.
char* PQresultErrorField(const PGresult* res, int fieldcode) {
    LATE_FUNCTION(Postgres(), PQresultErrorField);
    return real(res, fieldcode);
}

char* PQresultErrorMessage(const PGresult* res) {
    LATE_FUNCTION(Postgres(), PQresultErrorMessage);
    return real(res);
}

ExecStatusType PQresultStatus(const PGresult* res) {
    LATE_FUNCTION(Postgres(), PQresultStatus);
    return real(res);
}

int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat) {
    LATE_FUNCTION(Postgres(), PQsendQueryParams);
    return real(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

// A return of 1 means the statement was handed over, not that it ran: its errors appear later
// through PQgetResult, where Flush matches them to the step that sent it.
int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                        const int* paramLengths, const int* paramFormats, int resultFormat) {
    LATE_FUNCTION(Postgres(), PQsendQueryPrepared);
    return real(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg) {
    LATE_FUNCTION(Postgres(), PQsetNoticeProcessor);
    return real(conn, proc, arg);
}

int PQsocket(const PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQsocket);
    return real(conn);
}

// Reports what libpq last learned without asking the server, so a lost connection shows only after
// a call has met the failure.
ConnStatusType PQstatus(const PGconn* conn) {
    LATE_FUNCTION(Postgres(), PQstatus);
    return real(conn);
}

}  // extern "C"
