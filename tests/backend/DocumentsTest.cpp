#include "backend/services/Documents.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>

#include "backend/store/Store.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

Json Parsed(std::string_view text) {
    return Json::Parse(text).value();
}

/// The ids that a query on one field finds, in order.
std::vector<std::string> Ids(const Documents& documents, const std::string& field, const Json& value) {
    Query query;
    query.filters.push_back({field, Query::Comparison::Equal, value});
    std::vector<std::string> ids;
    const Json found = documents.Find(Path("guilds"), query);
    for (const Json& each : found.Items()) ids.push_back(each["id"].AsText());
    return ids;
}

int64_t IndexEntries(Store& store) {
    return store.Count(KeyRange::WithPrefix("index/"));
}

std::vector<std::string> IndexKeys(Store& store) {
    std::vector<std::string> keys;
    store.Transact([&] {
        store.Scan(KeyRange::WithPrefix("index/"), Store::Direction::Forward,
                   [&](std::string_view key, std::string_view) {
                       keys.emplace_back(key);
                       return true;
                   });
    });
    return keys;
}

/// The index entries of `documents` (id to fields) in the guilds' collection, written one by one.
std::vector<std::string> IndexOf(const std::map<std::string, std::string>& documents) {
    const std::unique_ptr<Store> store = OpenSqliteStore({}, false);
    Documents written(*store);
    for (const auto& [id, fields] : documents) written.Set(Path("guilds") / id, Parsed(fields));
    return IndexKeys(*store);
}

class DocumentsTest : public testing::Test {
protected:
    const std::unique_ptr<Store> store = OpenSqliteStore({}, false);
    Documents documents{*store};
};

TEST_F(DocumentsTest, AReadAfterAWriteOfTheStoreFromElsewhereSeesThatWrite) {
    documents.Set(Path("guilds/a"), Parsed(R"({"lv":1,"name":"Ash"})"));
    EXPECT_EQ(documents.Get(Path("guilds/a"))["lv"], 1);

    // Another node sharing the store, or a transaction that was undone, leaves other bytes than those remembered.
    Documents other(*store);
    other.Set(Path("guilds/a"), Parsed(R"({"lv":7,"name":"Ash"})"));
    EXPECT_EQ(documents.Get(Path("guilds/a"))["lv"], 7);
    EXPECT_EQ(Ids(documents, "lv", 7), std::vector<std::string>{"a"});

    store->Erase(KeyRange::WithPrefix("document/"));
    EXPECT_TRUE(documents.Get(Path("guilds/a")).IsNull());

    EXPECT_THROW(store->Transact([&] {
        documents.Merge(Path("guilds/b"), Parsed(R"({"lv":3})"));
        EXPECT_EQ(documents.Get(Path("guilds/b"))["lv"], 3);
        throw std::runtime_error("undone");
    }),
                 std::runtime_error);
    EXPECT_TRUE(documents.Get(Path("guilds/b")).IsNull());
}

TEST_F(DocumentsTest, TheIndexFollowsEachChangedRemovedAndAddedFieldAndNothingElse) {
    documents.Set(Path("guilds/a"), Parsed(R"({"lv":1,"name":"Ash","hp":10.5})"));
    documents.Set(Path("guilds/b"), Parsed(R"({"lv":1,"name":"Birch"})"));
    const int64_t entries = IndexEntries(*store);

    documents.Merge(Path("guilds/a"), Parsed(R"({"lv":2})"));
    documents.Set(Path("guilds/b"), Parsed(R"({"lv":1,"tag":"new"})"));
    EXPECT_EQ(Ids(documents, "lv", 1), std::vector<std::string>{"b"});
    EXPECT_EQ(Ids(documents, "lv", 2), std::vector<std::string>{"a"});
    EXPECT_TRUE(Ids(documents, "name", "Birch").empty());
    EXPECT_EQ(Ids(documents, "tag", "new"), std::vector<std::string>{"b"});
    EXPECT_EQ(Ids(documents, "hp", 10.5), std::vector<std::string>{"a"});
    EXPECT_EQ(IndexEntries(*store), entries);

    // A number of the same value in another kind is indexed alike; a real one stays a real one when read.
    documents.Merge(Path("guilds/a"), Parsed(R"({"lv":2.0})"));
    EXPECT_EQ(Ids(documents, "lv", 2), std::vector<std::string>{"a"});
    EXPECT_TRUE(documents.Get(Path("guilds/a"))["lv"].IsDouble());

    documents.Set(Path("guilds/a"), nullptr);
    documents.Set(Path("guilds/b"), nullptr);
    EXPECT_EQ(IndexEntries(*store), 0);
    EXPECT_TRUE(Ids(documents, "lv", 1).empty());
}

