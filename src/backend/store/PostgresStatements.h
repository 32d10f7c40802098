#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "backend/store/Store.h"

namespace vorlane::backend::postgres {

/// What the PostgreSQL store says to the database: its table in parts, the functions that check what a node remembers
/// and every statement it prepares. Each statement's values travel as parameters, never in its text.
///
/// The table `entries` is split by a stored column, `part`, into kParts tables `entries_0` on, each with its own files
/// and so its own lock for growing them: nodes that write at once each grow their own part rather than queue for one
/// file. A key's part is that of its first three levels (PartOf), so that a document, and each range within it, lies
/// in one part. The statements for one key or such a range go to that part's table: the database answers a write into
/// it with the row's place, which it does not for a write into the whole table, and the part's table alone is locked.
/// A range across parts is read in the whole table.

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
//
// A value longer than a piece is kept in rows of kPieceBytes each, numbered by `piece` from 0, so that a row stays in
// its page and a write of the value rewrites its rows in place rather than making its value anew out of line. A read
// joins an entry's pieces; the row of piece 0 stands for the entry, its place and writer among them, since every write
// of an entry writes that row too. The statements say kPieceBytes as 1900.
constexpr Sql kGet{"get",
                   "SELECT string_agg(value, ''::bytea ORDER BY piece), min(ctid::text) FILTER (WHERE piece = 0) "
                   "FROM entries WHERE key = $1 GROUP BY key",
                   1,
                   {kBytes}};
constexpr Sql kForwardFirst{
    "forward_first",
    "SELECT key, string_agg(value, ''::bytea ORDER BY piece), min(ctid::text) FILTER (WHERE piece = 0), "
    "min(xmin::text) FILTER (WHERE piece = 0) FROM entries WHERE key >= $1 AND key < $2 "
    "GROUP BY key ORDER BY key LIMIT 16",
    2,
    {kBytes, kBytes}};
constexpr Sql kForwardNext{
    "forward_next",
    "SELECT key, string_agg(value, ''::bytea ORDER BY piece), min(ctid::text) FILTER (WHERE piece = 0), "
    "min(xmin::text) FILTER (WHERE piece = 0) FROM entries WHERE key > $1 AND key < $2 "
    "GROUP BY key ORDER BY key LIMIT 256",
    2,
    {kBytes, kBytes}};
constexpr Sql kBackwardFirst{
    "backward_first",
    "SELECT key, string_agg(value, ''::bytea ORDER BY piece), min(ctid::text) FILTER (WHERE piece = 0), "
    "min(xmin::text) FILTER (WHERE piece = 0) FROM entries WHERE key >= $1 AND key < $2 "
    "GROUP BY key ORDER BY key DESC LIMIT 16",
    2,
    {kBytes, kBytes}};
constexpr Sql kBackwardNext{
    "backward_next",
    "SELECT key, string_agg(value, ''::bytea ORDER BY piece), min(ctid::text) FILTER (WHERE piece = 0), "
    "min(xmin::text) FILTER (WHERE piece = 0) FROM entries WHERE key >= $1 AND key < $2 "
    "GROUP BY key ORDER BY key DESC LIMIT 256",
    2,
    {kBytes, kBytes}};
// What a batch is foreseen to read, in one statement: the entries of each range in order, each row with the number
// of its range, the first 1, its number of pieces, and up to one row more than the store keeps of a range read ahead,
// which tells that it holds more (kMostRowsReadAhead). A key alone is the range of that key only. Each range comes with
// its part, the parts apart by commas, or -1 for a range across parts: the database reads a range of one part in that
// part's table alone, and one across parts in all of them.
constexpr Sql kReadAhead{
    "read_ahead",
    "SELECT wanted.number::text, e.key, e.value, e.ctid, e.xmin, e.pieces "
    "FROM unnest($1::bytea[], $2::bytea[], string_to_array($3, ',')::int2[]) "
    "WITH ORDINALITY AS wanted(low, high, part, number) "
    "CROSS JOIN LATERAL ((SELECT key, string_agg(value, ''::bytea ORDER BY piece) AS value, "
    "min(ctid::text) FILTER (WHERE piece = 0) AS ctid, min(xmin::text) FILTER (WHERE piece = 0) AS xmin, "
    "count(*)::text AS pieces FROM entries WHERE part = wanted.part AND key >= wanted.low AND key < wanted.high "
    "GROUP BY key ORDER BY key LIMIT 65) UNION ALL "
    "(SELECT key, string_agg(value, ''::bytea ORDER BY piece) AS value, "
    "min(ctid::text) FILTER (WHERE piece = 0) AS ctid, min(xmin::text) FILTER (WHERE piece = 0) AS xmin, "
    "count(*)::text AS pieces FROM entries WHERE wanted.part < 0 AND key >= wanted.low AND key < wanted.high "
    "GROUP BY key ORDER BY key LIMIT 65)) AS e",
    3,
    {kBytesArray, kBytesArray, kText}};
constexpr Sql kCount{
    "count", "SELECT count(*) FROM entries WHERE key >= $1 AND key < $2 AND piece = 0", 2, {kBytes, kBytes}};
// A write gives the place and writer of piece 0 alone, and erases the pieces beyond the value's last.
constexpr Sql kPut{"put",
                   "WITH written AS (INSERT INTO entries (key, piece, value) SELECT $1, piece, "
                   "substring($2 FROM piece * 1900 + 1 FOR 1900) FROM generate_series(0, greatest(length($2) - 1, 0) "
                   "/ 1900) AS piece ON CONFLICT (key, part, piece) DO UPDATE SET value = excluded.value "
                   "RETURNING key, piece, ctid, xmin), "
                   "gone AS (DELETE FROM entries WHERE key = $1 AND piece > greatest(length($2) - 1, 0) / 1900) "
                   "SELECT key, ctid::text AS ctid, xmin::text AS xmin FROM written WHERE piece = 0",
                   2,
                   {kBytes, kBytes}};
constexpr Sql kErase{"erase", "DELETE FROM entries WHERE key = $1", 1, {kBytes}};
// A transaction's held-back writes, many entries a statement: one execution in the database, where one statement for
// each entry cost more than the writing itself.
constexpr Sql kPutMany{
    "put_many",
    "WITH wanted AS (SELECT key, value, greatest(length(value) - 1, 0) / 1900 AS last "
    "FROM unnest($1::bytea[], $2::bytea[]) AS wanted(key, value)), "
    "written AS (INSERT INTO entries (key, piece, value) SELECT key, piece, substring(value FROM piece * 1900 + 1 "
    "FOR 1900) FROM wanted CROSS JOIN LATERAL generate_series(0, last) AS piece "
    "ON CONFLICT (key, part, piece) DO UPDATE SET value = excluded.value RETURNING key, piece, ctid, xmin), "
    "gone AS (DELETE FROM entries AS old USING wanted WHERE old.key = wanted.key AND old.piece > wanted.last) "
    "SELECT key, ctid::text AS ctid, xmin::text AS xmin FROM written WHERE piece = 0",
    2,
    {kBytesArray, kBytesArray}};
// The same for entries that the transaction read in the database and that keep their number of pieces: only the pieces
// whose bytes change are sent, each a row updated where it lies, and piece 0 always, so that two writers of one entry
// still meet there. The rows are known to be there, so no insert looks for them first; the pieces go as the keys'
// numbers, apart by commas. The statements say their part's number as @part, so that the key's index is read by all
// three of its columns.
constexpr Sql kPutPieces{
    "put_pieces",
    "WITH wanted AS (SELECT key, piece, value FROM unnest($1::bytea[], string_to_array($2, ',')::int2[], "
    "$3::bytea[]) AS wanted(key, piece, value)), "
    "written AS (UPDATE entries AS old SET value = wanted.value FROM wanted WHERE old.key = wanted.key "
    "AND old.part = @part AND old.piece = wanted.piece RETURNING old.key, old.piece, old.ctid, old.xmin) "
    "SELECT key, ctid::text AS ctid, xmin::text AS xmin FROM written WHERE piece = 0",
    3,
    {kBytesArray, kText, kBytesArray}};
constexpr Sql kEraseMany{"erase_many", "DELETE FROM entries WHERE key = ANY($1::bytea[])", 1, {kBytesArray}};
constexpr Sql kEraseRange{"erase_range", "DELETE FROM entries WHERE key >= $1 AND key < $2", 2, {kBytes, kBytes}};
constexpr Sql kNotify{"notify", "SELECT pg_notify($1, $2)", 2, {kText, kText}};
// An entry that the store remembers is read in the database all the same, where the transaction reads it, but
// without waiting for the answer: the function fails the transaction as a conflict when the entry has changed since.
// Each statement reads what its function does and calls it only where the check fails, so that a check that holds,
// nearly every one, runs no function: a call's set-up cost more than its query. The function reads the same again in
// the same snapshot, and fails.
constexpr Sql kExpect{
    "expect",
    "SELECT vorlane_expect($1, $2) WHERE (SELECT string_agg(value, ''::bytea ORDER BY piece) FROM entries "
    "WHERE key = $1) IS DISTINCT FROM $2",
    2,
    {kBytes, kBytes}};
// A value read as the functions read it, not as EXISTS would: for that, a table without statistics yet is read
// whole rather than by its index.
constexpr Sql kExpectAbsent{
    "expect_absent",
    "SELECT vorlane_expect($1, NULL) WHERE (SELECT key FROM entries WHERE key = $1 AND piece = 0) IS NOT NULL",
    1,
    {kBytes}};
constexpr Sql kExpectVersion{"expect_version",
                             "SELECT vorlane_expect_version($1, $2::tid, $3) WHERE NOT EXISTS (SELECT FROM entries "
                             "WHERE ctid = $2::tid AND key = $1 AND piece = 0 AND value = $3)",
                             3,
                             {kBytes, kText, kBytes}};
// The same for a whole range that the store remembers, by its rows (see kExpectRangeBody).
constexpr Sql kExpectRange{"expect_range",
                           "SELECT vorlane_expect_range($1, $2, $3) FROM (SELECT coalesce(string_agg(encode(key, "
                           "'hex') || ctid::text || xmin::text, ' ' ORDER BY key), '') AS rows FROM entries "
                           "WHERE key >= $1 AND key < $2 AND piece = 0) AS seen WHERE seen.rows IS DISTINCT FROM $3",
                           3,
                           {kBytes, kBytes, kText}};
// The statements on the whole table: ranges across parts, and what reads every part.
constexpr Sql kStatements[] = {kForwardFirst, kForwardNext, kBackwardFirst, kBackwardNext, kCount,
                               kEraseRange,   kNotify,      kExpectRange,   kReadAhead};
// The statements that each part has of its own, on its table and functions (InPart). Their texts above name the
// whole table only as the pattern for each part's: a write into the whole table could not give the row's place.
constexpr Sql kPartStatements[] = {kGet,       kForwardFirst, kForwardNext,  kBackwardFirst, kBackwardNext,
                                   kPut,       kErase,        kEraseRange,   kPutMany,       kPutPieces,
                                   kEraseMany, kExpect,       kExpectAbsent, kExpectVersion, kExpectRange};

// How many parts the table has. A database made with another number is of a form that a node does not know: it
// refuses to start there (PostgresStore::FormOf).
constexpr int kParts = 8;
// The most bytes of a value that one row holds, as the statements above say it (1900): a row of a piece and a short
// key stays within the database's threshold for keeping a value out of line, about a quarter of a page, so that half
// of a page kept free (kTableSettings) takes the new version of a row or two beside the old ones.
constexpr size_t kPieceBytes = 1900;
/// How many pieces a value of `bytes` takes as the table holds it: one at least, as the statements write it.
constexpr size_t PiecesOf(size_t bytes) {
    return (bytes == 0 ? 0 : bytes - 1) / kPieceBytes + 1;
}

/// The part of the table that holds `key`: from the first byte of the SHA-256 of its first three levels, each up to
/// and with its '/', or of the whole key where it has fewer. The database computes the same (kPartBody).
int PartOf(std::string_view key);
/// The part that holds every key of `range`, where one does: a range of one key, or one within the first three levels
/// of its first key.
std::optional<int> PartOf(const KeyRange& range);
/// The statement of kPartStatements for the part's table.
const Sql& InPart(const Sql& sql, int part);
/// The same, or `sql` itself on the whole table where there is no part.
const Sql& InPart(const Sql& sql, std::optional<int> part);
/// The statements of every part, to prepare.
std::span<const Sql> PartStatements();

// Every process on one table serialises its transactions against the others': one of two that overlap is undone.
constexpr char kBegin[] = "BEGIN ISOLATION LEVEL SERIALIZABLE";
// A transaction on its snapshot (Store::TransactOnSnapshot): the database undoes it where another that overlaps it
// wrote an entry that it writes, since every write of an entry rewrites the row of its piece 0, but takes no lock of
// what it reads, nor checks others' writes against it.
constexpr char kBeginOnSnapshot[] = "BEGIN ISOLATION LEVEL REPEATABLE READ";
// The function's body: a node checks that the one in the database is this, so that it needs no right to create in
// the schema when an earlier node, or the operator, made it already. The value that it compares is in the table's
// form (PostgresValues.h). These functions return true where the check holds, of the type kCheckType.
constexpr char kExpectBody[] =
    " BEGIN "
    "IF (SELECT string_agg(value, ''::bytea ORDER BY piece) FROM entries WHERE key = wanted_key) "
    "IS DISTINCT FROM wanted_value THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; RETURN true; END ";
// The same for an entry whose row the store knows: the row in that place, as the transaction sees it, still holds the
// key and the value. It is read by its place, so the database locks that row only. Only a value shorter than a piece
// is checked so, since the row holds piece 0 alone, whose bytes a longer value may share.
constexpr char kExpectVersionBody[] =
    " BEGIN "
    "PERFORM 1 FROM entries WHERE ctid = wanted_place AND key = wanted_key AND piece = 0 AND value = wanted_value; "
    "IF NOT FOUND THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; RETURN true; END ";
// The same for a range: its rows are those that the store saw, each the version of its entry that it saw, so that
// no value is read. A row is named by its key in hexadecimal, its place and the transaction that wrote it (RowName),
// the rows in the order of their keys and apart by a space. It reads the range as a scan of it would, and so locks
// it for others' writes as that would.
constexpr char kExpectRangeBody[] =
    " BEGIN "
    "IF (SELECT coalesce(string_agg(encode(key, 'hex') || ctid::text || xmin::text, ' ' ORDER BY key), '') "
    "FROM entries WHERE key >= wanted_from AND key < wanted_to AND piece = 0) IS DISTINCT FROM wanted_rows THEN "
    "RAISE EXCEPTION 'another process changed a range that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; RETURN true; END ";
// The database's part of a key, as PartOf computes it, for a table of the older form brought to this one. It returns
// an integer, where nodes before the values in pieces made it return a smallint: the type keeps such a node, as the
// owner, from making it again over the table in pieces, which it would misread, so that it does not start.
constexpr char kPartBody[] =
    " DECLARE ends int := 0; found int; BEGIN "
    "FOR level IN 1..3 LOOP "
    "found := position('/'::bytea IN substring(wanted_key FROM ends + 1)); "
    "IF found = 0 THEN RETURN get_byte(sha256(wanted_key), 0) % 8; END IF; "
    "ends := ends + found; "
    "END LOOP; "
    "RETURN get_byte(sha256(substring(wanted_key FOR ends)), 0) % 8; END ";
static_assert(kParts == 8, "kPartBody computes the part of 8");
// What an older node meets where it would check an entry in the table of the older form.
constexpr char kOlderNodesBody[] =
    " BEGIN RAISE EXCEPTION 'the table \"entries\" is in parts, which this server is too old to know'; END ";
// What the functions that check what a node remembers return. A node of the form before, which held the values as
// their texts, made them return nothing: the type keeps it from making them again over a table of packed values, so
// that it does not start, and this form's node drops its functions before it makes its own (CreateStatement).
constexpr char kCheckType[] = "boolean";
// Room on each page of the table for the new versions of its rows: an update whose new version fits beside the old
// one adds nothing to the key's index, where an added index entry would meet every transaction that read that page of
// it (a page holds about ten players' saves). Vacuumed more often than by default, so that the room stays.
constexpr char kTableSettings[] =
    "fillfactor = 50, autovacuum_vacuum_scale_factor = 0.02, toast.autovacuum_vacuum_scale_factor = 0.02";

// How the parts keep a value too long for its row: out of line, as it is. The long values are saves, whose text the
// node packs to the gzipped bytes that they carry (PostgresValues.h), which the database's compression cannot shrink:
// it would only try, at every write of every save. kValueStorage is the letter under which the catalogue tells it.
constexpr char kValueStorageName[] = "EXTERNAL";
constexpr char kValueStorage[] = "e";

/// What the schema holds under the name `entries`.
enum class Form {
    None,
    /// The table of the older form, one table without parts, which a node of the owner brings to this form.
    Whole,
    /// This form, and the current functions with it.
    Current,
    /// This form, its functions missing or older: among them the form before, whose values were their texts.
    OlderFunctions,
    /// Something else, as a table in another number of parts: a node does not touch it.
    Unknown,
};
/// Tells the form, with the bodies and the number of parts as its parameters (FormParameters).
extern const char kForm[];
/// The parameters of kForm.
std::array<std::string, 7> FormParameters();
/// The settings of each part's table and the storage of its values, which a node of the owner gives those that lack
/// them.
std::string TuneStatement();
/// Makes the table and the functions where they are missing, brings a table of the older form to this one, and the
/// functions up to this version. The first process to arrive does it; the lock keeps a second from racing it.
std::string CreateStatement();

// What each of the store's connections sets as it opens. Every statement finds its rows by their keys, a key or a
// range at a time, in the order of the keys: a prepared statement keeps the plan that it was first given, and one
// planned while the table was new and small, reading a whole part, joining by a hash of it or sorting a range, went
// on doing so at every batch as the part grew (for the pieces beyond each value's last, 5 ms a batch of 20 uploads
// in place of 0.1). So the planner may not choose those where an index serves. Compiling a plan to machine code pays
// only for long queries; a read ahead's estimate reached its threshold, and would have compiled at every batch.
constexpr char kSessionSettings[] =
    "SET enable_seqscan = off; SET enable_bitmapscan = off; SET enable_hashjoin = off; SET enable_mergejoin = off; "
    "SET enable_hashagg = off; SET enable_sort = off; SET jit = off";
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
