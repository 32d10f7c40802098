// The store on PostgreSQL remembers what it read and wrote. These check that what it remembers never stands in for
// what the database has: another process's change wins, and an undone step or transaction leaves nothing behind.

#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "backend/store/PostgresStatements.h"
#include "backend/store/PostgresValues.h"
#include "backend/store/Store.h"
#include "base/Encoding.h"
#include "base/Random.h"
#include "support/PostgresCluster.h"

namespace vorlane::backend {
namespace {

class PostgresStoreTest : public testing::Test {
protected:
    /// What `store` reads of `key` in a transaction of its own, which meets another's change as any does.
    static std::optional<std::string> Read(Store& store, std::string_view key) {
        std::optional<std::string> value;
        RetryConflicts([&] { store.Transact([&] { value = store.Get(key); }); });
        return value;
    }

    /// Random transactions and steps on two processes, each compared with the same on a store in memory.
    void RandomWork(bool ahead);

    PostgresCluster::Schema schema{PostgresCluster::Shared()};
    const std::unique_ptr<Store> one = OpenPostgresStore(schema.Url());
    const std::unique_ptr<Store> other = OpenPostgresStore(schema.Url());
};

// The checks of the forms before packed values, whose rows held the values' texts: they returned nothing.
constexpr char kTextExpectBody[] =
    " BEGIN "
    "IF (SELECT value FROM entries WHERE key = wanted_key) IS DISTINCT FROM wanted_value THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; END ";
constexpr char kTextExpectVersionBody[] =
    " BEGIN "
    "PERFORM 1 FROM entries WHERE ctid = wanted_place AND key = wanted_key AND value = wanted_value; "
    "IF NOT FOUND THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; END ";
constexpr char kTextExpectRangeBody[] =
    " BEGIN "
    "IF (SELECT coalesce(string_agg(encode(key, 'hex') || ctid::text || xmin::text, ' ' ORDER BY key), '') "
    "FROM entries WHERE key >= wanted_from AND key < wanted_to) IS DISTINCT FROM wanted_rows THEN "
    "RAISE EXCEPTION 'another process changed a range that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; END ";

std::string TextFunction(const std::string& name, const char* arguments, std::string body, int part) {
    if (part >= 0) body.replace(body.find(" entries "), 9, " entries_" + std::to_string(part) + " ");
    return "CREATE OR REPLACE FUNCTION " + name + "(" + arguments + ") RETURNS void LANGUAGE plpgsql AS $$" + body +
           "$$; ";
}

/// The checks of the table in parts as a node of the form before packed values made them as it started; the first
/// parts' alone where `parts` is 1.
std::string TextChecks(int parts = postgres::kParts) {
    std::string text = TextFunction("vorlane_expect_range", "wanted_from bytea, wanted_to bytea, wanted_rows text",
                                    kTextExpectRangeBody, -1);
    for (int part = 0; part < parts; ++part) {
        const std::string suffix = "_" + std::to_string(part);
        text += TextFunction("vorlane_expect" + suffix, "wanted_key bytea, wanted_value bytea", kTextExpectBody, part);
        text += TextFunction("vorlane_expect_version" + suffix,
                             "wanted_key bytea, wanted_place tid, wanted_value bytea", kTextExpectVersionBody, part);
        text += TextFunction("vorlane_expect_range" + suffix, "wanted_from bytea, wanted_to bytea, wanted_rows text",
                             kTextExpectRangeBody, part);
    }
    return text;
}

/// The table in parts and its functions as a node of the form before packed values made them, in the search path's
/// schema.
std::string TextPartsForm() {
    std::string text =
        "CREATE TABLE entries (key bytea NOT NULL, value bytea NOT NULL, part smallint NOT NULL, "
        "PRIMARY KEY (key, part)) PARTITION BY LIST (part); ";
    for (int part = 0; part < postgres::kParts; ++part) {
        const std::string number = std::to_string(part);
        text += "CREATE TABLE entries_" + number + " PARTITION OF entries (part DEFAULT " + number +
                ") FOR VALUES IN (" + number + ") WITH (" + postgres::kTableSettings + "); ";
    }
    text += "CREATE FUNCTION vorlane_part(wanted_key bytea) RETURNS smallint IMMUTABLE LANGUAGE plpgsql AS $$" +
            std::string(postgres::kPartBody) +
            "$$; CREATE FUNCTION vorlane_expect(wanted_key bytea, wanted_value bytea) RETURNS smallint "
            "LANGUAGE plpgsql AS $$" +
            postgres::kOlderNodesBody + "$$; ";
    return text + TextChecks();
}

// The checks of the form before values in pieces, whose rows each held a whole value, packed.
constexpr char kWholeExpectBody[] =
    " BEGIN "
    "IF (SELECT value FROM entries WHERE key = wanted_key) IS DISTINCT FROM wanted_value THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; RETURN true; END ";
constexpr char kWholeExpectVersionBody[] =
    " BEGIN "
    "PERFORM 1 FROM entries WHERE ctid = wanted_place AND key = wanted_key AND value = wanted_value; "
    "IF NOT FOUND THEN "
    "RAISE EXCEPTION 'another process changed an entry that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; RETURN true; END ";
constexpr char kWholeExpectRangeBody[] =
    " BEGIN "
    "IF (SELECT coalesce(string_agg(encode(key, 'hex') || ctid::text || xmin::text, ' ' ORDER BY key), '') "
    "FROM entries WHERE key >= wanted_from AND key < wanted_to) IS DISTINCT FROM wanted_rows THEN "
    "RAISE EXCEPTION 'another process changed a range that this one remembered' "
    "USING ERRCODE = 'serialization_failure'; "
    "END IF; RETURN true; END ";
constexpr char kWholePartFunction[] =
    "CREATE OR REPLACE FUNCTION vorlane_part(wanted_key bytea) RETURNS smallint IMMUTABLE LANGUAGE plpgsql AS $$";

/// The table in parts and its functions as a node of the form before values in pieces made them, in the search
/// path's schema: a row for each entry, its value packed.
std::string WholeRowsForm() {
    std::string text =
        "CREATE TABLE entries (key bytea NOT NULL, value bytea NOT NULL, part smallint NOT NULL, "
        "PRIMARY KEY (key, part)) PARTITION BY LIST (part); ";
    for (int part = 0; part < postgres::kParts; ++part) {
        const std::string number = std::to_string(part);
        text += "CREATE TABLE entries_" + number + " PARTITION OF entries (part DEFAULT " + number +
                ") FOR VALUES IN (" + number + ") WITH (" + postgres::kTableSettings + "); ALTER TABLE entries_" +
                number + " ALTER COLUMN value SET STORAGE EXTERNAL; ";
    }
    text += kWholePartFunction + std::string(postgres::kPartBody) +
            "$$; CREATE FUNCTION vorlane_expect(wanted_key bytea, wanted_value bytea) RETURNS smallint "
            "LANGUAGE plpgsql AS $$" +
            postgres::kOlderNodesBody + "$$; COMMENT ON TABLE entries IS 'values packed'; ";
    const auto function = [&](const std::string& name, const char* arguments, std::string body, int part) {
        if (part >= 0) body.replace(body.find(" entries "), 9, " entries_" + std::to_string(part) + " ");
        text +=
            "CREATE FUNCTION " + name + "(" + arguments + ") RETURNS boolean LANGUAGE plpgsql AS $$" + body + "$$; ";
    };
    function("vorlane_expect_range", "wanted_from bytea, wanted_to bytea, wanted_rows text", kWholeExpectRangeBody, -1);
    for (int part = 0; part < postgres::kParts; ++part) {
        const std::string suffix = "_" + std::to_string(part);
        function("vorlane_expect" + suffix, "wanted_key bytea, wanted_value bytea", kWholeExpectBody, part);
        function("vorlane_expect_version" + suffix, "wanted_key bytea, wanted_place tid, wanted_value bytea",
                 kWholeExpectVersionBody, part);
        function("vorlane_expect_range" + suffix, "wanted_from bytea, wanted_to bytea, wanted_rows text",
                 kWholeExpectRangeBody, part);
    }
    return text;
}

TEST_F(PostgresStoreTest, AnEntryThatAnotherProcessChangedIsReadAsItChanged) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::function<void(Store&)> change;
        std::optional<std::string> after;
        int mostRuns = 2;
    };
    // Small enough to be remembered, and packed in the database.
    const std::string save = "\"GZ:" + Base64Encode(SecureRandom::Bytes(3000)) + "\"";
    std::string changedSave = save;
    changedSave[2000] = changedSave[2000] == 'A' ? 'B' : 'A';
    // Texts kept as they are, of a piece's length or about: a longer value may begin with the same piece.
    const std::string piece(postgres::kPieceBytes, 'p');
    const std::string shorter(postgres::kPieceBytes - 1, 'p');
    const std::string pieces(3 * postgres::kPieceBytes + 10, 'p');
    const Case cases[] = {
        {"changed", "1", [](Store& store) { store.Put("k/changed", "2"); }, "2"},
        {"created", std::nullopt, [](Store& store) { store.Put("k/created", "new"); }, "new"},
        {"erased", "1", [](Store& store) { store.Erase("k/erased"); }, std::nullopt},
        {"erased with its range", "1", [](Store& store) { store.Erase(KeyRange::WithPrefix("k/")); }, std::nullopt},
        {"packed and changed", save, [&](Store& store) { store.Put("k/packed and changed", changedSave); },
         changedSave},
        // The check sends the value as the database holds it, and finds it so.
        {"packed and left alone", save, [](Store&) {}, save, 1},
        {"a piece, then more", piece, [&](Store& store) { store.Put("k/a piece, then more", piece + "q"); },
         piece + "q"},
        {"less than a piece, then a piece", shorter,
         [&](Store& store) { store.Put("k/less than a piece, then a piece", piece); }, piece},
        {"pieces, then fewer", pieces, [&](Store& store) { store.Put("k/pieces, then fewer", piece); }, piece},
        {"pieces, their last changed", pieces,
         [&](Store& store) { store.Put("k/pieces, their last changed", pieces.substr(1) + "q"); },
         pieces.substr(1) + "q"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string key = std::string("k/") + test.name;
        other->Erase(KeyRange::WithPrefix("k/"));
        other->Erase(KeyRange::WithPrefix("copy/"));
        if (test.before) other->Put(key, *test.before);
        // The first store reads it, and so knows it, before the other changes it.
        ASSERT_EQ(Read(*one, key), test.before);
        other->Transact([&] { test.change(*other); });

        // A transaction that copies what it read copies what the database has now, or fails whole.
        int runs = 0;
        RetryConflicts([&] {
            ++runs;
            one->Transact([&] {
                const std::optional<std::string> value = one->Get(key);
                one->Put("copy/" + key, value.value_or("absent"));
            });
        });
        EXPECT_EQ(Read(*other, "copy/" + key), test.after.value_or("absent"));
        EXPECT_EQ(Read(*one, key), test.after);
        EXPECT_LE(runs, test.mostRuns) << "the second run reads the entry anew";
    }
}

TEST_F(PostgresStoreTest, WhatAnUndoneStepOrTransactionWroteIsNotReadAfterwards) {
    one->Transact([&] {
        one->Put("a", "kept");
        one->Put("b/1", "kept");
        one->Put("b/2", "kept");
    });
    ASSERT_EQ(Read(*one, "a"), "kept");
    ASSERT_EQ(Read(*one, "b/1"), "kept");

    one->Transact([&] {
        // Read in the transaction before a step writes them and is undone.
        ASSERT_EQ(one->Get("a"), "kept");
        EXPECT_THROW(one->Transact([&] {
            one->Put("a", "undone");
            one->Erase(KeyRange::WithPrefix("b/"));
            one->Put("c", "undone");
            EXPECT_EQ(one->Get("a"), "undone");
            EXPECT_EQ(one->Get("b/1"), std::nullopt);
            throw std::runtime_error("the step fails");
        }),
                     std::runtime_error);
        EXPECT_EQ(one->Get("a"), "kept");
        EXPECT_EQ(one->Get("b/1"), "kept");
        EXPECT_EQ(one->Get("c"), std::nullopt);
        one->Put("d", "written");
    });
    EXPECT_EQ(Read(*other, "d"), "written");

    EXPECT_THROW(one->Transact([&] {
        one->Put("a", "undone");
        one->Erase("b/2");
        throw std::runtime_error("the transaction fails");
    }),
                 std::runtime_error);
    EXPECT_EQ(Read(*one, "a"), "kept");
    EXPECT_EQ(Read(*one, "b/2"), "kept");
    EXPECT_EQ(Read(*other, "a"), "kept");
}

TEST_F(PostgresStoreTest, AStepsFailureThatShowsOnlyAfterItEndedUndoesTheTransactionAndThenTheStepAlone) {
    // The database refuses a key too long for its index; nothing waits for the answer to a step's writes, so the
    // failure shows in a later step, or at the commit.
    const std::string refused = SecureRandom::Bytes(4000);
    struct Case {
        const char* name;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"a later step reads", [&] { one->Transact([&] { (void)one->Get("elsewhere"); }); }},
        {"a later step writes and fails on its own",
         [&] {
             EXPECT_THROW(one->Transact([&] {
                 one->Put("s/undone", "undone");
                 throw std::invalid_argument("refused by the caller");
             }),
                          std::invalid_argument);
         }},
        {"the commit", [] {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        other->Erase(KeyRange::WithPrefix("s/"));
        // Each step as the server runs a request: a step's own failure refuses it, a conflict undoes them all.
        const auto run = [&] {
            std::vector<std::string> failed;
            one->Transact([&] {
                const auto step = [&](const char* name, const std::function<void()>& work) {
                    try {
                        one->Transact(work);
                    } catch (const StoreConflict&) {
                        throw;
                    } catch (const std::runtime_error&) {
                        failed.emplace_back(name);
                    }
                };
                step("before", [&] { one->Put("s/before", "kept"); });
                step("refused", [&] {
                    one->Put("s/refused", "undone");
                    one->Put(refused, "undone");
                });
                test.after();
                step("after", [&] { one->Put("s/after", "kept"); });
            });
            return failed;
        };
        EXPECT_THROW(run(), StoreConflict) << "the first run cannot undo the failed step alone";
        EXPECT_EQ(Read(*other, "s/before"), std::nullopt);
        EXPECT_EQ(Read(*other, "s/refused"), std::nullopt);

        // The next run reads each step's outcome within it, and undoes the failed one alone.
        EXPECT_THAT(run(), testing::ElementsAre("refused"));
        EXPECT_EQ(Read(*other, "s/before"), "kept");
        EXPECT_EQ(Read(*other, "s/refused"), std::nullopt);
        EXPECT_EQ(Read(*other, "s/undone"), std::nullopt);
        EXPECT_EQ(Read(*other, "s/after"), "kept");
        EXPECT_EQ(Read(*one, "s/after"), "kept");
    }
}

TEST_F(PostgresStoreTest, ARangeReadAgainInATransactionHoldsItsWritesAndNoUndoneStepsOnes) {
    const auto all = [](Store& store, const KeyRange& range, Store::Direction direction = Store::Direction::Forward) {
        std::vector<std::string> entries;
        store.Scan(range, direction, [&](std::string_view key, std::string_view value) {
            entries.push_back(std::string(key) + '=' + std::string(value));
            return true;
        });
        return entries;
    };
    const KeyRange range = KeyRange::WithPrefix("r/");
    other->Transact([&] {
        for (const char* key : {"r/a", "r/b/1", "r/b/2", "r/c", "s/outside"}) other->Put(key, "old");
    });

    std::vector<std::string> seen;
    std::vector<std::string> backward;
    one->Transact([&] {
        // A read that its visitor stops reads nothing whole.
        one->Scan(range, Store::Direction::Forward, [](std::string_view, std::string_view) { return false; });
        ASSERT_THAT(all(*one, range), testing::ElementsAre("r/a=old", "r/b/1=old", "r/b/2=old", "r/c=old"));
        one->Put("r/a", "new");
        one->Erase(KeyRange::WithPrefix("r/b/"));
        one->Put("r/b/3", "new");
        one->Erase("r/c");
        one->Put("r/d", "new");
        EXPECT_THROW(one->Transact([&] {
            one->Put("r/e", "undone");
            one->Erase("r/a");
            EXPECT_THAT(all(*one, range), testing::ElementsAre("r/b/3=new", "r/d=new", "r/e=undone"));
            throw std::runtime_error("the step fails");
        }),
                     std::runtime_error);
        seen = all(*one, range);
        EXPECT_THAT(all(*one, KeyRange::WithPrefix("r/b/")), testing::ElementsAre("r/b/3=new"));
        backward = all(*one, range, Store::Direction::Backward);
    });
    EXPECT_THAT(seen, testing::ElementsAre("r/a=new", "r/b/3=new", "r/d=new"));
    EXPECT_THAT(backward, testing::ElementsAre("r/d=new", "r/b/3=new", "r/a=new"));
    std::vector<std::string> stored;
    other->Transact([&] { stored = all(*other, range); });
    EXPECT_EQ(stored, seen);
}

/// Every entry of `range` as `store` reads it, each value cut short.
std::vector<std::string> All(Store& store, const KeyRange& range) {
    std::vector<std::string> entries;
    store.Scan(range, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
        entries.push_back(std::string(key) + '=' + std::string(value.substr(0, 8)));
        return true;
    });
    return entries;
}

/// The same in a transaction of its own.
std::vector<std::string> Entries(Store& store, const KeyRange& range) {
    std::vector<std::string> entries;
    RetryConflicts([&] { store.Transact([&] { entries = All(store, range); }); });
    return entries;
}

TEST_F(PostgresStoreTest, ARangeThatAnotherProcessChangedIsReadAsItChanged) {
    struct Case {
        const char* name;
        std::function<void(Store&, const std::string& level)> change;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"added",
         [](Store& store, const std::string& level) { store.Put(level + "b/new", "3"); },
         {"b/1=1", "b/2=2", "b/new=3"}},
        {"changed",
         [](Store& store, const std::string& level) { store.Put(level + "b/2", "two"); },
         {"b/1=1", "b/2=two"}},
        {"erased", [](Store& store, const std::string& level) { store.Erase(level + "b/1"); }, {"b/2=2"}},
        {"erased whole", [](Store& store, const std::string& level) { store.Erase(KeyRange::WithPrefix(level)); }, {}},
        {"left alone", [](Store&, const std::string&) {}, {"b/1=1", "b/2=2"}},
    };
    int levels = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A transaction that copies what it read of the range, or of a level within it, copies what the database
        // has now, or fails whole and runs again.
        for (const char* within : {"", "b/"}) {
            SCOPED_TRACE(within);
            const std::string level = "w" + std::to_string(++levels) + "/";
            const std::string read = level + within;
            other->Transact([&] {
                other->Put(level + "b/1", "1");
                other->Put(level + "b/2", "2");
            });
            // The first store reads the range whole, and so remembers it, before the other changes it.
            ASSERT_THAT(Entries(*one, KeyRange::WithPrefix(level)),
                        testing::ElementsAre(level + "b/1=1", level + "b/2=2"));
            other->Transact([&] { test.change(*other, level); });

            const auto copy = [&](std::vector<std::string>& seen) {
                int runs = 0;
                RetryConflicts([&] {
                    ++runs;
                    one->Transact([&] {
                        seen = All(*one, KeyRange::WithPrefix(read));
                        one->Put("copy/" + read, std::to_string(seen.size()));
                    });
                });
                return runs;
            };
            std::vector<std::string> seen;
            const int runs = copy(seen);
            std::vector<std::string> after;
            for (const std::string& entry : test.after) {
                if (entry.starts_with(within)) after.push_back(level + entry);
            }
            EXPECT_EQ(seen, after);
            EXPECT_EQ(Read(*other, "copy/" + read), std::to_string(after.size()));
            EXPECT_LE(runs, 2) << "the second run reads the range anew";

            // A range that met another's change is read in the database from then on.
            if (runs == 1) continue;
            other->Transact([&] { other->Put(level + "b/3", "3"); });
            EXPECT_EQ(copy(seen), 1);
            EXPECT_THAT(seen, testing::Contains(level + "b/3=3"));
        }
    }
}

