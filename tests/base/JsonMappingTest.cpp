/*
 * Checks that records and enums declared through the VORLANE macros turn into JSON and back, that
 * JsonPrintOf tells changed values apart, and that a failed read names the place. Most tests read
 * text into Save with FromJsonText, then look at its fields or write it out again.
 */
#include "base/JsonMapping.h"
#include "base/JsonPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/OrderedMap.h"

namespace vorlane {
namespace {

// LIFE shares the value 16 with HP, and DEF counts on from there to 17.
VORLANE_ENUM(Stat, NONE = -1, ATK, HP = 0x10, DEF, FLAG = 1 << 6, LIFE = HP, );

struct Gem {
    int key = 0;
    VORLANE_JSON_FIELDS(key);
};

struct Save {
    std::uint64_t exp = 0;
    float rate = 1;
    Stat best = Stat::NONE;
    std::string name = "new";
    std::vector<int> slots = {1, 2, 3};
    std::optional<std::vector<bool>> flags;
    std::array<std::shared_ptr<Gem>, 2> worn;
    OrderedMap<Stat, double> stats;
    OrderedMap<int, std::set<int>> groups;
    DateTime at;
    VORLANE_JSON_FIELDS(exp, rate, best, name, slots, flags, worn, stats, groups, at);
};

TEST(JsonMapping, RecordRoundTripsInDeclarationOrder) {
    // The map keeps its order of insertion, so DEF comes before ATK, and the key 99, which no
    // enumerator has, stays a number. The value of exp is the largest 64-bit one, which a double
    // could not hold.
    const std::string text =
        R"({"exp":18446744073709551615,"rate":0.1,"best":17,"name":"","slots":[9],"flags":[],"worn":[null,{"key":4}],)"
        R"("stats":{"DEF":2.0,"ATK":1.5,"99":1.0},"groups":{"7":[1],"-2":[]},"at":"2025-03-09T14:05:00.25Z"})";
    const Save save = FromJsonText<Save>(text).value();
    EXPECT_EQ(save.stats.at(Stat::ATK), 1.5);
    EXPECT_EQ(save.worn[1]->key, 4);
    EXPECT_EQ(ToJsonText(save), text);
}

TEST(JsonPrint, EqualValuesPrintAlikeAndEveryChangeOfTheTextChangesThePrint) {
    const std::string text =
        R"({"exp":7,"rate":0.1,"best":17,"name":"ab","slots":[1,23],"flags":[],"worn":[null,{"key":4}],)"
        R"("stats":{"DEF":2.0,"ATK":1.5},"groups":{"7":[1],"-2":[]},"at":"2025-03-09T14:05:00.25Z"})";
    // Each call builds a new Save; a copy would share the Gem behind worn, and changing its key
    // would reach the others.
    const auto read = [&text] { return FromJsonText<Save>(text).value(); };
    const std::uint64_t print = JsonPrintOf(read());
    EXPECT_EQ(JsonPrintOf(read()), print);

    // Some changes keep the same digits and move only a boundary: slots 1,23 become 12,3. Others
    // only swap the order of stats or turn an empty list into null.
    const std::vector<std::function<void(Save&)>> changes = {
        [](Save& save) { ++save.exp; },
        [](Save& save) { save.rate = 0.2f; },
        [](Save& save) { save.best = Stat::ATK; },
        [](Save& save) { save.name = "a"; },
        [](Save& save) { save.slots = {12, 3}; },
        [](Save& save) { save.slots = {1, 23, 0}; },
        [](Save& save) { save.flags.reset(); },
        [](Save& save) { save.flags = std::vector<bool>{false}; },
        [](Save& save) { save.worn[0] = std::make_shared<Gem>(); },
        [](Save& save) { save.worn[1]->key = 5; },
        [](Save& save) { save.stats = {{Stat::ATK, 1.5}, {Stat::DEF, 2.0}}; },
        [](Save& save) { save.groups.at(-2).insert(1); },
        [](Save& save) { save.groups.at(7).clear(); },
        [](Save& save) { save.at = save.at.AddSeconds(1); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Save changed = read();
        changes[i](changed);
        // A change that left the text alone would make the next check meaningless.
        ASSERT_NE(ToJsonText(changed), text) << i;
        EXPECT_NE(JsonPrintOf(changed), print) << i;
    }
}

TEST(JsonMapping, MissingKeepsDefaultsAndNullEmpties) {
    // Names match by case, so Name is skipped as unknown. On null, rate keeps its 1 while slots
    // loses its three defaults.
    const Save save = FromJsonText<Save>(R"({"unknown":[1],"Name":"x","rate":null,"slots":null})").value();
    EXPECT_EQ(save.name, "new");
    EXPECT_EQ(save.rate, 1);
    EXPECT_TRUE(save.slots.empty());
    EXPECT_TRUE(ToJson(save)["flags"].IsNull());
}

TEST(JsonMapping, TakesTheOtherSpellingsOfAValue) {
    // The number in exp is one below the 64-bit maximum, so reading it through a double would lose
    // it; key 0 is ATK by value.
    const Save save =
        FromJsonText<Save>(R"({"exp":"18446744073709551614","best":"def","name":12,"slots":[2.0],"stats":{"0":"3"}})")
            .value();
    EXPECT_EQ(save.exp, UINT64_MAX - 1);
    EXPECT_EQ(save.best, Stat::DEF);
    EXPECT_EQ(save.name, "12");
    EXPECT_EQ(save.slots, std::vector{2});
    EXPECT_EQ(save.stats.at(Stat::ATK), 3);
}

TEST(JsonMapping, ErrorsNameThePlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"exp":-1})", "exp:"},
        {R"({"slots":[1,2147483648]})", "slots/1:"},
        {R"({"worn":[{"key":"x"}]})", "worn/0/key:"},
        {R"({"stats":{"LUCK":1}})", "stats/LUCK:"},
        {R"({"rate":1e60})", "rate:"},
        {R"({"at":"soon"})", "at:"},
        {"[]", "expected a record"},
    };
    for (const auto& [text, start] : cases) {
        std::string error;
        EXPECT_FALSE(FromJsonText<Save>(text, &error)) << text;
        EXPECT_TRUE(error.starts_with(start)) << error;
    }
}

TEST(Enum, NamesAndValuesFollowTheDeclaration) {
    EXPECT_EQ(EnumValues<Stat>(), (std::vector{Stat::NONE, Stat::ATK, Stat::HP, Stat::DEF, Stat::FLAG, Stat::LIFE}));
    // Of two names for one value, the one declared first is given back. Parsing takes either, but
    // only in its exact case, unlike the JSON reading of "def" above.
    EXPECT_EQ(EnumName(Stat::LIFE), "HP");
    EXPECT_EQ(ParseEnum<Stat>("LIFE"), Stat::HP);
    EXPECT_EQ(ParseEnum<Stat>("life"), std::nullopt);
    EXPECT_FALSE(IsEnumDefined(static_cast<Stat>(5)));
}

}  // namespace
}  // namespace vorlane
