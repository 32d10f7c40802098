/*
 * Turns JSON values into byte strings whose plain byte order is the order of the values, for use
 * inside index keys. IndexValue picks a kind byte and appends an encoding of fixed length or, for
 * text, one with an end mark, so that an id can follow directly.
 */
#include "backend/services/IndexValue.h"

#include <bit>

#include "backend/protocol/Values.h"

namespace vorlane::backend {
namespace {

constexpr size_t kMaxIndexedTextBytes = 256;
constexpr uint64_t kSignBit = uint64_t{1} << 63;

// These digits set the order between kinds and are part of the stored index keys.
constexpr char kNullKind = '1';
constexpr char kBoolKind = '2';
constexpr char kNumberKind = '3';
constexpr char kTimeKind = '4';
constexpr char kTextKind = '5';

std::string BigEndian(uint64_t bits) {
    std::string bytes;
    // Highest byte first, so that comparing bytes compares the numbers.
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(bits >> shift));
    return bytes;
}

std::string SortableInteger(int64_t value) {
    // Flipping the sign bit puts negatives first: -1 becomes 7F FF..., 0 becomes 80 00....
    return BigEndian(static_cast<uint64_t>(value) ^ kSignBit);
}

/// The nearest double, then what rounding to it lost: scores beyond 2^53 must still sort exactly.
std::string SortableNumber(const Json& number) {
    const double nearest = number.AsDouble() + 0.0;  // The sum turns -0 into 0.
    // Needs 128 bits, as the largest unsigned number rounds up to 2^64. For 2^53 + 1 the nearest
    // double is 2^53 and 1 is lost, so it sorts just after 2^53.
    __int128 lost = 0;
    if (number.IsInteger()) {
        const __int128 exact = nearest < 0 ? __int128{number.AsInt64()} : __int128{number.AsUInt64()};
        lost = exact - static_cast<__int128>(nearest);
    }
    const auto bits = std::bit_cast<uint64_t>(nearest);
    // Inverting a negative's bits makes larger magnitudes sort lower.
    return BigEndian(nearest < 0 ? ~bits : bits | kSignBit) + SortableInteger(static_cast<int64_t>(lost));
}

/// Ends in two zeros, which a zero inside the text is escaped not to look like.
std::string SortableText(std::string_view text) {
    std::string bytes;
    for (const char byte : text) {
        bytes.push_back(byte);
        // So "a" gives a 0 0 and sorts before "a" with a zero, a 0 1 0 0.
        if (byte == '\0') bytes.push_back('\1');
    }
    return bytes.append(2, '\0');
}

}  // namespace

std::optional<std::string> IndexValue(const Json& value) {
    if (value.IsNull()) return std::string{kNullKind};
    // The braces make a string of these two characters; parentheses would mean a count and a
    // character.
    if (value.IsBool()) return std::string{kBoolKind, value.AsBool() ? '1' : '0'};
    if (value.IsNumber()) return kNumberKind + SortableNumber(value);
    if (const std::optional<int64_t> time = ReadTime(value)) return kTimeKind + SortableInteger(*time);
    if (value.IsText() && value.AsText().size() <= kMaxIndexedTextBytes)
        return kTextKind + SortableText(value.AsText());
    return std::nullopt;
}

}  // namespace vorlane::backend
