// The sets of ranges that the PostgreSQL store keeps of a transaction's reads, and its maps of keys found by their
// hash, against plain searches of the same.

#include <gmock/gmock.h>

#include <set>

#include "backend/store/KeyMap.h"
#include "backend/store/PostgresRanges.h"
#include "backend/store/PostgresStatements.h"

namespace vorlane::backend::postgres {
namespace {

// After each added range the set is asked about every key and every pair of keys, and its answers
// are held against a linear search of the ranges added so far.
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
    // The keys lie at, within and just past the ends of the ranges. "c" ends {"a", "c"} and so is
    // not held, while "b/x" is. In ASCII '0' follows '/', so "node/users0" sorts just after every
    // key that starts with "node/users/", and "node/saves/u10/" lies outside the level of u1
    // though its text begins alike.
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
    // One range must hold it alone; two that meet do not add up. Only the ends are compared, so a
    // backward pair of keys may count as held too: {"b/x", "a"} is held whole by {"a", "c"}.
    const auto plainWhole = [&](size_t count, const KeyRange& range) {
        return std::any_of(ranges.begin(), ranges.begin() + count,
                           [&](const KeyRange& kept) { return kept.from <= range.from && range.to <= kept.to; });
    };
    // An empty range holds no key, and so meets none.
    const auto plainOverlap = [&](size_t count, const KeyRange& range) {
        // The comparisons are strict, so ranges that merely touch do not meet: {"c", "z"} shares
        // no key with {"a", "c"}.
        return range.from < range.to &&
               std::any_of(
                   ranges.begin(), ranges.begin() + count,
                   [&](const KeyRange& kept) { return kept.from < range.to && range.from < kept.to; });
    };
    // Twice: the second time in the room that the first left once cleared.
    for (int round = 0; round < 2; ++round) {
        for (size_t count = 0; count <= ranges.size(); ++count) {
            if (count > 0) set.Add(ranges[count - 1]);
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << count << " ranges");
            for (const std::string& key : keys) {
                EXPECT_EQ(set.Holds(key), plain(count, key)) << key;
                for (const std::string& to : keys) {
                    const KeyRange range{key, to};
                    EXPECT_EQ(set.HoldsWhole(range), plainWhole(count, range)) << key << " up to " << to;
                    // It may say so where none does, never the other way.
                    if (plainOverlap(count, range)) EXPECT_TRUE(set.MayOverlap(range)) << key << " up to " << to;
                }
                EXPECT_EQ(set.HoldsWhole(KeyRange::WithPrefix(key + "x")),
                          plainWhole(count, KeyRange::WithPrefix(key + "x")))
                    << key;
                const KeyRange level = KeyRange::WithPrefix(key + "x/");
                if (plainOverlap(count, level)) EXPECT_TRUE(set.MayOverlap(level)) << key;
            }
            // Each range is kept as it was added, in that order, even one that lies within
            // another. The size is asserted because the loop indexes by it.
            ASSERT_EQ(set.All().size(), count);
            for (size_t index = 0; index < count; ++index) {
                EXPECT_EQ(set.All()[index].from, ranges[index].from);
                EXPECT_EQ(set.All()[index].to, ranges[index].to);
            }
        }
        set.Clear();
        EXPECT_FALSE(set.Holds("node/users/u1/"));
        EXPECT_TRUE(set.All().empty());
        EXPECT_FALSE(set.MayOverlap(KeyRange::WithPrefix("node/users/")));
    }
}

TEST(RangeSetTest, TellsALevelThatNoneOfItsRangesMeetsAtAGlance) {
    // What a batch of saves reads: the saves' levels alone. The writes of another player's fields meet none of them.
    RangeSet set;
    set.Add(KeyRange::WithPrefix("node/saves/u1/"));
    set.Add(KeyRange::WithPrefix("node/saves/u2/"));
    // Since MayOverlap may say yes too often, only its no is sure, and these are cases where it
    // has to say no: another player's level, and that of u10, whose name merely begins like u1.
    EXPECT_FALSE(set.MayOverlap(KeyRange::WithPrefix("node/saves/u3/payload/")));
    EXPECT_FALSE(set.MayOverlap(KeyRange::WithPrefix("node/saves/u3/")));
    EXPECT_FALSE(set.MayOverlap(KeyRange::WithPrefix("node/saves/u10/")));
    // Overlap is found in both directions: a level within a kept range, and levels above that hold
    // one.
    EXPECT_TRUE(set.MayOverlap(KeyRange::WithPrefix("node/saves/u1/payload/")));
    EXPECT_TRUE(set.MayOverlap(KeyRange::WithPrefix("node/saves/")));
    EXPECT_TRUE(set.MayOverlap(KeyRange::WithPrefix("node/")));
}

/// A committed transaction's reads, as KnownRanges::Remember takes them.
struct Reads {
    RangeSet ranges;
    KeyMap<Value> entries;
    KeyMap<std::string> written;
    KeyMap<std::string> seen;

