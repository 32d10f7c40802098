/*
 * Conversions from a JSON value to a bool, number, time or numbered list, each returning an empty
 * optional or skipping the entry when nothing fits. The narrower forms build on the wider ones:
 * Int narrows Int64, Float narrows Double, and BoolOrInt and Switch first ask Bool. Nothing is
 * kept between calls.
 */
#include "arcade/Tolerant.h"

#include <cmath>

#include "base/DateTime.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {

std::optional<bool> Tolerant::Bool(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) return value.AsDouble() != 0;
    return ParseBool(value.AsText());
}

std::optional<bool> Tolerant::BoolOrInt(const Json& value) {
    if (const std::optional<bool> flag = Bool(value)) return flag;
    // Reached only when Bool finds nothing, so the text "2" gives true here, while Switch gives
    // nothing for it.
    if (const std::optional<int> number = Int(value)) return *number != 0;
    return std::nullopt;
}

std::optional<bool> Tolerant::Switch(const Json& value) {
    if (const std::optional<bool> flag = Bool(value)) return flag;
    if (!value.IsText()) return std::nullopt;
    const std::string_view text = TrimView(value.AsText());
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

std::optional<double> Tolerant::Double(const Json& value) {
    if (value.IsBool()) return value.AsBool() ? 1 : 0;
    if (value.IsNumber() && std::isfinite(value.AsDouble())) return value.AsDouble();
    return ParseDouble(value.AsText());
}

std::optional<float> Tolerant::Float(const Json& value) {
    const std::optional<double> number = Double(value);
    if (!number || std::abs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*number);
}

std::optional<int> Tolerant::Int(const Json& value) {
    const std::optional<std::int64_t> number = Int64(value);
    if (!number || !std::in_range<int>(*number)) return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<std::int64_t> Tolerant::Int64(const Json& value) {
    constexpr double kInt64Limit = 0x1p63;

    // Integers skip the path through double, which would lose digits above 2^53.
    if (value.GetKind() == Json::Kind::Int) return value.AsInt64();
    if (value.IsText()) return ParseInt64(value.AsText());
    const std::optional<double> number = Double(value);
    // 2^63 as a double is one past the largest int64, so the limit itself is refused too.
    if (!number || std::abs(*number) >= kInt64Limit) return std::nullopt;
    return RoundToInt64(*number);
}

std::optional<std::int64_t> Tolerant::TimeMs(const Json& value) {
    // The date reading goes first, so a text that both readings accept counts as a date.
    if (const std::optional<DateTime> date = DateTime::ParseUtc(value.AsText())) return date->ToUnixMs();
    if (const std::optional<double> number = Double(value)) return TruncToInt64(*number);
    return std::nullopt;
}

std::vector<std::pair<int, Json>> Tolerant::NumberedEntries(const Json& value) {
    std::vector<std::pair<int, Json>> entries;
    for (JsonMember& child : value.Children()) {
        // Nothing is merged: two keys that parse to the same number both stay.
        if (const std::optional<int> number = ParseInt(child.key))
            entries.emplace_back(*number, std::move(child.value));
    }
    return entries;
}

}  // namespace vorlane
