#include "backend/protocol/Values.h"

#include <cmath>

#include "backend/protocol/Refusal.h"

namespace vorlane::backend {
namespace {

constexpr char kServerKey[] = "$server";
constexpr char kServerTime[] = "time";
constexpr char kTimeKey[] = "$time";

/// With the deepest path and a message's envelope this stays within what Json::Parse reads back.
constexpr int kMaxValueDepth = 24;
constexpr size_t kMaxValueParts = 20'000;

void CheckPart(const Json& part, int depth, size_t& partsSeen) {
    if (depth > kMaxValueDepth) throw Refusal::Invalid("the value is nested too deeply");
    if (++partsSeen > kMaxValueParts) throw Refusal::Invalid("the value has too many parts");
    if (!std::isfinite(part.AsDouble())) throw Refusal::Invalid("a number is out of range");

    for (const Json& item : part.Items()) CheckPart(item, depth + 1, partsSeen);
    for (const auto& [key, member] : part.Members()) CheckPart(member, depth + 1, partsSeen);
}

}  // namespace

Json ServerTimeMark() {
    return Json::Object({{kServerKey, kServerTime}});
}

Json MakeTime(int64_t unixMs) {
    return Json::Object({{kTimeKey, unixMs}});
}

std::optional<int64_t> ReadTime(const Json& value) {
    if (value.Size() != 1 || !value[kTimeKey].IsInteger()) return std::nullopt;
    return value[kTimeKey].AsInt64();
}

void CheckValue(const Json& value) {
    size_t partsSeen = 0;
    CheckPart(value, 0, partsSeen);
}

void FillServerTime(Json& value, const Json& now) {
    if (value.Size() == 1 && value[kServerKey].AsText() == kServerTime) {
        value = now;
        return;
    }
    for (Json& item : value.Items()) FillServerTime(item, now);
    for (const JsonMember& member : value.Members()) FillServerTime(*value.Find(member.key), now);
}

Json ParseOrRefuse(std::string_view text) {
    std::optional<Json> parsed = Json::Parse(text);
    if (!parsed) throw Refusal::Invalid("malformed JSON");
    return std::move(*parsed);
}

}  // namespace vorlane::backend