    // The value's text names its key and version, so that an entry left from an earlier round or
    // another key shows up as a wrong value. With no keys the level is noted as read and nothing
    // is added to the entries.
    void Read(const std::string& level, const std::vector<std::string>& keys, const std::string& version) {
        ranges.Add(KeyRange::WithPrefix(level));
        for (const std::string& key : keys) {
            entries.insert_or_assign(level + key, MakeValue("value of " + level + key + " at " + version));
            seen.insert_or_assign(level + key, version);
        }
    }
    KnownRanges::Read Given() const { return {.ranges = ranges, .entries = entries, .written = written, .seen = seen}; }
};

/// The first key of the outermost remembered range that holds a level's whole range, or none.
std::string HeldBy(const KnownRanges& known, const std::string& level) {
    std::string from;
    return known.Holding(KeyRange::WithPrefix(level), from) ? from : "none";
}

TEST(KnownRangesTest, AWriteForgetsEveryRangeThatHoldsItAndNoOther) {
    // Keys forgotten one after another share their first levels, which a range remembered in between holds again.
    const std::string u1 = "node/saves/u1/";
    const std::string u2 = "node/saves/u2/";
    const std::string payload = u1 + "payload/";
    KnownRanges known;
    Reads first;
    first.Read(u1, {"payload/", "sver/"}, "(0,1)7");
    first.Read(u2, {"payload/"}, "(0,2)7");
    first.Read(payload, {}, "(0,1)7");
    known.Remember(first.Given());
    ASSERT_EQ(HeldBy(known, u1), u1);
    // Both the range of u1 and that of its payload hold this level, and the outermost one is
    // given.
    ASSERT_EQ(HeldBy(known, payload), u1);

    // The key lies in the range of u1 but not in that of the payload, so the smaller range
    // outlives the larger and now answers for its level.
    known.Forget(u1 + "sver/");
    EXPECT_EQ(HeldBy(known, u1), "none");
    EXPECT_EQ(HeldBy(known, payload), payload);
    EXPECT_EQ(HeldBy(known, u2), u2);

    Reads second;
    second.Read(u1, {"payload/", "sver/"}, "(0,3)8");
    known.Remember(second.Given());
    ASSERT_EQ(HeldBy(known, u1), u1);
    // The same key as the one forgotten last, and the range remembered since holds it.
    known.Forget(u1 + "sver/");
    EXPECT_EQ(HeldBy(known, u1), "none");
    known.Forget(u1 + "hash/");
    EXPECT_EQ(HeldBy(known, payload), payload);

    // A level's range erased takes the ranges within it; its neighbours stay.
    known.Forget(KeyRange::WithPrefix(u1));
    EXPECT_EQ(HeldBy(known, payload), "none");
    EXPECT_EQ(HeldBy(known, u2), u2);
    // Only a part of u2's range is erased, yet the range goes whole, as it could no longer vouch
    // for all its entries.
    known.Forget(KeyRange::WithPrefix(u2 + "payload/"));
    EXPECT_EQ(HeldBy(known, u2), "none");
}

TEST(KnownRangesTest, ARangeRememberedInTheRoomOfAForgottenOneHoldsItsOwnEntriesAlone) {
    // The same ranges remembered anew and in the room of ranges of more entries, fewer and other keys.
    const std::vector<std::vector<std::string>> rounds = {
        {"a/", "b/", "c/", "d/"}, {"b/"}, {"a-much-longer-field-name-than-before/", "z/"}, {}, {"a/", "b/", "c/"}};
    // `reused` goes through all the rounds, while `fresh` is made anew in each and shows what a
    // range remembered without any past looks like; the two must agree in every field compared.
    KnownRanges reused;
    for (size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        // Each round has a version of its own, such as "(2,1)9" in the third, so entries that stay
        // from the round before cannot match.
        const std::string version = "(" + std::to_string(round) + ",1)9";
        Reads reads;
        for (const char* player : {"node/saves/u1/", "node/saves/u2/"}) reads.Read(player, rounds[round], version);
        reads.written.insert_or_assign(std::string("node/saves/u1/b/"), std::string("(9,9)99"));
        reused.Remember(reads.Given());
        KnownRanges fresh;
        fresh.Remember(reads.Given());
        for (const char* player : {"node/saves/u1/", "node/saves/u2/"}) {
            std::string from;
            const KnownRange* got = reused.Holding(KeyRange::WithPrefix(player), from);
            const KnownRange* want = fresh.Holding(KeyRange::WithPrefix(player), from);
            ASSERT_TRUE(got && want);
            EXPECT_EQ(got->to, want->to);
            EXPECT_EQ(got->rows, want->rows);
            EXPECT_EQ(got->versions, want->versions);
            EXPECT_EQ(got->written, want->written);
            EXPECT_EQ(got->bytes, want->bytes);
            ASSERT_EQ(got->entries.size(), want->entries.size());
            for (size_t entry = 0; entry < got->entries.size(); ++entry) {
                EXPECT_EQ(got->entries[entry].first, want->entries[entry].first);
                EXPECT_EQ(*got->entries[entry].second, *want->entries[entry].second);
            }
        }
        // No round reads an x/ entry, but the key lies in the player's range and that is enough to
        // forget it, which leaves its room to the next round.
        for (const char* player : {"node/saves/u1/", "node/saves/u2/"}) reused.Forget(std::string(player) + "x/");
    }
}

