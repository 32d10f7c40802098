#include "base/Encoding.h"

#define ZLIB_CONST
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "base/ScopeGuard.h"

namespace vorlane {
namespace {

/// zlib's way of asking for the gzip container with the largest window.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kDefaultMemoryLevel = 8;
constexpr std::size_t kInflateChunk = 32 * 1024;

const unsigned char* AsBytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* AsWritableBytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsBase64Digit(char c) {
    return IsAsciiLetterOrDigit(c) || c == '+' || c == '/';
}

/// The byte that exactly two hex digits stand for.
std::optional<char> ParseHexByte(std::string_view digits) {
    unsigned char byte = 0;
    const char* end = digits.data() + digits.size();
    if (digits.size() != 2 || std::from_chars(digits.data(), end, byte, 16).ptr != end) return std::nullopt;
    return static_cast<char>(byte);
}

void AppendHexByte(std::string& text, unsigned char byte, std::string_view digits) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
}

}  // namespace

std::string Gzip(std::string_view bytes, GzipLevel level) {
    const int effort = level == GzipLevel::Best ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION;
    z_stream stream{};
    if (!std::in_range<int>(bytes.size()) ||
        deflateInit2(&stream, effort, Z_DEFLATED, kGzipWindowBits, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip could not start");
    }
    const ScopeGuard end([&] { deflateEnd(&stream); });

    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = AsBytes(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = AsWritableBytes(packed);
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("gzip failed");
    packed.resize(stream.total_out);
    return packed;
}

std::optional<std::string> Gunzip(std::string_view packed, std::size_t maxBytes) {
    z_stream stream{};
    if (!std::in_range<uInt>(packed.size()) || inflateInit2(&stream, kGzipWindowBits) != Z_OK) return std::nullopt;
    const ScopeGuard end([&] { inflateEnd(&stream); });
    stream.next_in = AsBytes(packed);
    stream.avail_in = static_cast<uInt>(packed.size());

    std::string bytes;
    std::string chunk(kInflateChunk, '\0');
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = AsWritableBytes(chunk);
        stream.avail_out = kInflateChunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if ((status != Z_OK && status != Z_STREAM_END) || stream.total_out > maxBytes) return std::nullopt;
        bytes.append(chunk, 0, kInflateChunk - stream.avail_out);
    }
    return bytes;
}

std::string Base64Encode(std::string_view bytes) {
    // The library also writes a terminator, which a string always has room for.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(AsWritableBytes(text), AsBytes(bytes), static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    const std::size_t padding = digits.ends_with("==") ? 2 : digits.ends_with('=');
    if (digits.size() % 4 != 0 || !std::all_of(digits.begin(), digits.end() - padding, IsBase64Digit)) {
        return std::nullopt;
    }

    std::string bytes(digits.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(AsWritableBytes(bytes), AsBytes(digits), static_cast<int>(digits.size())) < 0) {
        return std::nullopt;
    }
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string HexEncode(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) AppendHexByte(text, byte, "0123456789abcdef");
    return text;
}

std::optional<std::string> HexDecode(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::optional<char> byte = ParseHexByte(text.substr(i, 2));
        if (!byte) return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

std::string UrlEncode(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        if (IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            AppendHexByte(encoded, c, "0123456789ABCDEF");
        }
    }
    return encoded;
}

std::string UrlDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::optional<char> escaped = text[i] == '%' ? ParseHexByte(text.substr(i + 1, 2)) : std::nullopt;
        decoded += escaped.value_or(text[i]);
        if (escaped) i += 2;
    }
    return decoded;
}

std::string Sha256(std::string_view bytes) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    if (!SHA256(AsBytes(bytes), bytes.size(), AsWritableBytes(digest))) throw std::runtime_error("SHA-256 failed");
    return digest;
}

std::string Sha256Hex(std::string_view bytes) {
    return HexEncode(Sha256(bytes));
}

}  // namespace vorlane
