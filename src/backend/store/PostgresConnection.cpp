/*
 * Wraps libpq's raw connections and results in owning handles, turns failed statements into
 * exceptions, and builds the binary array that a statement takes as one parameter. A statement run
 * through Execute goes to Check, which owns the result before it looks at the status and hands
 * failures to ThrowFailure. BytesArray keeps room for a header at the front of its buffer, appends
 * items behind it, and fills the header in when Encoded is called.
 */
#include "backend/store/PostgresConnection.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include "backend/store/PostgresStatements.h"
#include "backend/store/Store.h"
#include "base/Encoding.h"

namespace vorlane::backend::postgres {
namespace {

// Most significant byte first, the order of PostgreSQL's binary formats: 258 becomes the bytes 0,
// 0, 1, 2.
void AppendWord(std::string& out, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(word >> shift & 0xFF));
}

}  // namespace

std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::optional<Connection> TryConnect(const std::string& url, std::string& why) {
    // libpq hands back an object for a failed attempt too, so it is owned at once and finished on
    // both paths.
    Connection connection(PQconnectdb(url.c_str()), PQfinish);
    if (connection && PQstatus(connection.get()) == CONNECTION_OK) {
        // The database's notices ("the table exists already") are not the server's errors.
        PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
        return connection;
    }
    why = connection ? Trimmed(PQerrorMessage(connection.get())) : "out of memory";
    return std::nullopt;
}

void ThrowFailure(PGconn* connection, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    // A result may carry no text of its own; the connection's message then stands in.
    if (message.empty()) message = Trimmed(PQerrorMessage(connection));
    // Serialisation failures and deadlocks: another process's transaction won.
    if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0)) {
        throw StoreConflict("store: " + message);
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        throw std::runtime_error("store: the database is unreachable: " + message);
    }
    throw std::runtime_error("store: " + message);
}

Result Check(PGconn* connection, PGresult* raw) {
    // Owned before the status is read, so that the result is cleared when ThrowFailure throws.
    Result result(raw, PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) ThrowFailure(connection, result.get());
    return result;
}

Result Execute(PGconn* connection, const char* sql) {
    return Check(connection, PQexec(connection, sql));
}

// The view points into the result and ends with it. The length comes from libpq because the bytes
// may include zeros; SQL's NULL looks like an empty value here.
std::string_view Bytes(const PGresult* result, int row, int column) {
    return {PQgetvalue(result, row, column), static_cast<size_t>(PQgetlength(result, row, column))};
}

BytesArray::BytesArray() {
    Clear();
}

void BytesArray::Add(std::string_view item) {
    AppendWord(encoded, static_cast<uint32_t>(item.size()));
    encoded.append(item);
    ++count;
}

void BytesArray::AddPacked(std::string_view text) {
    if (PacksAsItself(text)) {
        Add(text);
        return;
    }
    // The packed size is known only after packing, so the text goes behind a gap of four bytes.
    // With 20 bytes held, packing starts at 24; a packed size of 10 is then written at 20 to 23
    // and the buffer cut to 34.
    const size_t at = encoded.size();
    encoded.resize(at + sizeof(uint32_t) + text.size() + kPackedExtraBytes);
    const size_t size = PackBase64Run(text, encoded.data() + at + sizeof(uint32_t));
    for (size_t byte = 0; byte < sizeof(uint32_t); ++byte) {
        encoded[at + byte] = static_cast<char>(size >> (24 - 8 * byte) & 0xFF);
    }
    encoded.resize(at + sizeof(uint32_t) + size);
    ++count;
}

void BytesArray::Clear() {
    // A buffer that one large batch grew is not kept for every batch after.
    if (encoded.capacity() > kMostKeptBytes) encoded = std::string();
    encoded.assign(kHeaderBytes, '\0');
    count = 0;
}

const std::string& BytesArray::Encoded() {
    // One dimension, no nulls, the element type, the item count and the lower bound: five words
    // fill the 20 bytes kept by Clear. The count is written here, so call this again after adding
    // more.
    const std::array<uint32_t, 5> header{1, 0, kBytes, count, 1};
    for (size_t word = 0; word < header.size(); ++word) {
        for (size_t byte = 0; byte < 4; ++byte) {
            encoded[word * 4 + byte] = static_cast<char>(header[word] >> (24 - 8 * byte) & 0xFF);
        }
    }
    return encoded;
}

}  // namespace vorlane::backend::postgres
