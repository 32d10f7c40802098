#include "backend/services/Tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/protocol/Refusal.h"
#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

struct WritesCase {
    const char* name;
    /// What the tree holds before, and the writes of one request, each a path and its value as JSON.
    std::vector<std::pair<const char*, const char*>> before;
    std::vector<std::pair<const char*, const char*>> writes;
};

/// The tree after `before`, then `writes`: all at once, or one by one; with the refusal's text where one throws.
std::string After(const WritesCase& test, bool together) {
    const std::unique_ptr<Store> store = OpenSqliteStore({}, false);
    Tree tree(*store);
    std::string refused;
    store->Transact([&] {
        for (const auto& [path, value] : test.before) tree.Write(Path(path), Json::Parse(value).value());
        std::vector<Write> writes;
        for (const auto& [path, value] : test.writes) writes.push_back({Path(path), Json::Parse(value).value()});
        try {
            if (together) {
                tree.Write(writes);
            } else {
                for (const Write& write : writes) tree.Write(write.path, write.value);
            }
        } catch (const Refusal& refusal) {
            refused = refusal.what();
        }
    });
    return tree.Read(Path("")).Dump() + (refused.empty() ? "" : " refused: " + refused);
}

// A request's writes leave the tree as the same writes one by one do, where the values above them come and go
// between them, and where one of them is a list or a scalar that the next ones lead into.
TEST(TreeTest, ARequestsWritesTogetherLeaveWhatTheSameWritesOneByOneDo) {
    const std::vector<WritesCase> cases = {
        {"fields of one save", {{"saves/u/wid", R"("old")"}}, {{"saves/u/wid", R"("w")"}, {"saves/u/sver", "3"}}},
        {"a scalar above, replaced by the first", {{"saves/u", "5"}}, {{"saves/u/a", "1"}, {"saves/u/b", "2"}}},
        {"a list above, written into", {{"saves/u", "[1,2]"}}, {{"saves/u/0", "7"}, {"saves/u/2", "9"}}},
        {"a scalar written between them at their parent",
         {},
         {{"saves/u/a", "1"}, {"saves/u", "5"}, {"saves/u/b", "2"}}},
        {"a list written between them at their parent",
         {},
         {{"saves/u/a", "1"}, {"saves/u", "[1]"}, {"saves/u/1", "2"}}},
        {"a scalar written between them above their parent",
         {},
         {{"saves/u/a", "1"}, {"saves", "5"}, {"saves/u/b", "2"}}},
        {"a field removed, then written", {{"saves/u/a", "1"}}, {{"saves/u/a", "null"}, {"saves/u/a", "2"}}},
        {"the root", {}, {{"saves/u/a", "1"}, {"", "2"}}},
        {"beyond a list's end", {{"l", "[1]"}}, {{"l/0", "2"}, {"l/5", "3"}}},
    };
    for (const WritesCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(After(test, true), After(test, false));
    }
    EXPECT_EQ(After(cases[1], true), R"({"saves":{"u":{"a":1,"b":2}}})");
    EXPECT_EQ(After(cases[3], true), R"({"saves":{"u":{"b":2}}})");
    EXPECT_EQ(After(cases[4], true), R"({"saves":{"u":[1,2]}})");
}

// A node's entries read the same until a write changes one of them, adds one or takes one away, whichever step of the
// node it is; a node with no entries of its own, absent or held in a list above it, never reads the same.
TEST(TreeTest, ANodesEntriesReadTheSameUntilAWriteChangesWhatReadWouldGive) {
    const std::unique_ptr<Store> store = OpenSqliteStore({}, false);
    Tree tree(*store);
    const Path node("config/event");
    store->Transact([&] {
        Tree::Entries seen;
        EXPECT_FALSE(tree.SameEntries(node, seen)) << "absent";
        tree.Write(node, Json::Parse(R"({"id":"e1","games":{"a":{"cap":3},"b":[1,2]}})").value());
        EXPECT_FALSE(tree.SameEntries(node, seen)) << "written";
        EXPECT_TRUE(tree.SameEntries(node, seen));
        EXPECT_TRUE(tree.SameEntries(node, seen)) << "read again";

        const std::vector<std::pair<const char*, const char*>> changes = {
            {"config/event/games/a/cap", "4"},         // a leaf changed
            {"config/event/games/a/cap", "4"},         // the same value again: the entries are as they were
            {"config/event/games/c", R"({"cap":1})"},  // an entry added after the others
            {"config/event/aa", "1"},                  // an entry added among them
            {"config/event/games/b", "[1,2,3]"},       // a list changed
            {"config/event/aa", "null"},               // an entry removed among them
            {"config/event/games/c", "null"},          // the last entry removed
        };
        for (const auto& [path, value] : changes) {
            const Json before = tree.Read(node);
            tree.Write(Path(path), Json::Parse(value).value());
            const bool changed = tree.Read(node) != before;
            EXPECT_EQ(tree.SameEntries(node, seen), !changed) << path << " = " << value;
            EXPECT_TRUE(tree.SameEntries(node, seen)) << path << " = " << value << ", read again";
        }

        tree.Write(Path("config/list"), Json::Parse(R"([{"a":1}])").value());
        Tree::Entries held;
        EXPECT_FALSE(tree.SameEntries(Path("config/list/0"), held)) << "held by a list above";
        EXPECT_FALSE(tree.SameEntries(Path("config/list/0"), held)) << "held by a list above, read again";

        tree.Write(node, Json());
        EXPECT_FALSE(tree.SameEntries(node, seen)) << "removed";
        EXPECT_FALSE(tree.SameEntries(node, seen)) << "removed, read again";
    });
}

}  // namespace
}  // namespace vorlane::backend
