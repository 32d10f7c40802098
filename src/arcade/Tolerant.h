#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// Converts values that an operator typed in, where a number may come as text and a switch as a number.
/// Null, a container and anything that does not convert give nothing.
class Tolerant {
public:
    /// A boolean, a number (true unless 0), or "true" or "false" in any letter case.
    static std::optional<bool> Bool(const Json& value);
    /// As Bool, and also a whole number given as text.
    static std::optional<bool> BoolOrInt(const Json& value);
    /// As Bool, and also "1" or "0" as text: a switch of the boosts' documents.
    static std::optional<bool> Switch(const Json& value);

    /// A finite number, also from text or a boolean.
    static std::optional<double> Double(const Json& value);
    static std::optional<float> Float(const Json& value);

    /// A whole number that fits. A real is rounded half to even, but text must hold a whole number.
    static std::optional<int> Int(const Json& value);
    static std::optional<std::int64_t> Int64(const Json& value);

    /// Epoch milliseconds from a number or a date-time text, which is UTC unless it names a zone.
    static std::optional<std::int64_t> TimeMs(const Json& value);

    /// The entries of a map whose keys are whole numbers, or the non-null items of a list by position.
    static std::vector<std::pair<int, Json>> NumberedEntries(const Json& value);
};

}  // namespace vorlane
