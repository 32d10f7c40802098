// The sets of ranges that the PostgreSQL store keeps of a transaction's reads, and its maps of keys found by their
// hash, against plain searches of the same.

#include <gmock/gmock.h>

#include <set>

#include "backend/store/KeyMap.h"
#include "backend/store/PostgresRanges.h"
#include "backend/store/PostgresStatements.h"

namespace vorlane::backend::postgres {
namespace {

TEST(RangeSetTest, TellsWhatAPlainSearchOfItsRangesTells) {
    const std::vector<KeyRange> ranges = {
        KeyRange::WithPrefix("node/saves/u1/"),
        KeyRange::WithPrefix("node/saves/u1/payload/"),
        KeyRange::WithPrefix("node/users/"),
        // Not whole levels.
        {"node/guilds/g1/\0", "node/guilds/g10"},
        {"a", "c"},
        KeyRange::WithPrefix("node/box"),
    };
    const std::vector<std::string> keys = {
        "",
        "a",
        "b/x",
        "c",
        "node/",
        "node/box",
        "node/boxes/1/",
        "node/guilds/g1/",
        "node/guilds/g1/members/",
        "node/guilds/g10",
        "node/saves/u1",
        "node/saves/u1/",
        "node/saves/u1/payload/",
        "node/saves/u10/",
        "node/saves/u1/sver/",
        "node/saves/u1/sver0",
        "node/saves/u1/sver0/",
        "node/saves/u10",
        "node/users/u1/",
        "node/users0",
        "node/userz/",
        "z",
    };
    RangeSet set;
    const auto plain = [&](size_t count, const std::string& key) {
        return std::any_of(ranges.begin(), ranges.begin() + count,
                           [&](const KeyRange& range) { return range.from <= key && key < range.to; });
    };
    const auto plainWhole = [&](size_t count, const KeyRange& range) {
        return std::any_of(ranges.begin(), ranges.begin() + count,
                           [&](const KeyRange& kept) { return kept.from <= range.from && range.to <= kept.to; });
    };
    for (size_t count = 0; count <= ranges.size(); ++count) {
        if (count > 0) set.Add(ranges[count - 1]);
        SCOPED_TRACE(count);
        for (const std::string& key : keys) {
            EXPECT_EQ(set.Holds(key), plain(count, key)) << key;
            for (const std::string& to : keys) {
                const KeyRange range{key, to};
                EXPECT_EQ(set.HoldsWhole(range), plainWhole(count, range)) << key << " up to " << to;
            }
            EXPECT_EQ(set.HoldsWhole(KeyRange::WithPrefix(key + "x")),
                      plainWhole(count, KeyRange::WithPrefix(key + "x")))
                << key;
        }
    }
    EXPECT_EQ(set.All().size(), ranges.size());
    set.Clear();
    EXPECT_FALSE(set.Holds("node/users/u1/"));
    EXPECT_TRUE(set.All().empty());
}

TEST(KeyMapTest, FindsWhatItsOrderHoldsThroughAddsAndErases) {
    KeyMap<int> map;
    std::map<std::string, int, std::less<>> plain;
    // Keys long enough to live outside the strings themselves, and short ones that live inside.
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) {
        keys.push_back(i % 2 ? "node/saves/a-long-user-identifier-" + std::to_string(i) + "/payload/"
                             : std::to_string(i));
    }
    for (int round = 0; round < 200; ++round) {
        const std::string& key = keys[(round * 7) % keys.size()];
        switch (round % 4) {
            case 0:
            case 1:
                map.insert_or_assign(std::string(key), round);
                plain.insert_or_assign(key, round);
                break;
            case 2:
                map.try_emplace(key, -round);
                plain.try_emplace(key, -round);
                break;
            case 3:
                map.erase(map.lower_bound(key), map.lower_bound(key + "~"));
                plain.erase(plain.lower_bound(key), plain.lower_bound(key + "~"));
                break;
        }
        ASSERT_TRUE(std::equal(map.begin(), map.end(), plain.begin(), plain.end())) << round;
        for (const std::string& each : keys) {
            const auto found = map.find(each);
            ASSERT_EQ(found == map.end(), !plain.contains(each)) << each;
            if (found != map.end()) EXPECT_EQ(found->second, plain.at(each));
        }
    }
    map.clear();
    EXPECT_FALSE(map.contains(keys[1]));
}

}  // namespace
}  // namespace vorlane::backend::postgres

namespace vorlane::backend::postgres {
namespace {

TEST(PartOfTest, ARangeHasAPartOnlyWhereEveryKeyOfItLiesInThatPart) {
    struct Case {
        KeyRange range;
        bool inOnePart;
    };
    const Case cases[] = {
        {KeyRange::WithPrefix("node/saves/u1/"), true},
        {KeyRange::WithPrefix("node/saves/u1/payload/"), true},
        {{"node/saves/u1/a", "node/saves/u1/b"}, true},
        {{"node/saves/u1/", "node/saves/u11"}, false},
        {KeyRange::WithPrefix("node/saves/"), false},
        {KeyRange::WithPrefix("node/saves/u1"), false},
        {{"user/u1", std::string("user/u1\0", 8)}, true},
        {{"user/u1", "user/u2"}, false},
        {{"", "\xFF"}, false},
    };
    const std::vector<std::string> keys = {"node/saves/u1/",
                                           "node/saves/u1/payload/",
                                           "node/saves/u1/a/b/c/",
                                           "node/saves/u10/",
                                           "node/saves/u1",
                                           "node/saves/",
                                           "user/u1",
                                           "user/u10",
                                           "node/saves/u2/x/"};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.range.from + " to " + test.range.to);
        const std::optional<int> part = PartOf(test.range);
        EXPECT_EQ(part.has_value(), test.inOnePart);
        if (!part) continue;
        for (const std::string& key : keys) {
            if (test.range.from <= key && key < test.range.to) EXPECT_EQ(PartOf(key), *part) << key;
        }
    }
    // The parts are spread: of many players' saves, each part holds some.
    std::set<int> parts;
    for (int player = 0; player < 200; ++player) parts.insert(PartOf("node/saves/u" + std::to_string(player) + "/x/"));
    EXPECT_EQ(parts.size(), static_cast<size_t>(kParts));
}

}  // namespace
}  // namespace vorlane::backend::postgres
