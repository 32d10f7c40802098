/*
 * Holds a JSON value as a kind and a union, whose text, array and object members are heap objects
 * that this value alone owns. The kind says which union member is live, so the accessors test it
 * before they read the payload. Reads on a value of another kind give a fallback, an empty span or
 * one shared Null; Push, Slot and Set instead replace such a value by an empty container first.
 * Copies are deep, and an assignment swaps with its by-value parameter, which then frees the old
 * content.
 */
#include "base/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <utility>

#include "base/Format.h"
#include "base/JsonTable.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// One object for the whole program, so that a failed look-up can return a reference and be
// followed by another: `json["a"]["b"]` is Null when `a` is not there.
const Json& NullValue() {
    static const Json null;
    return null;
}

/// The double nearest to the float's shortest decimal form, rather than its exact value.
double WidenThroughDecimal(float value) {
    // 0.1f is written as 1e-01 and read back as 0.1, where a plain widening would give
    // 0.10000000149.
    char digits[32];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::scientific).ptr;
    double widened = value;
    std::from_chars(digits, end, widened);
    // Rounding twice can, very rarely, land on a neighbouring float.
    return static_cast<float>(widened) == value ? widened : value;
}

bool SameNumber(const Json& a, const Json& b) {
    if (a.AsDouble() != b.AsDouble()) return false;
    // Large integers that differ can still share one double.
    return a.AsInt64() == b.AsInt64() && a.AsUInt64() == b.AsUInt64();
}

// The order of members does not count. The sizes must match because the search goes one way only:
// {a: 1} would otherwise equal {a: 1, b: 2}.
bool SameMembers(const Json& a, const Json& b) {
    return a.Size() == b.Size() && std::ranges::all_of(a.Members(), [&](const JsonMember& member) {
               const Json* other = b.Find(member.key);
               return other && *other == member.value;
           });
}

}  // namespace

Json::Json(float value) : Json(WidenThroughDecimal(value)) {}
Json::Json(std::string text) : kind(Kind::Text), payload{.text = new std::string(std::move(text))} {}
Json::Json(std::string_view text) : Json(std::string(text)) {}
Json::Json(const char* text) : Json(std::string(text ? text : "")) {}

Json Json::FromUnsigned(std::uint64_t value) {
    // A value below 2^63 becomes an Int, so UInt is left for those that a signed integer cannot
    // hold.
    if (std::in_range<std::int64_t>(value)) return static_cast<std::int64_t>(value);
    Json json;
    json.kind = Kind::UInt;
    json.payload.large = value;
    return json;
}

Json Json::Array(std::initializer_list<Json> items) {
    return ArrayOf(std::vector<Json>(items));
}

Json Json::ArrayOf(std::vector<Json> items) {
    Json json;
    // Allocated before the kind is set: if `new` throws, the destructor of `json` still sees Null
    // and frees nothing.
    json.payload.items = new std::vector<Json>(std::move(items));
    json.kind = Kind::Array;
    return json;
}

Json Json::Object() {
    Json json;
    json.payload.table = new Table();
    json.kind = Kind::Object;
    return json;
}

Json Json::ObjectWithRoom(std::size_t members) {
    Json json = Object();
    json.payload.table->Reserve(members);
    return json;
}

Json Json::Object(std::initializer_list<JsonMember> members) {
    Json json = ObjectWithRoom(members.size());
    for (const auto& [key, value] : members) json.Set(key, value);
    return json;
}

// The initializers copy the other's pointer, and the body then replaces it by a copy of the
// content. Should `new` throw there, no destructor runs for this object, so the other's content is
// not freed.
Json::Json(const Json& other) : kind(other.kind), payload(other.payload) {
    if (IsText()) payload.text = new std::string(*other.payload.text);
    if (IsArray()) payload.items = new std::vector<Json>(*other.payload.items);
    if (IsObject()) payload.table = new Table(*other.payload.table);
}

// The moved-from value becomes Null, so its destructor leaves alone the content that it still
// points to.
Json::Json(Json&& other) noexcept : kind(std::exchange(other.kind, Kind::Null)), payload(other.payload) {}

// The parameter is complete before the old content goes, so a value may be assigned from itself or
// from one of its own children.
Json& Json::operator=(Json other) noexcept {
    std::swap(kind, other.kind);
    std::swap(payload, other.payload);
    return *this;
}

Json::~Json() {
    if (IsText()) delete payload.text;
    if (IsArray()) delete payload.items;
    if (IsObject()) delete payload.table;
}

bool Json::AsBool(bool fallback) const {
    return IsBool() ? payload.flag : fallback;
}

int Json::AsInt(int fallback) const {
    return SaturatingCast<int>(AsInt64(fallback));
}

std::int64_t Json::AsInt64(std::int64_t fallback) const {
    switch (kind) {
        case Kind::Int: return payload.whole;
        case Kind::UInt: return SaturatingCast<std::int64_t>(payload.large);
        case Kind::Double: return SaturatingCast<std::int64_t>(payload.real);
        default: return fallback;
    }
}

