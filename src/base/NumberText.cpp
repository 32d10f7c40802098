/*
 * Renders numbers by standard patterns such as F2 and by pictures such as "#,0.##". A number first
 * becomes a sign, decimal digits and a point, worth 0.digits times ten to the point: 123.45 is
 * 12345 with point 3. Rounding, scaling and layout then work on the digits. Whole parts are
 * grouped with commas, which are exchanged for the shown language's separator only as the text is
 * put together.
 */
#include "base/NumberText.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DigitGroups.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

constexpr int kGroupSize = 3;
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultScientificDecimals = 6;
/// The general form takes an exponent outside 0.0001 up to but not including 1E+15.
constexpr int kLowestPlainExponent = -4;
constexpr int kPlainDigits = 15;

// Null until Install is called, and Shown then falls back on Plain.
std::atomic<const DigitGroups& (*)()> installedGroups{nullptr};

/// The digits of a whole part with the comma marks of `WholePart`, in the shown language's marks.
std::string ShownMarks(std::string_view digits) {
    const std::string_view separator = DigitGroups::Shown().separator;
    if (separator == ",") return std::string(digits);
    std::string text;
    for (const char c : digits) {
        if (c == ',') {
            text += separator;
        } else {
            text += c;
        }
    }
    return text;
}

// Zero ends up without digits and is reset whole, so it keeps neither a sign nor a point.
void DropTrailingZeros(DecimalDigits& number) {
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    if (number.IsZero()) number = {};
}

template <class... ToCharsArgs>
DecimalDigits FromScientific(ToCharsArgs... args) {
    char buffer[160];
    const std::string_view text(buffer, std::to_chars(std::begin(buffer), std::end(buffer), args...).ptr);
    const std::size_t exponent = text.find('e');

    DecimalDigits number{.negative = text.starts_with('-'), .digits = std::string(text.substr(0, exponent))};
    std::erase_if(number.digits, [](char c) { return c == '-' || c == '.'; });
    // Scientific text has one digit before its point, the stored form none, hence the one added:
    // 1.5e-03 becomes digits 15 with point -2.
    number.point = ParseInt(text.substr(exponent + 1)).value_or(0) + 1;
    DropTrailingZeros(number);
    return number;
}

// Only grouped output follows the shown language; ungrouped output has "." as its point in every
// language.
std::string Plain(const DecimalDigits& number, int minDecimals, bool grouped) {
    const std::string fraction = number.FractionPart(minDecimals);
    const std::string whole = grouped ? ShownMarks(number.WholePart(1, true)) : number.WholePart(1, false);
    const std::string_view point = grouped ? DigitGroups::Shown().point : ".";
    return (number.negative ? "-" : "") + whole + (fraction.empty() ? "" : std::string(point) + fraction);
}

std::string Fixed(DecimalDigits number, int decimals, bool grouped) {
    number.RoundToDecimals(decimals);
    return Plain(number, decimals, grouped);
}

std::string Scientific(DecimalDigits number, int minDecimals, char letter, std::size_t exponentDigits) {
    // Shifting by the exponent leaves one whole digit: 1234.5 has point 4, so the exponent is 3
    // and the point becomes 1, giving 1.2345 before the letter.
    const int exponent = number.IsZero() ? 0 : number.point - 1;
    number.Shift(-exponent);
    return Plain(number, minDecimals, /*grouped=*/false) + letter + (exponent < 0 ? '-' : '+') +
           PadLeft(std::to_string(std::abs(exponent)), exponentDigits, '0');
}

std::string General(DecimalDigits number, int precision) {
    // Rounds before choosing the notation, since a carry can lengthen the number: 999.9 to three
    // digits becomes 1000, whose four whole digits exceed three, and is written 1E+03. A precision
    // of 0 means no rounding.
    if (precision > 0) number.RoundToSignificant(precision);
    const int maxWholeDigits = precision > 0 ? precision : kPlainDigits;
    const bool plain = number.point - 1 >= kLowestPlainExponent && number.point <= maxWholeDigits;
    return plain ? Plain(number, 0, /*grouped=*/false) : Scientific(number, 0, 'E', 2);
}

