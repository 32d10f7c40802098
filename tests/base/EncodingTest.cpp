#include "base/Encoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

TEST(Encoding, GunzipRefusesDamageAndBombs) {
    const std::string bytes(200'000, 'x');
    const std::string packed = Gzip(bytes);
    EXPECT_TRUE(packed.starts_with("\x1f\x8b"));
    EXPECT_EQ(Gunzip(packed, bytes.size()), bytes);
    EXPECT_EQ(Gunzip(Gzip("")), "");

    std::string flipped = packed;
    flipped[packed.size() - 6] ^= 1;
    EXPECT_FALSE(Gunzip(packed, bytes.size() - 1));
    EXPECT_FALSE(Gunzip(flipped));
    EXPECT_FALSE(Gunzip(packed.substr(0, packed.size() - 1)));
    EXPECT_FALSE(Gunzip(""));
}

TEST(Encoding, Base64) {
    for (const auto& [bytes, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xff\xfe\xfd", "//79"}}) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    EXPECT_EQ(Base64Decode("Zm\r\n9v "), "foo");
    for (const char* text : {"Zg", "Z===", "Zg=v", "Zm9*"}) EXPECT_FALSE(Base64Decode(text)) << text;
}

/// A stream set up for these bytes alone, given them in one call.
std::string GzipOnce(std::string_view bytes, int effort) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, effort, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

/// Texts such as uploads pack one after the other: alike but for a few numbers, some far longer than the window,
/// some that do not pack at all, and none.
std::vector<std::string> TextsInTurn() {
    std::mt19937 random(7);
    std::vector<std::string> texts;
    for (int turn = 0; turn < 12; ++turn) {
        std::string text = "{\"saveTimestamp\":" + std::to_string(1772619131621 + turn * 30'011) + ",\"files\":{";
        for (int file = 0; file < 40 + turn * 30; ++file) {
            text += "\"f" + std::to_string(file) + ".json\":\"{\\\"tbKey\\\":" + std::to_string(random() % 100'000) +
                    ",\\\"slotSate\\\":0}\",";
        }
        texts.push_back(text + "}}");
        if (turn % 4 == 1) {
            std::string noise(40'000 + turn, '\0');
            for (char& byte : noise) byte = static_cast<char>(random());
            texts.push_back(noise);
        }
        if (turn % 5 == 2) texts.emplace_back();
        if (turn % 5 == 3) texts.emplace_back(150'000, 'a');
    }
    return texts;
}

TEST(Encoding, GzipGivesForEachTextTheStreamThatPackingItAloneGives) {
    for (const std::string& text : TextsInTurn()) {
        EXPECT_EQ(Gzip(text, GzipLevel::Best), GzipOnce(text, Z_BEST_COMPRESSION)) << text.size();
        EXPECT_EQ(Gzip(text), GzipOnce(text, Z_DEFAULT_COMPRESSION)) << text.size();
    }
    // Several threads at once: the one that finds the kept stream busy packs on its own.
    const std::vector<std::string> texts = TextsInTurn();
    std::vector<std::string> expected;
    for (const std::string& text : texts) expected.push_back(GzipOnce(text, Z_BEST_COMPRESSION));
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t thread = 0; thread < wrong.size(); ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < 3; ++round) {
                for (std::size_t at = 0; at < texts.size(); ++at) {
                    wrong[thread] += Gzip(texts[at], GzipLevel::Best) != expected[at] ? 1 : 0;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(Encoding, Base64OfEveryLengthIsTheAlphabetsDigitsOfEachSixBits) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(3);
    std::string bytes;
    for (std::size_t size = 0; size < 70; ++size) {
        // Six bits at a time, the last group filled with zero bits, then padded to a whole group of four.
        std::string expected;
        for (std::size_t bit = 0; bit < size * 8; bit += 6) {
            unsigned digit = 0;
            for (std::size_t at = bit; at < bit + 6; ++at) {
                const bool set = at < size * 8 && (static_cast<unsigned char>(bytes[at / 8]) >> (7 - at % 8) & 1U);
                digit = digit << 1 | (set ? 1U : 0U);
            }
            expected += kDigits[digit];
        }
        while (expected.size() % 4 != 0) expected += '=';
        EXPECT_EQ(Base64Encode(bytes), expected) << size;
        EXPECT_EQ(Base64Size(size), expected.size());
        std::string text = "GZ:";
        AppendBase64(text, bytes);
        EXPECT_EQ(text, "GZ:" + expected);
        EXPECT_EQ(Base64Decode(expected), bytes);
        bytes += static_cast<char>(random());
    }
}

/// The text before the run, the run's bytes and the rest, as a packed form holds them; none for a text kept as itself.
struct Parts {
    std::string before;
    std::string bytes;
    std::string rest;
    bool operator==(const Parts&) const = default;
};

std::optional<Parts> PartsOf(std::string_view form) {
    if (form.empty() || form[0] != '\0') return std::nullopt;
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t byte = 0; byte < 4; ++byte) value = value << 8 | static_cast<unsigned char>(form[at + byte]);
        return value;
    };
    const std::string_view body = form.substr(kPackedExtraBytes);
    const uint32_t before = word(1);
    const uint32_t bytes = word(5);
    return Parts{std::string(body.substr(0, before)), std::string(body.substr(before, bytes)),
                 std::string(body.substr(before + bytes))};
}

TEST(Encoding, TheLongestBase64RunOfATextIsPackedAsItsBytesAndComesBackExactly) {
    // Every byte value, so that each of the 64 digits takes every place in a group of four; whole groups, unpadded.
    std::string everyByte;
    for (int round = 0; round < 9; ++round) {
        for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    }
    const std::string digits = Base64Encode(everyByte);
    ASSERT_EQ(digits.size(), 3072U);
    const auto run = [&](size_t length) { return digits.substr(0, length); };
    const auto bytesOf = [](std::string_view run) { return Base64Decode(run.substr(0, run.size() / 4 * 4)).value(); };
    struct Case {
        const char* name;
        std::string text;
        /// None where the text is its own form.
        std::optional<Parts> parts;
    };
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"small", R"({"a":1})", std::nullopt},
        {"a run of 1,023 digits", "\"" + run(1023) + "\"", std::nullopt},
        {"a run of 1,024 digits", "\"" + run(1024) + "\"", Parts{"\"", bytesOf(run(1024)), "\""}},
        {"one digit past a group", "\"" + run(1025) + "\"",
         Parts{"\"", bytesOf(run(1024)), run(1025).substr(1024) + "\""}},
        {"two digits past a group", "\"" + run(1026) + "\"",
         Parts{"\"", bytesOf(run(1026)), run(1026).substr(1024) + "\""}},
        {"three digits past a group", "\"" + run(1027) + "\"",
         Parts{"\"", bytesOf(run(1027)), run(1027).substr(1024) + "\""}},
        {"padding stays text", "\"GZ:" + Base64Encode(everyByte.substr(0, 1000)) + "\"",
         Parts{"\"GZ:", everyByte.substr(0, 999), Base64Encode(everyByte.substr(999, 1)) + "\""}},
        {"the longer of two runs second", run(1100) + "," + run(1200), Parts{run(1100) + ",", bytesOf(run(1200)), ""}},
        {"the first of two as long", run(1100) + "-" + run(1100), Parts{"", bytesOf(run(1100)), "-" + run(1100)}},
        {"a run at the start", run(1030) + R"(","b":2})",
         Parts{"", bytesOf(run(1030)), run(1030).substr(1028) + R"(","b":2})"}},
        {"a run at the end", R"({"b":2,"a":")" + run(1024), Parts{R"({"b":2,"a":")", bytesOf(run(1024)), ""}},
        {"escapes beside it", "\"\\n\\\"" + run(1024) + "\\u0000\"",
         Parts{"\"\\n\\\"", bytesOf(run(1024)), "\\u0000\""}},
        {"all of it Base64", run(1028), Parts{"", bytesOf(run(1028)), ""}},
        {"an object with a long member", R"({"payload":"GZ:)" + run(2000) + R"(","v":7,"name":"x"})",
         Parts{R"({"payload":"GZ:)", bytesOf(run(2000)), R"(","v":7,"name":"x"})"}},
        // A text that begins with a zero byte is a form without a run, so that it does not read as another form.
        {"a zero byte first", std::string("\0\x01key", 5), Parts{std::string("\0\x01key", 5), "", ""}},
        {"a zero byte before a run", std::string(1, '\0') + run(1024),
         Parts{std::string(1, '\0'), bytesOf(run(1024)), ""}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string form = PackBase64Run(test.text);
        EXPECT_EQ(PartsOf(form), test.parts);
        if (!test.parts) EXPECT_EQ(form, test.text);
        EXPECT_LE(form.size(), test.text.size() + kPackedExtraBytes);
        EXPECT_EQ(UnpackBase64Run(form), test.text);
    }
}

TEST(Encoding, TwoTextsFormsDifferOnlyWhereTheirDifferenceSays) {
    // Random texts of runs of digits among other bytes, each changed in a few places; wherever a difference is told,
    // the two forms, packed each alone, are of one size and the same outside it, and it holds each byte that differs.
    std::mt19937 random(7);
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string others = std::string("\"=:,{} \0", 8);
    const auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
    int told = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string before;
        const int runs = 1 + static_cast<int>(random() % 4);
        for (int run = 0; run < runs; ++run) {
            before.append(random() % 6, pick(others));
            const size_t length = random() % 3 == 0 ? random() % 40 : 1000 + random() % 3000;
            for (size_t digit = 0; digit < length; ++digit) before += pick(digits);
        }
        if (before.empty()) continue;
        std::string after = before;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int change = 0; change < changes; ++change) {
            const size_t at = random() % 5 == 0 ? 0 : random() % after.size();
            // Mostly a digit for a digit, as a changed Base64 save is; sometimes a digit for another byte.
            after[at] = random() % 4 == 0 ? pick(others) : pick(digits);
        }
        const std::string beforeForm = PackBase64Run(before);
        const std::string afterForm = PackBase64Run(after);
        const auto difference = PackedDifference(before, after, afterForm, before.size());
        if (!difference) continue;
        ++told;
        SCOPED_TRACE(round);
        const auto [first, last] = *difference;
        ASSERT_EQ(beforeForm.size(), afterForm.size());
        ASSERT_LE(first, last);
        ASSERT_LE(last, afterForm.size());
        EXPECT_EQ(beforeForm.substr(0, first), afterForm.substr(0, first));
        EXPECT_EQ(beforeForm.substr(last), afterForm.substr(last));
        if (before == after) EXPECT_EQ(first, last);
    }
    EXPECT_GT(told, 1000);

    // What it cannot tell: texts of two lengths, a difference wider than asked, a digit for another byte that splits
    // a run; a zero byte at the front of one only.
    const std::string run(2000, 'Q');
    EXPECT_FALSE(PackedDifference(run, run + "Q", PackBase64Run(run + "Q"), 10));
    std::string far = run;
    far[0] = 'R';
    far[1999] = 'R';
    EXPECT_FALSE(PackedDifference(run, far, PackBase64Run(far), 1000));
    EXPECT_TRUE(PackedDifference(run, far, PackBase64Run(far), 2000));
    std::string split = run;
    split[1000] = ',';
    EXPECT_FALSE(PackedDifference(run, split, PackBase64Run(split), 2000));
    const std::string zero = std::string(1, '\0') + std::string(10, ',');
    const std::string comma(11, ',');
    EXPECT_FALSE(PackedDifference(zero, comma, PackBase64Run(comma), 100));
    EXPECT_FALSE(PackedDifference(comma, zero, PackBase64Run(zero), 100));
}

TEST(Encoding, AGarbledPackedFormIsRefused) {
    const std::string form = PackBase64Run("[" + std::string(1200, 'Q') + "]");
    ASSERT_EQ(form.size(), kPackedExtraBytes + 2 + 900);
    std::string longBefore = form;
    longBefore[1] = '\x7f';
    std::string longRun = form;
    longRun[6] = '\x7f';
    std::string partGroup = form;
    partGroup[8] = static_cast<char>(partGroup[8] + 1);
    for (const std::string& garbled :
         {form.substr(0, 8), form.substr(0, form.size() - 2), longBefore, longRun, partGroup}) {
        EXPECT_FALSE(UnpackBase64Run(garbled)) << HexEncode(garbled.substr(0, 9));
    }
}

TEST(Encoding, HexUrlAndHash) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HexDecode("fF41"),
              "\xff"
              "A");
    EXPECT_FALSE(HexDecode("abc"));
    EXPECT_EQ(UrlEncode("a b&가~"), "a%20b%26%EA%B0%80~");
    EXPECT_EQ(UrlDecode("%EA%b0%80+%zz%4"), "가+%zz%4");
}

}  // namespace
}  // namespace vorlane
