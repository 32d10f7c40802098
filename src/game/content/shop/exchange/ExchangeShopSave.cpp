/*
 * Keeps how often each shop entry was exchanged in each period, as a JSON file with a copy in
 * memory. Count and Add both reach the entries through Data, which loads the file when needed and
 * drops the copy once the file on disk differs from the text remembered. Add changes that copy in
 * place, writes the whole list and remembers the new text. The period is part of what identifies
 * an entry, so a new day, week or month counts from zero without a reset.
 */
#include <algorithm>
#include <exception>
#include <optional>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/Debug.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

struct StoredEntry {
    std::string id;
    std::string period;
    int count = 0;
    VORLANE_JSON_FIELDS(id, period, count);
};

struct StoredFile {
    int v = 1;
    // Both the list and each element may be absent: ParseFile takes an absent list as empty and
    // skips absent elements.
    std::optional<std::vector<std::optional<StoredEntry>>> list;
    VORLANE_JSON_FIELDS(v, list);
};

struct Cache {
    std::optional<ExchangeShopSave::FileData> data;
    /// What the file held when it was read or written: another content means someone replaced it.
    std::string text;
    // Set once the content was loaded or written. It tells a file that has vanished, which drops
    // the copy, from one that was not there yet.
    bool seen = false;
};

Cache& C() {
    static Cache cache;
    [[maybe_unused]] static const bool kept = RunState::Keep(cache);
    return cache;
}

// Gives nothing when the text does not parse, which makes Data go on to its next source.
std::optional<ExchangeShopSave::FileData> ParseFile(const std::string& text) {
    const std::optional<StoredFile> stored = FromJsonText<StoredFile>(text);
    if (!stored) return std::nullopt;
    ExchangeShopSave::FileData data{.v = stored->v};
    for (const auto& entry : stored->list.value_or(std::vector<std::optional<StoredEntry>>())) {
        if (entry) data.list.push_back({entry->id, entry->period, entry->count});
    }
    return data;
}

std::string Serialise(const ExchangeShopSave::FileData& data) {
    // The list is set to an empty vector at once, because the loop below dereferences the
    // optional.
    StoredFile stored{.v = data.v, .list = std::vector<std::optional<StoredEntry>>()};
    for (const auto& entry : data.list) stored.list->push_back(StoredEntry{entry.id, entry.period, entry.count});
    return ToJsonText(stored);
}

/// An entry of a day, week or month that is over; the whole game's entries and the current periods' never are.
bool HasEnded(const ExchangeShopSave::Entry& entry) {
    static constexpr std::pair<char, const char*> kinds[] = {{'D', "daily"}, {'W', "weekly"}, {'M', "monthly"}};
    // The first letter names the kind, and a key of that kind is over when it is not the current
    // one. "ALL" begins with none of the three letters, so it falls through to false.
    for (const auto& [letter, limit] : kinds) {
        if (!entry.period.empty() && entry.period.front() == letter) {
            return entry.period != ExchangeShopSave::PeriodKey(limit);
        }
    }
    return false;
}

}  // namespace

std::string ExchangeShopSave::FilePath() {
    return DataFolder::PathOf(FILE_NAME);
}

std::string ExchangeShopSave::PeriodKey(const std::string& limit) {
    const DateTime today = ServerClock::LocalNow().Date();
    if (limit == "daily") return "D" + today.ToString("yyyyMMdd");
    // Steps back to the day whose weekday number is 0, so the whole week shares one key: number 3
    // on the 10th gives the 7th.
    if (limit == "weekly") return "W" + today.AddDays(-static_cast<int>(today.DayOfWeek())).ToString("yyyyMMdd");
    if (limit == "monthly") return "M" + today.ToString("yyyyMM");
    // Every other limit text ends here, and its count is for the whole game.
    return "ALL";
}

void ExchangeShopSave::Invalidate() {
    C() = Cache();
}

// The reference points into the cache. A later call of Data or Invalidate may replace what it
// points to, so fetch it afresh instead of keeping it.
ExchangeShopSave::FileData& ExchangeShopSave::Data() {
    Cache& c = C();
    const std::string path = FilePath();
    if (c.data) {
        const bool exists = Files::Exists(path);
        if (exists) {
            // A read that fails leaves the copy in place; only a text that was read and differs
            // drops it.
            if (const std::optional<std::string> text = Files::Read(path); text && *text != c.text) c.data.reset();
        } else if (c.seen) {
            c.data.reset();
        }
    }
    if (!c.data) {
        // A damaged file falls back to the copies that the atomic writer keeps, as every save file does.
        for (const std::string& candidate : {path, path + ".tmp"}) {
            if (!Files::Exists(candidate)) continue;
            const std::optional<std::string> text = Files::ReadRetrying(candidate);
            if (!text) continue;
            if (std::optional<FileData> data = ParseFile(*text)) {
                c.data = std::move(data);
                // The main file's text is remembered even when the entries came from the copy,
                // since the check above compares with the main file.
                c.text = candidate == path ? *text : Files::Read(path).value_or("");
                c.seen = true;
                break;
            }
        }
        // A ruined file: what last landed in it, or the content before.
        for (const LocalDataManager::Fallback& fallback :
             c.data ? std::vector<LocalDataManager::Fallback>() : LocalDataManager::FallbacksOf(path)) {
            // Reached only when neither candidate could be parsed; the first fallback that parses
            // wins.
            if (std::optional<FileData> data = ParseFile(fallback.text)) {
                c.data = std::move(data);
                c.text = Files::Read(path).value_or("");
                c.seen = true;
                break;
            }
        }
    }
    // With nothing readable the list starts empty. The seen flag stays false, so an absent file is
    // not mistaken for a removed one on the next call.
    if (!c.data) c.data = FileData();
    return *c.data;
}

int ExchangeShopSave::Count(const std::string& id, const std::string& limit) {
    const std::string period = PeriodKey(limit);
    for (const Entry& entry : Data().list) {
        if (entry.id == id && entry.period == period) return entry.count;
    }
    return 0;
}

void ExchangeShopSave::Add(const std::string& id, const std::string& limit, int n) {
    try {
        FileData& data = Data();
        const std::string period = PeriodKey(limit);
        auto found = std::ranges::find_if(data.list, [&](const Entry& e) { return e.id == id && e.period == period; });
        if (found == data.list.end()) found = data.list.insert(data.list.end(), Entry{id, period, 0});
        found->count = SaturatingAdd(found->count, n);

        // Over the cap, only periods that are over give way, oldest first: an entry of the whole game or of the
        // current period is a limit still in force.
        for (auto it = data.list.begin(); data.list.size() > MAX_ENTRIES && it != data.list.end();) {
            // New entries are appended, so the front is the oldest. Erasing can invalidate the
            // iterator found above, which must not be used from here on. If no more periods are
            // over, the list stays above the cap.
            it = HasEnded(*it) ? data.list.erase(it) : it + 1;
        }

        const std::string text = Serialise(data);
        LocalDataManager::WriteTextAtomic(FilePath(), text);
        // Reads the file back so that the next comparison in Data matches what is really on disk;
        // the text just written stands in when that read fails.
        C().text = Files::Read(FilePath()).value_or(text);
        C().seen = true;
    } catch (const std::exception& error) {
        Debug::LogWarning("[ExchangeShop] save: {0}", error.what());
    }
}

}  // namespace vorlane