/// One section of a picture such as "+#,0.## pts", taken apart.
class Picture {
public:
    explicit Picture(std::string_view section) {
        while (!section.empty()) section.remove_prefix(ReadToken(section));
        // Settles commas left at the end of a picture without a point: "0,," divides by a million.
        // After a point it changes nothing, as no commas are pending.
        EndWholePart();
    }

    // Scales for percent signs and trailing commas first, so that rounding applies to the digits
    // that will be seen.
    DecimalDigits Rounded(DecimalDigits number) const {
        number.Shift(shift);
        number.RoundToDecimals(static_cast<int>(afterFractionPlace.size()));
        return number;
    }

    /// Without its sign.
    std::string Render(const DecimalDigits& rounded) const {
        // With "+#,0.## pts", 1234.5 has the whole part 1,234 and the fraction 5. The whole places
        // give +1,234, the first fraction place adds 5, and the second has no digit but still
        // writes its text: +1,234.5 pts.
        std::string text = RenderWhole(rounded.WholePart(minWholeDigits, grouped)) + beforePoint;
        const std::string fraction = rounded.FractionPart(minDecimals);
        if (!fraction.empty()) text += grouped ? DigitGroups::Shown().point : ".";
        text += afterPoint;
        for (std::size_t place = 0; place < afterFractionPlace.size(); ++place) {
            if (place < fraction.size()) text += fraction[place];
            text += afterFractionPlace[place];
        }
        return text;
    }

private:
    /// Gives the number of characters used.
    std::size_t ReadToken(std::string_view rest) {
        const char first = rest.front();
        if (first == '\\') {
            Literal() += rest.substr(1, 1);
            return std::min<std::size_t>(2, rest.size());
        }
        if (first == '\'' || first == '"') {
            // Without a closing quote the length wraps to a huge count, which substr cuts to the
            // rest of the section; the min below does the same for the characters used.
            const std::string_view quoted = rest.substr(1, rest.find(first, 1) - 1);
            Literal() += quoted;
            return std::min(quoted.size() + 2, rest.size());
        }

        if (first == '0' || first == '#') {
            AddPlace(first == '0');
        } else if (first == '.') {
            EndWholePart();
        } else if (first == ',') {
            // What a comma means is not known yet: a later digit place turns it into grouping, the
            // end of the whole part into a division. One before the first place or after the point
            // is ignored.
            if (!inFraction && !beforeWholePlace.empty()) ++pendingCommas;
        } else {
            if (first == '%') shift += 2;
            Literal() += first;
        }
        return 1;
    }

    // Whole-part text gathers in beforePoint until the next digit place claims it, so what remains
    // there at the end stands between the last place and the point.
    std::string& Literal() {
        if (!inFraction) return beforePoint;
        return afterFractionPlace.empty() ? afterPoint : afterFractionPlace.back();
    }

    void AddPlace(bool required) {
        if (inFraction) {
            afterFractionPlace.emplace_back();
            // A required place makes those before it required as well: "0.#0" writes two decimals
            // for 1.5, giving 1.50.
            if (required) minDecimals = static_cast<int>(afterFractionPlace.size());
            return;
        }
        beforeWholePlace.push_back(std::exchange(beforePoint, {}));
        grouped |= std::exchange(pendingCommas, 0) > 0;
        // Once a 0 has been seen, a later # counts as required too, so "0#" writes 5 as 05.
        if (required || minWholeDigits > 0) ++minWholeDigits;
    }

    /// A comma that no digit place follows divides by a thousand.
    void EndWholePart() {
        shift -= kGroupSize * std::exchange(pendingCommas, 0);
        inFraction = true;
    }

    /// Fills the places from the right; the first takes whatever is left.
    std::string RenderWhole(std::string_view digits) const {
        // A picture of text alone shows no digits. One that starts at the point, such as ".00",
        // has no place for whole digits but still shows them: 12.5 gives 12.50, and 0.5 gives .50.
        if (beforeWholePlace.empty()) return afterFractionPlace.empty() ? "" : std::string(digits);

        std::string text;
        for (std::size_t place = beforeWholePlace.size(); place-- > 0;) {
            // A comma has no place of its own, so it is taken along with the digit before it.
            // Digits must still carry one-character commas here, as a language's separator may be
            // longer; ShownMarks exchanges them piece by piece.
            const std::size_t wanted = place == 0 ? digits.size() : (digits.ends_with(',') ? 2 : 1);
            const std::size_t kept = digits.size() - std::min(wanted, digits.size());
            text.insert(0, ShownMarks(digits.substr(kept))).insert(0, beforeWholePlace[place]);
            digits = digits.substr(0, kept);
        }
        return text;
    }

