#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::backend::postgres {

/// The database's connection and results, held so that they are let go of, and the binary forms that the store's
/// statements take.
using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

/// A message of the database without its closing line break.
std::string Trimmed(const char* message);
/// A connection to `url`, or none with `why` it failed, which never holds the address itself (it may hold a password).
std::optional<Connection> TryConnect(const std::string& url, std::string& why);
/// The result, or the store's error: `StoreConflict` where another process's transaction won.
Result Check(PGconn* connection, PGresult* raw);
[[noreturn]] void ThrowFailure(PGconn* connection, const PGresult* result);
Result Execute(PGconn* connection, const char* sql);
std::string_view Bytes(const PGresult* result, int row, int column);

/// A one-dimensional array of bytes, none null, in the database's binary form, built in place: each item is copied
/// once, into the parameter that goes to the database. Cleared to be used again, its buffer kept.
class BytesArray {
public:
    BytesArray();

    void Add(std::string_view item);
    /// Adds the packed form of a value's text (PackBase64Run), written in place.
    void AddPacked(std::string_view text);
    void Clear();
    bool Empty() const { return count == 0; }
    /// The dimensions, the lower bound 1, and the items, each after its length.
    const std::string& Encoded();

private:
    /// The dimensions and the lower bound, before the items.
    static constexpr size_t kHeaderBytes = 20;
    static constexpr size_t kMostKeptBytes = 4 << 20;

    std::string encoded;
    uint32_t count = 0;
};

}  // namespace vorlane::backend::postgres
