#include <cstring>
#include <string>
#include <vector>

#include "backend/store/PostgresStatements.h"
#include "base/Encoding.h"

// The table in parts, its functions, and the statements of each part.

namespace vorlane::backend::postgres {
namespace {

/// Where the first three levels of `key` end, after its third '/', where it has them.
std::optional<size_t> ThreeLevelsEnd(std::string_view key) {
    size_t end = 0;
    for (int level = 0; level < 3; ++level) {
        const size_t slash = key.find('/', end);
        if (slash == std::string_view::npos) return std::nullopt;
        end = slash + 1;
    }
    return end;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/// A statement's text, or a function's body, for one part: on the part's table and its functions.
std::string InPartText(std::string text, int part) {
    const std::string suffix = "_" + std::to_string(part);
    for (const char* function : {"vorlane_expect", "vorlane_expect_version", "vorlane_expect_range"}) {
        text = Replaced(std::move(text), std::string(function) + "(", function + suffix + "(");
    }
    text = Replaced(std::move(text), "@part", std::to_string(part));
    return Replaced(std::move(text), " entries ", " entries" + suffix + " ");
}

/// The statements of every part, the parts in order, each in the order of kPartStatements.
struct PartStatementTable {
    PartStatementTable() {
        names.reserve(kParts * std::size(kPartStatements));
        texts.reserve(names.capacity());
        for (int part = 0; part < kParts; ++part) {
            for (const Sql& sql : kPartStatements) {
                names.push_back(std::string(sql.name) + "_" + std::to_string(part));
                texts.push_back(InPartText(sql.text, part));
                statements.push_back(Sql{names.back().c_str(), texts.back().c_str(), sql.parameterCount, sql.types});
            }
        }
    }
    std::vector<std::string> names;
    std::vector<std::string> texts;
    std::vector<Sql> statements;
};

const PartStatementTable& Table() {
    static const PartStatementTable table;
    return table;
}

constexpr char kColumns[] =
    "(key bytea NOT NULL, value bytea NOT NULL, part smallint NOT NULL, piece smallint NOT NULL DEFAULT 0, "
    "PRIMARY KEY (key, part, piece))";

/// The whole table and its parts, as CREATE statements, each ending with "; ".
std::string Tables(bool ifNotExists) {
    const std::string create = ifNotExists ? "CREATE TABLE IF NOT EXISTS " : "CREATE TABLE ";
    std::string text = create + "entries " + kColumns + " PARTITION BY LIST (part); ";
    for (int part = 0; part < kParts; ++part) {
        const std::string number = std::to_string(part);
        text += create + "entries_" + number + " PARTITION OF entries (part DEFAULT " + number + ") FOR VALUES IN (" +
                number + ") WITH (" + kTableSettings + "); ";
    }
    return text;
}

/// Refuses, before anything is made, where a relation of another's stands under a name that the table in parts
/// takes: the parts', and where the one table is brought to the parts, the names it is moved aside under.
std::string InTheWayCheck() {
    std::string parts;
    for (int part = 0; part < kParts; ++part) {
        parts += std::string(parts.empty() ? "" : ", ") + "'entries_" + std::to_string(part) + "'";
    }
    return "DO $$ DECLARE whole boolean; standing text; many boolean; BEGIN "
           "IF NOT EXISTS (SELECT FROM pg_class WHERE relname = 'entries' AND relkind = 'p' "
           "AND relnamespace = current_schema()::regnamespace) THEN "
           "whole := EXISTS (SELECT FROM pg_class WHERE relname = 'entries' "
           "AND relnamespace = current_schema()::regnamespace); "
           "SELECT string_agg(format('the %s \"%s\"', CASE relkind WHEN 'r' THEN 'table' WHEN 'p' THEN 'table' "
           "WHEN 'v' THEN 'view' WHEN 'm' THEN 'materialized view' WHEN 'i' THEN 'index' WHEN 'I' THEN 'index' "
           "WHEN 'S' THEN 'sequence' WHEN 'f' THEN 'foreign table' ELSE 'type' END, relname), ', ' ORDER BY relname), "
           "count(*) > 1 INTO standing, many FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
           "AND (relname IN (" +
           parts +
           ") OR whole AND relname IN ('entries_whole', 'entries_whole_pkey')); "
           "IF standing IS NOT NULL THEN RAISE EXCEPTION USING ERRCODE = 'duplicate_table', MESSAGE = "
           "format('the table \"entries\" cannot be %s its " +
           std::to_string(kParts) +
           " parts, and the database is left as it was: %s %s in the way; move %s aside (rename it, or move it to "
           "another schema) and start the server again', CASE WHEN whole THEN 'brought into' ELSE 'made in' END, "
           "standing, CASE WHEN many THEN 'stand' ELSE 'stands' END, CASE WHEN many THEN 'each' ELSE 'it' END); "
           "END IF; END IF; END $$; ";
}

std::string Function(const std::string& name, const char* arguments, const char* returns, const std::string& body) {
    return "CREATE OR REPLACE FUNCTION " + name + "(" + arguments + ") RETURNS " + returns + " LANGUAGE plpgsql AS $$" +
           body + "$$; ";
}

// The comment of a table whose values are packed.
constexpr char kPackedComment[] = "values packed";
// A value of the older forms, its text, as the table of this form holds it: a text that begins with a zero byte as a
// form without a run (PackBase64Run), every other as itself.
constexpr char kPlainAsPacked[] =
    "CASE WHEN substring(value FOR 1) = decode('00', 'hex') "
    "THEN decode('00', 'hex') || int4send(length(value)) || int4send(0) || value ELSE value END";

constexpr char kExpectArguments[] = "wanted_key bytea, wanted_value bytea";
constexpr char kExpectVersionArguments[] = "wanted_key bytea, wanted_place tid, wanted_value bytea";
constexpr char kExpectRangeArguments[] = "wanted_from bytea, wanted_to bytea, wanted_rows text";

}  // namespace

int PartOf(std::string_view key) {
    const std::string_view levels = key.substr(0, ThreeLevelsEnd(key).value_or(key.size()));
    // A request's keys share their first three levels, those of one player's save say, and so their part: the last
    // one's digest serves the keys after it.
    thread_local std::string lastLevels;
    thread_local int lastPart = -1;
    if (lastPart >= 0 && levels == lastLevels) return lastPart;
    const std::string digest = Sha256(levels);
    lastLevels.assign(levels);
    lastPart = static_cast<unsigned char>(digest[0]) % kParts;
    return lastPart;
}

std::optional<int> PartOf(const KeyRange& range) {
    const std::string_view from = range.from;
    if (range.to.size() == from.size() + 1 && range.to.back() == '\0' && range.to.starts_with(from)) {
        return PartOf(from);
    }
    const std::optional<size_t> end = ThreeLevelsEnd(from);
    if (!end) return std::nullopt;
    // Every key from the first up to this begins with the first's three levels.
    std::string past(from.substr(0, *end));
    past.back() = '/' + 1;
    if (range.to > past) return std::nullopt;
    return PartOf(from);
}

const Sql& InPart(const Sql& sql, int part) {
    for (size_t index = 0; index < std::size(kPartStatements); ++index) {
        if (std::strcmp(kPartStatements[index].name, sql.name) == 0) {
            return Table().statements[static_cast<size_t>(part) * std::size(kPartStatements) + index];
        }
    }
    return sql;
}

const Sql& InPart(const Sql& sql, std::optional<int> part) {
    return part ? InPart(sql, *part) : sql;
}

std::span<const Sql> PartStatements() {
    return Table().statements;
}

const char kForm[] =
    "SELECT CASE "
    "WHEN whole.oid IS NULL THEN 'none' "
    "WHEN whole.relkind = 'r' THEN 'whole' "
    "WHEN whole.relkind <> 'p' OR pg_get_partkeydef(whole.oid) <> 'LIST (part)' "
    "OR (SELECT count(*) FROM pg_inherits WHERE inhparent = whole.oid) <> $1::int "
    "OR (SELECT count(*) FROM pg_inherits JOIN pg_class AS part ON part.oid = inhrelid "
    "CROSS JOIN generate_series(0, $1::int - 1) AS number WHERE inhparent = whole.oid AND part.relkind = 'r' "
    "AND part.relname = 'entries_' || number "
    "AND pg_get_expr(part.relpartbound, part.oid) = 'FOR VALUES IN (''' || number || ''')') <> $1::int "
    "THEN 'unknown' "
    "WHEN (SELECT count(*) FROM generate_series(0, $1::int - 1) AS number CROSS JOIN (VALUES "
    "('vorlane_expect_', 'wanted_key bytea, wanted_value bytea', $2::text), "
    "('vorlane_expect_version_', 'wanted_key bytea, wanted_place tid, wanted_value bytea', $3::text), "
    "('vorlane_expect_range_', 'wanted_from bytea, wanted_to bytea, wanted_rows text', $4::text)) "
    "AS function(prefix, arguments, body) "
    "WHERE EXISTS (SELECT FROM pg_proc WHERE proname = function.prefix || number "
    "AND pronamespace = current_schema()::regnamespace "
    "AND pg_get_function_identity_arguments(oid) = function.arguments AND prorettype = $7::regtype "
    "AND prosrc = replace(function.body, ' entries ', ' entries_' || number || ' '))) = 3 * $1::int "
    "AND EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_expect_range' "
    "AND pronamespace = current_schema()::regnamespace "
    "AND pg_get_function_identity_arguments(oid) = 'wanted_from bytea, wanted_to bytea, wanted_rows text' "
    "AND prorettype = $7::regtype AND prosrc = $4::text) "
    "AND EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_part' "
    "AND pronamespace = current_schema()::regnamespace "
    "AND pg_get_function_identity_arguments(oid) = 'wanted_key bytea' "
    "AND prorettype = 'integer'::regtype AND prosrc = $5::text) "
    "AND EXISTS (SELECT FROM pg_attribute WHERE attrelid = whole.oid AND attname = 'piece' AND NOT attisdropped) "
    "AND EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_expect' "
    "AND pronamespace = current_schema()::regnamespace "
    "AND pg_get_function_identity_arguments(oid) = 'wanted_key bytea, wanted_value bytea' "
    "AND prorettype = 'smallint'::regtype AND prosrc = $6::text) "
    "THEN 'current' ELSE 'older' END "
    "FROM (SELECT) AS nothing LEFT JOIN pg_class AS whole ON whole.relname = 'entries' "
    "AND whole.relnamespace = current_schema()::regnamespace";

std::array<std::string, 7> FormParameters() {
    return {std::to_string(kParts), kExpectBody, kExpectVersionBody, kExpectRangeBody, kPartBody,
            kOlderNodesBody,        kCheckType};
}

std::string TuneStatement() {
    // The values' storage is looked at apart from the settings, so that a table tuned by an earlier node gets it too.
    const std::string valueStorage =
        "(SELECT attstorage FROM pg_attribute WHERE attrelid = pg_class.oid AND attname = 'value')";
    return std::string(
               "DO $$ DECLARE part regclass; BEGIN FOR part IN SELECT inhrelid FROM pg_inherits "
               "JOIN pg_class ON pg_class.oid = inhrelid WHERE inhparent = 'entries'::regclass "
               "AND pg_has_role(relowner, 'USAGE') "
               "AND NOT coalesce(reloptions @> ARRAY['fillfactor=50', 'autovacuum_vacuum_scale_factor=0.02'], false) "
               "LOOP EXECUTE format('ALTER TABLE %s SET (") +
           kTableSettings +
           ")', part); END LOOP; "
           "FOR part IN SELECT oid FROM pg_class WHERE (oid = 'entries'::regclass OR oid IN (SELECT inhrelid "
           "FROM pg_inherits WHERE inhparent = 'entries'::regclass)) AND pg_has_role(relowner, 'USAGE') AND " +
           valueStorage + " <> '" + kValueStorage +
           "' LOOP EXECUTE format('ALTER TABLE ONLY %s ALTER COLUMN value SET STORAGE " + kValueStorageName +
           "', part); END LOOP; END $$";
}

std::string CreateStatement() {
    std::string text = "BEGIN; SELECT pg_advisory_xact_lock(7261001); ";
    text += InTheWayCheck();
    // Nodes before the values in pieces made it return a smallint (kPartBody).
    text +=
        "DO $$ BEGIN IF EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_part' "
        "AND pronamespace = current_schema()::regnamespace "
        "AND pg_get_function_identity_arguments(oid) = 'wanted_key bytea' "
        "AND prorettype <> 'integer'::regtype) THEN DROP FUNCTION vorlane_part(bytea); END IF; END $$; ";
    text += Function("vorlane_part", "wanted_key bytea", "integer IMMUTABLE", kPartBody);
    // A node of the older form, as the owner, would make its table's functions again and start, and then fail every
    // write: vorlane_expect of another type keeps it from making them, so that it does not start; one that runs
    // still fails where it checks an entry.
    text +=
        "DO $$ BEGIN IF EXISTS (SELECT FROM pg_proc WHERE proname = 'vorlane_expect' "
        "AND pronamespace = current_schema()::regnamespace "
        "AND pg_get_function_identity_arguments(oid) = 'wanted_key bytea, wanted_value bytea' "
        "AND prorettype <> 'smallint'::regtype) THEN DROP FUNCTION vorlane_expect(bytea, bytea); END IF; END $$; ";
    text += Function("vorlane_expect", kExpectArguments, "smallint", kOlderNodesBody);
    // The table of the older form: the nodes' work waits while its rows go to their parts in one transaction, and
    // whoever could read and write it may read and write the parts.
    text +=
        "DO $$ DECLARE granted record; BEGIN IF EXISTS (SELECT FROM pg_class WHERE relname = 'entries' "
        "AND relkind = 'r' AND relnamespace = current_schema()::regnamespace) THEN "
        "LOCK TABLE entries IN ACCESS EXCLUSIVE MODE; "
        "ALTER TABLE entries RENAME TO entries_whole; "
        "ALTER TABLE entries_whole RENAME CONSTRAINT entries_pkey TO entries_whole_pkey; " +
        Tables(false) +
        "INSERT INTO entries (key, value, part) SELECT key, value, vorlane_part(key) FROM entries_whole; "
        "FOR granted IN SELECT grantee, privilege_type, is_grantable FROM aclexplode((SELECT relacl FROM pg_class "
        "WHERE oid = 'entries_whole'::regclass)) WHERE grantee <> (SELECT relowner FROM pg_class "
        "WHERE oid = 'entries_whole'::regclass) LOOP ";
    // One who could pass a right on to others can pass it on over the parts too, as each node's statements need it
    // on the part they address.
    const auto grant = [&text](const std::string& table) {
        text += "EXECUTE format('GRANT %s ON " + table +
                " TO %s%s', granted.privilege_type, "
                "CASE WHEN granted.grantee = 0 THEN 'PUBLIC' ELSE granted.grantee::regrole::text END, "
                "CASE WHEN granted.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END); ";
    };
    grant("entries");
    for (int part = 0; part < kParts; ++part) grant("entries_" + std::to_string(part));
    text += "END LOOP; DROP TABLE entries_whole; END IF; END $$; ";
    text += Tables(true);
    // A table of the forms before, whose rows each held a whole value: each row is the piece 0 of its entry, and a
    // value that it kept out of line reads as before until it is next written, in pieces.
    text +=
        "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_attribute WHERE attrelid = 'entries'::regclass "
        "AND attname = 'piece' AND NOT attisdropped) THEN "
        "LOCK TABLE entries IN ACCESS EXCLUSIVE MODE; "
        "ALTER TABLE entries ADD COLUMN piece smallint NOT NULL DEFAULT 0; "
        "EXECUTE format('ALTER TABLE entries DROP CONSTRAINT %I', (SELECT conname FROM pg_constraint "
        "WHERE conrelid = 'entries'::regclass AND contype = 'p')); "
        "ALTER TABLE entries ADD PRIMARY KEY (key, part, piece); END IF; END $$; ";
    // A table of the forms before, whose values are their texts: the few values that begin as a packed one does are
    // packed, and every other reads as itself. The table's comment tells that its values are packed, and so does any
    // check of this form: where either is there, none is packed again, whatever an operator did to the functions
    // since. Then the checks of another type go, which could not be made again over them.
    const std::string checks =
        "FROM pg_proc WHERE pronamespace = current_schema()::regnamespace "
        "AND (proname ~ '^vorlane_expect_(version_|range_)?[0-9]+$' OR proname = 'vorlane_expect_range') "
        "AND pg_get_function_identity_arguments(oid) IN ('" +
        std::string(kExpectArguments) + "', '" + kExpectVersionArguments + "', '" + kExpectRangeArguments + "') ";
    text +=
        "DO $$ DECLARE older regprocedure; BEGIN IF obj_description('entries'::regclass, 'pg_class') "
        "IS DISTINCT FROM '" +
        std::string(kPackedComment) + "' AND NOT EXISTS (SELECT " + checks + "AND prorettype = '" + kCheckType +
        "'::regtype) THEN UPDATE entries SET value = " + kPlainAsPacked +
        " WHERE substring(value FOR 1) = decode('00', 'hex'); END IF; "
        "FOR older IN SELECT oid " +
        checks + "AND prorettype <> '" + kCheckType +
        "'::regtype LOOP EXECUTE format('DROP FUNCTION %s', older); END LOOP; END $$; "
        "COMMENT ON TABLE entries IS '" +
        kPackedComment + "'; ";
    text += Function("vorlane_expect_range", kExpectRangeArguments, kCheckType, kExpectRangeBody);
    for (int part = 0; part < kParts; ++part) {
        const std::string suffix = "_" + std::to_string(part);
        text += Function("vorlane_expect" + suffix, kExpectArguments, kCheckType, InPartText(kExpectBody, part));
        text += Function("vorlane_expect_version" + suffix, kExpectVersionArguments, kCheckType,
                         InPartText(kExpectVersionBody, part));
        text += Function("vorlane_expect_range" + suffix, kExpectRangeArguments, kCheckType,
                         InPartText(kExpectRangeBody, part));
    }
    return text + "COMMIT";
}

}  // namespace vorlane::backend::postgres
