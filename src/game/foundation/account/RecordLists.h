#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "base/Numbers.h"

namespace vorlane {

/// The first record with that key, or null: `FindRecord(account.MaterialList, &InvenMaterial::MaterialKey, 2504)`.
template <class Record, class KeyOf, class Key>
std::shared_ptr<Record> FindRecord(const std::vector<std::shared_ptr<Record>>& list, KeyOf keyOf, const Key& key) {
    for (const std::shared_ptr<Record>& record : list) {
        if (record && std::invoke(keyOf, *record) == key) return record;
    }
    return nullptr;
}

/// Appends a blank record with that key and returns it.
template <class Record>
std::shared_ptr<Record> AppendRecord(std::vector<std::shared_ptr<Record>>& list, int Record::* keyField, int key) {
    auto record = std::make_shared<Record>();
    (*record).*keyField = key;
    list.push_back(record);
    return record;
}

/// The first record with that key. A missing one is appended blank.
template <class Record>
std::shared_ptr<Record> FindOrAppendRecord(std::vector<std::shared_ptr<Record>>& list, int Record::* keyField,
                                           int key) {
    const std::shared_ptr<Record> found = FindRecord(list, keyField, key);
    return found ? found : AppendRecord(list, keyField, key);
}

/// Adds to the stack of that key. A new stack takes the number after `lastUid`, which moves on.
template <class Stack>
std::shared_ptr<Stack> AddToStack(std::vector<std::shared_ptr<Stack>>& list, int Stack::* keyField, int key, int count,
                                  int& lastUid) {
    std::shared_ptr<Stack> stack = FindRecord(list, keyField, key);
    if (!stack) {
        stack = AppendRecord(list, keyField, key);
        stack->UID = ++lastUid;
    }
    stack->Count = SaturatingAdd(stack->Count, count);
    return stack;
}

/// The entry at a position, or zero when the list is shorter.
template <class Value>
Value ValueAt(const std::vector<Value>& list, std::size_t position) {
    return position < list.size() ? list[position] : Value();
}

/// Lengthens a short list with zeros, and leaves a longer one alone.
template <class Value>
void PadTo(std::vector<Value>& list, std::size_t length) {
    if (list.size() < length) list.resize(length);
}

}  // namespace vorlane