TEST_F(PostgresStoreTest, ATransactionUndoneByAnotherChecksFailureLeavesTheRangesItUsedToBeRememberedAgain) {
    // Undone by the check of an entry that it remembered and that the other process changed, a transaction that also
    // used a remembered range which nobody changed tells nothing of that range: read again, it is remembered, and a
    // later change to it fails its check once; only then is it read in the database from then on.
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "commits ahead" : "commits in turn");
        const std::unique_ptr<Store> store = OpenPostgresStore(schema.Url());
        if (ahead) ASSERT_TRUE(store->CommitAhead());
        const std::string level = ahead ? "u2/" : "u1/";
        const KeyRange range = KeyRange::WithPrefix(level + "r/");
        other->Transact([&] {
            other->Put(level + "r/1", "1");
            other->Put(level + "k", "k");
        });
        const auto runs = [&](const std::function<void()>& work) {
            int count = 0;
            RetryConflicts([&] {
                ++count;
                store->Transact(work);
                store->Settle();
            });
            return count;
        };
        std::vector<std::string> seen;
        const auto copy = [&] {
            seen = All(*store, range);
            store->Put(level + "copy", std::to_string(seen.size()));
        };
        EXPECT_EQ(runs([&] {
                      copy();
                      EXPECT_EQ(store->Get(level + "k"), "k");
                  }),
                  1);
        other->Transact([&] { other->Put(level + "k", "changed"); });
        EXPECT_EQ(runs([&] {
                      copy();
                      store->Put(level + "k2", *store->Get(level + "k"));
                  }),
                  2)
            << "the entry's check fails once";
        EXPECT_EQ(Read(*other, level + "k2"), "changed");

        other->Transact([&] { other->Put(level + "r/2", "2"); });
        EXPECT_EQ(runs(copy), 2) << "the range was remembered, and its check met the change";
        EXPECT_EQ(seen.size(), 2U);
        other->Transact([&] { other->Put(level + "r/3", "3"); });
        EXPECT_EQ(runs(copy), 1) << "a range that met another's change is read in the database";
        EXPECT_EQ(seen.size(), 3U);
    }
}

TEST_F(PostgresStoreTest, ARememberedRangeHoldsTheStoresOwnWritesAndNoUndoneOnes) {
    const KeyRange range = KeyRange::WithPrefix("v/");
    const std::string large = "LARGE..." + std::string(40'000, 'l') + "end";
    one->Transact([&] {
        for (const char* key : {"v/a", "v/b/1", "v/b/2", "v/c"}) one->Put(key, "old");
    });
    ASSERT_THAT(Entries(*one, range), testing::ElementsAre("v/a=old", "v/b/1=old", "v/b/2=old", "v/c=old"));

    struct Case {
        const char* name;
        std::function<void()> write;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"put", [&] { one->Put("v/a", "new"); }, {"v/a=new", "v/b/1=old", "v/b/2=old", "v/c=old"}},
        {"put new", [&] { one->PutNew("v/d", "new"); }, {"v/a=new", "v/b/1=old", "v/b/2=old", "v/c=old", "v/d=new"}},
        {"erased", [&] { one->Erase("v/c"); }, {"v/a=new", "v/b/1=old", "v/b/2=old", "v/d=new"}},
        {"a level erased", [&] { one->Erase(KeyRange::WithPrefix("v/b/")); }, {"v/a=new", "v/d=new"}},
        {"a level made again", [&] { one->Put("v/b/3", "new"); }, {"v/a=new", "v/b/3=new", "v/d=new"}},
        // Beyond what the store remembers of an entry, and given up by the caller.
        {"a large value moved in", [&] { one->PutMoved("v/a", large); }, {"v/a=LARGE...", "v/b/3=new", "v/d=new"}},
        {"written over", [&] { one->Put("v/a", "new"); }, {"v/a=new", "v/b/3=new", "v/d=new"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        one->Transact(test.write);
        EXPECT_EQ(Entries(*one, range), test.after);
        EXPECT_EQ(Entries(*other, range), test.after);
        // A transaction that read the remembered range and wrote into it, undone whole, leaves it as it was.
        EXPECT_THROW(one->Transact([&] {
            EXPECT_EQ(All(*one, range), test.after);
            one->Put("v/a", "undone");
            one->Erase(KeyRange::WithPrefix("v/"));
            throw std::runtime_error("the transaction fails");
        }),
                     std::runtime_error);
        EXPECT_EQ(Entries(*one, range), test.after);
    }
    // A large value reads back whole, from the database and from what the store keeps of the range.
    one->Transact([&] { one->PutMoved("v/large", large); });
    EXPECT_EQ(Read(*other, "v/large"), large);
    for (int time = 0; time < 2; ++time) {
        std::string seen;
        one->Transact([&] {
            one->Scan(range, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
                if (key == "v/large") seen = value;
                return true;
            });
        });
        EXPECT_EQ(seen, large) << time;
    }
    // Outside any transaction.
    one->Put("v/outside", "new");
    EXPECT_THAT(Entries(*one, KeyRange::WithPrefix("v/b/")), testing::ElementsAre("v/b/3=new"));
    EXPECT_THAT(Entries(*one, range), testing::Contains("v/outside=new"));
}

TEST_F(PostgresStoreTest, TwoProcessesThatEachReadARememberedRangeTheOtherWritesIntoDoNotBothGetThrough) {
    // Each counts what the other has written and writes its count beside its own: had both read before either
    // committed, each would count nothing, which no order of the two gives. The range is remembered from the reads
    // before, or read ahead of the count, or both.
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "scanned");
        const std::string level = readAhead ? "y/" : "x/";
        for (Store* store : {one.get(), other.get()}) {
            EXPECT_TRUE(Entries(*store, KeyRange::WithPrefix(level + "a/")).empty());
            EXPECT_TRUE(Entries(*store, KeyRange::WithPrefix(level + "b/")).empty());
        }
        std::atomic<int> read = 0;
        std::string counted[2];
        const auto count = [&](Store& store, const std::string& theirs, const std::string& own, std::string& seen) {
            int runs = 0;
            RetryConflicts([&] {
                store.Transact([&] {
                    const KeyRange range = KeyRange::WithPrefix(level + theirs);
                    if (readAhead) store.ReadAhead({.ranges = {range}, .keys = {level + own + "count"}});
                    seen = std::to_string(All(store, range).size());
                    if (++runs == 1) {
                        ++read;
                        while (read < 2) std::this_thread::yield();
                    }
                    store.Put(level + own + "count", seen);
                });
            });
        };
        std::thread second([&] { count(*other, "a/", "b/", counted[1]); });
        count(*one, "b/", "a/", counted[0]);
        second.join();
        EXPECT_THAT((std::vector{counted[0], counted[1]}), testing::UnorderedElementsAre("0", "1"));
    }
}

