#pragma once

// The two templates of LocalDataManager, apart so that only their users compile the JSON mapping.

#include <map>

#include "base/JsonMapping.h"
#include "base/JsonPrint.h"
#include "base/RunState.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/save/LocalDataManager.h"

namespace vorlane {

/// What the codec writes of an equipment item's line, printed without its text.
template <>
struct JsonPrinter<OptionData> {
    static void Add(const OptionData& value, JsonPrint& print) {
        JsonPrinter<int>::Add(value.OptionKey, print);
        JsonPrinter<OrderedMap<BUFF_STAT, float>>::Add(value.OptionDic, print);
    }
};

template <class T>
void LocalDataManager::SaveJson(const std::string& path, const T& data) {
    // Most saves find their list as it was: its print costs a small part of its text.
    std::optional<std::uint64_t> print;
    try {
        print = JsonPrintOf(data);
    } catch (const std::exception&) {
        // A value that cannot be written: the save reports it as it serialises.
    }
    if (print && HoldsPrinted(path, *print)) return;
    SaveSerialised(path, [&data] { return ToJsonText(data); }, print);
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

template <class Record>
std::optional<std::vector<std::shared_ptr<Record>>> LocalDataManager::LoadRecordCopies(const std::string& path) {
    using List = std::vector<std::shared_ptr<Record>>;
    // The text of each file when it was last parsed, and what it gave. Parsing is most of what an opening of the bag
    // costs, and most openings find the files as the last one did.
    struct Parsed {
        std::string text;
        List records;
    };
    static std::map<std::string, Parsed> lastParsed;
    static const bool kForgotten = RunState::OnNewRun([] { lastParsed.clear(); });
    (void)kForgotten;

    const auto copies = [](const List& records) {
        List copied;
        copied.reserve(records.size());
        for (const auto& record : records) copied.push_back(record ? std::make_shared<Record>(*record) : nullptr);
        return copied;
    };
    std::optional<List> value;
    const std::string* offered = nullptr;
    LoadParsed(
        path,
        [&](const Json& document) {
            value = FromJson<List>(document);
            if (!value) return false;
            if (offered) lastParsed[path] = Parsed{*offered, copies(*value)};
            return true;
        },
        [&](const std::string& text) {
            offered = &text;
            const auto last = lastParsed.find(path);
            if (last == lastParsed.end() || last->second.text != text) return false;
            value = copies(last->second.records);
            return true;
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
