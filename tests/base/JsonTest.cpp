/*
 * Checks Json from both ends: text that is parsed and dumped again, and values built in code that
 * are then written, read, compared or changed. Parse gives a result that may be empty, so good
 * texts go through value() while bad ones are tested for emptiness. No state passes between the
 * cases.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include "base/Random.h"

namespace vorlane {
namespace {

TEST(Json, TextRoundTripsWithOrderAndKinds) {
    // Each text is already in the exact form that Dump writes, without spaces. The .0 in 1.0 keeps
    // a real from turning into an integer, and the last integer fits only an unsigned 64-bit
    // value.
    for (const char* text : {
             R"({"z":1,"a":[true,null,"x",{}],"m":{"2":[],"1":""}})",
             R"([-9223372036854775808,9223372036854775807,18446744073709551615])",
             R"([1.0,0.1,-2.5,0.00001,100000000000000000000.0,1e+300])",
             R"("한글 \"q\" \\ \n \u0001 😀")",
             "1.5",
         }) {
        EXPECT_EQ(Json::Parse(text).value().Dump(), text);
    }
}

TEST(Json, EscapesEachByteThatNeedsItWhereverItLiesInALongText) {
    // Of the control bytes here, those below 0x20 are escaped and 0x7F is not. A lone 0x80 is not
    // UTF-8 and comes out as U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\n", "\\n"},
        {std::string(1, '\0'), "\\u0000"},
        {"\x1f", "\\u001f"},
        {"\x7f", "\x7f"},
        {" ", " "},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\x80", "\uFFFD"},
        {"!", "!"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    // Plain runs of every length around the byte, so that it falls at each place of a block and at the text's end.
    for (const auto& [raw, written] : cases) {
        for (size_t before = 0; before < 70; ++before) {
            for (const size_t after : {0, 1, 7, 8, 9, 40}) {
                const std::string plainBefore(before, static_cast<char>('a' + before % 26));
                const std::string plainAfter(after, '~');
                EXPECT_EQ(Json(plainBefore + raw + plainAfter).Dump(), '"' + plainBefore + written + plainAfter + '"')
                    << before << " " << after << " " << written;
            }
        }
    }
}

TEST(Json, RealsReadBackExactly) {
    RandomStream random(1);
    for (int i = 0; i < 5000; ++i) {
        const double wide = i % 2 == 0 ? std::bit_cast<double>(random.NextBits()) : random.NextDouble() * 1000;
        const auto narrow = std::bit_cast<float>(static_cast<std::uint32_t>(random.NextBits()));
        // Random bits can form a NaN or an infinity, which are written as null and could not read
        // back equal.
        if (!std::isfinite(wide) || !std::isfinite(narrow)) continue;

        const Json read = Json::Parse(Json::Array({wide, narrow}).Dump()).value();
        ASSERT_EQ(read[0].AsDouble(), wide);
        ASSERT_EQ(read[1].AsFloat(), narrow);
    }
    // Widened to a double before writing, this would come out as 0.10000000149011612.
    EXPECT_EQ(Json(0.1f).Dump(), "0.1");
}

TEST(Json, BadTextIsAnErrorValue) {
    // A parser that recursed once per bracket without a limit would run out of stack here instead
    // of giving an error.
    const std::string deep(100'000, '[');
    for (const std::string& text :
         {std::string(), deep, std::string("{\"a\":}"), std::string("[1,"), std::string("{} x"), std::string("1e999"),
          std::string("\"\xff\""), std::string("[01]")}) {
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Json, WhatIsWrittenCanAlwaysBeRead) {
    const Json hostile = Json::Array({"cut \xEA\xB0", std::nan(""), INFINITY});
    // The text ends in two bytes of a three-byte character, and each of them becomes a replacement
    // of its own.
    EXPECT_EQ(Json::Parse(hostile.Dump()), Json::Array({"cut \uFFFD\uFFFD", nullptr, nullptr}));
    EXPECT_EQ(Json::Parse("\xEF\xBB\xBF" + hostile.DumpPretty()), Json::Parse(hostile.Dump()));
}

TEST(Json, RepeatedKeyKeepsItsPlaceAndLastValue) {
    // The later value replaces the earlier one whole, without merging: x is gone.
    EXPECT_EQ(Json::Parse(R"({"a":{"x":1},"b":2,"a":{"y":3}})")->Dump(), R"({"a":{"y":3},"b":2})");
}

TEST(Json, LargeObjectFindsMembersThroughInsertEraseAndCopy) {
    Json object;
    for (int i = 0; i < 300; ++i) object.Set(std::to_string(i), i);
    const Json copy = object;
    for (int i = 0; i < 295; ++i) {
        ASSERT_TRUE(object.Erase(std::to_string(i)));
        // Each erase at the front moves this member one place forward, so a lookup that remembers
        // places must follow.
        ASSERT_EQ(object["297"], 297);
        ASSERT_EQ(copy[std::to_string(i)], i);
    }
    EXPECT_EQ(object.Dump(), R"({"295":295,"296":296,"297":297,"298":298,"299":299})");
}

TEST(Json, ReadingNeverFails) {
    const Json json = Json::Parse(R"({"list":[null,{"n":3.9}],"big":1e30,"text":"7"})").value();
    EXPECT_EQ(json["no"]["such"][4].AsInt(-1), -1);
    EXPECT_EQ(json["text"].AsInt(-1), -1);
    EXPECT_EQ(json["big"].AsInt(), INT32_MAX);
    EXPECT_EQ(json.AtPath("/list/1/n").AsInt(), 3);
    // The null element is left out, yet the other keeps its index 1 as its key.
    ASSERT_EQ(json["list"].Children().size(), 1u);
    EXPECT_EQ(json["list"].Children()[0].key, "1");
}

TEST(Json, CanBeAssignedFromItsOwnChild) {
    Json json = Json::Object({{"inner", Json::Array({"kept"})}});
    // The source lies inside the target, so it must outlive the release of the old value.
    json = json["inner"];
    json.Push(json[0]);
    EXPECT_EQ(json, Json::Array({"kept", "kept"}));
}

TEST(Json, EqualityIsByValue) {
    EXPECT_EQ(Json::Parse(R"({"a":1,"b":2.0})"), Json::Parse(R"({"b":2,"a":1.0})"));
    // As doubles both would round to 2^63 and compare equal.
    EXPECT_NE(Json(INT64_MAX), Json(INT64_MAX - 1));
    EXPECT_NE(Json(1), Json(true));
    // A missing key reads as null, so comparing values alone would not tell these apart.
    EXPECT_NE(Json::Object({{"a", nullptr}}), Json::Object({{"b", nullptr}}));
}

}  // namespace
}  // namespace vorlane
