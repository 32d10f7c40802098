#include "base/Encoding.h"

#define ZLIB_CONST
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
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

// The packing writes several bytes at once in their order in memory.
static_assert(std::endian::native == std::endian::little);

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
/// Set in kDigitBits for a byte that is not a digit; a group's bits take the 24 below it.
constexpr uint32_t kNotDigit = 1U << 31;

/// Each byte's value as the digit at each place of a group of four, shifted to its place, or kNotDigit: a group's
/// bits are those of its four digits together.
constexpr std::array<std::array<uint32_t, 256>, 4> kDigitBits = [] {
    std::array<std::array<uint32_t, 256>, 4> bits{};
    for (std::size_t place = 0; place < 4; ++place) {
        bits[place].fill(kNotDigit);
        for (uint32_t digit = 0; digit < 64; ++digit) {
            bits[place][static_cast<unsigned char>(kBase64Digits[digit])] = digit << (6 * (3 - place));
        }
    }
    return bits;
}();

bool IsDigit(unsigned char byte) {
    return (kDigitBits[3][byte] & kNotDigit) == 0;
}

/// Two digits for each 12 bits, the first in the lower byte.
constexpr std::array<uint16_t, 4096> kDigitPairs = [] {
    std::array<uint16_t, 4096> pairs{};
    for (uint32_t bits = 0; bits < pairs.size(); ++bits) {
        pairs[bits] = static_cast<uint16_t>(static_cast<unsigned char>(kBase64Digits[bits >> 6]) |
                                            static_cast<unsigned char>(kBase64Digits[bits & 0x3F]) << 8);
    }
    return pairs;
}();

/// Writes the four digits of a group of three bytes and moves past them.
void PutDigitGroup(char*& out, uint32_t group) {
    const std::array<uint16_t, 2> pairs{kDigitPairs[group >> 12], kDigitPairs[group & 0xFFF]};
    std::memcpy(out, pairs.data(), sizeof pairs);
    out += 4;
}

constexpr std::size_t kWordBytes = 4;

void PutWord(char* out, uint32_t word) {
    for (std::size_t byte = 0; byte < kWordBytes; ++byte) {
        out[byte] = static_cast<char>(word >> (8 * (kWordBytes - 1 - byte)) & 0xFF);
    }
}

uint32_t GetWord(const char* in) {
    uint32_t word = 0;
    for (std::size_t byte = 0; byte < kWordBytes; ++byte) word = word << 8 | static_cast<unsigned char>(in[byte]);
    return word;
}

int EffortOf(GzipLevel level) {
    return level == GzipLevel::Best ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION;
}

void StartStream(z_stream& stream, GzipLevel level) {
    if (deflateInit2(&stream, EffortOf(level), Z_DEFLATED, kGzipWindowBits, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("gzip could not start");
    }
}

/// Packs all of `bytes` in one call, as one gzip stream, on a stream that has just started or been reset, into
/// `room`, which it grows to the most that the stream can write; gives the packed size.
std::size_t PackWith(z_stream& stream, std::string_view bytes, std::string& room) {
    const std::size_t most = deflateBound(&stream, bytes.size());
    if (room.size() < most) room.resize(most);
    stream.next_in = AsBytes(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = AsWritableBytes(room);
    stream.avail_out = static_cast<uInt>(most);
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("gzip failed");
    return stream.total_out;
}

/// The stream that packs at the best effort, kept from one call to the next: a reset stream packs the bytes it is
/// given exactly as a new one does, and the cloud's uploads pack at that effort every few minutes, so the 256 KB of
/// its window and tables are taken once, not at every upload. A call that finds it busy packs on a stream of its own.
class KeptStream {
public:
    std::optional<std::string> TryPack(std::string_view bytes) {
        const std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock()) return std::nullopt;
        if (!started) {
            StartStream(stream, GzipLevel::Best);
            started = true;
        } else if (deflateReset(&stream) != Z_OK) {
            throw std::runtime_error("gzip could not start");
        }
        std::string packed = room.substr(0, PackWith(stream, bytes, room));
        if (room.size() > kMostKeptRoom) room = std::string();
        return packed;
    }

private:
    std::mutex mutex;
    z_stream stream{};
    bool started = false;
    /// What the stream writes, kept at its largest so that it is not cleared again at each call, up to a size far
    /// above a save's.
    static constexpr std::size_t kMostKeptRoom = std::size_t{1} << 20;
    std::string room;
};

}  // namespace