TEST_F(PostgresStoreTest, WhatATransactionReadsAheadReadsAsItWouldOtherwise) {
    const std::string large = "LARGE..." + std::string(40'000, 'l') + "end";
    other->Transact([&] {
        other->Put("ahead/a/1", "old");
        other->Put("ahead/a/2", "old");
        other->PutMoved("ahead/a/3", large);
        other->Put("ahead/k", "old");
        // More entries than a range read ahead keeps.
        for (int entry = 0; entry < 70; ++entry) other->Put("ahead/many/" + std::to_string(100 + entry), "old");
    });
    const std::vector<std::string> many = Entries(*other, KeyRange::WithPrefix("ahead/many/"));
    ASSERT_EQ(many.size(), 70U);
    const Foreseen foreseen{.ranges = {KeyRange::WithPrefix("ahead/a/"), KeyRange::WithPrefix("ahead/many/"),
                                       KeyRange::WithPrefix("ahead/none/"), KeyRange::WithPrefix("ahead/a/")},
                            .keys = {"ahead/k", "ahead/absent", "ahead/a/2", "ahead/a/", "ahead/many/100", "ahead/k"}};
    struct Case {
        const char* name;
        /// Before the read ahead, in the transaction.
        std::function<void(Store&)> before;
        std::vector<std::string> a;
        std::optional<std::string> k;
    };
    const Case cases[] = {
        {"as the database has them", [](Store&) {}, {"ahead/a/1=old", "ahead/a/2=old", "ahead/a/3=LARGE..."}, "old"},
        {"after the transaction's own writes",
         [](Store& store) {
             store.Put("ahead/a/2", "mine");
             store.Erase("ahead/a/3");
             store.Put("ahead/k", "mine");
         },
         {"ahead/a/1=old", "ahead/a/2=mine"},
         "mine"},
        {"after an erased range", [](Store& store) { store.Erase(KeyRange::WithPrefix("ahead/a/")); }, {}, "old"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A store that remembers nothing of them yet.
        const std::unique_ptr<Store> fresh = OpenPostgresStore(schema.Url());
        EXPECT_THROW(fresh->Transact([&] {
            test.before(*fresh);
            fresh->ReadAhead(foreseen);
            for (int time = 0; time < 2; ++time) {
                EXPECT_EQ(All(*fresh, KeyRange::WithPrefix("ahead/a/")), test.a);
                EXPECT_EQ(fresh->Get("ahead/a/2"),
                          test.a.size() > 1 ? std::optional(test.a[1].substr(10)) : std::nullopt);
                EXPECT_EQ(fresh->Get("ahead/a/3"), test.a.size() > 2 ? std::optional(large) : std::nullopt);
                EXPECT_EQ(fresh->Get("ahead/k"), test.k);
                EXPECT_EQ(fresh->Get("ahead/absent"), std::nullopt);
                EXPECT_EQ(All(*fresh, KeyRange::WithPrefix("ahead/many/")), many);
                EXPECT_EQ(All(*fresh, KeyRange::WithPrefix("ahead/none/")), std::vector<std::string>());
                // Written within what was read ahead, and read again.
                fresh->Put("ahead/a/4", "new");
                fresh->Put("ahead/absent", "new");
                EXPECT_EQ(fresh->Get("ahead/a/4"), "new");
                EXPECT_EQ(fresh->Get("ahead/absent"), "new");
                fresh->Erase("ahead/a/4");
                fresh->Erase("ahead/absent");
            }
            throw std::runtime_error("undone");
        }),
                     std::runtime_error);
    }
    // Once committed, what was read ahead is remembered, and another process's change since is read as it changed.
    const std::unique_ptr<Store> fresh = OpenPostgresStore(schema.Url());
    fresh->Transact([&] {
        fresh->ReadAhead(foreseen);
        fresh->Put("ahead/copy", fresh->Get("ahead/a/1").value_or("absent"));
    });
    other->Transact([&] {
        other->Put("ahead/a/1", "changed");
        other->Put("ahead/k", "changed");
    });
    int runs = 0;
    RetryConflicts([&] {
        ++runs;
        fresh->Transact([&] {
            fresh->ReadAhead(foreseen);
            fresh->Put("ahead/copy", fresh->Get("ahead/a/1").value_or("absent") + *fresh->Get("ahead/k"));
        });
    });
    EXPECT_EQ(Read(*other, "ahead/copy"), "changedchanged");
    EXPECT_LE(runs, 2);
}

TEST_F(PostgresStoreTest, WritesThatReachTheDatabaseWithinAStepAreUndoneWithItAlone) {
    // A transaction holds its writes back until a read needs them, or they grow large; a step whose writes went to
    // the database before it failed undoes them there, and only them.
    const KeyRange range = KeyRange::WithPrefix("t/");
    struct Case {
        const char* name;
        std::function<void()> sendOn;
    };
    const Case cases[] = {
        {"held back", [] {}},
        {"a count over them", [&] { EXPECT_EQ(one->Count(range), 4); }},
        {"a scan over them",
         [&] {
             int seen = 0;
             one->Scan(range, Store::Direction::Forward, [&](std::string_view, std::string_view) { return ++seen; });
             EXPECT_EQ(seen, 4);
         }},
        {"a large write", [&] { one->Put("t/c/large", std::string(1100 * 1024, 'l')); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        other->Erase(range);
        other->Put("t/old", "old");
        one->Transact([&] {
            one->Put("t/before", "kept");
            one->Transact([&] { one->Put("t/a", "kept"); });
            EXPECT_THROW(one->Transact([&] {
                one->Put("t/b", "undone");
                one->Erase("t/old");
                one->Transact([&] {
                    one->Put("t/c", "undone");
                    test.sendOn();
                });
                // A sibling that fails on its own leaves the step's writes.
                EXPECT_THROW(one->Transact([&] {
                    one->Put("t/d", "undone");
                    throw std::invalid_argument("refused");
                }),
                             std::invalid_argument);
                EXPECT_EQ(one->Get("t/c"), "undone");
                throw std::runtime_error("the step fails");
            }),
                         std::runtime_error);
            EXPECT_THAT(All(*one, range), testing::ElementsAre("t/a=kept", "t/before=kept", "t/old=old"));
            one->Put("t/after", "kept");
        });
        EXPECT_THAT(Entries(*other, range),
                    testing::ElementsAre("t/a=kept", "t/after=kept", "t/before=kept", "t/old=old"));
    }
}

TEST_F(PostgresStoreTest, ARangeErasedAfterItWasReadWholeLosesEveryEntryTheTransactionSaw) {
    // Where the transaction read the range whole, it erases the entries that it saw, one by one: those it read,
    // those it wrote and sent, those it holds back, and those too large to remember.
    const KeyRange range = KeyRange::WithPrefix("e/");
    const std::string large(40 * 1024, 'x');
    for (const bool sentBetween : {false, true}) {
        SCOPED_TRACE(sentBetween ? "its writes sent between" : "its writes held back");
        other->Erase(range);
        other->Transact([&] {
            other->Put("e/a", "old");
            other->Put("e/b/1", large);
            other->Put("e/c", "old");
            other->Put("f/outside", "old");
        });
        // The first store remembers the range as the last turn left it, and learns that the other changed it once
        // the database has checked it.
        size_t seen = 0;
        RetryConflicts([&] {
            one->Transact([&] {
                seen = All(*one, range).size();
                one->Put("e/d", "new");
                if (sentBetween) EXPECT_EQ(one->Count(KeyRange::WithPrefix("e/d")), 1);
                one->Put("e/b/2", large);
                one->Erase(range);
                EXPECT_FALSE(one->Get("e/b/1").has_value());
                one->Put("e/c", "again");
            });
        });
        EXPECT_EQ(seen, 3u);
        EXPECT_THAT(Entries(*other, range), testing::ElementsAre("e/c=again"));
        EXPECT_THAT(Entries(*other, KeyRange::WithPrefix("f/")), testing::ElementsAre("f/outside=old"));
    }
}

TEST_F(PostgresStoreTest, AnEntryKnownButGoneBeforeItsRangeWasReadAndErasedIsReadAsTheDatabaseHasIt) {
    // The first store knows an entry that the other then erases. Its next transaction reads the range whole, so it
    // does not see the entry, and erases the range: what the store still knows of the entry is of no use after.
    const KeyRange range = KeyRange::WithPrefix("g/");
    for (const bool addedAgain : {false, true}) {
        SCOPED_TRACE(addedAgain ? "added again by the other" : "left gone");
        other->Erase(range);
        other->Transact([&] {
            other->Put("g/gone", "old");
            other->Put("g/kept", "old");
        });
        ASSERT_EQ(Read(*one, "g/gone"), "old");
        other->Transact([&] { other->Erase("g/gone"); });
        std::vector<std::string> seen;
        RetryConflicts([&] {
            one->Transact([&] {
                seen = All(*one, range);
                one->Erase(range);
                one->Put("g/new", "new");
            });
        });
        EXPECT_THAT(seen, testing::ElementsAre("g/kept=old"));
        if (addedAgain) other->Transact([&] { other->Put("g/gone", "again"); });
        const std::optional<std::string> want = addedAgain ? std::optional<std::string>("again") : std::nullopt;

        // A transaction that copies what it read copies what the database has, or fails whole.
        RetryConflicts([&] { one->Transact([&] { one->Put("copy/g", one->Get("g/gone").value_or("absent")); }); });
        EXPECT_EQ(Read(*other, "copy/g"), want.value_or("absent"));
        EXPECT_EQ(Read(*one, "g/gone"), want);
        const std::vector<std::string> wantAll =
            addedAgain ? std::vector<std::string>{"g/gone=again", "g/new=new"} : std::vector<std::string>{"g/new=new"};
        EXPECT_EQ(Entries(*other, range), wantAll);
    }
}

TEST_F(PostgresStoreTest, AWriteThatLeavesAnEntryAsTheDatabaseHasItIsNotSentAndOneThatChangesItIs) {
    // Where a row stays in its place, nothing was written to it.
    const auto place = [&](const std::string& key) {
        return PostgresCluster::Shared().Run("SELECT coalesce(ctid::text, '') FROM " + schema.Name() +
                                             ".entries WHERE key = convert_to('" + key + "', 'UTF8')");
    };
    const KeyRange range = KeyRange::WithPrefix("w/");
    struct Case {
        const char* name;
        std::function<void(Store&)> write;
        const char* after;
        bool isRewritten;
    };
    const Case cases[] = {
        {"the same value, after a read",
         [](Store& store) {
             (void)store.Get("w/a");
             store.Put("w/a", "1");
         },
         "w/a=1 w/b=2", false},
        {"its range erased and written again as it was, after a read of it whole",
         [&](Store& store) {
             (void)All(store, range);
             store.Erase(range);
             store.Put("w/a", "1");
             store.Put("w/b", "2");
         },
         "w/a=1 w/b=2", false},
        {"its range erased without a read of it whole, and written again",
         [&](Store& store) {
             (void)store.Get("w/a");
             store.Erase(range);
             store.Put("w/a", "1");
         },
         "w/a=1", true},
        {"changed and changed back within the transaction",
         [](Store& store) {
             (void)store.Get("w/a");
             store.Put("w/a", "changed");
             store.Put("w/a", "1");
         },
         "w/a=1 w/b=2", false},
        {"changed, sent, and changed back",
         [&](Store& store) {
             (void)store.Get("w/a");
             store.Put("w/a", "changed");
             EXPECT_EQ(store.Count(range), 2);
             store.Put("w/a", "1");
         },
         "w/a=1 w/b=2", true},
        {"changed, and put back in a step that counts the range before it ends",
         [&](Store& store) {
             (void)store.Get("w/a");
             store.Put("w/a", "changed");
             store.Transact([&] {
                 store.Put("w/a", "1");
                 EXPECT_EQ(store.Count(range), 2);
             });
         },
         "w/a=1 w/b=2", true},
        {"its range erased, and written again as it was in a step that counts it",
         [&](Store& store) {
             (void)store.Get("w/a");
             store.Put("w/a", "changed");
             store.Erase(range);
             store.Transact([&] {
                 store.Put("w/a", "1");
                 EXPECT_EQ(store.Count(range), 1);
             });
         },
         "w/a=1", true},
        {"a new value", [](Store& store) { store.Put("w/a", "new"); }, "w/a=new w/b=2", true},
        {"written unread", [](Store& store) { store.Put("w/a", "1"); }, "w/a=1 w/b=2", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        other->Transact([&] {
            other->Erase(range);
            other->Put("w/a", "1");
            other->Put("w/b", "2");
        });
        const std::string before = place("w/a");
        // What `one` remembers of the entries is of another place now, which may undo its first run.
        RetryConflicts([&] { one->Transact([&] { test.write(*one); }); });
        std::string entries;
        for (const std::string& entry : Entries(*other, range)) entries += (entries.empty() ? "" : " ") + entry;
        EXPECT_EQ(entries, test.after);
        EXPECT_EQ(place("w/a") != before, test.isRewritten);
    }

    // An entry erased where the transaction knows that there is none sends nothing, and one that there is goes.
    RetryConflicts([&] {
        one->Transact([&] {
            EXPECT_FALSE(one->Get("w/none").has_value());
            one->Erase("w/none");
            one->Erase("w/b");
        });
    });
    EXPECT_THAT(Entries(*other, range), testing::ElementsAre("w/a=1"));
}

TEST_F(PostgresStoreTest, AScanOfOneEntryTeachesNothingOfWhereItsRowIs) {
    // A write's answer gives its row's place; a scan's row of one entry that the store remembers is not such an
    // answer, and the next transaction checks the entry as it is.
    one->Transact([&] {
        one->Put("p/a", "written");
        EXPECT_THAT(All(*one, KeyRange::WithPrefix("p/")), testing::ElementsAre("p/a=written"));
    });
    std::optional<std::string> value;
    one->Transact([&] {
        value = one->Get("p/a");
        one->Put("p/copy", value.value_or("absent"));
    });
    EXPECT_EQ(value, "written");
    EXPECT_EQ(Read(*other, "p/copy"), "written");
}

TEST_F(PostgresStoreTest, ConcurrentIncrementsOfOneRememberedEntryAllCount) {
    constexpr int kEach = 50;
    const auto increment = [](Store& store) {
        store.Transact([&] { store.Put("counter", std::to_string(std::stoi(*store.Get("counter")) + 1)); });
    };
    // Each transaction's commit goes ahead while the next one runs behind it, as the server runs its batches: where
    // the one behind is undone with the one ahead, that one's outcome is told, and what failed runs again.
    const auto countAhead = [&](Store& store) {
        int done = 0;
        bool onItsWay = false;
        const auto settle = [&] {
            try {
                store.Settle();
                ++done;
            } catch (const StoreConflict&) {
            }
            onItsWay = false;
        };
        while (done + (onItsWay ? 1 : 0) < kEach) {
            try {
                increment(store);
                // The one ahead got through.
                if (std::exchange(onItsWay, true)) ++done;
            } catch (const StoreBehindFailed&) {
                EXPECT_TRUE(onItsWay);
                EXPECT_THROW(store.Settle(), StoreConflict);
                onItsWay = false;
            } catch (const StoreConflict&) {
                if (onItsWay) settle();
            }
        }
        if (onItsWay) settle();
        for (; done < kEach; ++done) {
            RetryConflicts([&] {
                increment(store);
                store.Settle();
            });
        }
    };
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "one's commits go ahead" : "every commit waits");
        const std::unique_ptr<Store> first = OpenPostgresStore(schema.Url());
        const std::unique_ptr<Store> second = OpenPostgresStore(schema.Url());
        if (ahead) ASSERT_TRUE(first->CommitAhead());
        second->Put("counter", "0");
        std::atomic<int> ready = 0;
        const auto count = [&](Store& store, bool goesAhead) {
            // Each knows the entry before either goes on, so that each meets the other's changes.
            EXPECT_EQ(Read(store, "counter"), "0");
            if (goesAhead) store.Settle();
            ++ready;
            while (ready < 2) std::this_thread::yield();
            if (goesAhead) return countAhead(store);
            for (int step = 0; step < kEach; ++step) RetryConflicts([&] { increment(store); });
        };
        std::thread counting([&] { count(*first, ahead); });
        count(*second, false);
        counting.join();
        EXPECT_EQ(Read(*second, "counter"), std::to_string(2 * kEach));
    }
}

TEST_F(PostgresStoreTest, TransactionsOnTheirSnapshotThatWriteOneEntryNeverBothGetThrough) {
    // Both read the counter before either writes, and each writes it one higher, padded to a length of its own: had
    // both got through, one increment would be lost. The values are short or in pieces, and the counter new to both
    // or there before; the other runs on its snapshot too, or is kept apart from every other transaction.
    struct Case {
        const char* name;
        size_t firstLength;
        size_t secondLength;
        bool there;
        bool bothOnSnapshot;
    };
    const Case cases[] = {
        {"short values", 4, 9, true, true},
        {"in pieces, one shortened and one lengthened", 4 * postgres::kPieceBytes + 7, 2 * postgres::kPieceBytes, true,
         true},
        {"a short value and one in pieces", 10, 21 * postgres::kPieceBytes - 1, true, true},
        {"a new entry", 10, 3 * postgres::kPieceBytes, false, true},
        {"beside a transaction kept apart from all", 3 * postgres::kPieceBytes, 12, true, false},
        {"a new entry beside a transaction kept apart from all", 30, 12, false, false},
    };
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string key = "snapshot/" + std::to_string(++round) + "/counter";
        const auto valueOf = [](int count, size_t length, char fill) {
            std::string value = std::to_string(count) + ":";
            value.resize(std::max(length, value.size() + 1), fill);
            return value;
        };
        if (test.there) one->Transact([&] { one->Put(key, valueOf(0, 5 * postgres::kPieceBytes, 'z')); });
        std::atomic<int> read = 0;
        int runs[2] = {0, 0};
        const auto increment = [&](Store& store, int writer, bool onSnapshot, size_t length) {
            RetryConflicts([&] {
                const auto work = [&] {
                    const std::optional<std::string> seen = store.Get(key);
                    const int count = seen ? std::stoi(*seen) : 0;
                    if (++runs[writer] == 1) {
                        ++read;
                        while (read < 2) std::this_thread::yield();
                    }
                    store.Put(key, valueOf(count + 1, length, static_cast<char>('a' + writer)));
                };
                if (onSnapshot) {
                    store.TransactOnSnapshot(work);
                } else {
                    store.Transact(work);
                }
            });
        };
        auto second =
            std::async(std::launch::async, [&] { increment(*other, 1, test.bothOnSnapshot, test.secondLength); });
        increment(*one, 0, true, test.firstLength);
        second.get();
        EXPECT_EQ(runs[0] + runs[1], 3) << "one of the two ran again";
        const std::optional<std::string> last = Read(*one, key);
        ASSERT_TRUE(last);
        EXPECT_EQ(std::stoi(*last), 2);
        EXPECT_EQ(*last, valueOf(2, runs[0] == 2 ? test.firstLength : test.secondLength, runs[0] == 2 ? 'a' : 'b'));
        EXPECT_EQ(Read(*other, key), last);
    }

    // What it only reads does not keep it apart: each of two that read what the other writes gets through. Neither
    // knows the entries, so that each reads them in the database, as it is when it begins, before the other writes.
    const std::unique_ptr<Store> third = OpenPostgresStore(schema.Url());
    third->Transact([&] {
        third->Put("snapshot/a", "1");
        third->Put("snapshot/b", "1");
    });
    std::atomic<int> read = 0;
    const auto moveOver = [&](Store& store, const std::string& from, const std::string& to) {
        store.TransactOnSnapshot([&] {
            const std::string seen = *store.Get(from);
            ++read;
            while (read < 2) std::this_thread::yield();
            store.Put(to, std::to_string(std::stoi(seen) + 1));
        });
    };
    auto second = std::async(std::launch::async, [&] { moveOver(*other, "snapshot/b", "snapshot/a"); });
    moveOver(*one, "snapshot/a", "snapshot/b");
    second.get();
    EXPECT_EQ(Read(*one, "snapshot/a"), "2");
    EXPECT_EQ(Read(*one, "snapshot/b"), "2");

    EXPECT_THROW(one->Transact([&] { one->TransactOnSnapshot([] {}); }), std::logic_error);
    EXPECT_EQ(Read(*one, "snapshot/a"), "2");
}

TEST_F(PostgresStoreTest, ATransactionBehindACommitThatFailsIsUndoneWithItAndLeavesNothingOfEither) {
    ASSERT_TRUE(one->CommitAhead());
    // The database refuses a key too long for its index, and the transaction's held-back writes go at its commit.
    const std::string refused = SecureRandom::Bytes(4000);
    // Another process holds a row that the transaction ahead writes after it read elsewhere, and so meets it.
    const auto meetAnother = [&](const std::function<void()>& ahead) {
        std::promise<void> holding;
        std::promise<void> done;
        std::thread holder([&] {
            other->Transact([&] {
                other->Put("held", "other");
                // Counted in the database, which sends the write first.
                EXPECT_EQ(other->Count(KeyRange::WithPrefix("held")), 1);
                holding.set_value();
                done.get_future().wait();
            });
        });
        holding.get_future().wait();
        ahead();
        done.set_value();
        holder.join();
    };
    struct Case {
        const char* name;
        std::function<void(const std::function<void()>& ahead)> around;
        std::function<void()> ahead;
    };
    const Case cases[] = {
        {"a write that the database refuses", [](const std::function<void()>& ahead) { ahead(); },
         [&] {
             one->Put("a", "ahead");
             one->Put(refused, "ahead");
         }},
        {"another process's transaction", meetAnother,
         [&] {
             one->Put("a", "ahead");
             EXPECT_EQ(one->Get("elsewhere"), std::nullopt);
             one->Put("held", "ahead");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        other->Put("a", "before");
        other->Put("held", "before");
        other->Erase("b");
        // Known to the first store, which meets the change should it have known the entry before.
        RetryConflicts([&] {
            one->Transact([&] { EXPECT_EQ(one->Get("a"), "before"); });
            one->Settle();
        });

        test.around([&] { one->Transact(test.ahead); });
        EXPECT_THROW(one->Transact([&] {
            EXPECT_EQ(one->Get("a"), "ahead") << "read as the transaction ahead left it";
            one->Put("b", "behind");
        }),
                     StoreBehindFailed);
        EXPECT_THROW(one->Settle(), StoreConflict);
        EXPECT_NO_THROW(one->Settle()) << "told once";

        EXPECT_EQ(Read(*one, "a"), "before");
        EXPECT_EQ(Read(*one, "b"), std::nullopt);
        one->Settle();
        EXPECT_EQ(Read(*other, "a"), "before");
        EXPECT_EQ(Read(*other, "b"), std::nullopt);
        // The store serves on.
        one->Transact([&] { one->Put("b", "after"); });
        one->Settle();
        EXPECT_EQ(Read(*other, "b"), "after");
    }
}

TEST_F(PostgresStoreTest, ATransactionBehindACommitAheadReadsItsWritesAndTheRangesItReadHoldTheLaterOnes) {
    ASSERT_TRUE(one->CommitAhead());
    one->Transact([&] {
        one->Put("n", "1");
        one->Put("r/1", "1");
    });
    one->Settle();
    const auto keys = [&] {
        std::vector<std::string> seen;
        one->Scan(KeyRange::WithPrefix("r/"), Store::Direction::Forward, [&](std::string_view key, std::string_view) {
            seen.emplace_back(key);
            return true;
        });
        return seen;
    };
    // Ahead: it reads the range whole, which the store remembers once it is told that the transaction got through.
    one->Transact([&] {
        EXPECT_THAT(keys(), testing::ElementsAre("r/1"));
        one->Put("n", "2");
    });
    // Behind it, before that: it reads what the one ahead wrote, and writes into the range.
    one->Transact([&] {
        EXPECT_EQ(one->Get("n"), "2");
        one->Put("r/2", "2");
        one->Put("n", std::to_string(std::stoi(*one->Get("n")) + 1));
    });
    one->Settle();
    int runs = 0;
    std::vector<std::string> seen;
    RetryConflicts([&] {
        ++runs;
        one->Transact([&] { seen = keys(); });
        one->Settle();
    });
    EXPECT_THAT(seen, testing::ElementsAre("r/1", "r/2"));
    EXPECT_EQ(runs, 1) << "what the store remembers of the range holds the later write";
    EXPECT_EQ(Read(*other, "n"), "3");
    EXPECT_THAT(Read(*other, "r/2"), "2");
}

TEST_F(PostgresStoreTest, CommitsAheadInARowEachTellTheirOwnOutcomeAndRememberTheirOwnReads) {
    ASSERT_TRUE(one->CommitAhead());
    // One that fails, its outcome read outside any transaction, so that none runs behind it.
    const std::string refused = SecureRandom::Bytes(4000);
    one->Transact([&] {
        one->Put("a", "failed");
        one->Put(refused, "refused");
    });
    EXPECT_EQ(one->Get("a"), std::nullopt);
    // Then each goes ahead while the next runs behind it, unsettled: each reads the range whole, as the one ahead of
    // it left it, and writes into it.
    std::vector<std::string> written;
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        one->Transact([&] {
            std::vector<std::string> seen;
            one->Scan(KeyRange::WithPrefix("r/"), Store::Direction::Forward,
                      [&](std::string_view key, std::string_view) {
                          seen.emplace_back(key);
                          return true;
                      });
            EXPECT_EQ(seen, written);
            written.push_back("r/" + std::to_string(run));
            one->Put(written.back(), "written");
        });
    }
    EXPECT_NO_THROW(one->Settle()) << "the failure was the first one's alone";
    // Read again from what the store remembers, which the database finds as it is.
    std::vector<std::string> seen;
    one->Transact([&] {
        one->Scan(KeyRange::WithPrefix("r/"), Store::Direction::Forward, [&](std::string_view key, std::string_view) {
            seen.emplace_back(key);
            return true;
        });
    });
    EXPECT_NO_THROW(one->Settle());
    EXPECT_EQ(seen, written);
    EXPECT_EQ(Read(*other, "a"), std::nullopt);
    for (const std::string& key : written) EXPECT_EQ(Read(*other, key), "written") << key;
}

TEST_F(PostgresStoreTest, ReadingARememberedEntryMeetsNoEntryThatAnotherProcessAdds) {
    // Each knows its own entry, as a node knows the account of a device that it serves, from its own write.
    one->Transact([&] { one->Put("user/a", "a"); });
    other->Transact([&] { other->Put("user/b", "b"); });
    const std::string padding(1100 * 1024, 'p');
    std::atomic<int> read = 0;
    std::atomic<int> written = 0;
    const auto meet = [](std::atomic<int>& count) {
        ++count;
        while (count < 2) std::this_thread::yield();
    };
    const auto signIn = [&](Store& store, const std::string& own, const std::string& added) {
        int runs = 0;
        RetryConflicts([&] {
            ++runs;
            store.Transact([&] {
                // Both read before either writes, and both write before either commits: each step reaches the
                // database within it, sent on by a write too large to wait in the pipeline.
                store.Transact([&] {
                    EXPECT_TRUE(store.Get(own));
                    store.Put(own + "/pad", padding);
                });
                meet(read);
                store.Transact([&] {
                    store.Put(added, "new");
                    store.Put(added + "/pad", padding);
                });
                meet(written);
            });
        });
        return runs;
    };
    // Both add an entry beside the other's, in the same page of the table's index.
    int otherRuns = 0;
    std::thread second([&] { otherRuns = signIn(*other, "user/b", "user/b2"); });
    const int oneRuns = signIn(*one, "user/a", "user/a2");
    second.join();
    EXPECT_EQ(oneRuns, 1);
    EXPECT_EQ(otherRuns, 1);
    EXPECT_EQ(Read(*one, "user/b2"), "new");
    EXPECT_EQ(Read(*other, "user/a2"), "new");
}

TEST_F(PostgresStoreTest, AWaitForTheDiskIsSureOnlyWhereTheSessionThatCommittedLivedOnAfterIt) {
    const std::function<void()> sync = one->DeferSyncs();
    ASSERT_TRUE(sync);
    one->Transact([&] { one->Put("k", "1"); });
    sync();
    EXPECT_EQ(Read(*other, "k"), "1") << "a commit that does not wait for the disk is seen at once all the same";

    // The database went away after the commit: whether it restarted meanwhile, and lost the commit, is unknown.
    one->Transact([&] { one->Put("k", "2"); });
    schema.CutOff();
    schema.Restore();
    EXPECT_THROW(sync(), StoreUnsure);

    // The session that the store makes anew lives on, and the waits after it are sure again. The store learns that
    // its connection ended at its next transaction, which fails, and connects again at the one after.
    const auto put = [&] { one->Transact([&] { one->Put("k", "3"); }); };
    try {
        put();
    } catch (const std::runtime_error&) {
        put();
    }
    sync();
    sync();
    EXPECT_EQ(Read(*OpenPostgresStore(schema.Url()), "k"), "3");
}

TEST_F(PostgresStoreTest, ALongValueIsKeptInLineInPiecesAsItIsAndReadsBackWhole) {
    // A save as the game sends it, whose packed bytes nothing compresses, and a long text that would compress well:
    // each is kept in rows of a piece, in line and as it is, and reads back as it was written, by its key, in a scan
    // and read ahead. Written again, longer or shorter, it keeps as many rows as its pieces.
    const std::string save = "\"GZ:" + Base64Encode(SecureRandom::Bytes(40000)) + "\"";
    std::string text = "\"";
    for (int line = 0; text.size() < 30000; ++line) text += "line " + std::to_string(line % 7) + " of a long text; ";
    text += "\"";
    PostgresCluster& cluster = PostgresCluster::Shared();
    // The text's rows, and whether every entry has as many rows as its stored bytes fill pieces, numbered from 0.
    const auto rows = [&] {
        return cluster.Run(
            "SELECT (SELECT count(*) FROM " + schema.Name() +
            ".entries WHERE key = 'notes/u1/text')::text || ' ' || bool_and(count = greatest(1, ceil(bytes / 1900.0)) "
            "AND last = count - 1 AND first = 0)::text || ' ' || count(*)::text FROM (SELECT key, count(*), "
            "sum(octet_length(value)) AS bytes, min(piece) AS first, max(piece) AS last FROM " +
            schema.Name() + ".entries GROUP BY key) AS each");
    };
    const auto check = [&](const std::string& saveNow, const std::string& textNow) {
        EXPECT_EQ(Read(*other, "saves/u1/payload"), saveNow);
        EXPECT_EQ(Read(*other, "notes/u1/text"), textNow);
        std::map<std::string, std::string> scanned;
        Foreseen foreseen;
        foreseen.ranges.push_back(KeyRange::WithPrefix("notes/u1/"));
        foreseen.keys.push_back("saves/u1/payload");
        RetryConflicts([&] {
            scanned.clear();
            other->Transact([&] {
                other->ReadAhead(foreseen);
                EXPECT_EQ(other->Get("saves/u1/payload"), saveNow);
                for (const KeyRange& range : {KeyRange::WithPrefix("saves/"), KeyRange::WithPrefix("notes/")}) {
                    for (const auto direction : {Store::Direction::Forward, Store::Direction::Backward}) {
                        other->Scan(range, direction, [&](std::string_view key, std::string_view value) {
                            EXPECT_EQ(scanned.try_emplace(std::string(key), value).first->second, value);
                            return true;
                        });
                    }
                }
                EXPECT_EQ(other->Count({"", "\xFF"}), 2);
            });
        });
        EXPECT_EQ(scanned,
                  (std::map<std::string, std::string>{{"notes/u1/text", textNow}, {"saves/u1/payload", saveNow}}));
    };
    one->Transact([&] {
        one->Put("saves/u1/payload", save);
        one->Put("notes/u1/text", text);
    });
    check(save, text);
    const auto piecesOf = [](size_t bytes) { return std::to_string(std::max<size_t>(1, (bytes + 1899) / 1900)); };
    EXPECT_EQ(rows(), piecesOf(text.size()) + " true 2");
    const std::string inLine = cluster.Run(
        "SELECT bool_and(pg_column_compression(value) IS NULL AND pg_column_size(value) >= octet_length(value) AND "
        "octet_length(value) <= 1900)::text || ' ' || (SELECT sum(pg_relation_size(reltoastrelid)) FROM pg_class "
        "JOIN pg_inherits ON inhrelid = pg_class.oid WHERE inhparent = '" +
        schema.Name() + ".entries'::regclass)::text FROM " + schema.Name() + ".entries");
    EXPECT_EQ(inLine, "true 0");

    // Shorter and longer, to a piece and a byte about it, and to nothing.
    for (const size_t length : {size_t{1900}, size_t{1901}, size_t{0}, size_t{1899}, size_t{5000}, size_t{3800}}) {
        SCOPED_TRACE(length);
        const std::string shorterText = text.substr(0, length);
        const std::string shorterSave = length == 0 ? "" : "\"GZ:" + Base64Encode(SecureRandom::Bytes(length)) + "\"";
        RetryConflicts([&] {
            one->Transact([&] {
                one->Put("saves/u1/payload", shorterSave);
                one->Put("notes/u1/text", shorterText);
            });
        });
        check(shorterSave, shorterText);
        EXPECT_EQ(rows(), piecesOf(length) + " true 2");
    }
}

TEST_F(PostgresStoreTest, AnEntryReadAheadAndWrittenAgainRewritesTheRowsOfItsChangedPiecesAndReadsBackWhole) {
    // A save's text, whose packed bytes are its pieces, read ahead in a range or as a key alone and then written again:
    // piece 0 and the pieces whose bytes changed are rewritten, the others left as they lie; written longer or shorter
    // by a piece, it keeps as many rows as its pieces. Each reads back whole through another process.
    PostgresCluster& cluster = PostgresCluster::Shared();
    constexpr size_t kPiece = postgres::kPieceBytes;
    // Packed, the save's bytes follow 13 of the form's own and the text before them, "GZ: and the closing quote
    // after them: 11,393 bytes, six pieces. Its byte `at` lies in piece (13 + at) / 1900.
    const std::string base = SecureRandom::Bytes(6 * kPiece - 21);
    const auto saveOf = [](const std::string& bytes) { return "\"GZ:" + Base64Encode(bytes) + "\""; };
    // The transaction that wrote each row of the key, by its piece.
    const auto writers = [&](const std::string& key) {
        return cluster.Run("SELECT string_agg(piece::text || ':' || xmin::text, ' ' ORDER BY piece) FROM " +
                           schema.Name() + ".entries WHERE key = '" + key + "'");
    };
    const auto piecesRewritten = [&](const std::string& before, const std::string& after) {
        const auto words = [](const std::string& text) {
            std::vector<std::string> all;
            std::istringstream read(text);
            for (std::string word; read >> word;) all.push_back(word);
            return all;
        };
        const std::vector<std::string> was = words(before);
        const std::vector<std::string> now = words(after);
        std::vector<int> rewritten;
        for (size_t piece = 0; piece < now.size(); ++piece) {
            if (piece >= was.size() || was[piece] != now[piece]) rewritten.push_back(static_cast<int>(piece));
        }
        return rewritten;
    };
    struct Case {
        const char* name;
        // Changes the save's bytes.
        std::function<void(std::string&)> change;
        std::vector<int> rewritten;
    };
    const auto flip = [](std::initializer_list<size_t> at) {
        return [at = std::vector<size_t>(at)](std::string& bytes) {
            for (const size_t byte : at) bytes[byte] = static_cast<char>(bytes[byte] ^ 1);
        };
    };
    const Case cases[] = {
        {"unchanged but for its first bytes", flip({0}), {0}},
        {"a byte in its middle", flip({3 * kPiece}), {0, 3}},
        {"its last byte", flip({6 * kPiece - 22}), {0, 5}},
        {"bytes in two pieces", flip({kPiece, 4 * kPiece + 1}), {0, 1, 4}},
        {"its last piece shorter", [](std::string& bytes) { bytes.resize(bytes.size() - 399); }, {0, 5}},
        {"a piece longer", [](std::string& bytes) { bytes += SecureRandom::Bytes(1902); }, {0, 1, 2, 3, 4, 5, 6}},
        {"a piece shorter", [](std::string& bytes) { bytes.resize(bytes.size() - 1902); }, {0, 1, 2, 3, 4}},
    };
    int round = 0;
    for (const bool alone : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (alone ? ", read as a key alone" : ", read in a range"));
            const std::string key = "saves/u" + std::to_string(++round) + "/payload";
            one->Transact([&] {
                one->Put(key, saveOf(base));
                one->Put("saves/u" + std::to_string(round) + "/sver", "1");
            });
            std::string changed = base;
            test.change(changed);
            const std::string before = writers(key);
            Foreseen foreseen;
            if (alone) {
                foreseen.keys.push_back(key);
            } else {
                foreseen.ranges.push_back(KeyRange::WithPrefix("saves/u" + std::to_string(round) + "/"));
            }
            const std::unique_ptr<Store> fresh = OpenPostgresStore(schema.Url());
            fresh->TransactOnSnapshot([&] {
                fresh->ReadAhead(foreseen);
                EXPECT_EQ(fresh->Get(key), saveOf(base));
                fresh->Put(key, saveOf(changed));
                fresh->Put("saves/u" + std::to_string(round) + "/sver", "2");
            });
            EXPECT_EQ(piecesRewritten(before, writers(key)), test.rewritten);
            EXPECT_EQ(Read(*other, key), saveOf(changed));
            EXPECT_EQ(Read(*other, "saves/u" + std::to_string(round) + "/sver"), "2");
            EXPECT_EQ(cluster.Run("SELECT count(*)::text FROM " + schema.Name() + ".entries WHERE key = '" + key + "'"),
                      std::to_string(postgres::PiecesOf(13 + changed.size() + 1)));
        }
    }

    // The store's own last write, in a range that it remembers: the database holds its stored form.
    {
        const std::string key = "saves/own/payload";
        const auto scan = [&] {
            one->Scan(KeyRange::WithPrefix("saves/own/"), Store::Direction::Forward,
                      [](std::string_view, std::string_view) { return true; });
        };
        std::string now = base;
        one->Transact([&] {
            scan();
            one->Put(key, saveOf(now));
        });
        const std::pair<size_t, std::vector<int>> changes[] = {{0, {0}}, {3 * kPiece, {0, 3}}, {kPiece, {0, 1}}};
        for (const auto& [byte, rewritten] : changes) {
            SCOPED_TRACE(byte);
            const std::string was = now;
            flip({byte})(now);
            const std::string before = writers(key);
            one->TransactOnSnapshot([&] {
                scan();
                EXPECT_EQ(one->Get(key), saveOf(was));
                one->Put(key, saveOf(now));
            });
            EXPECT_EQ(piecesRewritten(before, writers(key)), rewritten);
            EXPECT_EQ(Read(*other, key), saveOf(now));
        }
    }

    // A row of the form before holds a whole value in its piece 0: written again, it is written whole, in pieces.
    const std::string key = "saves/whole/payload";
    one->Transact([&] { one->Put(key, saveOf(base)); });
    std::string packed;
    cluster.Run("DELETE FROM " + schema.Name() + ".entries WHERE key = '" + key + "' AND piece > 0; UPDATE " +
                schema.Name() + ".entries SET value = decode('" +
                HexEncode(postgres::StoredForm(saveOf(base), packed)) + "', 'hex') WHERE key = '" + key + "'");
    ASSERT_EQ(Read(*other, key), saveOf(base));
    std::string changed = base;
    flip({3 * kPiece})(changed);
    const std::unique_ptr<Store> fresh = OpenPostgresStore(schema.Url());
    fresh->TransactOnSnapshot([&] {
        fresh->ReadAhead({.keys = {key}});
        EXPECT_EQ(fresh->Get(key), saveOf(base));
        fresh->Put(key, saveOf(changed));
    });
    EXPECT_EQ(Read(*other, key), saveOf(changed));
    EXPECT_EQ(cluster.Run("SELECT count(*)::text FROM " + schema.Name() + ".entries WHERE key = '" + key + "'"), "6");
}

TEST_F(PostgresStoreTest, TwoWritersOnTheirSnapshotsThatChangeDifferentPiecesOfOneEntryNeverBothGetThrough) {
    // Each keeps the count in a piece of its own beyond the first, and writes it one higher than the higher of the
    // two, as it read them ahead: had both got through, each piece would say 1.
    constexpr size_t kPiece = postgres::kPieceBytes;
    const std::string key = "pieces/counter";
    const size_t slots[] = {2 * kPiece + 5, 4 * kPiece + 7};
    const auto valueOf = [&](int first, int second) {
        std::string value(6 * kPiece - 3, 'z');
        value.replace(slots[0], 6, std::to_string(100000 + first));
        value.replace(slots[1], 6, std::to_string(100000 + second));
        return value;
    };
    const auto countsOf = [&](const std::string& value) {
        return std::pair{std::stoi(value.substr(slots[0], 6)) - 100000, std::stoi(value.substr(slots[1], 6)) - 100000};
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        one->Transact([&] { one->Put(key, valueOf(0, 0)); });
        std::atomic<int> read = 0;
        int runs[2] = {0, 0};
        const auto increment = [&](Store& store, int writer) {
            RetryConflicts([&] {
                store.TransactOnSnapshot([&] {
                    store.ReadAhead({.ranges = {KeyRange::WithPrefix("pieces/")}});
                    auto [first, second] = countsOf(*store.Get(key));
                    if (++runs[writer] == 1) {
                        ++read;
                        while (read < 2) std::this_thread::yield();
                    }
                    const int next = std::max(first, second) + 1;
                    store.Put(key, writer == 0 ? valueOf(next, second) : valueOf(first, next));
                });
            });
        };
        const std::unique_ptr<Store> second = OpenPostgresStore(schema.Url());
        auto later = std::async(std::launch::async, [&] { increment(*second, 1); });
        increment(*other, 0);
        later.get();
        // One of the two ran again; what one of them remembered from the round before may have undone it once more.
        EXPECT_GE(runs[0] + runs[1], 3);
        const auto [first, last] = countsOf(*Read(*one, key));
        EXPECT_EQ(std::max(first, last), 2);
    }
}

TEST_F(PostgresStoreTest, ANodeWithoutTheRightToCreateStartsWhereTheTableAndFunctionAreCurrent) {
    // A user who may use the schema's table but create nothing in it, as an operator may run the nodes.
    const std::string user = schema.Name() + "_node";
    PostgresCluster& cluster = PostgresCluster::Shared();
    cluster.Run("CREATE ROLE " + user + " LOGIN; GRANT USAGE ON SCHEMA " + schema.Name() + " TO " + user +
                "; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + schema.Name() + " TO " + user);
    struct Dropped {
        PostgresCluster& cluster;
        std::string user;
        ~Dropped() { cluster.Run("DROP OWNED BY " + user + "; DROP ROLE " + user); }
    } dropped{cluster, user};
    std::string url = schema.Url();
    url.replace(url.find("//") + 2, schema.Name().size(), user);
    // A part as an operator may have made it, without room for updates in place: this node cannot change that, and
    // starts all the same; a node of the owner then gives the part its settings.
    const std::string table = schema.Name() + ".entries_3";
    const auto settings = [&] {
        return cluster.Run("SELECT coalesce(reloptions::text, '') FROM pg_class WHERE oid = '" + table + "'::regclass");
    };
    // The same for the storage of its long values, as a node before kept them: compressed where they could be.
    const auto storage = [&] {
        return cluster.Run("SELECT attstorage FROM pg_attribute WHERE attrelid = '" + table +
                           "'::regclass AND attname = 'value'");
    };
    EXPECT_THAT(settings(), testing::HasSubstr("fillfactor=50"));
    EXPECT_EQ(storage(), "e");
    cluster.Run("ALTER TABLE " + table + " RESET (fillfactor, autovacuum_vacuum_scale_factor)");
    cluster.Run("ALTER TABLE " + table + " ALTER COLUMN value SET STORAGE EXTENDED");

    const std::unique_ptr<Store> node = OpenPostgresStore(url);
    EXPECT_EQ(settings(), "");
    EXPECT_EQ(storage(), "x");
    OpenPostgresStore(schema.Url());
    EXPECT_THAT(settings(), testing::HasSubstr("fillfactor=50"));
    EXPECT_EQ(storage(), "e");
    node->Transact([&] { node->Put("k", "by the node"); });
    EXPECT_EQ(Read(*one, "k"), "by the node");
    EXPECT_EQ(Read(*node, "k"), "by the node");

    const std::string function = schema.Name() + ".vorlane_expect_5(wanted_key bytea, wanted_value bytea)";
    struct Case {
        const char* name;
        std::string change;
    };
    const Case cases[] = {
        {"older function", "DROP FUNCTION " + function + "; CREATE FUNCTION " + function +
                               " RETURNS void LANGUAGE plpgsql AS $$ BEGIN RETURN; END $$"},
        {"no function", "DROP FUNCTION " + function},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        cluster.Run(test.change);
        try {
            OpenPostgresStore(url);
            ADD_FAILURE() << "a node that cannot create the function started without it";
        } catch (const std::runtime_error& failure) {
            // The cause leads, and the database's own words follow it.
            EXPECT_THAT(failure.what(), testing::StartsWith("store: the table \"entries\", its parts or the "
                                                            "functions \"vorlane_expect\" are missing or older"));
            EXPECT_THAT(failure.what(), testing::HasSubstr("may not create them in the schema"));
            EXPECT_THAT(failure.what(), testing::HasSubstr("(the database said: permission denied for schema"));
        }
        // The schema's owner makes it current again, and the node then starts and sees another's change.
        OpenPostgresStore(schema.Url());
        const std::unique_ptr<Store> again = OpenPostgresStore(url);
        ASSERT_TRUE(Read(*again, "k"));
        other->Transact([&] { other->Put("k", test.name); });
        RetryConflicts([&] { again->Transact([&] { again->Put("copy", *again->Get("k")); }); });
        EXPECT_EQ(Read(*one, "copy"), test.name);
    }
}

TEST_F(PostgresStoreTest, AOneTableDatabaseIsSplitIntoPartsAsANodeStartsAndKeepsItsEntriesAndGrants) {
    // The table as a node of the older form made it, its rows on several levels and in several documents, a user
    // who may only read and write it, and one who may pass the right to read it on to others.
    PostgresCluster& cluster = PostgresCluster::Shared();
    PostgresCluster::Schema older(cluster);
    const std::string user = older.Name() + "_node";
    const std::string granting = older.Name() + "_granting";
    cluster.Run("SET ROLE " + older.Name() + "; CREATE TABLE " + older.Name() +
                ".entries (key bytea PRIMARY KEY, value bytea NOT NULL) WITH (fillfactor = 50); RESET ROLE; "
                "CREATE ROLE " +
                user + " LOGIN; GRANT USAGE ON SCHEMA " + older.Name() + " TO " + user +
                "; GRANT SELECT, INSERT, UPDATE, DELETE ON " + older.Name() + ".entries TO " + user + "; CREATE ROLE " +
                granting + "; GRANT SELECT ON " + older.Name() + ".entries TO " + granting + " WITH GRANT OPTION");
    struct Dropped {
        PostgresCluster& cluster;
        std::string user;
        ~Dropped() { cluster.Run("DROP OWNED BY " + user + "; DROP ROLE " + user); }
    } dropped{cluster, user}, droppedGranting{cluster, granting};
    std::map<std::string, std::string> entries;
    for (int player = 0; player < 40; ++player) {
        const std::string uid = "u" + std::to_string(player);
        entries["node/saves/" + uid + "/sver/"] = std::to_string(player);
        entries["node/saves/" + uid + "/payload/"] = std::string(60 * 1024, static_cast<char>('a' + player % 26));
        entries["user/" + uid] = "{}";
        entries["refresh/" + uid + ".ab"] = "";
    }
    entries["node/saves/"] = "held above";
    entries[std::string("bin\0\xFF/\x80/x/y/", 12)] = "bytes";
    entries["node"] = "no level";
    // A signing key, which may begin as a packed value does.
    entries["signing"] = std::string(1, '\0') + SecureRandom::Bytes(31);
    std::string rows;
    for (const auto& [key, value] : entries) {
        rows += std::string(rows.empty() ? "" : ", ") + "(decode('" + HexEncode(key) + "', 'hex'), decode('" +
                HexEncode(value) + "', 'hex'))";
    }
    cluster.Run("INSERT INTO " + older.Name() + ".entries VALUES " + rows);

    const std::unique_ptr<Store> node = OpenPostgresStore(older.Url());
    EXPECT_EQ(cluster.Run("SELECT relkind::text || count(inhrelid) FROM pg_class LEFT JOIN pg_inherits ON inhparent = "
                          "pg_class.oid WHERE pg_class.oid = '" +
                          older.Name() + ".entries'::regclass GROUP BY relkind"),
              "p8");
    // The table and every part give each user what the one table gave him, the right to pass it on included.
    const auto rights = [&](const std::string& role, const std::string& right) {
        return cluster.Run(
            "SELECT coalesce(string_agg(relname, ' ' ORDER BY relname), '') FROM pg_class "
            "WHERE relnamespace = '" +
            older.Name() + "'::regnamespace AND relkind IN ('r', 'p') AND has_table_privilege('" + role + "', oid, '" +
            right + "')");
    };
    const std::string all = "entries entries_0 entries_1 entries_2 entries_3 entries_4 entries_5 entries_6 entries_7";
    EXPECT_EQ(rights(granting, "SELECT WITH GRANT OPTION"), all);
    EXPECT_EQ(rights(granting, "INSERT"), "");
    for (const char* right : {"SELECT", "INSERT", "UPDATE", "DELETE"}) EXPECT_EQ(rights(user, right), all) << right;
    EXPECT_EQ(rights(user, "SELECT WITH GRANT OPTION"), "");
    // Each entry is found in the part where the node looks for it, and all of them in order across the parts.
    std::string url = older.Url();
    url.replace(url.find("//") + 2, older.Name().size(), user);
    const std::unique_ptr<Store> limited = OpenPostgresStore(url);
    for (Store* store : {node.get(), limited.get()}) {
        std::map<std::string, std::string> scanned;
        store->Transact([&] {
            for (const auto& [key, value] : entries) EXPECT_EQ(store->Get(key), value) << HexEncode(key);
            store->Scan({"", "\xFF"}, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
                scanned.emplace(key, value);
                return true;
            });
        });
        EXPECT_EQ(scanned, entries);
    }
    limited->Transact([&] { limited->Put("node/saves/u1/sver/", "41"); });
    EXPECT_EQ(Read(*node, "node/saves/u1/sver/"), "41");
    // A node that starts later finds the form current.
    EXPECT_EQ(Read(*OpenPostgresStore(older.Url()), "user/u7"), "{}");
}

TEST_F(PostgresStoreTest, ATableThatAnOperatorMadeUnderAPartsNameIsNamedAndTheDatabaseLeftAsItWas) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    struct Case {
        const char* name;
        std::string tables;
        std::vector<std::string> standing;
        std::string aside;
    };
    const std::string whole =
        "CREATE TABLE entries (key bytea PRIMARY KEY, value bytea NOT NULL); INSERT INTO entries VALUES ('k', 'v'); ";
    const Case cases[] = {
        {"a table beside the one table",
         whole + "CREATE TABLE entries_3 (note text)",
         {"the table \"entries_3\" stands"},
         "ALTER TABLE entries_3 RENAME TO notes_3"},
        {"a view and a sequence beside the one table",
         whole + "CREATE VIEW entries_5 AS SELECT 1 AS one; CREATE SEQUENCE entries_0",
         {"the sequence \"entries_0\", the view \"entries_5\" stand", "move each aside"},
         "ALTER VIEW entries_5 RENAME TO numbers_5; ALTER SEQUENCE entries_0 RENAME TO counter"},
        {"the name that the one table is moved aside under",
         whole + "CREATE TABLE entries_whole (note text)",
         {"the table \"entries_whole\" stands"},
         "DROP TABLE entries_whole"},
        {"a view where there is no table yet",
         "CREATE VIEW entries_7 AS SELECT 1 AS one",
         {"cannot be made in its 8 parts", "the view \"entries_7\" stands"},
         "DROP VIEW entries_7"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PostgresCluster::Schema stray(cluster);
        const auto run = [&](const std::string& sql) {
            cluster.Run("SET ROLE " + stray.Name() + "; SET search_path = " + stray.Name() + "; " + sql +
                        "; RESET ROLE; RESET search_path");
        };
        run(test.tables);
        const auto state = [&] {
            return cluster.Run(
                "SELECT string_agg(relname || relkind::text, ' ' ORDER BY relname) || ' / ' || "
                "(SELECT count(*) FROM pg_proc WHERE pronamespace = '" +
                stray.Name() + "'::regnamespace) FROM pg_class WHERE relnamespace = '" + stray.Name() +
                "'::regnamespace");
        };
        const std::string before = state();
        try {
            OpenPostgresStore(stray.Url());
            ADD_FAILURE() << "a node made its parts where another relation stands under a part's name";
        } catch (const std::runtime_error& failure) {
            for (const std::string& words : test.standing) EXPECT_THAT(failure.what(), testing::HasSubstr(words));
            EXPECT_THAT(failure.what(), testing::HasSubstr("aside"));
            EXPECT_THAT(failure.what(), testing::Not(testing::HasSubstr("right to create")));
        }
        EXPECT_EQ(state(), before);

        // Moved aside, it is no longer in the way.
        run(test.aside);
        const std::unique_ptr<Store> node = OpenPostgresStore(stray.Url());
        if (test.tables.starts_with(whole)) EXPECT_EQ(Read(*node, "k"), "v");
        node->Transact([&] { node->Put("after", "written"); });
        EXPECT_EQ(Read(*OpenPostgresStore(stray.Url()), "after"), "written");
    }
}

TEST_F(PostgresStoreTest, TheDatabaseFindsEveryKeysPartWhereTheNodeDoes) {
    // Every byte alone, before, within and after each level, keys without levels or ending at their separator, and
    // the separator alone and repeated.
    std::vector<std::string> keys = {"",
                                     "/",
                                     "//",
                                     "///",
                                     "////",
                                     "a/b/c",
                                     "a/b/c/",
                                     "a/b/c/d",
                                     "a/b/c//",
                                     "a//c/d",
                                     "node/saves/u1/",
                                     "node/saves/u1/payload/",
                                     "node/saves/",
                                     "node"};
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        for (const std::string& key : {one, one + "/", "a/" + one + "/c/d", "a/b/" + one, "a/b/c/" + one,
                                       one + one + "/" + one + "/" + one + "/" + one}) {
            keys.push_back(key);
        }
    }
    std::string wanted;
    std::string array;
    for (const std::string& key : keys) {
        wanted += std::to_string(postgres::PartOf(key)) + ' ';
        array += std::string(array.empty() ? "" : ",") + '"' + HexEncode(key) + '"';
    }
    const std::string found =
        PostgresCluster::Shared().Run("SELECT string_agg(" + schema.Name() +
                                      ".vorlane_part(decode(hex, 'hex'))::text || ' ', '' ORDER BY number) "
                                      "FROM unnest('{" +
                                      array + "}'::text[]) WITH ORDINALITY AS keys(hex, number)");
    EXPECT_EQ(found, wanted);
}