    // The literal text around each digit place and around the point.
    std::vector<std::string> beforeWholePlace;
    std::string beforePoint;
    std::string afterPoint;
    std::vector<std::string> afterFractionPlace;

    int minWholeDigits = 0;
    int minDecimals = 0;
    int shift = 0;
    bool grouped = false;
    bool inFraction = false;
    int pendingCommas = 0;
};

}  // namespace

DecimalDigits DecimalDigits::OfInteger(std::uint64_t magnitude, bool negative) {
    DecimalDigits number{.negative = negative, .digits = std::to_string(magnitude)};
    number.point = static_cast<int>(number.digits.size());
    DropTrailingZeros(number);
    return number;
}

// The precision counts all significant digits, while to_chars counts those after the point.
DecimalDigits DecimalDigits::OfReal(double value, int precision) {
    return FromScientific(value, std::chars_format::scientific, precision - 1);
}

DecimalDigits DecimalDigits::Shortest(double value) {
    return FromScientific(value, std::chars_format::scientific);
}

// Not passed on as a double, whose shortest digits would show the float's inexactness: 0.1f would
// read 0.10000000149011612.
DecimalDigits DecimalDigits::Shortest(float value) {
    return FromScientific(value, std::chars_format::scientific);
}

void DecimalDigits::Shift(int places) {
    if (!IsZero()) point += places;
}

void DecimalDigits::RoundToSignificant(int count) {
    if (count >= static_cast<int>(digits.size())) return;
    // Halves go away from zero, judged by the first dropped digit. A count of 0 can still round
    // up: 0.6 has digit 6 and point 0, and becomes 1 with point 1. A negative count always leaves
    // zero.
    const bool up = count >= 0 && digits[count] >= '5';
    digits.resize(std::max(count, 0));
    // Nines at the end carry and would become trailing zeros, so they are dropped: 1996 to three
    // digits goes from 199 to 1 to 2, and the unchanged point 4 makes it 2000. If all were nines,
    // a new leading 1 moves the point.
    if (up) {
        digits.erase(digits.find_last_not_of('9') + 1);
        if (digits.empty()) {
            digits = "0";
            ++point;
        }
        ++digits.back();
    }
    DropTrailingZeros(*this);
}

std::string DecimalDigits::WholePart(int minDigits, bool grouped) const {
    const auto length = static_cast<std::size_t>(std::max(point, 0));
    // The stored digits have no trailing zeros, so they are filled up to the point: 12 with point
    // 4 is 1200. Zeros on the left come before grouping and are grouped too.
    std::string text = PadLeft(PadRight(digits.substr(0, length), length, '0'), minDigits, '0');
    const DigitGroups& groups = DigitGroups::Shown();
    if (!grouped || static_cast<int>(text.size()) < groups.leastDigits) return text;
    int size = kGroupSize;
    // Working from the right keeps the remaining gaps valid as commas go in. With twoAboveThree,
    // 1234567 gets gaps at 4 and 2: 12,34,567.
    for (int gap = static_cast<int>(text.size()) - size; gap > 0; gap -= size) {
        text.insert(gap, 1, ',');
        if (groups.twoAboveThree) size = 2;
    }
    return text;
}

const DigitGroups& DigitGroups::Plain() {
    static constexpr DigitGroups kPlain;
    return kPlain;
}

const DigitGroups& DigitGroups::Shown() {
    const auto current = installedGroups.load(std::memory_order_relaxed);
    return current ? current() : Plain();
}

// Relaxed order covers the pointer alone, so whatever the installed function reads needs
// synchronisation of its own.
void DigitGroups::Install(const DigitGroups& (*current)()) {
    installedGroups.store(current, std::memory_order_relaxed);
}

