/*
 * Decodes and encodes UTF-8 and uses ICU to classify characters and build the keys that names are
 * compared by. The decoding loops advance through DecodeAt, which moves at least one byte each
 * time, so they end on malformed input too. The keys build on one another: SkeletonKey falls back
 * to NfkcLower when ICU fails, LookAlikeKey merges digits into the skeleton, and NameSearchKey
 * filters the characters before asking for that key. Text that is not valid UTF-8 is turned away
 * before it reaches ICU's string conversion.
 */
#include "base/Unicode.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>

namespace vorlane {
namespace {

constexpr char32_t kLastSingleUnit = 0xFFFF;

/// Negative for a malformed byte, which alone is passed.
UChar32 DecodeAt(std::string_view text, std::size_t& offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + offset);
    // Capped at the longest UTF-8 sequence, so the count fits an int for a text of any size and
    // the macro cannot read past the end.
    const int available = static_cast<int>(std::min<std::size_t>(text.size() - offset, U8_MAX_LENGTH));
    int used = 0;
    UChar32 codePoint = 0;
    U8_NEXT(bytes, used, available, codePoint);
    // On an error the macro may have used several bytes, so its count is ignored. E2 82 before "A"
    // thus reads as two malformed bytes, and the "A" is kept.
    offset += codePoint < 0 ? 1 : used;
    return codePoint;
}

std::size_t UnitsOf(char32_t codePoint) {
    return codePoint > kLastSingleUnit ? 2 : 1;
}

bool InCategories(char32_t codePoint, std::uint32_t mask) {
    // The macro gives a single bit for the character's general category, so one mask can ask for
    // several categories at once.
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & mask) != 0;
}

bool InRange(char32_t codePoint, char32_t first, char32_t last) {
    return codePoint >= first && codePoint <= last;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& offset) {
    const UChar32 codePoint = DecodeAt(text, offset);
    return codePoint < 0 ? kReplacementCharacter : static_cast<char32_t>(codePoint);
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    // The unsafe macro below checks nothing, so surrogates and values above U+10FFFF are replaced
    // first; what is appended is always valid UTF-8.
    if (codePoint > UCHAR_MAX_VALUE || U_IS_SURROGATE(codePoint)) codePoint = kReplacementCharacter;
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, codePoint);
    text.append(bytes, length);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string codePoints;
    for (std::size_t offset = 0; offset < text.size();) codePoints += NextCodePoint(text, offset);
    return codePoints;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string text;
    for (const char32_t codePoint : codePoints) AppendUtf8(text, codePoint);
    return text;
}

bool IsValidUtf8(std::string_view text) {
    // Plain ASCII, as most keys and names are, is valid as it stands.
    std::size_t offset = 0;
    while (offset < text.size() && static_cast<unsigned char>(text[offset]) < 0x80) ++offset;
    while (offset < text.size()) {
        // Asks DecodeAt and not NextCodePoint, whose U+FFFD for a bad byte could not be told from
        // a real U+FFFD in the text.
        if (DecodeAt(text, offset) < 0) return false;
    }
    return true;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t offset = 0; offset < text.size();) length += UnitsOf(NextCodePoint(text, offset));
    return length;
}

// `position` counts the units before the current code point. In "a😀b" the emoji takes units 1 and
// 2, so a start of 2 falls inside it and the result begins with "b".
std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t length) {
    std::string part;
    std::size_t position = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t codePoint = NextCodePoint(text, offset);
        const bool started = position >= start;
        position += UnitsOf(codePoint);
        if (!started) continue;
        // `position` is at least `start` here, so the subtraction cannot wrap, whereas start +
        // length would with the default length. The units of a character cut at the start still
        // count: start 2 and length 1 in the example give an empty text.
        if (position - start > length) break;
        AppendUtf8(part, codePoint);
    }
    return part;
}

bool IsDigit(char32_t codePoint) {
    return InCategories(codePoint, U_GC_ND_MASK);
}

bool IsLetterOrDigit(char32_t codePoint) {
    return InCategories(codePoint, U_GC_L_MASK | U_GC_ND_MASK);
}

bool IsWhiteSpace(char32_t codePoint) {
    // ASCII is settled without ICU: the range is tab, line feed, vertical tab, form feed and
    // carriage return.
    if (codePoint < 0x80) return codePoint == ' ' || InRange(codePoint, '\t', '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

bool IsControl(char32_t codePoint) {
    return InCategories(codePoint, U_GC_CC_MASK);
}

bool IsHangulSyllable(char32_t codePoint) {
    return InRange(codePoint, 0xAC00, 0xD7A3);
}

bool IsHangulJamo(char32_t codePoint) {
    return InRange(codePoint, 0x1100, 0x11FF) || InRange(codePoint, 0x3130, 0x318F) ||
           InRange(codePoint, 0xA960, 0xA97F) || InRange(codePoint, 0xD7B0, 0xD7FF);
}

char32_t ToLower(char32_t codePoint) {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(codePoint)));
}

char32_t ToUpper(char32_t codePoint) {
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(codePoint)));
}