TEST_F(PostgresStoreTest, NodesThatStartAtOnceOnAOneTableDatabaseSplitItOnceAndAllStart) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    PostgresCluster::Schema older(cluster);
    cluster.Run("SET ROLE " + older.Name() + "; CREATE TABLE " + older.Name() +
                ".entries (key bytea PRIMARY KEY, value bytea NOT NULL); INSERT INTO " + older.Name() +
                ".entries SELECT convert_to('node/saves/u' || n || '/sver/', 'UTF8'), convert_to(n::text, 'UTF8') "
                "FROM generate_series(1, 2000) AS n; RESET ROLE");
    std::vector<std::future<std::unique_ptr<Store>>> starting;
    for (int node = 0; node < 4; ++node) {
        starting.push_back(std::async(std::launch::async, [&] { return OpenPostgresStore(older.Url()); }));
    }
    std::vector<std::unique_ptr<Store>> nodes;
    for (auto& node : starting) nodes.push_back(node.get());
    EXPECT_EQ(
        cluster.Run("SELECT count(*)::text || ' ' || count(DISTINCT key)::text FROM " + older.Name() + ".entries"),
        "2000 2000");
    for (const std::unique_ptr<Store>& node : nodes) EXPECT_EQ(Read(*node, "node/saves/u1234/sver/"), "1234");
}

