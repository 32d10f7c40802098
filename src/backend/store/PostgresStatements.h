#pragma once

#include <array>
#include <string>

namespace vorlane::backend::postgres {

/// What the PostgreSQL store says to the database: its table, its three checking functions and every statement it
/// prepares. Each statement's values travel as parameters, never in its text.

// The types of the parameters, as the database numbers them.
constexpr unsigned kBytes = 17;
constexpr unsigned kText = 25;
constexpr unsigned kBytesArray = 1001;

/// One statement, prepared on each connection under its name. No value is ever part of its text.
struct Sql {
    const char* name;
    const char* text;
    int parameterCount;
    std::array<unsigned, 3> types;
};

// A scan reads its range in pages, so that a visitor which stops soon costs little and may Get between them. The
// statements below have them as their LIMITs.
constexpr int kFirstPage = 16;
constexpr int kNextPage = 256;
// Each read and write gives the row's place too, by which the store later checks the entry again: a read there locks
// the row alone, where a read by its key locks a page of the index, and with it every entry that another process
// adds to that page. Scans and writes give the transaction that wrote the row as well, by which the store checks a
// range that it remembers without reading its values.
constexpr Sql kGet{"get", "SELECT value, ctid::text FROM entries WHERE key = $1", 1, {kBytes}};
constexpr Sql kForwardFirst{
    "forward_first",
    "SELECT key, value, ctid::text, xmin::text FROM entries WHERE key >= $1 AND key < $2 ORDER BY key LIMIT 16",
    2,
    {kBytes, kBytes}};
constexpr Sql kForwardNext{
    "forward_next",
    "SELECT key, value, ctid::text, xmin::text FROM entries WHERE key > $1 AND key < $2 ORDER BY key LIMIT 256",
    2,
    {kBytes, kBytes}};
constexpr Sql kBackwardFirst{
    "backward_first",
    "SELECT key, value, ctid::text, xmin::text FROM entries WHERE key >= $1 AND key < $2 ORDER BY key DESC LIMIT 16",
    2,
    {kBytes, kBytes}};
constexpr Sql kBackwardNext{
    "backward_next",
    "SELECT key, value, ctid::text, xmin::text FROM entries WHERE key >= $1 AND key < $2 ORDER BY key DESC LIMIT 256",
    2,
    {kBytes, kBytes}};
// What a batch is foreseen to read, in one statement: the entries of each range in order, each row with the number
// of its range, the first 1, and up to one row more than the store keeps of a range read ahead, which tells that it
// holds more (kMostRowsReadAhead). A key alone is the range of that key only.
constexpr Sql kReadAhead{"read_ahead",
                         "SELECT wanted.number::text, e.key, e.value, e.ctid::text, e.xmin::text "
                         "FROM unnest($1::bytea[], $2::bytea[]) WITH ORDINALITY AS wanted(low, high, number) "
                         "CROSS JOIN LATERAL (SELECT key, value, ctid, xmin FROM entries WHERE key >= wanted.low "
                         "AND key < wanted.high ORDER BY key LIMIT 65) AS e",
                         2,
                         {kBytesArray, kBytesArray}};
constexpr Sql kCount{"count", "SELECT count(*) FROM entries WHERE key >= $1 AND key < $2", 2, {kBytes, kBytes}};
constexpr Sql kPut{"put",
                   "INSERT INTO entries (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = "
                   "excluded.value RETURNING key, ctid::text, xmin::text",
                   2,
                   {kBytes, kBytes}};
constexpr Sql kErase{"erase", "DELETE FROM entries WHERE key = $1", 1, {kBytes}};
// A transaction's held-back writes, many entries a statement: one execution in the database, where one statement for
// each entry cost more than the writing itself.
constexpr Sql kPutMany{"put_many",
                       "INSERT INTO entries (key, value) SELECT * FROM unnest($1::bytea[], $2::bytea[]) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value RETURNING key, ctid::text, xmin::text",
                       2,
                       {kBytesArray, kBytesArray}};
constexpr Sql kEraseMany{"erase_many", "DELETE FROM entries WHERE key = ANY($1::bytea[])", 1, {kBytesArray}};
constexpr Sql kEraseRange{"erase_range", "DELETE FROM entries WHERE key >= $1 AND key < $2", 2, {kBytes, kBytes}};
constexpr Sql kNotify{"notify", "SELECT pg_notify($1, $2)", 2, {kText, kText}};
// An entry that the store remembers is read in the database all the same, where the transaction reads it, but
// without waiting for the answer: the function fails the transaction as a conflict when the entry has changed since.
constexpr Sql kExpect{"expect", "SELECT vorlane_expect($1, $2)", 2, {kBytes, kBytes}};
constexpr Sql kExpectAbsent{"expect_absent", "SELECT vorlane_expect($1, NULL)", 1, {kBytes}};
constexpr Sql kExpectVersion{
    "expect_version", "SELECT vorlane_expect_version($1, $2::tid, $3)", 3, {kBytes, kText, kBytes}};
// The same for a whole range that the store remembers, by its rows (see kExpectRangeBody).
constexpr Sql kExpectRange{"expect_range", "SELECT vorlane_expect_range($1, $2, $3)", 3, {kBytes, kBytes, kText}};
constexpr Sql kStatements[] = {kGet,    kForwardFirst, kForwardNext,   kBackwardFirst, kBackwardNext, kCount,
                               kPut,    kErase,        kEraseRange,    kPutMany,       kEraseMany,    kNotify,
                               kExpect, kExpectAbsent, kExpectVersion, kExpectRange,   kReadAhead};

// Every process on one table serialises its transactions against the others': one of two that overlap is undone.
constexpr char kBegin[] = "BEGIN ISOLATION LEVEL SERIALIZABLE";
// The function's body: a node checks that the one in the database is this, so that it needs no right to create in
// the schema when an earlier node, or the operator, made it already.
constexpr char kExpectBody[] =
    " BEGIN "
    "IF (SELECT value FROM entries WHERE key = wanted_key) IS DISTINCT FROM wanted_value THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; END ";
// The same for an entry whose row the store knows: the row in that place, as the transaction sees it, still holds the
// key and the value. It is read by its place, so the database locks that row only.
constexpr char kExpectVersionBody[] =
    " BEGIN "
    "PERFORM 1 FROM entries WHERE ctid = wanted_place AND key = wanted_key AND value = wanted_value; "
    "IF NOT FOUND THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; END ";
// The same for a range: its rows are those that the store saw, each the version of its entry that it saw, so that
// no value is read. A row is named by its key in hexadecimal, its place and the transaction that wrote it (RowName),
// the rows in the order of their keys and apart by a space. It reads the range as a scan of it would, and so locks
// it for others' writes as that would.
constexpr char kExpectRangeBody[] =
    " BEGIN "
    "IF (SELECT coalesce(string_agg(encode(key, 'hex') || ctid::text || xmin::text, ' ' ORDER BY key), '') "
    "FROM entries WHERE key >= wanted_from AND key < wanted_to) IS DISTINCT FROM wanted_rows THEN "
    "RAISE EXCEPTION 'another process changed a range that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; END ";
// Whether the table and the current form of the functions are in the schema where the store would make them.
constexpr Sql kReady{
    "ready",
    "SELECT EXISTS (SELECT FROM pg_class WHERE relname = 'entries' AND relkind = 'r' "
    "AND relnamespace = current_schema()::regnamespace) "
    "AND EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_expect' "
    "AND pronamespace = current_schema()::regnamespace "
    "AND pg_get_function_identity_arguments(oid) = 'wanted_key bytea, wanted_value bytea' "
    "AND prorettype = 'void'::regtype AND prosrc = $1) "
    "AND EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_expect_version' "
    "AND pronamespace = current_schema()::regnamespace "
    "AND pg_get_function_identity_arguments(oid) = 'wanted_key bytea, wanted_place tid, wanted_value bytea' "
    "AND prorettype = 'void'::regtype AND prosrc = $2) "
    "AND EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_expect_range' "
    "AND pronamespace = current_schema()::regnamespace "
    "AND pg_get_function_identity_arguments(oid) = 'wanted_from bytea, wanted_to bytea, wanted_rows text' "
    "AND prorettype = 'void'::regtype AND prosrc = $3)",
    3,
    {kText, kText, kText}};
// Room on each page of the table for the new versions of its rows: an update whose new version fits beside the old
// one adds nothing to the key's index, where an added index entry would meet every transaction that read that page of
// it (a page holds about ten players' saves). Vacuumed more often than by default, so that the room stays.
constexpr char kTableSettings[] =
    "fillfactor = 50, autovacuum_vacuum_scale_factor = 0.02, toast.autovacuum_vacuum_scale_factor = 0.02";
// A table that an older node made gets the settings from a node of the table's owner; another node starts without.
// The settings' lock lets reads and writes of the other nodes go on.
inline std::string TuneStatement() {
    return std::string(
               "DO $$ BEGIN IF EXISTS (SELECT FROM pg_class WHERE relname = 'entries' AND relkind = 'r' "
               "AND relnamespace = current_schema()::regnamespace AND pg_has_role(relowner, 'USAGE') "
               "AND NOT coalesce(reloptions @> ARRAY['fillfactor=50', 'autovacuum_vacuum_scale_factor=0.02'], "
               "false)) THEN ALTER TABLE entries SET (") +
           kTableSettings + "); END IF; END $$";
}
// The first process to arrive creates the table and the function; the lock keeps a second from racing it.
inline std::string CreateStatement() {
    return std::string(
               "BEGIN; SELECT pg_advisory_xact_lock(7261001); "
               "CREATE TABLE IF NOT EXISTS entries (key bytea PRIMARY KEY, value bytea NOT NULL) WITH (") +
           kTableSettings +
           "); CREATE OR REPLACE FUNCTION vorlane_expect(wanted_key bytea, wanted_value bytea) RETURNS void "
           "LANGUAGE plpgsql AS $$" +
           kExpectBody +
           "$$; CREATE OR REPLACE FUNCTION vorlane_expect_version(wanted_key bytea, wanted_place tid, "
           "wanted_value bytea) RETURNS void LANGUAGE plpgsql AS $$" +
           kExpectVersionBody +
           "$$; CREATE OR REPLACE FUNCTION vorlane_expect_range(wanted_from bytea, wanted_to bytea, "
           "wanted_rows text) RETURNS void LANGUAGE plpgsql AS $$" +
           kExpectRangeBody + "$$; COMMIT";
}
// A node whose answers wait for the disk apart from its commits: they no longer wait for it themselves, and the
// connection tells which session of the database it is, by which a wait later learns whether that session lived on.
constexpr char kDeferSyncs[] =
    "SET synchronous_commit = off; "
    "SELECT pid::text, backend_start::text FROM pg_stat_activity WHERE pid = pg_backend_pid()";
// A transaction that writes to the database's log and waits for the disk to hold it, and so the log up to there: every
// transaction committed before it, of any node.
constexpr char kSync[] = "BEGIN; SELECT pg_logical_emit_message(true, 'vorlane', ''); COMMIT";
// Whether a session still lives, which it would not had the database restarted since it committed.
constexpr Sql kSessionLives{"session_lives",
                            "SELECT EXISTS (SELECT FROM pg_stat_activity WHERE pid = $1::int "
                            "AND backend_start = $2::timestamptz)",
                            2,
                            {kText, kText}};
// The channel belongs to the database and the schema, so that stores that share a cluster do not hear each other.
// Integral milliseconds, as text: the clock of the database's machine, not of the transaction's start.
constexpr char kClock[] = "SELECT floor(extract(epoch FROM clock_timestamp()) * 1000)::bigint";
constexpr char kChannel[] = "SELECT 'vorlane_' || md5(current_database() || '.' || current_schema())";

}  // namespace vorlane::backend::postgres
