#include "arcade/TuningReader.h"

#include "arcade/Tolerant.h"
#include "base/Format.h"
#include "base/Numbers.h"

namespace vorlane {

template <class T>
T TuningReader::Read(std::string_view key, std::optional<T> (*convert)(const Json&), T fallback, T min, T max) {
    if (!Has(key)) return fallback;
    if (const std::optional<T> value = convert(map[key])) {
        const T clamped = Clamp(*value, min, max);
        if (clamped != *value) {
            problems.push_back(Format("{0} is {1}, beyond {2} to {3}", key, map[key].Dump(), min, max));
        }
        return clamped;
    }
    allValid = false;
    problems.push_back(Format("{0} cannot be read from {1}", key, map[key].Dump()));
    return fallback;
}

bool TuningReader::Bool(std::string_view key, bool fallback) {
    return Read(key, Tolerant::Bool, fallback);
}

bool TuningReader::BoolOrInt(std::string_view key, bool fallback) {
    return Read(key, Tolerant::BoolOrInt, fallback);
}

int TuningReader::Int(std::string_view key, int fallback, int min, int max) {
    return Read(key, Tolerant::Int, fallback, min, max);
}

std::int64_t TuningReader::Int64(std::string_view key, std::int64_t fallback, std::int64_t min, std::int64_t max) {
    return Read(key, Tolerant::Int64, fallback, min, max);
}

float TuningReader::Float(std::string_view key, float fallback, float min, float max) {
    return Read(key, Tolerant::Float, fallback, min, max);
}

double TuningReader::Double(std::string_view key, double fallback, double min, double max) {
    return Read(key, Tolerant::Double, fallback, min, max);
}

std::int64_t TuningReader::TimeMs(std::string_view key, std::int64_t fallback) {
    return Read(key, Tolerant::TimeMs, fallback);
}

}  // namespace vorlane