TEST_F(PostgresStoreTest, ANodeOfAnOlderFormDoesNotStartOnThisOneAsTheOwner) {
    // The database made in this form, one brought to it from a single table that an older node had used, and one from
    // the parts of values kept as their texts.
    PostgresCluster& cluster = PostgresCluster::Shared();
    PostgresCluster::Schema fromOne(cluster);
    cluster.Run("SET ROLE " + fromOne.Name() + "; CREATE TABLE " + fromOne.Name() +
                ".entries (key bytea PRIMARY KEY, value bytea NOT NULL); CREATE FUNCTION " + fromOne.Name() +
                ".vorlane_expect(wanted_key bytea, wanted_value bytea) RETURNS void LANGUAGE plpgsql AS $$" +
                kTextExpectBody + "$$; INSERT INTO " + fromOne.Name() + ".entries VALUES ('k', 'v'); RESET ROLE");
    PostgresCluster::Schema fromTexts(cluster);
    cluster.Run("SET ROLE " + fromTexts.Name() + "; SET search_path = " + fromTexts.Name() + "; " + TextPartsForm() +
                "INSERT INTO entries_" + std::to_string(postgres::PartOf("k")) +
                " (key, value) VALUES ('k', 'v'); RESET ROLE; RESET search_path");
    PostgresCluster::Schema fromWhole(cluster);
    cluster.Run("SET ROLE " + fromWhole.Name() + "; SET search_path = " + fromWhole.Name() + "; " + WholeRowsForm() +
                "INSERT INTO entries_" + std::to_string(postgres::PartOf("k")) +
                " (key, value) VALUES ('k', 'v'); RESET ROLE; RESET search_path");
    const std::unique_ptr<Store> node = OpenPostgresStore(fromOne.Url());
    const std::unique_ptr<Store> fromTextsNode = OpenPostgresStore(fromTexts.Url());
    const std::unique_ptr<Store> fromWholeNode = OpenPostgresStore(fromWhole.Url());
    // What an older node does as it starts where it does not find its table and functions as it made them.
    const std::pair<const char*, std::string> starts[] = {
        {"one table",
         "CREATE TABLE IF NOT EXISTS entries (key bytea PRIMARY KEY, value bytea NOT NULL); CREATE OR REPLACE FUNCTION "
         "vorlane_expect(wanted_key bytea, wanted_value bytea) RETURNS void LANGUAGE plpgsql AS $$" +
             std::string(kTextExpectBody) + "$$; "},
        {"parts of texts", TextChecks(1)},
        {"whole rows", kWholePartFunction + std::string(postgres::kPartBody) + "$$; "},
    };
    for (const PostgresCluster::Schema* made : {&schema, &fromOne, &fromTexts, &fromWhole}) {
        SCOPED_TRACE(made->Name());
        for (const auto& [form, start] : starts) {
            SCOPED_TRACE(form);
            try {
                cluster.Run("SET ROLE " + made->Name() + "; SET search_path = " + made->Name() +
                            "; BEGIN; SELECT pg_advisory_xact_lock(7261001); " + start + "COMMIT");
                ADD_FAILURE() << "an older node would start on this form";
            } catch (const std::runtime_error& failure) {
                EXPECT_THAT(failure.what(), testing::HasSubstr("return type"));
            }
            cluster.Run("ROLLBACK; RESET ROLE; RESET search_path");
        }
        // Where one of a single table runs still, its check of an entry fails, and no conflict that it would try
        // again.
        try {
            cluster.Run("SELECT " + made->Name() + ".vorlane_expect('k', 'v')");
            ADD_FAILURE() << "an older node's check passed on the parts";
        } catch (const std::runtime_error& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr("too old"));
        }
    }
    EXPECT_EQ(Read(*node, "k"), "v");
    EXPECT_EQ(Read(*OpenPostgresStore(fromOne.Url()), "k"), "v");
    EXPECT_EQ(Read(*fromTextsNode, "k"), "v");
    EXPECT_EQ(Read(*fromWholeNode, "k"), "v");
    one->Transact([&] { one->Put("k", "by a node of the parts"); });
    EXPECT_EQ(Read(*OpenPostgresStore(schema.Url()), "k"), "by a node of the parts");
}

