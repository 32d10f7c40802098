/*
 * Converts values between their text and the table's form; on reading, a leading zero byte marks a
 * packed value.
 */
#include "backend/store/PostgresValues.h"

#include <stdexcept>

#include "base/Encoding.h"

namespace vorlane::backend::postgres {

std::string_view StoredForm(std::string_view text, std::string& room) {
    if (PacksAsItself(text)) return text;
    // Sized for the packing first, then cut to the length written. The returned view points into
    // `room`, so it lasts until `room` changes.
    room.resize(text.size() + kPackedExtraBytes);
    room.resize(PackBase64Run(text, room.data()));
    return room;
}

std::optional<std::string> UnpackedText(std::string_view stored) {
    if (stored.empty() || stored.front() != '\0') return std::nullopt;
    std::optional<std::string> text = UnpackBase64Run(stored);
    if (!text) throw std::runtime_error("store: a value in the database is garbled");
    return text;
}

Value ValueOf(std::string_view stored) {
    std::optional<std::string> text = UnpackedText(stored);
    return text ? MakeValue(std::move(*text)) : MakeValue(stored);
}

}  // namespace vorlane::backend::postgres