// The same steps are done to a std::map, which serves as the measure for both the order and the
// search by key.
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
        // 7 and 40 share no factor, so any 40 rounds in a row come upon every key once, and the
        // next 40 come back to keys already met.
        const std::string& key = keys[(round * 7) % keys.size()];
        switch (round % 4) {
            case 0:
            case 1:
                map.insert_or_assign(std::string(key), round);
                plain.insert_or_assign(key, round);
                break;
            case 2:
                // A key that is there keeps its value: "14" gets -2 in round 2, and in round 42
                // the offer of -42 must change nothing.
                map.try_emplace(key, -round);
                plain.try_emplace(key, -round);
                break;
            case 3:
                map.erase(map.lower_bound(key), map.lower_bound(key + "~"));
                plain.erase(plain.lower_bound(key), plain.lower_bound(key + "~"));
                break;
        }
        ASSERT_TRUE(std::equal(map.begin(), map.end(), plain.begin(), plain.end())) << round;
        // The walk above checks the order, this the search by hash; absent keys are asked for too,
        // and must not be found.
        for (const std::string& each : keys) {
            const auto found = map.find(each);
            ASSERT_EQ(found == map.end(), !plain.contains(each)) << each;
            if (found != map.end()) EXPECT_EQ(found->second, plain.at(each));
        }
    }
    map.clear();
    EXPECT_FALSE(map.contains(keys[1]));
}

TEST(KeyMapTest, AMapClearedOrErasedFindsItsNewEntriesAndLetsGoOfTheOldValues) {
    // The nodes of erased entries hold the next ones; what they held goes with the erasing.
    KeyMap<std::shared_ptr<const std::string>> map;
    // One value is shared by many entries, so that its use count tells whether the map still holds
    // any of them.
    const auto save = std::make_shared<const std::string>(50'000, 'x');
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::map<std::string, std::string> plain;
        for (int i = 0; i < 30; ++i) {
            // 11 and 30 share no factor, so the 30 keys all differ but come out of order: in the
            // first round players 0, 11, 22, 3, 14 and so on.
            const std::string key = "node/saves/player-" + std::to_string((i * 11 + round) % 30) + "/payload/";
            map.insert_or_assign(key, i % 3 ? std::make_shared<const std::string>(key) : save);
            plain.insert_or_assign(key, i % 3 ? key : *save);
        }
        // Eight players go, from 0 to 28 in steps of four, player 0 among them, who is looked for
        // in vain further down.
        for (int i = 0; i < 30; i += 4) {
            const std::string key = "node/saves/player-" + std::to_string(i) + "/payload/";
            map.erase(key);
            plain.erase(key);
        }
        map.try_emplace(std::string_view("node/saves/late/"), std::make_shared<const std::string>("late"));
        plain.try_emplace("node/saves/late/", "late");
        // Put in order beside the one before, and once beside a place where it does not go.
        auto last = map.cend();
        for (const char* field : {"a/", "b/", "c/"}) {
            const std::string key = "node/saves/player-9/" + std::string(field);
            last = map.insert_or_assign(last, key, std::make_shared<const std::string>(field));
            plain.insert_or_assign(key, field);
        }
        // The key is there already and the hint is wrong, so the value must be replaced where it
        // stands and no second entry added.
        map.insert_or_assign(map.cbegin(), "node/saves/player-9/b/", std::make_shared<const std::string>("again"));
        plain.insert_or_assign("node/saves/player-9/b/", "again");
        // Here the key is new and belongs far before the hint; it must land where the order wants
        // it.
        map.insert_or_assign(last, "node/saves/player-1/z/", std::make_shared<const std::string>("astray"));
        plain.insert_or_assign("node/saves/player-1/z/", "astray");
        ASSERT_EQ(map.size(), plain.size());
        auto entry = map.begin();
        for (const auto& [key, value] : plain) {
            ASSERT_EQ(entry->first, key);
            EXPECT_EQ(*entry->second, value);
            EXPECT_EQ(map.find(key), entry);
            ++entry;
        }
        EXPECT_EQ(map.find("node/saves/player-0/payload/"), map.end());
        map.clear();
        EXPECT_TRUE(map.empty());
        EXPECT_FALSE(map.contains("node/saves/late/"));
        // Only the local pointer is left: entries erased singly and entries cleared have both
        // given up their share.
        EXPECT_EQ(save.use_count(), 1);
    }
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
    // A range within one player's level has a part. {"node/saves/u1/", "node/saves/u11"} has none,
    // as it also holds "node/saves/u10/", another player's. The length 8 keeps the zero byte in
    // the text, so that range from "user/u1" holds that single key.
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
    // 200 players must reach every part, which holds only while kParts is well below that number;
    // a larger kParts needs more players here.
    EXPECT_EQ(parts.size(), static_cast<size_t>(kParts));
}

}  // namespace
}  // namespace vorlane::backend::postgres
