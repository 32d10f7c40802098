#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// Compression, text encodings of bytes, and hashes. Bytes are held in `std::string`.
namespace vorlane {

inline constexpr std::size_t kDefaultGunzipLimit = std::size_t{64} << 20;

enum class GzipLevel { Normal, Best };

/// One gzip stream of all of `bytes`, the same bytes for the same input and level however often it is called.
std::string Gzip(std::string_view bytes, GzipLevel level = GzipLevel::Normal);
/// Empty when the data is damaged, cut short, or would unpack to more than `maxBytes`.
std::optional<std::string> Gunzip(std::string_view packed, std::size_t maxBytes = kDefaultGunzipLimit);

/// The standard alphabet, padded, on one line.
std::string Base64Encode(std::string_view bytes);
/// The number of digits that Base64Encode writes for so many bytes.
std::size_t Base64Size(std::size_t bytes);
/// Adds the digits of `bytes` to the end of `text`, as Base64Encode writes them.
void AppendBase64(std::string& text, std::string_view bytes);
/// White space is skipped. Empty for anything else that is not padded Base64.
std::optional<std::string> Base64Decode(std::string_view text);

/// A compact form of a text that holds a long run of Base64 digits, as a JSON text that carries bytes in Base64 does:
/// its longest run of the alphabet's 64 digits, cut to whole groups of four, is held as the bytes that it stands for,
/// three quarters of its size. The form is a function of the text alone, so two texts are equal where their forms
/// are. A text whose longest run is shorter than kLeastPackedRun digits is its own form, unless it begins with a zero
/// byte. Every other form begins with one: then the length of the text before the run and the number of the run's
/// bytes, four bytes each with the most significant first, the text before the run, the run's bytes, and the rest of
/// the text ('=' padding among it).
inline constexpr std::size_t kLeastPackedRun = 1024;
/// How much more than the text its form takes at most.
inline constexpr std::size_t kPackedExtraBytes = 9;

/// Whether `text` is surely its own form, without looking for a run.
inline bool PacksAsItself(std::string_view text) {
    return text.size() < kLeastPackedRun && (text.empty() || text.front() != '\0');
}
/// Writes the form of `text` into `out`, which has room for its size and kPackedExtraBytes, and gives the form's size.
/// Where the text is its own form, it is copied.
std::size_t PackBase64Run(std::string_view text, char* out);
/// The form of `text`.
std::string PackBase64Run(std::string_view text);
/// Where the forms of two texts may differ, told from the texts and the form of `after` alone, without packing
/// `before`: the two forms are of one size, and the same outside [first, last) of their bytes (an empty range where
/// the texts are the same). None where the texts differ in length, or over more than `most` bytes, or where a Base64
/// digit of one stands beside something else in the other, which may lay their runs out apart.
std::optional<std::pair<std::size_t, std::size_t>> PackedDifference(std::string_view before, std::string_view after,
                                                                    std::string_view afterForm, std::size_t most);
/// The text of a form; empty where the form is garbled.
std::optional<std::string> UnpackBase64Run(std::string_view form);

/// Lower case.
std::string HexEncode(std::string_view bytes);
std::optional<std::string> HexDecode(std::string_view text);

/// Percent-encodes all but letters, digits and "-._~".
std::string UrlEncode(std::string_view text);
/// A broken escape stays as it is, and so does '+'.
std::string UrlDecode(std::string_view text);

/// The 32 bytes of the digest.
std::string Sha256(std::string_view bytes);
/// The digest as 64 lower-case digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace vorlane
