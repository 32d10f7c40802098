/*
 * Tests the SQLite store by comparing it with a plain map, by failing transactions, by writing
 * more than it keeps in memory and by letting its log move into the file. Random play changes the
 * store and the map together, and restores a copy of the map wherever a transaction throws, so
 * both should agree at each nesting level. Each test works on a file in a folder of its own,
 * closes the store by leaving a scope, then opens the file again and compares all it holds with
 * what was committed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "backend/store/Store.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

using Entries = std::map<std::string, std::string>;

/// Thrown by a step that is to fail, so that its writes are undone.
struct Failed {};

/// Plays random reads, writes and steps, nested and failing, against the store and against a plain map that does
/// what the store promises, and compares every read.
class Player {
public:
    // The store has to be empty, as the model starts so, and must outlive the player, which keeps
    // a reference. The same seed repeats the same draws.
    explicit Player(Store& store, unsigned seed) : store(store), random(seed) {}

    /// Runs `transactions` outermost transactions and gives what the model holds after them.
    const Entries& Play(int transactions) {
        for (int i = 0; i < transactions; ++i) {
            // Copied before the first step, since the steps change the model as they go and a
            // failure has to undo them all.
            Entries before = model;
            try {
                store.Transact([&] {
                    Steps(1);
                    if (Draw(10) == 0) throw Failed{};
                });
            } catch (const Failed&) {
                model = std::move(before);
            }
            // Not after each one: a scan of everything would have the store remember every entry.
            if (Draw(8) == 0) Compare(KeyRange{"", "\xFF"}, "after transaction " + std::to_string(i));
        }
        Compare(KeyRange{"", "\xFF"}, "at the end");
        return model;
    }

private:
    int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }

    /// Few keys, so that writes, erased ranges and scans meet: "a", "ab", "abc", "b", ...
    std::string Key() {
        // One to three letters out of four: 4 + 16 + 64 = 84 possible keys.
        std::string key(1, static_cast<char>('a' + Draw(4)));
        for (int more = Draw(3); more > 0; --more) key += static_cast<char>('a' + Draw(4));
        return key;
    }

    KeyRange Range() {
        if (Draw(3) == 0) return KeyRange::WithPrefix(Key());
        std::string from = Key(), to = Key();
        // Out of order, the two bounds would give the model's erase an iterator pair that runs
        // backwards, which is undefined. Equal keys make an empty range.
        if (to < from) std::swap(from, to);
        return {from, to};
    }

    // Takes 1 to 12 steps, each applied to the store and the model or compared between them. An
    // ASSERT that fails here returns from this call only; callers go on, and the test asks for
    // fatal failures after Play.
    void Steps(int level) {
        for (int steps = 1 + Draw(12); steps > 0; --steps) {
            switch (Draw(9)) {
                case 0: {
                    const std::string key = Key();
                    const std::string value = "v" + std::to_string(Draw(1000));
                    store.Put(key, value);
                    model[key] = value;
                    break;
                }
                case 1: {
                    const std::string key = Key();
                    store.Erase(key);
                    model.erase(key);
                    break;
                }
                case 2: {
                    const KeyRange range = Range();
                    store.Erase(range);
                    // `from` is included and `to` is not: "ab" to "b" takes "ab" and "abc" and
                    // leaves "b".
                    model.erase(model.lower_bound(range.from), model.lower_bound(range.to));
                    break;
                }
                case 3: {
                    const std::string key = Key();
                    const auto found = model.find(key);
                    const std::optional<std::string> expected =
                        found == model.end() ? std::nullopt : std::optional(found->second);
                    ASSERT_EQ(store.Get(key), expected) << key;
                    break;
                }
                case 4: Compare(Range(), "a scan"); break;
                case 5: {
                    const KeyRange range = Range();
                    const auto inModel = std::distance(model.lower_bound(range.from), model.lower_bound(range.to));
                    ASSERT_EQ(store.Count(range), inModel) << range.from << " " << range.to;
                    break;
                }
                case 6: ScanPart(); break;
                default: {
                    // Play starts at level 1, so steps reach level 4 at the deepest, three
                    // transactions inside the outermost; there a draw of 7 or 8 does nothing.
                    if (level > 3) break;
                    Entries before = model;
                    try {
                        store.Transact([&] {
                            Steps(level + 1);
                            if (Draw(3) == 0) throw Failed{};
                        });
                    } catch (const Failed&) {
                        // Only the steps of this transaction go. Caught here, the failure lets the
                        // outer one continue; if that fails later, its older copy takes back inner
                        // steps that had succeeded too.
                        model = std::move(before);
                    }
                }
            }
        }
    }

    /// Scans the range both ways and compares them with the model.
    void Compare(const KeyRange& range, const std::string& when) {
        Entries forward;
        // A map sorts whatever it is given, so the order of arrival is noted apart.
        std::vector<std::string> order;
        store.Scan(range, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
            order.emplace_back(key);
            forward.emplace(key, value);
            return true;
        });
        const Entries expected(model.lower_bound(range.from), model.lower_bound(range.to));
        ASSERT_EQ(forward, expected) << when;
        ASSERT_TRUE(std::ranges::is_sorted(order)) << when;

        std::vector<std::string> backward;
        store.Scan(range, Store::Direction::Backward, [&](std::string_view key, std::string_view) {
            backward.emplace_back(key);
            return true;
        });
        std::ranges::reverse(backward);
        ASSERT_EQ(backward, order) << when;
    }

    /// A scan that stops early, reading other keys as it goes, as a query of documents does.
    void ScanPart() {
        const KeyRange range = Range();
        const bool forward = Draw(2) == 0;
        const int wanted = 1 + Draw(3);
        std::vector<std::pair<std::string, std::string>> seen;
        store.Scan(range, forward ? Store::Direction::Forward : Store::Direction::Backward,
                   [&](std::string_view key, std::string_view value) {
                       seen.emplace_back(key, value);
                       const std::string other = Key();
                       const auto found = model.find(other);
                       // EXPECT and not ASSERT, which returns without a value and so cannot stand
                       // in a lambda that returns bool.
                       EXPECT_EQ(store.Get(other), found == model.end() ? std::nullopt : std::optional(found->second));
                       // With two wanted, the first entry gives 1 < 2 and goes on, the second 2 <
                       // 2 and stops the scan.
                       return std::cmp_less(seen.size(), wanted);
                   });
        std::vector<std::pair<std::string, std::string>> expected(model.lower_bound(range.from),
                                                                  model.lower_bound(range.to));
        // Turned before it is cut: a backward scan meets the last entries first.
        if (!forward) std::ranges::reverse(expected);
        if (expected.size() > static_cast<size_t>(wanted)) expected.resize(static_cast<size_t>(wanted));
        ASSERT_EQ(seen, expected);
    }

    Store& store;
    std::mt19937 random;
    Entries model;
};

/// A folder of the test's own, gone with it.
class Folder {
public:
    Folder() { std::filesystem::create_directories(path); }
    // A copy's destructor would remove the folder while the other still used it.
    Folder(const Folder&) = delete;
    ~Folder() { std::filesystem::remove_all(path); }

    std::filesystem::path File() const { return path / "store.sqlite"; }

private:
    // Initialised before the constructor's body runs, which needs it; the random part keeps test
    // runs apart.
    const std::filesystem::path path = testing::TempDir() + "vorlane-store-" + SecureRandom::Hex(8);
};

Entries Everything(Store& store) {
    Entries entries;
    store.Transact([&] {
        store.Scan({"", "\xFF"}, Store::Direction::Forward, [&](std::string_view key, std::string_view value) {
            entries.emplace(key, value);
            return true;
        });
    });
    return entries;
}

TEST(SqliteStoreTest, NestedStepsThatFailOrHoldReadAsTheyWroteAndTheFileKeepsWhatWasCommitted) {
    const Folder folder;
    const std::filesystem::path file = folder.File();
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // The player's model starts empty, so each seed needs a new file; with no file there yet
        // this does nothing.
        std::filesystem::remove(file);
        Entries committed;
        {
            const std::unique_ptr<Store> store = OpenSqliteStore(file, false);
            Player player(*store, seed);
            // A copy, as the reference Play returns is to a member of a player that goes with this
            // scope.
            committed = player.Play(300);
            if (testing::Test::HasFatalFailure()) return;
        }
        // A store opened afresh knows nothing but the file.
        const std::unique_ptr<Store> reopened = OpenSqliteStore(file, false);
        EXPECT_EQ(Everything(*reopened), committed) << "seed " << seed;
    }
}

TEST(SqliteStoreTest, AFailedTransactionLeavesNothingOfItsStepsInTheFileOrInWhatIsRead) {
    const Folder folder;
    const std::filesystem::path file = folder.File();
    {
        const std::unique_ptr<Store> store = OpenSqliteStore(file, false);
        store->Transact([&] {
            store->Put("guild", "1");
            store->Put("member/a", "1");
        });
        EXPECT_THROW(store->Transact([&] {
            for (int step = 0; step < 3; ++step) {
                store->Transact([&] { store->Put("member/" + std::to_string(step), "new"); });
            }
            store->Put("guild", "2");
            store->Erase(KeyRange::WithPrefix("member/"));
            throw std::runtime_error("the batch fails");
        }),
                     std::runtime_error);
        EXPECT_EQ(store->Get("guild"), "1");
        EXPECT_EQ(store->Get("member/a"), "1");
        // Just "member/a": neither the three added nor the erased prefix may show.
        EXPECT_EQ(store->Count(KeyRange::WithPrefix("member/")), 1);
    }
    const std::unique_ptr<Store> reopened = OpenSqliteStore(file, false);
    EXPECT_EQ(Everything(*reopened), (Entries{{"guild", "1"}, {"member/a", "1"}}));
}

// A transaction that writes several times what the store keeps in memory, among reads of what was there before, reads
// what it wrote and commits all of it; what it read is forgotten along the way, and read again from the file.
TEST(SqliteStoreTest, ATransactionLargerThanWhatTheStoreKeepsInMemoryReadsAndCommitsAllThatItWrote) {
    const Folder folder;
    const std::filesystem::path file = folder.File();
    constexpr int kKeys = 4000;
    const auto key = [](const char* kind, int i) { return std::string(kind) + "/" + std::to_string(i); };
    // About 10 kB each, so 4000 make some 40 MB; value(27) is ten thousand b's followed by 27.
    const auto value = [](int i) { return std::string(10'000, static_cast<char>('a' + i % 26)) + std::to_string(i); };
    Entries expected;
    {
        const std::unique_ptr<Store> store = OpenSqliteStore(file, false);
        store->Transact([&] {
            for (int i = 0; i < kKeys; ++i) store->Put(key("old", i), value(i));
        });
        for (int i = 0; i < kKeys; ++i) expected[key("old", i)] = value(i);
        store->Transact([&] {
            for (int i = 0; i < kKeys; ++i) {
                // Shifted by one, so new/5 holds value(6) and old/5 value(5), and a mix-up of the
                // two would show.
                store->Put(key("new", i), value(i + 1));
                // 7 and 4000 share no factor, so the loop reads each old key once, in jumps: i =
                // 600 reads old/200.
                ASSERT_EQ(store->Get(key("old", (i * 7) % kKeys)), value((i * 7) % kKeys)) << i;
                // Halfway back in its own writes: i = 3000 reads new/1500, which must give
                // value(1501).
                if (i % 500 == 0) ASSERT_EQ(store->Get(key("new", i / 2)), value(i / 2 + 1)) << i;
            }
            EXPECT_EQ(store->Count(KeyRange::WithPrefix("new/")), kKeys);
        });
        for (int i = 0; i < kKeys; ++i) expected[key("new", i)] = value(i + 1);
        EXPECT_EQ(Everything(*store), expected);
    }
    const std::unique_ptr<Store> reopened = OpenSqliteStore(file, false);
    EXPECT_EQ(Everything(*reopened), expected);
}

TEST(SqliteStoreTest, TheLogMovesIntoTheFileBesideTheCommitsAndAnotherStoreIsKeptOutMeanwhile) {
    const Folder folder;
    const std::filesystem::path file = folder.File();
    const std::string value(3000, 'v');
    Entries written;
    {
        const std::unique_ptr<Store> store = OpenSqliteStore(file, true);
        EXPECT_THROW(OpenSqliteStore(file, true), std::runtime_error);
        // Far more pages than the log holds before it is moved, a few at each commit.
        for (int commit = 0; commit < 600; ++commit) {
            store->Transact([&] {
                for (int key = 0; key < 4; ++key) {
                    // 600 commits go round the 150 numbers four times: "0/0" is written at commits
                    // 0, 150, 300 and 450 and keeps the last.
                    const std::string name = std::to_string(commit % 150) + "/" + std::to_string(key);
                    store->Put(name, value + std::to_string(commit));
                    written[name] = value + std::to_string(commit);
                }
            });
        }
        // The copy runs on its own thread: the file takes the pages while the store stays open.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // 150 * 4 * 3000 is 1,800,000 bytes, the v's of all 600 entries held once. The deadline
        // ends the wait if the file never grows so far, and the check below then fails.
        while (std::filesystem::file_size(file) < 150 * 4 * value.size() && std::chrono::steady_clock::now() < bound) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GE(std::filesystem::file_size(file), 150 * 4 * value.size());
        EXPECT_EQ(Everything(*store), written);
    }
    const std::unique_ptr<Store> reopened = OpenSqliteStore(file, true);
    EXPECT_EQ(Everything(*reopened), written);
}

}  // namespace
}  // namespace vorlane::backend
