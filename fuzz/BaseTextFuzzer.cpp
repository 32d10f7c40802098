// The readers of text that comes from outside: JSON, translated formats and dates.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A refused text is fine; an accepted one must equal itself after being written out and parsed
    // again.
    if (const auto json = Json::Parse(text); json && Json::Parse(json->Dump()) != json) std::abort();
    if (const auto time = DateTime::Parse(text); time && DateTime::Parse(time->ToIso()) != time) std::abort();
    DateTime::ParseHttpDate(text);
    // The input is the format string itself, so its placeholders meet arguments of several types,
    // the least 64-bit integer among them.
    Format(text, INT64_MIN, -1234.5678, 1e-30f, DateTime(2025, 3, 9), TimeSpan(30, 2, 1));
    return 0;
}
