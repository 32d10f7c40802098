#pragma once

// The JSON readers of Utility, kept apart so that its other users need not compile the mapping.

#include <stdexcept>

#include "base/JsonMapping.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {

template <class T>
T Utility::GetValue(const Json& object, std::string_view key, T fallback) {
    const Json& member = object[key];
    if (member.IsNull()) return fallback;
    return FromJson<T>(member).value_or(std::move(fallback));
}

template <class T>
T Utility::GetDeserializedObject(const Json& object, std::string_view key, T fallback) {
    const Json* member = object.Find(key);
    if (!member) return fallback;

    std::string error;
    std::optional<T> value = FromJson<T>(*member, &error);
    if (!value) throw std::runtime_error(Concat(key, ": ", error));
    return std::move(*value);
}

}  // namespace vorlane
