// Moving a stopped service's own store into a PostgreSQL database, and checking the copy.
#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backend/Service.h"
#include "backend/store/Store.h"
#include "base/Encoding.h"

namespace vorlane::backend {
namespace {

/// Every key of a store: none begins with 0xFF, which UTF-8 never holds.
const KeyRange kEverything{"", "\xFF"};

/// Counts and hashes every entry, in key order.
StoreMove Summarise(Store& store) {
    using Digest = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
    const Digest digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) throw std::runtime_error("no SHA-256");
    StoreMove summary;
    const auto add = [&](std::string_view bytes) {
        // Each part with its length, so that no two sets of entries read alike.
        const uint64_t length = bytes.size();
        EVP_DigestUpdate(digest.get(), &length, sizeof length);
        EVP_DigestUpdate(digest.get(), bytes.data(), bytes.size());
    };
    store.Scan(kEverything, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
        ++summary.entries;
        add(key);
        add(value);
        return true;
    });
    std::string hash(EVP_MAX_MD_SIZE, '\0');
    unsigned size = 0;
    EVP_DigestFinal_ex(digest.get(), reinterpret_cast<unsigned char*>(hash.data()), &size);
    hash.resize(size);
    summary.hash = HexEncode(hash);
    return summary;
}

}  // namespace

StoreMove MoveStore(const std::filesystem::path& folder, const std::string& url) {
    const std::filesystem::path file = folder / kStoreFile;
    if (!std::filesystem::exists(file)) throw std::runtime_error("there is no store in " + folder.string());
    // The store takes the file for itself, so a server that still runs on it makes this fail.
    const std::unique_ptr<Store> from = OpenSqliteStore(file, true);
    const std::unique_ptr<Store> to = OpenPostgresStore(url);

    from->Transact([&] {
        to->Transact([&] {
            if (to->Count(kEverything) != 0) throw std::runtime_error("the database is not empty");
            from->Scan(kEverything, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
                to->Put(key, value);
                return true;
            });
        });
    });
    StoreMove source;
    StoreMove copy;
    from->Transact([&] { source = Summarise(*from); });
    to->Transact([&] { copy = Summarise(*to); });
    if (source.entries != copy.entries || source.hash != copy.hash) {
        throw std::runtime_error("the copy differs: " + std::to_string(copy.entries) + " entries of " +
                                 std::to_string(source.entries) + ", sha256 " + copy.hash + " for " + source.hash);
    }
    return copy;
}

}  // namespace vorlane::backend
