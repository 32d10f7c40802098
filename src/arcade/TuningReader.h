#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// Reads the keys of one remote map through the Tolerant converters.
///
/// An absent key gives its fallback, and so does a bad value; a good one is clamped to its bounds. A feature
/// that drops the whole update for one bad value reads into locals and then asks AllValid.
/// Anything but a map reads as an empty one.
class TuningReader {
public:
    /// @param map must outlive the reader.
    explicit TuningReader(const Json& map) : map(map) {}
    explicit TuningReader(Json&&) = delete;

    bool Has(std::string_view key) const { return !map[key].IsNull(); }

    bool Bool(std::string_view key, bool fallback = false);
    bool BoolOrInt(std::string_view key, bool fallback = false);
    int Int(std::string_view key, int fallback, int min = kLowest<int>, int max = kHighest<int>);
    std::int64_t Int64(std::string_view key, std::int64_t fallback, std::int64_t min = kLowest<std::int64_t>,
                       std::int64_t max = kHighest<std::int64_t>);
    float Float(std::string_view key, float fallback, float min = kLowest<float>, float max = kHighest<float>);
    double Double(std::string_view key, double fallback, double min = kLowest<double>, double max = kHighest<double>);
    std::int64_t TimeMs(std::string_view key, std::int64_t fallback = 0);

    /// False once a key that was present could not be converted.
    bool AllValid() const { return allValid; }
    /// What was not read as written, one sentence a key: a value that could not be converted, and one beyond its
    /// bounds, which reads as the bound. The console refuses an edit with any.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    template <class T>
    static constexpr T kLowest = std::numeric_limits<T>::lowest();
    template <class T>
    static constexpr T kHighest = std::numeric_limits<T>::max();

    template <class T>
    T Read(std::string_view key, std::optional<T> (*convert)(const Json&), T fallback, T min = kLowest<T>,
           T max = kHighest<T>);

    const Json& map;
    bool allValid = true;
    std::vector<std::string> problems;
};

}  // namespace vorlane