TEST_F(PostgresStoreTest, ADatabaseOfValuesKeptAsTextsIsBroughtToThisFormAndReadsAsBefore) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    PostgresCluster::Schema older(cluster);
    const std::string digits = Base64Encode(SecureRandom::Bytes(30'000));
    const std::map<std::string, std::string> entries = {
        {"node/saves/u1/payload/", "\"GZ:" + digits.substr(0, 4000) + "\""},
        {"node/saves/u2/payload/", "\"GZ:" + digits + "\""},
        {"node/saves/u1/sver/", "3"},
        {"user/u1", "{}"},
        {"refresh/u1.ab", ""},
        // A signing key, which may begin with a zero byte as a packed value does, and one that holds a run too.
        {"secret/signing", std::string(1, '\0') + SecureRandom::Bytes(31)},
        {"secret/run", std::string(1, '\0') + digits.substr(0, 2000)},
        {"secret/other", "\x01" + SecureRandom::Bytes(31)},
    };
    std::string rows;
    for (const auto& [key, value] : entries) {
        rows += std::string(rows.empty() ? "" : ", ") + "(decode('" + HexEncode(key) + "', 'hex'), decode('" +
                HexEncode(value) + "', 'hex'))";
    }
    cluster.Run("SET ROLE " + older.Name() + "; SET search_path = " + older.Name() + "; " + TextPartsForm() +
                "INSERT INTO entries (key, value, part) SELECT key, value, vorlane_part(key) FROM (VALUES " + rows +
                ") AS row(key, value); RESET ROLE; RESET search_path");
    const auto stored = [&](const std::string& key) {
        return cluster.Run("SELECT encode(string_agg(value, ''::bytea ORDER BY piece), 'hex') FROM " + older.Name() +
                           ".entries WHERE key = decode('" + HexEncode(key) + "', 'hex')");
    };

    const std::unique_ptr<Store> node = OpenPostgresStore(older.Url());
    // The rows stay as they were, but those that begin with a zero byte, which are held as forms without a run.
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        if (value.starts_with('\0')) {
            std::string size(4, '\0');
            for (size_t byte = 0; byte < 4; ++byte) size[3 - byte] = static_cast<char>(value.size() >> (8 * byte));
            EXPECT_EQ(stored(key), "00" + HexEncode(size) + "00000000" + HexEncode(value));
        } else {
            EXPECT_EQ(stored(key), HexEncode(value));
        }
    }
    // A node that starts later finds the form current and packs nothing again, nor one that starts after the older
    // form's checks were put back in place of this one's; each reads every entry as it was.
    const std::unique_ptr<Store> later = OpenPostgresStore(older.Url());
    cluster.Run("SET ROLE " + older.Name() + "; SET search_path = " + older.Name() +
                "; DO $$ DECLARE made regprocedure; BEGIN FOR made IN SELECT oid FROM pg_proc WHERE pronamespace = "
                "current_schema()::regnamespace AND prorettype = 'boolean'::regtype LOOP EXECUTE "
                "format('DROP FUNCTION %s', made); END LOOP; END $$; " +
                TextChecks() + "RESET ROLE; RESET search_path");
    const std::unique_ptr<Store> afterChecksPutBack = OpenPostgresStore(older.Url());
    EXPECT_EQ(stored("secret/signing").substr(0, 2), "00");
    EXPECT_EQ(stored("secret/signing").size(), 2 * (9 + entries.at("secret/signing").size()));
    for (Store* store : {node.get(), later.get(), afterChecksPutBack.get()}) {
        std::map<std::string, std::string> scanned;
        store->Transact([&] {
            for (const auto& [key, value] : entries) EXPECT_EQ(store->Get(key), value) << key;
            store->Scan({"", "\xFF"}, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
                scanned.emplace(key, value);
                return true;
            });
        });
        EXPECT_EQ(scanned, entries);
    }

    // A row that holds a text which this form would pack is read again rather than checked against the packed form,
    // which the row does not hold: no transaction meets a change that was not made, whether it read the row by its
    // key or with its range and then wrote the same text, which is then not sent.
    const std::string small = "node/saves/u1/payload/";
    int runs = 0;
    const auto run = [&](const std::function<void()>& work) {
        RetryConflicts([&] {
            ++runs;
            node->Transact(work);
        });
    };
    for (int round = 0; round < 3; ++round) {
        run([&] {
            node->Scan(KeyRange::WithPrefix("node/saves/u1/"), Store::Direction::Forward,
                       [](std::string_view, std::string_view) { return true; });
            node->Put(small, entries.at(small));
        });
        run([&] { node->Put("copy/" + std::to_string(round), *node->Get(small) + *node->Get("secret/run")); });
    }
    EXPECT_EQ(runs, 6);
    EXPECT_EQ(stored(small), HexEncode(entries.at(small)));
    EXPECT_EQ(Read(*later, "copy/2"), entries.at(small) + entries.at("secret/run"));
    // Another node's change of such a row is read as it changed.
    later->Transact([&] { later->Put(small, "changed"); });
    RetryConflicts([&] { node->Transact([&] { node->Put("copy/changed", *node->Get(small)); }); });
    EXPECT_EQ(Read(*later, "copy/changed"), "changed");
    // Once written again the row holds the packed form.
    node->Transact([&] { node->Put("node/saves/u2/payload/", entries.at("node/saves/u2/payload/") + " "); });
    EXPECT_LT(stored("node/saves/u2/payload/").size() / 2, digits.size() * 3 / 4 + 100);
    EXPECT_EQ(Read(*later, "node/saves/u2/payload/"), entries.at("node/saves/u2/payload/") + " ");
}

