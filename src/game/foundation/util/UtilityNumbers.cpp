/*
 * Writes big numbers as at most two groups with the units of the player's language. Whole numbers
 * are split exactly by remainders; real ones are cut to whole numbers first, or go through
 * floating-point division once they reach kRealPowerFrom. The power texts only scale their value
 * and then take the same path.
 */
#include <array>
#include <cmath>

#include "game/foundation/util/Utility.h"
#include "game/stats/power/PowerV2.h"

namespace vorlane {

namespace {

/// How a language groups and names big numbers.
struct NumberUnits {
    std::int64_t base;
    // The name at index i stands for base to the power i; the first is empty, so the lowest group
    // shows bare.
    std::array<const char*, 8> names;
};

constexpr NumberUnits KO_UNIT = {10'000, {"", "만", "억", "조", "경", "해", "자", "양"}};
constexpr NumberUnits JP_UNIT = {10'000, {"", "万", "億", "兆", "京", "垓", "秭", "穣"}};
constexpr NumberUnits CN_UNIT = {10'000, {"", "万", "亿", "兆", "京", "垓", "秭", "穰"}};
constexpr NumberUnits TW_UNIT = {10'000, {"", "萬", "億", "兆", "京", "垓", "秭", "穰"}};
constexpr NumberUnits EN_UNIT = {1'000, {"", "K", "M", "B", "T", "Qa", "Qi", "Sx"}};

/// Whole numbers use only the first five units; the highest of them takes all that is above it.
constexpr int kWholeGroups = 5;
const NumberUnits& CurrentUnits() {
    switch (Utility::Language()) {
        case SystemLanguage::Korean: return KO_UNIT;
        case SystemLanguage::Japanese: return JP_UNIT;
        case SystemLanguage::ChineseSimplified: return CN_UNIT;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseTraditional: return TW_UNIT;
        default: return EN_UNIT;
    }
}

std::string HugeNumberText(double value) {
    const NumberUnits& units = CurrentUnits();
    const auto scaleOf = [&](int unit) { return std::pow(static_cast<double>(units.base), unit); };

    // Steps down from the largest unit to the one that the value reaches, and stops at 1 so that
    // `unit - 1` below stays a valid index.
    int unit = static_cast<int>(units.names.size()) - 1;
    while (unit > 1 && value < scaleOf(unit)) --unit;

    const double top = std::floor(value / scaleOf(unit));
    // Infinity leaves here, before the subtraction below would turn it into NaN.
    if (std::isinf(top)) return "∞";
    const double next = std::floor((value - top * scaleOf(unit)) / scaleOf(unit - 1));

    std::string text = ToText(top, "#,0") + units.names.at(unit);
    // Beyond a double's precision the remainder is only rounding noise, and can exceed a whole group.
    if (next > 0 && next < static_cast<double>(units.base))
        text += Concat(' ', ToText(next, "0"), units.names.at(unit - 1));
    return text;
}

}  // namespace

std::string Utility::ToPowerString(std::int64_t value) {
    if (value <= 0) return "0";

    const NumberUnits& units = CurrentUnits();
    std::array<std::int64_t, kWholeGroups> groups{};
    for (int unit = 0; unit < kWholeGroups - 1; ++unit) {
        groups[unit] = value % units.base;
        value /= units.base;
    }
    // What remains is not split further, so this group may exceed the base: 5e15 in English units
    // reads "5,000T".
    groups.back() = value;

    std::string text;
    int written = 0;
    for (int unit = kWholeGroups - 1; unit >= 0 && written < POWER_MAX_GROUPS; --unit) {
        // An empty group is skipped without being counted, so the two shown need not be
        // neighbours: 5,000,012 gives "5M 12" in English.
        if (groups[unit] == 0) continue;
        text += written == 0 ? ToText(groups[unit], "#,0") : ' ' + std::to_string(groups[unit]);
        text += units.names[unit];
        ++written;
    }
    return text;
}

std::string Utility::ToPowerString(double value) {
    // The limit lies just under the largest 64-bit integer, so whatever is truncated here from
    // above fits.
    return value >= kRealPowerFrom ? HugeNumberText(value) : ToPowerString(TruncToInt64(value));
}

bool Utility::GroupsByTenThousand() {
    return CurrentUnits().base == KO_UNIT.base;
}

std::string Utility::PowerText(std::int64_t value) {
    // Without a scale the integer is never turned into a double, which would round values above
    // 2^53.
    return PowerV2::UnitExp() < 1 ? ToPowerString(value) : PowerText(static_cast<double>(value));
}

std::string Utility::PowerText(double value) {
    const int exponent = PowerV2::UnitExp();
    // With an exponent of 3, a value of 1,500 becomes 1,500,000 and reads "1M 500K" in English.
    return ToPowerString(exponent > 0 ? std::pow(10.0, exponent) * value : value);
}

}  // namespace vorlane