TEST(DocumentsInOneTransactionTest, AFieldMovedOnSeveralTimesInOneBatchLeavesTheFileWithTheLastValuesEntriesAlone) {
    const std::filesystem::path folder = testing::TempDir() + "vorlane-documents-" + SecureRandom::Hex(8);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "store.sqlite";
    {
        const std::unique_ptr<Store> store = OpenSqliteStore(file, false);
        Documents documents(*store);
        documents.Set(Path("guilds/a"), Parsed(R"({"lv":1,"hp":5})"));
        documents.Set(Path("guilds/gone"), Parsed(R"({"lv":1})"));
        store->Transact([&] {
            // Each a call of the batch, one of them refused and undone.
            for (const int lv : {2, 1, 3, 4, 3}) documents.Merge(Path("guilds/a"), Json::Object({{"lv", lv}}));
            EXPECT_THROW(store->Transact([&] {
                documents.Merge(Path("guilds/a"), Parsed(R"({"lv":9,"hp":6})"));
                throw std::runtime_error("refused");
            }),
                         std::runtime_error);
            documents.Set(Path("guilds/gone"), nullptr);
            documents.Set(Path("guilds/b"), Parsed(R"({"lv":7})"));
            documents.Set(Path("guilds/b"), nullptr);
            documents.Set(Path("guilds/b"), Parsed(R"({"lv":3})"));
        });
    }
    // Read afresh from the file, which holds only what the database was told.
    const std::unique_ptr<Store> store = OpenSqliteStore(file, false);
    const Documents documents(*store);
    for (const int lv : {1, 2, 4, 7, 9}) EXPECT_TRUE(Ids(documents, "lv", lv).empty()) << lv;
    EXPECT_EQ(Ids(documents, "lv", 3), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Ids(documents, "hp", 5), std::vector<std::string>{"a"});
    // An id, an "lv" and an "hp" for a; an id and an "lv" for b.
    int64_t entries = 0;
    store->Transact([&] { entries = IndexEntries(*store); });
    EXPECT_EQ(entries, 5);
    std::filesystem::remove_all(folder);
}

TEST_F(DocumentsTest, HeldIndexEntriesMoveOnceAndAQueryAFailedStepOrAnUndoneTransactionSeeWhatTheDocumentsAre) {
    documents.Set(Path("guilds/a"), Parsed(R"({"lv":1,"hp":5})"));
    documents.Set(Path("guilds/gone"), Parsed(R"({"lv":1})"));
    documents.Set(Path("guilds/c"), Parsed(R"({"lv":2})"));
    // As the service runs a batch: each call a step of one transaction, a refused one undone by the store first.
    const auto step = [&](const std::function<void()>& work, bool refused) {
        documents.Step();
        try {
            store->Transact([&] {
                work();
                if (refused) throw std::runtime_error("refused");
            });
        } catch (const std::runtime_error&) {
            documents.UndoStep();
        }
    };
    store->Transact([&] {
        documents.Hold();
        step(
            [&] {
                for (const int lv : {2, 3}) documents.Merge(Path("guilds/a"), Json::Object({{"lv", lv}}));
            },
            false);
        step(
            [&] {
                documents.Merge(Path("guilds/a"), Parsed(R"({"lv":9,"hp":6})"));
                documents.Set(Path("guilds/c"), nullptr);
                // A query in the step sees its own writes, which the refusal then takes back.
                EXPECT_EQ(Ids(documents, "lv", 9), std::vector<std::string>{"a"});
                EXPECT_TRUE(Ids(documents, "lv", 2).empty());
            },
            true);
        EXPECT_TRUE(Ids(documents, "lv", 9).empty());
        EXPECT_EQ(Ids(documents, "lv", 3), std::vector<std::string>{"a"});
        EXPECT_EQ(Ids(documents, "lv", 2), std::vector<std::string>{"c"});
        step(
            [&] {
                documents.Set(Path("guilds/gone"), nullptr);
                documents.Set(Path("guilds/b"), Parsed(R"({"lv":7})"));
                documents.Set(Path("guilds/b"), nullptr);
                documents.Set(Path("guilds/b"), Parsed(R"({"lv":3})"));
                documents.Merge(Path("guilds/a"), Parsed(R"({"hp":4})"));
            },
            false);
        documents.Release();
    });
    const std::vector<std::string> expected =
        IndexOf({{"a", R"({"lv":3,"hp":4})"}, {"b", R"({"lv":3})"}, {"c", R"({"lv":2})"}});
    EXPECT_EQ(IndexKeys(*store), expected);

    // A held transaction that is undone whole leaves the index as it was, and nothing waits after it.
    EXPECT_THROW(store->Transact([&] {
        documents.Hold();
        step([&] { documents.Merge(Path("guilds/a"), Parsed(R"({"lv":8})")); }, false);
        throw std::runtime_error("the disk failed");
    }),
                 std::runtime_error);
    documents.Drop();
    documents.Merge(Path("guilds/c"), Parsed(R"({"lv":5})"));
    EXPECT_TRUE(Ids(documents, "lv", 8).empty());
    EXPECT_EQ(Ids(documents, "lv", 3), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(IndexKeys(*store), IndexOf({{"a", R"({"lv":3,"hp":4})"}, {"b", R"({"lv":3})"}, {"c", R"({"lv":5})"}}));
}

}  // namespace
}  // namespace vorlane::backend