std::uint64_t Json::AsUInt64(std::uint64_t fallback) const {
    switch (kind) {
        case Kind::Int: return SaturatingCast<std::uint64_t>(payload.whole);
        case Kind::UInt: return payload.large;
        case Kind::Double: return SaturatingCast<std::uint64_t>(payload.real);
        default: return fallback;
    }
}

float Json::AsFloat(float fallback) const {
    return static_cast<float>(AsDouble(fallback));
}

double Json::AsDouble(double fallback) const {
    switch (kind) {
        case Kind::Int: return static_cast<double>(payload.whole);
        case Kind::UInt: return static_cast<double>(payload.large);
        case Kind::Double: return payload.real;
        default: return fallback;
    }
}

const std::string& Json::AsText() const {
    static const std::string empty;
    return IsText() ? *payload.text : empty;
}

std::string Json::AsText(std::string_view fallback) const {
    return IsText() ? *payload.text : std::string(fallback);
}

std::string Json::ToText() const {
    switch (kind) {
        case Kind::Null: return {};
        // Qualified because the member function hides the free one. The text is `True` or `False`,
        // not JSON's spelling.
        case Kind::Bool: return vorlane::ToText(payload.flag);
        case Kind::Double: return vorlane::ToText(payload.real);
        case Kind::Text: return *payload.text;
        default: return Dump();
    }
}

std::size_t Json::Size() const {
    return IsArray() ? Items().size() : Members().size();
}

std::span<const Json> Json::Items() const {
    return IsArray() ? std::span<const Json>(*payload.items) : std::span<const Json>();
}

std::span<Json> Json::Items() {
    return IsArray() ? std::span<Json>(*payload.items) : std::span<Json>();
}

const Json& Json::operator[](std::size_t index) const {
    return index < Items().size() ? Items()[index] : NullValue();
}

// The returned reference holds only until the array next grows or is replaced.
Json& Json::Push(Json item) {
    if (!IsArray()) *this = Array();
    return payload.items->emplace_back(std::move(item));
}

void Json::EraseAt(std::size_t index) {
    // Items is empty for other kinds, so this test also keeps `payload.items` from being used when
    // it is not the live member.
    if (index < Items().size()) payload.items->erase(payload.items->begin() + static_cast<std::ptrdiff_t>(index));
}

std::span<const JsonMember> Json::Members() const {
    return IsObject() ? std::span(payload.table->Members()) : std::span<const JsonMember>();
}

const Json& Json::operator[](std::string_view key) const {
    const Json* found = Find(key);
    return found ? *found : NullValue();
}

const Json* Json::Find(std::string_view key) const {
    return IsObject() ? payload.table->Find(key) : nullptr;
}

Json* Json::Find(std::string_view key) {
    return IsObject() ? payload.table->Find(key) : nullptr;
}

Json& Json::Slot(std::string_view key) {
    if (!IsObject()) *this = Object();
    return payload.table->Slot(key);
}

Json& Json::Set(std::string_view key, Json value) {
    Slot(key) = std::move(value);
    return *this;
}

bool Json::Erase(std::string_view key) {
    return IsObject() && payload.table->Erase(key);
}

const Json& Json::AtPath(std::string_view path) const {
    const Json* node = this;
    for (const std::string_view step : SplitViews(path, '/', EmptyParts::Skip)) {
        // `rewards/1/id` takes item 1 where `rewards` is an array, and the member named `1` where
        // it is an object. A step that finds nothing leads to Null, and the steps after it stay
        // there.
        const std::optional<std::uint64_t> index = node->IsArray() ? ParseUInt64(step) : std::nullopt;
        node = index ? &(*node)[*index] : &(*node)[step];
    }
    return *node;
}

std::vector<JsonMember> Json::Children() const {
    std::vector<JsonMember> children(Members().begin(), Members().end());
    for (std::size_t i = 0; i < Items().size(); ++i) {
        // Null items are left out, but the others keep their positions as keys: [5, null, 7] gives
        // 0 and 2.
        if (!Items()[i].IsNull()) children.push_back({std::to_string(i), Items()[i]});
    }
    return children;
}

bool Json::operator==(const Json& other) const {
    // Numbers go first, since an Int and a Double can be equal; past this line, values of
    // different kinds never are.
    if (IsNumber() && other.IsNumber()) return SameNumber(*this, other);
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::Bool: return payload.flag == other.payload.flag;
        case Kind::Text: return *payload.text == *other.payload.text;
        case Kind::Array: return *payload.items == *other.payload.items;
        case Kind::Object: return SameMembers(*this, other);
        default: return true;
    }
}

std::ostream& operator<<(std::ostream& out, const Json& json) {
    return out << json.Dump();
}

}  // namespace vorlane
