// Each store gives back every value exactly as it was written, by every way of writing and reading it, whatever form
// its database keeps the value in.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "backend/store/Store.h"
#include "base/Encoding.h"
#include "base/Random.h"
#include "support/PostgresCluster.h"

namespace vorlane::backend {
namespace {

enum class Database { Sqlite, Postgres };

class StoredValuesTest : public testing::TestWithParam<Database> {
protected:
    StoredValuesTest() {
        if (GetParam() == Database::Postgres) schema.emplace(PostgresCluster::Shared());
    }
    ~StoredValuesTest() override { std::filesystem::remove_all(folder); }

    /// A store on the test's database, which finds it as the stores before it left it. SQLite's takes its file for
    /// itself: one at a time.
    std::unique_ptr<Store> Open() const {
        if (schema) return OpenPostgresStore(schema->Url());
        std::filesystem::create_directories(folder);
        return OpenSqliteStore(folder / "store.sqlite", false);
    }

    std::optional<PostgresCluster::Schema> schema;
    const std::filesystem::path folder = testing::TempDir() + "vorlane-values-" + SecureRandom::Hex(8);
};

std::string NameOf(const testing::TestParamInfo<Database>& database) {
    return database.param == Database::Postgres ? "Postgres" : "Sqlite";
}

INSTANTIATE_TEST_SUITE_P(, StoredValuesTest, testing::Values(Database::Sqlite, Database::Postgres), NameOf);

TEST_P(StoredValuesTest, EveryValueReadsBackExactlyHoweverItWasWrittenAndRead) {
    const std::string digits = Base64Encode(SecureRandom::Bytes(3000));
    const auto run = [&](size_t length) { return digits.substr(0, length); };
    const std::map<std::string, std::string> values = {
        {"empty", ""},
        {"small", R"({"a":1})"},
        {"run 1023", "\"" + run(1023) + "\""},
        {"run 1024", "\"" + run(1024) + "\""},
        {"run 1025", "\"" + run(1025) + "\""},
        {"run 1027", "\"" + run(1027) + "\""},
        {"padding", "\"GZ:" + Base64Encode(SecureRandom::Bytes(1000)) + "\""},
        {"longer second", run(1100) + "," + run(1500)},
        {"run first", run(2001) + R"(","b":2})"},
        {"run last", R"({"b":2,"a":")" + run(2002)},
        {"escapes beside", "\"\\n\\\"" + run(1500) + "\\u0000\""},
        {"all of it", run(4000)},
        {"an object", R"({"payload":"GZ:)" + run(3999) + R"(","sver":7,"wid":"a1"})"},
        {"bytes", SecureRandom::Bytes(32)},
        {"a zero byte first", std::string(1, '\0') + SecureRandom::Bytes(31)},
        {"a zero byte before a run", std::string(1, '\0') + run(2000)},
        {"large", "\"GZ:" + Base64Encode(SecureRandom::Bytes(60'000)) + "\""},
    };
    // Three ways in: alone, outside a transaction; held back in one and sent together; and given up to the store.
    {
        const std::unique_ptr<Store> store = Open();
        for (const auto& [name, value] : values) store->Put("alone/" + name, value);
        store->Transact([&] {
            for (const auto& [name, value] : values) {
                store->Put("together/" + name, value);
                store->PutMoved("moved/" + name, value);
            }
        });
    }
    // Read by stores that have not seen them: by key, by scans both ways, and read ahead.
    for (const std::string way : {"alone/", "together/", "moved/"}) {
        const std::unique_ptr<Store> store = Open();
        SCOPED_TRACE(way);
        std::map<std::string, std::string> scanned;
        std::map<std::string, std::string> backward;
        store->Transact([&] {
            for (const auto& [name, value] : values) EXPECT_EQ(store->Get(way + name), value) << name;
            for (const auto direction : {Store::Direction::Forward, Store::Direction::Backward}) {
                auto& into = direction == Store::Direction::Forward ? scanned : backward;
                store->Scan(KeyRange::WithPrefix(way), direction, [&](std::string_view key, std::string_view value) {
                    into.emplace(key.substr(way.size()), value);
                    return true;
                });
            }
        });
        EXPECT_EQ(scanned, values);
        EXPECT_EQ(backward, values);
    }
    const std::unique_ptr<Store> ahead = Open();
    ahead->Transact([&] {
        Foreseen foreseen{.ranges = {KeyRange::WithPrefix("together/")}};
        for (const auto& [name, value] : values) foreseen.keys.push_back("alone/" + name);
        ahead->ReadAhead(foreseen);
        for (const auto& [name, value] : values) {
            EXPECT_EQ(ahead->Get("together/" + name), value) << name;
            EXPECT_EQ(ahead->Get("alone/" + name), value) << name;
        }
    });
    if (!schema) return;
    // The database holds a long run as its bytes, three quarters of its room.
    const std::string room = PostgresCluster::Shared().Run("SELECT octet_length(value) FROM " + schema->Name() +
                                                           ".entries WHERE key = 'moved/large'");
    EXPECT_LT(std::stoul(room), values.at("large").size() * 3 / 4 + 100);
}

}  // namespace
}  // namespace vorlane::backend
