#pragma once

// The two templates of LocalDataManager, apart so that only their users compile the JSON mapping.

#include "base/JsonMapping.h"
#include "game/foundation/save/LocalDataManager.h"

namespace vorlane {

template <class T>
void LocalDataManager::SaveJson(const std::string& path, const T& data) {
    SaveSerialised(path, [&data] { return ToJsonText(data); });
}

template <class T>
std::optional<T> LocalDataManager::LoadJson(const std::string& path) {
    std::optional<T> value;
    LoadParsed(path, [&value](const Json& document) {
        value = FromJson<T>(document);
        return value.has_value();
    });
    return value;
}

/// A stored list of records without its null entries. Empty when the file is missing or unreadable.
template <class Record>
std::vector<std::shared_ptr<Record>> LoadRecords(const std::string& path) {
    using List = std::vector<std::shared_ptr<Record>>;
    List records = LocalDataManager::LoadJson<List>(path).value_or(List());
    std::erase(records, nullptr);
    return records;
}

}  // namespace vorlane