std::string Gzip(std::string_view bytes, GzipLevel level) {
    if (!std::in_range<int>(bytes.size())) throw std::runtime_error("gzip could not start");
    if (level == GzipLevel::Best) {
        static auto* kept = new KeptStream();  // never destroyed: an upload can run during exit
        if (std::optional<std::string> packed = kept->TryPack(bytes)) return std::move(*packed);
    }
    z_stream stream{};
    StartStream(stream, level);
    const ScopeGuard end([&] { deflateEnd(&stream); });
    std::string packed;
    packed.resize(PackWith(stream, bytes, packed));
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

std::size_t Base64Size(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

void AppendBase64(std::string& text, std::string_view bytes) {
    const std::size_t at = text.size();
    const auto* in = AsBytes(bytes);
    const std::size_t size = bytes.size();
    text.resize(at + Base64Size(size));
    char* out = text.data() + at;
    // Three bytes are two pairs of digits.
    const auto put = [&out](uint32_t group) { PutDigitGroup(out, group); };
    std::size_t from = 0;
    for (; from + 3 <= size; from += 3) {
        put(static_cast<uint32_t>(in[from]) << 16 | static_cast<uint32_t>(in[from + 1]) << 8 | in[from + 2]);
    }
    if (const std::size_t left = size - from; left > 0) {
        put(static_cast<uint32_t>(in[from]) << 16 | (left == 2 ? static_cast<uint32_t>(in[from + 1]) << 8 : 0U));
        out[-1] = '=';
        if (left == 1) out[-2] = '=';
    }
}

std::string Base64Encode(std::string_view bytes) {
    std::string text;
    AppendBase64(text, bytes);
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

std::size_t PackBase64Run(std::string_view text, char* out) {
    const std::size_t size = text.size();
    if (size > std::numeric_limits<uint32_t>::max()) throw std::length_error("the text is too long to pack");
    if (PacksAsItself(text)) {
        std::copy(text.begin(), text.end(), out);
        return size;
    }
    // One pass: every run is decoded as it is met, four digits a step, to where its bytes go should it be the
    // longest, after the text before it. A later run starts past the end of an earlier one's bytes, so the longest
    // one's stay; the text around it is copied over the others' at the end.
    const auto* digits = reinterpret_cast<const unsigned char*>(text.data());
    char* const bytes = out + kPackedExtraBytes;
    std::size_t longestStart = 0;
    std::size_t longest = 0;
    std::size_t at = 0;
    while (at < size) {
        while (at < size && !IsDigit(digits[at])) ++at;
        const std::size_t start = at;
        char* written = bytes + start;
        for (; at + 4 <= size; at += 4) {
            const uint32_t group = kDigitBits[0][digits[at]] | kDigitBits[1][digits[at + 1]] |
                                   kDigitBits[2][digits[at + 2]] | kDigitBits[3][digits[at + 3]];
            if ((group & kNotDigit) != 0) break;
            // Four bytes at once, the fourth written over by the next group or left past the run's bytes: the run
            // has a digit more than its bytes there.
            const uint32_t inOrder = __builtin_bswap32(group << 8);
            std::memcpy(written, &inOrder, sizeof inOrder);
            written += 3;
        }
        // Up to three digits more, which stay text.
        while (at < size && IsDigit(digits[at])) ++at;
        if (at - start > longest) {
            longest = at - start;
            longestStart = start;
        }
    }
    if (longest < kLeastPackedRun) {
        if (text.front() != '\0') {
            std::copy(text.begin(), text.end(), out);
            return size;
        }
        // A text that begins as a form does is held as one without a run, so that it reads back as itself.
        longestStart = size;
        longest = 0;
    }
    const std::size_t runDigits = longest / 4 * 4;
    const std::size_t runBytes = runDigits / 4 * 3;
    out[0] = '\0';
    PutWord(out + 1, static_cast<uint32_t>(longestStart));
    PutWord(out + 1 + kWordBytes, static_cast<uint32_t>(runBytes));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(longestStart), bytes);
    const std::string_view rest = text.substr(longestStart + runDigits);
    std::copy(rest.begin(), rest.end(), bytes + longestStart + runBytes);
    return kPackedExtraBytes + longestStart + runBytes + rest.size();
}

std::string PackBase64Run(std::string_view text) {
    std::string form(text.size() + kPackedExtraBytes, '\0');
    form.resize(PackBase64Run(text, form.data()));
    return form;
}

std::optional<std::pair<std::size_t, std::size_t>> PackedDifference(std::string_view before, std::string_view after,
                                                                    std::string_view afterForm, std::size_t most) {
    const std::size_t size = after.size();
    if (before.size() != size) return std::nullopt;
    // The first and last bytes that differ, a block at a time from each end.
    constexpr std::size_t kBlock = 64;
    std::size_t first = 0;
    while (first + kBlock <= size && std::memcmp(before.data() + first, after.data() + first, kBlock) == 0) {
        first += kBlock;
    }
    while (first < size && before[first] == after[first]) ++first;
    if (first == size) return std::pair<std::size_t, std::size_t>{0, 0};
    std::size_t last = size;
    while (last >= first + kBlock &&
           std::memcmp(before.data() + last - kBlock, after.data() + last - kBlock, kBlock) == 0) {
        last -= kBlock;
    }
    while (before[last - 1] == after[last - 1]) --last;
    if (last - first > most) return std::nullopt;
    // Runs of digits lie where digits do, so where every byte that differs is a digit in both texts or in neither,
    // the two have the same runs, the same longest among them, and so forms laid out alike; and either both begin
    // with a zero byte or neither.
    for (std::size_t at = first; at < last; ++at) {
        if (IsDigit(static_cast<unsigned char>(before[at])) != IsDigit(static_cast<unsigned char>(after[at]))) {
            return std::nullopt;
        }
    }
    if (first == 0 && (before.front() == '\0') != (after.front() == '\0')) return std::nullopt;
    // A text that is its own form.
    if (afterForm.empty() || afterForm.front() != '\0') return std::pair{first, last};
    if (afterForm.size() < kPackedExtraBytes) return std::nullopt;
    const std::size_t start = GetWord(afterForm.data() + 1);
    const std::size_t runBytes = GetWord(afterForm.data() + 1 + kWordBytes);
    const std::size_t runDigits = runBytes / 3 * 4;
    // A byte of the text before the run, or after it, is one of the form; four digits of the run are three bytes.
    const auto formAt = [&](std::size_t at, bool end) -> std::size_t {
        if (at < start) return kPackedExtraBytes + at + (end ? 1 : 0);
        if (at < start + runDigits) return kPackedExtraBytes + start + (at - start) / 4 * 3 + (end ? 3 : 0);
        return kPackedExtraBytes + runBytes + at + (end ? 1 : 0) - runDigits;
    };
    return std::pair{formAt(first, false), formAt(last - 1, true)};
}

std::optional<std::string> UnpackBase64Run(std::string_view form) {
    if (form.empty() || form.front() != '\0') return std::string(form);
    if (form.size() < kPackedExtraBytes) return std::nullopt;
    const std::size_t before = GetWord(form.data() + 1);
    const std::size_t runBytes = GetWord(form.data() + 1 + kWordBytes);
    const std::string_view body = form.substr(kPackedExtraBytes);
    if (runBytes % 3 != 0 || before > body.size() || runBytes > body.size() - before) return std::nullopt;
    const std::string_view rest = body.substr(before + runBytes);
    std::string text(before + runBytes / 3 * 4 + rest.size(), '\0');
    char* out = std::copy(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(before), text.data());
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data() + before);
    const auto put = [&out](uint32_t group) { PutDigitGroup(out, group); };
    std::size_t at = 0;
    // Four bytes read at once while the form has a fourth.
    for (; at + 4 <= runBytes; at += 3) {
        uint32_t word = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        put(__builtin_bswap32(word) >> 8);
    }
    for (; at < runBytes; at += 3) {
        put(static_cast<uint32_t>(bytes[at]) << 16 | static_cast<uint32_t>(bytes[at + 1]) << 8 |
            static_cast<uint32_t>(bytes[at + 2]));
    }
    std::copy(rest.begin(), rest.end(), out);
    return text;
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
