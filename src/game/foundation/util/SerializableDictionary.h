#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {

/// A map that a template describes by two parallel lists, from which it is rebuilt once they are filled.
template <class Key, class Value>
class SerializableDictionary : public OrderedMap<Key, Value> {
public:
    std::vector<Key> g_InspectorKeys;
    std::vector<Value> g_InspectorValues;

    /// Throws std::invalid_argument for a key that is already there.
    void Add(const Key& key, Value value) {
        if (!this->emplace(key, std::move(value)).second) throw std::invalid_argument("the key is already there");
        SyncInspectorFromDictionary();
    }

    void Remove(const Key& key) {
        this->erase(key);
        SyncInspectorFromDictionary();
    }

    /// Rebuilds the map, unless the lists differ in length.
    void OnAfterDeserialize() {
        if (g_InspectorKeys.size() == g_InspectorValues.size()) SyncDictionaryFromInspector();
    }

    void SyncInspectorFromDictionary() {
        g_InspectorKeys = this->Keys();
        g_InspectorValues = this->Values();
    }

    /// Stops at the first repeated key.
    void SyncDictionaryFromInspector() {
        this->clear();
        for (std::size_t i = 0; i < g_InspectorKeys.size(); ++i) {
            if (this->emplace(g_InspectorKeys[i], g_InspectorValues.at(i)).second) continue;
            Debug::LogError("중복된 키가 있습니다.");
            return;
        }
    }
};

}  // namespace vorlane
