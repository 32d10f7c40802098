#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Code points of UTF-8 text. A malformed byte always reads as one U+FFFD.
namespace vorlane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Reads the code point at `offset`, which must be inside the text, and moves `offset` past it.
char32_t NextCodePoint(std::string_view text, std::size_t& offset);
void AppendUtf8(std::string& text, char32_t codePoint);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
bool IsValidUtf8(std::string_view text);

/// The length that the game's limits count in: two for a code point above U+FFFF, else one.
std::size_t Utf16Length(std::string_view text);
/// A part of the text, measured in UTF-16 units. A code point that would be cut is left out.
std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t length = std::string::npos);

/// A decimal digit of any script.
bool IsDigit(char32_t codePoint);
bool IsLetterOrDigit(char32_t codePoint);
bool IsWhiteSpace(char32_t codePoint);
bool IsControl(char32_t codePoint);
bool IsHangulSyllable(char32_t codePoint);
/// A lone Korean consonant or vowel, conjoining or compatibility.
bool IsHangulJamo(char32_t codePoint);
char32_t ToLower(char32_t codePoint);
char32_t ToUpper(char32_t codePoint);
/// The text in compatibility composition (NFKC) and then in full Unicode lower case, so that names that read alike
/// compare alike. Invalid UTF-8 is kept as it is.
std::string NfkcLower(std::string_view text);
/// The text in canonical composition (NFC), so that a precomposed letter and its decomposed form are one text.
/// Invalid UTF-8 is kept as it is.
std::string Nfc(std::string_view text);
/// A character that shows nothing although it takes a place: the Hangul fillers, the zero-width characters, the
/// variation selectors and the rest of Unicode's default-ignorable code points.
bool IsInvisible(char32_t codePoint);
/// What names are compared by: the text in NFKC, case-folded, mapped to its confusable skeleton and folded again,
/// so that names which look alike (full-width, Cyrillic or Greek letters in a Latin name, upper and lower case,
/// precomposed and decomposed accents) have one key; and the digits that pass for letters share the letter's key
/// ("1", "l" and "i"; "0" and "o"; "5" and "s"). Invisible characters drop out of it. Invalid UTF-8 is kept as it is.
std::string LookAlikeKey(std::string_view text);
/// The key that names were compared by before the digits were folded: the skeleton alone. Older nickname claims
/// are stored under it.
std::string SkeletonKey(std::string_view text);
/// Whether the text mixes scripts as no name does: more than one script, other than Latin beside Hangul (and the
/// Han of a Korean, Japanese or Chinese name), or digits of more than one script. Signs and digits shared by all
/// scripts count for none.
bool MixesScripts(std::string_view text);
/// What a guild name is searched by: the text in NFKC and lower case, with only its letters and digits, without lone
/// Korean consonants and vowels ("Ab C!" is found as "abc"). Names that only look alike have different keys.
std::string PlainNameKey(std::string_view text);
/// What a name is searched by: the look-alike key of its letters and digits in NFKC and lower case, without lone
/// Korean consonants and vowels. Spaces, punctuation and symbols drop out, whole Hangul syllables stay ("Ab C!" is
/// found as "abc").
std::string NameSearchKey(std::string_view text);

}  // namespace vorlane
