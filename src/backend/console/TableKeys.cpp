/*
 * Loads the row keys of the game's tables and offers them as lookups for the tuning check.
 * GameTableKeys keeps one result for each resource folder, Load gathers the sets it needs through
 * RowKeys, and the functions in TuningKeys answer from those sets. The result is all or nothing:
 * one table missing or unreadable gives null.
 */
#include "backend/console/TableKeys.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "backend/services/Seeds.h"
#include "base/Log.h"
#include "base/Numbers.h"

namespace vorlane::backend {
namespace {

constexpr char kTables[] = "ScriptTables/DataTables";
/// What the game can grant: its goods and every table of things a player holds.
constexpr const char* kGrantable[] = {"Material", "Goods", "Ticket", "Item",  "CostumeItem",
                                      "UseItem",  "Jewel", "Piece",  "Skill", "Party"};

// The functions in keys point back at the sets beside them, so an object must stay where it was
// made: it is held by unique_ptr and not copied.
struct Loaded {
    std::set<int> grantable, product, material, attendance;
    std::set<std::string, std::less<>> reward;
    TuningKeys keys;
};

/// The row keys of one table, none where its file is missing or unreadable.
std::optional<std::vector<std::string>> RowKeys(const std::filesystem::path& resources, const std::string& table) {
    const std::filesystem::path file = resources / kTables / (table + ".json");
    std::error_code error;
    // With the error code, a folder that cannot be looked into counts as a missing file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    try {
        const Json rows = ReadJsonFile(file)["value"];
        std::vector<std::string> keys;
        for (const JsonMember& row : rows.Members()) keys.push_back(row.key);
        return keys;
    } catch (const std::exception& failure) {
        Log::Error("[Console] the table {0} cannot be read: {1}", table, failure.what());
        return std::nullopt;
    }
}

// Keys that are not whole numbers are passed over, and a number in several tables is kept once.
// False only when the table itself could not be read.
bool AddWhole(std::set<int>& into, const std::optional<std::vector<std::string>>& keys) {
    if (!keys) return false;
    for (const std::string& key : *keys) {
        if (const std::optional<int> whole = ParseInt(key)) into.insert(*whole);
    }
    return true;
}

std::unique_ptr<Loaded> Load(const std::filesystem::path& resources) {
    if (resources.empty()) return nullptr;
    auto loaded = std::make_unique<Loaded>();
    bool all = true;
    // The call stands before "&& all" so that it runs even after a failure: every table is tried,
    // and each unreadable one gets its line in the log.
    for (const char* table : kGrantable) all = AddWhole(loaded->grantable, RowKeys(resources, table)) && all;
    all = AddWhole(loaded->product, RowKeys(resources, "BM")) && all;
    all = AddWhole(loaded->material, RowKeys(resources, "Material")) && all;
    all = AddWhole(loaded->attendance, RowKeys(resources, "Attendance")) && all;
    const auto rewards = RowKeys(resources, "Reward");
    if (rewards) loaded->reward.insert(rewards->begin(), rewards->end());
    // A folder that lacks one of them is not the game's: a check against part of it would refuse what the game knows.
    if (!all || !rewards) return nullptr;

    // Moving the unique_ptr out of this function leaves the object in place, so this plain pointer
    // stays good as long as the object lives.
    const Loaded* held = loaded.get();
    loaded->keys = TuningKeys{
        .grantable = [held](int key) { return held->grantable.contains(key); },
        .product = [held](int key) { return held->product.contains(key); },
        .material = [held](int key) { return held->material.contains(key); },
        .attendance = [held](int key) { return held->attendance.contains(key); },
        .reward = [held](const std::string& key) { return held->reward.contains(key); },
    };
    return loaded;
}

}  // namespace

const TuningKeys* GameTableKeys(const std::filesystem::path& resources) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Loaded>> read;
    // Held while the tables are read, so that two first callers do not both load them.
    const std::lock_guard lock(mutex);
    auto found = read.find(resources.string());
    // A null result is kept as well: tables added to the folder later are not seen until the
    // process starts again.
    if (found == read.end()) found = read.emplace(resources.string(), Load(resources)).first;
    // Entries are never removed or replaced, so the pointer stays valid after the lock is let go.
    return found->second ? &found->second->keys : nullptr;
}

}  // namespace vorlane::backend
