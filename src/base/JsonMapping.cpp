/*
 * Converts numbers, booleans, text and dates between JSON and C++, and runs the field loops that
 * records share. The header's templates reach integers through ReadSigned and ReadUnsigned, and
 * records through WriteFields and ReadFields, which call each field's codec by an erased pointer.
 * A failing reader fills the JsonError and returns false, and enclosing readers add their step to
 * its path as they pass that false up.
 */
#include "base/JsonMapping.h"

#include <cmath>

#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

constexpr double kTwoToThe63 = 0x1p63;
constexpr double kTwoToThe64 = 0x1p64;

std::string_view Describe(const Json& json) {
    switch (json.GetKind()) {
        case Json::Kind::Null: return "null";
        case Json::Kind::Bool: return "a boolean";
        case Json::Kind::Text: return "text";
        case Json::Kind::Array: return "a list";
        case Json::Kind::Object: return "a map";
        default: return "a number that does not fit";
    }
}

/// The integer that a number or its text stands for, a real being rounded; null when there is none.
Json ToInteger(const Json& json) {
    if (json.IsInteger()) return json;
    // Text is tried as an integer first so that long ones keep every digit: "9007199254740993"
    // read through a double would end in 2.
    if (const auto whole = ParseInt64(json.AsText())) return *whole;
    if (const auto large = ParseUInt64(json.AsText())) return *large;

    const std::optional<double> real = json.IsDouble() ? json.AsDouble() : ParseDouble(json.AsText());
    // The negated range test also refuses NaN, which fails every comparison. The upper bound is
    // strict because 2^64 is exact as a double while 2^64 - 1 would round up to it.
    if (!real || !(*real >= -kTwoToThe63 && *real < kTwoToThe64)) return nullptr;
    const double rounded = RoundHalfEven(*real);
    // Only the unsigned path reaches values from 2^63 up. Json stores a smaller result as Int
    // again, which ReadSigned relies on.
    return rounded < 0 ? Json(TruncToInt64(rounded)) : Json(TruncToUInt64(rounded));
}

template <class Real>
bool ReadReal(const Json& json, Real& out, JsonError& error) {
    if (json.IsNull()) return true;
    const std::optional<double> wide = json.IsNumber() ? json.AsDouble() : ParseDouble(json.AsText());
    // Checked after narrowing: 1e39 is finite as a double but not as a float, so only the float
    // reader refuses it.
    if (!wide || !std::isfinite(static_cast<Real>(*wide))) return error.Expected("a number", json);
    out = static_cast<Real>(*wide);
    return true;
}

}  // namespace

bool JsonError::Expected(std::string_view what, const Json& found) {
    reason = std::string("expected ").append(what).append(", found ").append(Describe(found));
    return false;
}

bool JsonError::Within(std::string_view step) {
    // Steps arrive innermost first as the calls unwind, so each goes in front: "rate", then "0",
    // then "craft" give "craft/0/rate".
    path = path.empty() ? std::string(step) : std::string(step) + "/" + path;
    return false;
}

std::string JsonError::Message() const {
    return path.empty() ? reason : path + ": " + reason;
}

namespace json_detail {

bool ReadSigned(const Json& json, std::int64_t min, std::int64_t max, std::int64_t& out, JsonError& error) {
    if (json.IsNull()) return true;
    const Json integer = ToInteger(json);
    // The kind is tested because AsInt64 saturates: a UInt would become the largest signed value
    // and pass for a 64-bit field.
    if (integer.GetKind() != Json::Kind::Int || integer.AsInt64() < min || integer.AsInt64() > max) {
        return error.Expected("an integer", json);
    }
    out = integer.AsInt64();
    return true;
}

bool ReadUnsigned(const Json& json, std::uint64_t max, std::uint64_t& out, JsonError& error) {
    if (json.IsNull()) return true;
    const Json integer = ToInteger(json);
    // A negative must be caught before AsUInt64, which would saturate -1 to 0 and let it pass.
    if (integer.IsNull() || integer.AsInt64() < 0 || integer.AsUInt64() > max) {
        return error.Expected("an unsigned integer", json);
    }
    out = integer.AsUInt64();
    return true;
}

FieldNames SplitFieldList(std::string_view list) {
    FieldNames names = SplitViews(list, ',');
    // The macro's text keeps the space after a comma, as in "Count, FreeCount". The names are
    // views into `list`, which must outlive them.
    for (std::string_view& name : names) name = TrimView(name);
    return names;
}

Json WriteFields(const FieldNames& names, std::span<const FieldSource> fields) {
    Json json = Json::ObjectWithRoom(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) json.Set(names.at(i), fields[i].write(fields[i].address));
    return json;
}

bool ReadFields(const Json& json, const FieldNames& names, std::span<const FieldTarget> fields, JsonError& error) {
    if (!json.IsObject() && !json.IsNull()) return error.Expected("a record", json);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Json* member = json.Find(names.at(i));
        // An absent member leaves its field untouched. A failing one ends the loop with earlier
        // fields already overwritten.
        if (member && !fields[i].read(*member, fields[i].address, error)) return error.Within(names[i]);
    }
    return true;
}

}  // namespace json_detail

Json JsonCodec<bool>::Write(const bool& value) {
    return value;
}

bool JsonCodec<bool>::Read(const Json& json, bool& out, JsonError& error) {
    if (json.IsNull() || json.IsBool()) {
        out = json.AsBool(out);
    } else if (json.IsNumber()) {
        // Compared as a real, since 0.5 truncated to an integer would count as false.
        out = json.AsDouble() != 0;
    } else if (const std::optional<bool> word = ParseBool(json.AsText())) {
        out = *word;
    } else {
        return error.Expected("a boolean", json);
    }
    return true;
}

Json JsonCodec<float>::Write(const float& value) {
    return value;
}

bool JsonCodec<float>::Read(const Json& json, float& out, JsonError& error) {
    return ReadReal(json, out, error);
}

Json JsonCodec<double>::Write(const double& value) {
    return value;
}

bool JsonCodec<double>::Read(const Json& json, double& out, JsonError& error) {
    return ReadReal(json, out, error);
}

Json JsonCodec<std::string>::Write(const std::string& value) {
    return value;
}

bool JsonCodec<std::string>::Read(const Json& json, std::string& out, JsonError& error) {
    // Containers are refused first because ToText would turn them into JSON text. Null becomes ""
    // and so clears the field.
    if (json.IsArray() || json.IsObject()) return error.Expected("text", json);
    out = json.ToText();
    return true;
}

Json JsonCodec<DateTime>::Write(const DateTime& value) {
    return value.ToIso();
}

bool JsonCodec<DateTime>::Read(const Json& json, DateTime& out, JsonError& error) {
    if (json.IsNull()) return true;
    const std::optional<DateTime> time = DateTime::Parse(json.AsText());
    if (!time) return error.Expected("a date", json);
    out = *time;
    return true;
}

Json JsonCodec<Json>::Write(const Json& value) {
    return value;
}

bool JsonCodec<Json>::Read(const Json& json, Json& out, JsonError&) {
    out = json;
    return true;
}

}  // namespace vorlane
