/*
 * Frames a table's serialized rows with a header, takes such an image apart again, and maps a
 * document's path to its image's path. Finish and OpenRowImage handle the same header fields in
 * the same order, so a change to one needs the matching change in the other. Both rely on PrintOf,
 * whose result for given bytes must stay stable, since prints are stored in images.
 */
#include "game/foundation/tables/RowImage.h"

#include <array>
#include <bit>

#include "base/Format.h"

namespace vorlane::Tables {

namespace {

/// The image's first bytes, which change with its layout.
constexpr std::string_view kMagic = "VRLROWS1";
constexpr std::string_view kDocuments = "ScriptTables/DataTables/";
constexpr std::string_view kImages = "ScriptTables/RowImages/";
constexpr std::string_view kImageExtension = ".rows";

constexpr std::uint64_t kOdd1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kOdd2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kOdd3 = 0x165667B19E3779F9ULL;

// Copies the bytes instead of casting the pointer, because a word may start at an unaligned
// address.
std::uint64_t Word(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * kOdd2, 31) * kOdd1;
}

// Each step can be undone, the multipliers being odd, so two different values never become equal
// here.
std::uint64_t Settle(std::uint64_t value) {
    value ^= value >> 33;
    value *= kOdd2;
    value ^= value >> 29;
    value *= kOdd3;
    value ^= value >> 32;
    return value;
}

}  // namespace

std::uint64_t PrintOf(std::string_view bytes) {
    // Four lanes over blocks of 32 bytes, which the processor works at once; then the tail word by word.
    std::array<std::uint64_t, 4> lanes = {kOdd1 + kOdd2, kOdd2, 0, 0 - kOdd1};
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 32; at += 32, left -= 32) {
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) lanes[lane] = Mix(lanes[lane], Word(at + lane * 8));
    }
    // The length goes in as well. 45 bytes, for example, take one block, one word and five single
    // bytes; under 32 bytes the lanes keep their starting values.
    std::uint64_t print = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
                          std::rotl(lanes[3], 18) + bytes.size();
    for (; left >= 8; at += 8, left -= 8) print = std::rotl(print ^ Mix(0, Word(at)), 27) * kOdd1 + kOdd3;
    for (; left > 0; ++at, --left) print = std::rotl(print ^ (static_cast<std::uint8_t>(*at) * kOdd3), 11) * kOdd1;
    return Settle(print);
}

std::string RowImagePathOf(std::string_view path) {
    if (!path.starts_with(kDocuments)) return {};
    // "ScriptTables/DataTables/Quest" becomes "ScriptTables/RowImages/Quest.rows".
    return Concat(kImages, path.substr(kDocuments.size()), kImageExtension);
}

std::string RowImageWriter::Finish(const RowImageHeader& header) const {
    RowImageWriter head;
    head.body = kMagic;
    head.Text(header.table);
    head.Number(header.documentPrint);
    head.Number(header.documentSize);
    head.Number(header.layoutPrint);
    head.Number(header.rows);
    head.Number(PrintOf(body));
    // Widened to a fixed 64 bits, as the header's size must not vary with the platform's size_t.
    head.Number(static_cast<std::uint64_t>(body.size()));
    return head.body + body;
}

std::optional<RowImageParts> OpenRowImage(std::string_view image) {
    if (!image.starts_with(kMagic)) return std::nullopt;
    RowImageReader reader(image.substr(kMagic.size()));
    RowImageParts parts;
    std::uint64_t bodyPrint = 0;
    std::uint64_t bodySize = 0;
    if (!reader.Text(parts.header.table) || !reader.Number(parts.header.documentPrint) ||
        !reader.Number(parts.header.documentSize) || !reader.Number(parts.header.layoutPrint) ||
        !reader.Number(parts.header.rows) || !reader.Number(bodyPrint) || !reader.Number(bodySize)) {
        return std::nullopt;
    }
    // Must match what Finish writes: a table named "Quest" gives 8 + 4 + 5 + 32 + 4 + 8 = 61
    // bytes. The reads above succeeded, so the image is at least this long and the subtraction
    // below cannot wrap.
    const std::size_t headSize = kMagic.size() + sizeof(std::uint32_t) + parts.header.table.size() +
                                 4 * sizeof(std::uint64_t) + sizeof(std::uint32_t) + sizeof(std::uint64_t);
    if (image.size() - headSize != bodySize) return std::nullopt;
    // The body and the table name are views into the image, which must outlive the returned parts.
    parts.body = image.substr(headSize);
    if (PrintOf(parts.body) != bodyPrint) return std::nullopt;
    return parts;
}

}  // namespace vorlane::Tables