TEST_F(PostgresStoreTest, ADatabaseOfWholeRowsIsBroughtToPiecesAndReadsAsBefore) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    PostgresCluster::Schema older(cluster);
    std::string text;
    for (int line = 0; text.size() < 60'000; ++line) text += "line " + std::to_string(line % 7) + " of a long text; ";
    const std::string save = "\"GZ:" + Base64Encode(SecureRandom::Bytes(30'000)) + "\"";
    std::string packedSave;
    const std::map<std::string, std::string> entries = {
        {"notes/u1/text", text},      {"node/saves/u1/payload/", std::string(postgres::StoredForm(save, packedSave))},
        {"node/saves/u1/sver/", "3"}, {"user/u1", "{}"},
        {"refresh/u1.ab", ""},
    };
    std::string rows;
    for (const auto& [key, value] : entries) {
        rows += std::string(rows.empty() ? "" : ", ") + "(decode('" + HexEncode(key) + "', 'hex'), decode('" +
                HexEncode(value) + "', 'hex'))";
    }
    cluster.Run("SET ROLE " + older.Name() + "; SET search_path = " + older.Name() + "; " + WholeRowsForm() +
                "INSERT INTO entries (key, value, part) SELECT key, value, vorlane_part(key) FROM (VALUES " + rows +
                ") AS row(key, value); RESET ROLE; RESET search_path");
    std::map<std::string, std::string> expected = entries;
    expected["node/saves/u1/payload/"] = save;
    const auto readsAsWritten = [&](Store& store) {
        std::map<std::string, std::string> scanned;
        RetryConflicts([&] {
            scanned.clear();
            store.Transact([&] {
                for (const auto& [key, value] : expected) EXPECT_EQ(store.Get(key), value) << key;
                store.Scan({"", "\xFF"}, Store::Direction::Backward, [&](std::string_view key, std::string_view value) {
                    scanned.emplace(key, value);
                    return true;
                });
                EXPECT_EQ(store.Count({"", "\xFF"}), static_cast<int64_t>(expected.size()));
            });
        });
        EXPECT_EQ(scanned, expected);
    };
    const auto rowsOf = [&](const std::string& key) {
        return cluster.Run("SELECT count(*)::text FROM " + older.Name() + ".entries WHERE key = decode('" +
                           HexEncode(key) + "', 'hex')");
    };

    // Each row stays as it was, the piece 0 of its entry, and reads as before.
    const std::unique_ptr<Store> node = OpenPostgresStore(older.Url());
    readsAsWritten(*node);
    EXPECT_EQ(rowsOf("notes/u1/text"), "1");
    const std::unique_ptr<Store> later = OpenPostgresStore(older.Url());
    readsAsWritten(*later);
    // Written again, a long value is in pieces, which the other node reads; one written shorter has one row again.
    expected["notes/u1/text"] = text + " ";
    expected["node/saves/u1/payload/"] = "short";
    node->Transact([&] {
        node->Put("notes/u1/text", text + " ");
        node->Put("node/saves/u1/payload/", "short");
    });
    readsAsWritten(*later);
    readsAsWritten(*node);
    EXPECT_EQ(rowsOf("notes/u1/text"), std::to_string((text.size() + 1 + 1899) / 1900));
    EXPECT_EQ(rowsOf("node/saves/u1/payload/"), "1");
}

TEST_F(PostgresStoreTest, ANodeDoesNotStartOnATableOfAFormThatItDoesNotKnowAndLeavesItAsItIs) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    struct Case {
        const char* name;
        std::string tables;
    };
    const Case cases[] = {
        {"another number of parts",
         "CREATE TABLE entries (key bytea NOT NULL, value bytea NOT NULL, part smallint NOT NULL, PRIMARY KEY (key, "
         "part)) PARTITION BY LIST (part); CREATE TABLE entries_0 PARTITION OF entries FOR VALUES IN (0); "
         "CREATE TABLE entries_1 PARTITION OF entries FOR VALUES IN (1)"},
        {"parts by another key",
         "CREATE TABLE entries (key bytea PRIMARY KEY, value bytea NOT NULL) PARTITION BY RANGE (key)"},
        {"a view", "CREATE VIEW entries AS SELECT 'k'::bytea AS key, 'v'::bytea AS value"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PostgresCluster::Schema other(cluster);
        cluster.Run("SET ROLE " + other.Name() + "; SET search_path = " + other.Name() + "; " + test.tables +
                    "; RESET ROLE");
        const auto form = [&] {
            return cluster.Run(
                "SELECT string_agg(relname || relkind::text, ' ' ORDER BY relname) FROM pg_class "
                "WHERE relnamespace = '" +
                other.Name() + "'::regnamespace");
        };
        const std::string before = form();
        try {
            OpenPostgresStore(other.Url());
            ADD_FAILURE() << "a node started on a form that it does not know";
        } catch (const std::runtime_error& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr("does not know"));
        }
        EXPECT_EQ(form(), before);
    }
}

// Random work on a few levels, in transactions and steps of which some are undone, between which another process
// writes there too, read back as the same work on a store in memory reads it: what the store keeps of reads, writes
// and remembered ranges stands in for the database only where the database would give the same.
void PostgresStoreTest::RandomWork(bool ahead) {
    const std::unique_ptr<Store> mine = OpenPostgresStore(schema.Url());
    if (ahead) ASSERT_TRUE(mine->CommitAhead());
    other->Erase(KeyRange::WithPrefix("r"));
    const std::unique_ptr<Store> plain = OpenSqliteStore({}, false);
    RandomStream random(47);
    const std::vector<std::string> keys = {"r/",  "r/a",   "r/a/",  "r/a/1", "r/a/2", "r/a/2/x", "r/a0",
                                           "r/b", "r/b/1", "r/b/2", "r/c",   "r/c/",  "r/c/z",   "r0"};
    const std::vector<KeyRange> ranges = {KeyRange::WithPrefix("r/"),   KeyRange::WithPrefix("r/a/"),
                                          KeyRange::WithPrefix("r/b/"), KeyRange::WithPrefix("r/a/2/"),
                                          KeyRange::WithPrefix("r/c/"), {"r/a/1", "r/b/2"},
                                          {"r/a/2", "r/a/2\x01"},       {"r/b", "r/b"}};
    const auto key = [&] { return keys[random.Range(0, static_cast<int>(keys.size()))]; };
    const auto range = [&] { return ranges[random.Range(0, static_cast<int>(ranges.size()))]; };
    const auto scanned = [](Store& store, const KeyRange& over, Store::Direction direction, int most) {
        std::vector<std::string> seen;
        store.Scan(over, direction, [&](std::string_view key, std::string_view value) {
            // The values' beginnings and sizes, which tell them apart.
            seen.push_back(std::string(key) + "=" + std::string(value.substr(0, 6)) + "/" +
                           std::to_string(value.size()));
            return static_cast<int>(seen.size()) < most;
        });
        return seen;
    };
    int written = 0;
    // What a transaction read otherwise than the store in memory; it counts only once the transaction commits, as one
    // that meets another process's change may read that change's older side before it is undone.
    std::string differed;
    // One operation, done on `store` and the store in memory alike, its reads compared.
    const auto operate = [&](Store& store) {
        const std::string value = "v" + std::to_string(++written) + std::string(random.Range(0, 3) * 9000, 'x');
        switch (random.Range(0, 9)) {
            case 0: {
                const std::string at = key();
                for (Store* each : {&store, plain.get()}) each->Put(at, value);
                break;
            }
            case 1: {
                const std::string at = key();
                store.PutMoved(at, value);
                plain->Put(at, value);
                break;
            }
            case 2: {
                const std::string at = key();
                for (Store* each : {&store, plain.get()}) each->Erase(at);
                break;
            }
            case 3: {
                const KeyRange over = range();
                for (Store* each : {&store, plain.get()}) each->Erase(over);
                break;
            }
            case 4: {
                const std::string at = key();
                if (store.Get(at) != plain->Get(at) && differed.empty()) differed = "the entry " + at;
                break;
            }
            case 5: {
                Foreseen foreseen;
                for (int count = random.Range(0, 3); count > 0; --count) foreseen.ranges.push_back(range());
                for (int count = random.Range(0, 3); count > 0; --count) foreseen.keys.push_back(key());
                store.ReadAhead(foreseen);
                break;
            }
            default: {
                const KeyRange over = range();
                const auto direction = random.Range(0, 2) ? Store::Direction::Forward : Store::Direction::Backward;
                const int most = random.Range(0, 4) ? 1000 : 2;
                if (scanned(store, over, direction, most) != scanned(*plain, over, direction, most) &&
                    differed.empty()) {
                    differed = "the range from " + over.from + " up to " + over.to;
                }
            }
        }
    };
    struct Undone : std::runtime_error {
        Undone() : std::runtime_error("undone") {}
    };
    int committed = 0;
    for (int transaction = 0; transaction < 400; ++transaction) {
        SCOPED_TRACE(transaction);
        // The store in memory goes around, so that it is undone with the store on the database, and commits only
        // after it.
        // Where the first store's commits go ahead, what another process's change undoes shows after its transaction
        // returned, and the store in memory had committed it: that is tried with the server's own runs
        // (SeveralNodesTest), and here the first store works alone.
        const bool isOther = random.Range(0, 6) == 0 && !ahead;
        Store& store = isOther ? *other : *mine;
        const bool undo = random.Range(0, 5) == 0;
        const int count = random.Range(1, 8);
        differed.clear();
        try {
            plain->Transact([&] {
                store.Transact([&] {
                    for (int op = 0; op < count; ++op) {
                        if (random.Range(0, 4) != 0) {
                            operate(store);
                            continue;
                        }
                        const bool undoStep = random.Range(0, 3) == 0;
                        try {
                            plain->Transact([&] {
                                store.Transact([&] {
                                    for (int inner = random.Range(1, 4); inner > 0; --inner) operate(store);
                                    if (undoStep) throw Undone();
                                });
                            });
                        } catch (const Undone&) {
                        }
                    }
                    if (undo) throw Undone();
                });
            });
            ++committed;
            EXPECT_EQ(differed, "");
        } catch (const Undone&) {
        } catch (const StoreConflict&) {
        }
        // Where commits go ahead, the next transaction runs behind this one, or behind the check.
        if (ahead && random.Range(0, 2) == 0) continue;
        std::vector<std::string> seen;
        RetryConflicts([&] {
            mine->Transact([&] { seen = scanned(*mine, KeyRange::WithPrefix("r"), Store::Direction::Forward, 1000); });
        });
        ASSERT_EQ(seen, scanned(*plain, KeyRange::WithPrefix("r"), Store::Direction::Forward, 1000));
    }
    mine->Settle();
    EXPECT_GT(committed, 200);
}

TEST_F(PostgresStoreTest, RandomWorkReadsAsTheSameWorkOnAStoreInMemory) {
    // Once as each commit waits, and once with the first store's commits going ahead, a transaction often running
    // behind the one before it, before its outcome is read.
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "the first store's commits go ahead" : "every commit waits");
        RandomWork(ahead);
    }
}

}  // namespace
}  // namespace vorlane::backend
