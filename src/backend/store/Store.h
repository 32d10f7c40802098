#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlane::backend {

/// The keys from `from` up to, but without, `to`, compared as unsigned bytes.
struct KeyRange {
    std::string from;
    std::string to;

    /// Every key that begins with `prefix`, which must hold a byte below 0xFF.
    static KeyRange WithPrefix(std::string_view prefix);
};

/// An ordered map of bytes with transactions: all that the backend asks of a database. One thread at a time.
/// Every method throws std::runtime_error when the database fails.
class Store {
public:
    enum class Direction { Forward, Backward };
    /// Returns whether to go on. It may Get, but must not scan or write.
    using Visitor = std::function<bool(std::string_view key, std::string_view value)>;

    virtual ~Store() = default;

    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual void Scan(const KeyRange& range, Direction direction, const Visitor& visit) = 0;
    virtual int64_t Count(const KeyRange& range) = 0;

    virtual void Put(std::string_view key, std::string_view value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void Erase(const KeyRange& range) = 0;

    /// Runs `work` so that all its writes happen or, when it throws, none. Calls nest; the writes are on disk when
    /// the outermost returns.
    virtual void Transact(const std::function<void()>& work) = 0;
};

/// Opens or creates a store in `file`, or in memory for an empty path. Without `durable` nothing waits for the disk.
std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file, bool durable);

}  // namespace vorlane::backend