std::string DecimalDigits::FractionPart(int minDigits) const {
    // A negative point stands for zeros right after the decimal point: digits 15 with point -2
    // give 0015, as in 0.0015.
    const std::string text =
        point < 0 ? std::string(-point, '0') + digits : digits.substr(std::min<std::size_t>(point, digits.size()));
    return PadRight(text, minDigits, '0');
}

std::optional<StandardPattern> StandardPattern::Parse(std::string_view pattern) {
    // A letter and at most two digits.
    constexpr std::size_t kMaxLength = 3;
    if (pattern.empty()) return StandardPattern{'G', std::nullopt};

    const char letter = pattern.front();
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter || pattern.size() > kMaxLength || pattern.find_first_not_of("0123456789", 1) != pattern.npos) {
        return std::nullopt;
    }
    return StandardPattern{letter, ParseInt(pattern.substr(1))};
}

std::optional<std::string> RenderStandard(DecimalDigits number, StandardPattern pattern) {
    const int decimals = pattern.precision.value_or(kDefaultDecimals);
    if (pattern.Is('F')) return Fixed(number, decimals, /*grouped=*/false);
    if (pattern.Is('N')) return Fixed(number, decimals, /*grouped=*/true);
    if (pattern.Is('G')) return General(number, pattern.precision.value_or(0));
    if (pattern.Is('R')) return General(number, 0);
    if (pattern.Is('P')) {
        number.Shift(2);
        return Fixed(number, decimals, /*grouped=*/true) + "%";
    }
    if (pattern.Is('E')) {
        const int places = pattern.precision.value_or(kDefaultScientificDecimals);
        // The digit before the point counts as significant, hence one more than the decimals asked
        // for.
        number.RoundToSignificant(places + 1);
        return Scientific(number, places, pattern.letter, 3);
    }
    return std::nullopt;
}

namespace {

/// A picture's sections taken apart, for one positive, negative and zero value each; an empty one falls back on the
/// first.
struct Sections {
    explicit Sections(std::string_view picture) : text(picture), positive(Section(picture, 0)) {
        if (const std::string_view part = Section(picture, 1); !part.empty()) negative.emplace(part);
        if (const std::string_view part = Section(picture, 2); !part.empty()) zero.emplace(part);
    }

    static std::string_view Section(std::string_view picture, std::size_t index) {
        std::vector<std::string_view> sections = SplitViews(picture, ';');
        return index < sections.size() ? sections[index] : std::string_view();
    }

    // A copy, since it serves as the key in SectionsOf long after the caller's view may have gone.
    std::string text;
    Picture positive;
    std::optional<Picture> negative;
    std::optional<Picture> zero;
};

/// The texts ask for a few pictures over and over, a number at a time: the latest are kept taken apart.
const Sections& SectionsOf(std::string_view picture) {
    constexpr std::size_t kKept = 8;
    thread_local std::vector<Sections> kept;
    thread_local std::size_t next = 0;
    for (const Sections& sections : kept) {
        if (sections.text == picture) return sections;
    }
    // A reference given earlier on this thread may dangle once the vector grows, and later calls
    // overwrite entries in turn, so a result is to be used before the next call.
    if (kept.size() < kKept) return kept.emplace_back(picture);
    Sections& replaced = kept[next];
    next = (next + 1) % kKept;
    return replaced = Sections(picture);
}

}  // namespace

std::string RenderPicture(const DecimalDigits& number, std::string_view picture) {
    const Sections& sections = SectionsOf(picture);
    // A negative section brings its own marks: "0;(0)" writes -5 as (5), with no minus sign added.
    const bool ownNegativeSection = number.negative && sections.negative;

    const Picture& chosen = ownNegativeSection ? *sections.negative : sections.positive;
    const DecimalDigits rounded = chosen.Rounded(number);
    // Tested after rounding, so that -0.004 under "0.00" gives 0.00 rather than -0.00, and a zero
    // section also serves values that only round to zero.
    if (rounded.IsZero()) return (sections.zero ? *sections.zero : sections.positive).Render(rounded);
    return (rounded.negative && !ownNegativeSection ? "-" : "") + chosen.Render(rounded);
}

}  // namespace vorlane
