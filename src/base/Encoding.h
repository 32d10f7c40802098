#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Compression, text encodings of bytes, and hashes. Bytes are held in `std::string`.
namespace vorlane {

inline constexpr std::size_t kDefaultGunzipLimit = std::size_t{64} << 20;

enum class GzipLevel { Normal, Best };

std::string Gzip(std::string_view bytes, GzipLevel level = GzipLevel::Normal);
/// Empty when the data is damaged, cut short, or would unpack to more than `maxBytes`.
std::optional<std::string> Gunzip(std::string_view packed, std::size_t maxBytes = kDefaultGunzipLimit);

/// The standard alphabet, padded, on one line.
std::string Base64Encode(std::string_view bytes);
/// White space is skipped. Empty for anything else that is not padded Base64.
std::optional<std::string> Base64Decode(std::string_view text);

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