std::string NfkcLower(std::string_view text) {
    // The conversion to UTF-16 would turn bad bytes into U+FFFD, and different invalid texts would
    // then share a key.
    if (!IsValidUtf8(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status) || !nfkc) return std::string(text);
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString normal = nfkc->normalize(source, status);
    if (U_FAILURE(status)) return std::string(text);
    // The root locale keeps the result the same on every system; a Turkish default would turn "I"
    // into a dotless "ı".
    normal.toLower(icu::Locale::getRoot());
    std::string result;
    normal.toUTF8String(result);
    return result;
}

namespace {

icu::UnicodeString ToIcu(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string FromIcu(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

/// Made once: the skeleton is read from a const checker, which any thread may share.
const USpoofChecker* SpoofChecker() {
    // The checker is never closed, as callers share it until the process ends. A failed opening is
    // remembered as null, so every later SkeletonKey falls back as well.
    static const USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        return U_FAILURE(status) ? nullptr : opened;
    }();
    return checker;
}

}  // namespace

// Unlike NfkcLower, this keeps case and compatibility forms: a full-width "Ａ" stays one.
std::string Nfc(std::string_view text) {
    if (!IsValidUtf8(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc) return std::string(text);
    const icu::UnicodeString normal = nfc->normalize(ToIcu(text), status);
    return U_FAILURE(status) ? std::string(text) : FromIcu(normal);
}

bool IsInvisible(char32_t codePoint) {
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

std::string SkeletonKey(std::string_view text) {
    if (!IsValidUtf8(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    // NFKC_Casefold also removes the default-ignorable code points.
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    const USpoofChecker* checker = SpoofChecker();
    if (U_FAILURE(status) || !fold || !checker) return NfkcLower(text);
    // ICU calls do nothing once `status` holds a failure, so the one check at the end covers this
    // and the two calls after it.
    const icu::UnicodeString folded = fold->normalize(ToIcu(text), status);
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(checker, 0, folded, skeleton, &status);
    // The skeleton is decomposed and may hold capitals ("0" becomes "O"): fold it once more, which also composes it.
    const icu::UnicodeString key = fold->normalize(skeleton, status);
    return U_FAILURE(status) ? NfkcLower(text) : FromIcu(key);
}

std::string LookAlikeKey(std::string_view text) {
    std::string key = SkeletonKey(text);
    // An invalid text came back unchanged and must stay so, digits included.
    if (!IsValidUtf8(text)) return key;
    // The skeleton keeps these apart, yet in a name each reads as the other.
    for (char& c : key) {
        switch (c) {
            // Works on single bytes, as an ASCII value is never part of a longer UTF-8 sequence. A
            // key "bi5" becomes "bls".
            case '1':
            case 'i': c = 'l'; break;
            case '0': c = 'o'; break;
            case '5': c = 's'; break;
            default: break;
        }
    }
    return key;
}

bool MixesScripts(std::string_view text) {
    if (!IsValidUtf8(text)) return true;
    std::set<UScriptCode> scripts;
    std::set<char32_t> zeros;
    for (const char32_t code : DecodeUtf8(text)) {
        const auto point = static_cast<UChar32>(code);
        // A digit set is known by its zero: "7" (U+0037) gives U+0030 and the Arabic-Indic seven
        // (U+0667) gives U+0660. The set of scripts would miss the ASCII digits, which belong to
        // the common script.
        if (u_charType(point) == U_DECIMAL_DIGIT_NUMBER)
            zeros.insert(code - static_cast<char32_t>(u_charDigitValue(point)));
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(point, &status);
        if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED) scripts.insert(script);
    }
    if (zeros.size() > 1) return true;
    // Digits or signs alone leave no script at all, which is no mixture.
    if (scripts.size() <= 1) return false;
    // The scripts that the names of one language mix: Latin with those of Korean, Japanese or Chinese.
    static const std::set<UScriptCode> kTogether[] = {
        {USCRIPT_LATIN, USCRIPT_HANGUL, USCRIPT_HAN},
        {USCRIPT_LATIN, USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA},
        {USCRIPT_LATIN, USCRIPT_HAN, USCRIPT_BOPOMOFO},
    };
    // Both sets are sorted, as `includes` requires. All the scripts must fit one row: Latin with
    // Hangul fits the first, while Hangul with Hiragana fits none and counts as mixed.
    return std::ranges::none_of(
        kTogether, [&](const std::set<UScriptCode>& together) { return std::ranges::includes(together, scripts); });
}

std::string PlainNameKey(std::string_view text) {
    std::string kept;
    // NFKC has already composed jamo that form a syllable, so the filter meets only those left
    // over. Bytes that are not valid UTF-8 decode to U+FFFD, which is neither letter nor digit,
    // and drop out.
    for (const char32_t code : DecodeUtf8(NfkcLower(text))) {
        if (IsLetterOrDigit(code) && !IsHangulJamo(code)) AppendUtf8(kept, code);
    }
    return kept;
}

std::string NameSearchKey(std::string_view text) {
    // The characters are chosen before the skeleton is taken, which writes a syllable with other scripts' signs.
    std::string kept;
    for (const char32_t code : DecodeUtf8(NfkcLower(text))) {
        if (IsLetterOrDigit(code) && !IsHangulJamo(code)) AppendUtf8(kept, code);
    }
    // A name without a letter or digit has an empty key. For others the look-alike step joins "5"
    // with "s", which PlainNameKey keeps apart.
    return kept.empty() ? kept : LookAlikeKey(kept);
}

}  // namespace vorlane
