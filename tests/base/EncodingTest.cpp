#include "base/Encoding.h"

#include <gtest/gtest.h>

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
