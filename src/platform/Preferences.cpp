#include "platform/Preferences.h"
#include "platform/PreferenceRevision.h"
#include "platform/PreferencesText.h"

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

#include "base/Json.h"
#include "base/Log.h"
#include "base/RunState.h"
#include "platform/FolderSyncs.h"

namespace vorlane {
namespace {

// One JSON object, in which a value's kind is its type.
constexpr const char* kFileName = Preferences::kFileName;
constexpr const char* kBackupName = "preferences.bak";
constexpr const char* kTemporaryName = "preferences.tmp";
constexpr const char* kDamagedName = "preferences.damaged";

Preferences::Type TypeOfValue(const Json& value) {
    if (value.IsInteger()) return Preferences::Type::Int;
    if (value.IsDouble()) return Preferences::Type::Float;
    return value.IsText() ? Preferences::Type::String : Preferences::Type::None;
}

/// A value, and its member of the file's text as the last flush since its change printed it.
struct Entry {
    Json value;
    /// Empty until printed.
    std::string printed;
    /// Its member of the text of `Preferences::Values()`, the value as its getter gives it. Empty until printed.
    std::string printedAsGot;
};

/// The entries in the order of their keys, as the file's text keeps them, with an index by the keys' hash, which
/// finds one of the hundred or so keys of twenty letters in one comparison where the tree's walk makes seven: the
/// getters read a hundred thousand values in an hour of play.
class Values {
public:
    using Map = std::map<std::string, Entry, std::less<>>;

    Values() = default;
    // The index points into the tree's nodes, which a move hands over as they are and a copy would not.
    Values(Values&&) = default;
    Values& operator=(Values&&) = default;
    Values(const Values&) = delete;
    Values& operator=(const Values&) = delete;

    Map::iterator begin() { return map.begin(); }
    Map::iterator end() { return map.end(); }

    Map::iterator find(std::string_view key) {
        const auto found = index.find(key);
        return found == index.end() ? map.end() : found->second;
    }

    void emplace(std::string key, Entry entry) {
        const auto [placed, added] = map.emplace(std::move(key), std::move(entry));
        if (added) index.emplace(placed->first, placed);
    }

    /// Whether the key was there.
    bool erase(std::string_view key) {
        const auto found = index.find(key);
        if (found == index.end()) return false;
        const Map::iterator entry = found->second;
        index.erase(found);
        map.erase(entry);
        return true;
    }

    void clear() {
        index.clear();
        map.clear();
    }

private:
    Map map;
    std::unordered_map<std::string_view, Map::iterator> index;
};

/// The values in memory and their file. Its user holds the lock.
class Store {
public:
    Values values;
    bool dirty = false;
    /// The FlushHolds that live.
    int holds = 0;
    /// Everything was deleted, so the older copies of the file must go too.
    bool wiped = false;

    void EnsureLoaded() {
        if (std::exchange(loaded, true)) return;
        if (Load(kFileName)) return;

        // A folder or another thing at the store's name is set aside as a damaged file is: left there, it would make
        // every flush of the run fail.
        if (Files::Exists(kFileName) || Files::DirectoryExists(kFileName)) {
            // Set aside, so that the next flush neither destroys it nor makes it the backup.
            const FileStatus aside = Files::Move(kFileName, kDamagedName);
            problem = aside ? "[Preferences] the store could not be read and was set aside"
                            : "[Preferences] the store could not be read, nor set aside: " + aside.message;
        }
        dirty = Load(kBackupName);
    }

    FileStatus Save() {
        // The object as its writer would print it, members in the order of their keys, of which only those that
        // changed since the last flush are printed again.
        std::string text;
        text.reserve(printedSize);
        text += '{';
        for (auto& [key, entry] : values) {
            if (entry.printed.empty()) entry.printed = Json(key).Dump().append(":").append(entry.value.Dump());
            if (text.size() > 1) text += ',';
            text += entry.printed;
        }
        text += '}';
        printedSize = text.size();
        // Values set and set back leave the file as it stands.
        if (!wiped && Files::Holds(kFileName, text)) {
            dirty = false;
            return {};
        }
        FileStatus status = Files::WriteStaging(kTemporaryName, text, kFileName, kBackupName);
        if (status) {
            // Replace changes nothing where either file is not there.
            status = Files::Replace(kTemporaryName, kFileName, kBackupName);
            if (!status && !Files::Exists(kFileName)) status = Files::Move(kTemporaryName, kFileName);
        }
        if (status && std::exchange(wiped, false)) {
            Files::Delete(kBackupName);
            Files::Delete(kDamagedName);
        }
        dirty = !status;
        if (!status) problem = "[Preferences] flush failed: " + status.message;
        return status;
    }

    bool HasProblem() const { return !problem.empty(); }
    std::string TakeProblem() { return std::exchange(problem, {}); }

private:
    bool Load(const std::string& name) {
        // Tried twice: the backup is a flush older.
        const std::optional<std::string> text = Files::ReadRetrying(name);
        const std::optional<Json> document = Json::Parse(text.value_or(""));
        if (!document || !document->IsObject()) return false;
        for (const auto& [key, value] : document->Members()) {
            if (TypeOfValue(value) != Preferences::Type::None) values.emplace(key, Entry{.value = value});
        }
        return true;
    }

    bool loaded = false;
    std::string problem;
    std::size_t printedSize = 0;
};

/// Counts the changes of any value, for the copies kept by those that read one every frame.
constinit std::atomic<std::uint64_t> revision = 0;

/// The changes of the keys that share each counter, and of every value at once (a reload, a wipe), for the copies of
/// one value kept by those that read it every tick while others change.
constexpr std::size_t kKeyCounters = 64;
constinit std::array<std::atomic<std::uint64_t>, kKeyCounters> keyChanges{};
constinit std::atomic<std::uint64_t> wholeChanges = 0;

std::size_t CounterOf(std::string_view key) {
    return std::hash<std::string_view>{}(key) % kKeyCounters;
}

void NoteChangeOf(std::string_view key) {
    ++keyChanges[CounterOf(key)];
    ++revision;
}

/// Holds the lock on the store. What went wrong is logged after the lock is given up, because a log
/// listener may itself use the preferences.
class LockedStore {
public:
    LockedStore() : lock(Shared().mutex) {}
    ~LockedStore() {
        // Nearly always nothing went wrong, and the lock is let go at once.
        if (!Shared().store.HasProblem()) return;
        const std::string problem = Shared().store.TakeProblem();
        lock.unlock();
        Log::Warning(problem);
    }

    Store* operator->() const {
        Shared().store.EnsureLoaded();
        return &Shared().store;
    }

    /// Null when absent.
    const Json& Value(std::string_view key) const {
        static const Json absent;
        const auto found = (*this)->values.find(key);
        return found == (*this)->values.end() ? absent : found->second.value;
    }

    void Forget() const {
        const int holds = Shared().store.holds;
        Shared().store = Store();
        Shared().store.holds = holds;
    }

private:
    struct SharedState {
        std::mutex mutex;
        Store store;
    };

    static SharedState& Shared() {
        static auto* state = new SharedState();  // never destroyed: saves can run during exit
        return *state;
    }

    std::unique_lock<std::mutex> lock;
};

void Set(std::string_view key, Json value) {
    static const Json absent;
    const LockedStore store;
    // Found once, for the comparison and for the change.
    const auto found = store->values.find(key);
    const Json& old = found == store->values.end() ? absent : found->second.value;
    if (old.GetKind() == value.GetKind() && old == value) return;
    // A key that is there keeps its node: a value written on every kill then costs only its own copy.
    if (found != store->values.end()) {
        found->second.value = std::move(value);
        found->second.printed.clear();
        found->second.printedAsGot.clear();
    } else {
        store->values.emplace(std::string(key), Entry{.value = std::move(value)});
    }
    store->dirty = true;
    NoteChangeOf(key);
}

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) {
    const LockedStore store;
    const Json& value = store.Value(key);
    return value.IsInteger() ? value.AsInt() : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    const LockedStore store;
    const Json& value = store.Value(key);
    return value.IsDouble() ? value.AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return LockedStore().Value(key).AsText(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // The file has no form for what is not finite.
    constexpr float kLargest = std::numeric_limits<float>::max();
    Set(key, std::isnan(value) ? 0.0f : std::clamp(value, -kLargest, kLargest));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, value);
}

bool Preferences::HasKey(std::string_view key) {
    return TypeOf(key) != Type::None;
}

std::vector<std::pair<std::string_view, std::string>> Preferences::GetStrings(std::span<const std::string_view> keys) {
    std::vector<std::pair<std::string_view, std::string>> found;
    const LockedStore store;
    for (const std::string_view key : keys) {
        const Json& value = store.Value(key);
        if (TypeOfValue(value) != Type::None) found.emplace_back(key, value.AsText({}));
    }
    return found;
}

std::vector<std::pair<std::string_view, int>> Preferences::GetInts(std::span<const std::string_view> keys) {
    std::vector<std::pair<std::string_view, int>> found;
    const LockedStore store;
    for (const std::string_view key : keys) {
        const Json& value = store.Value(key);
        if (TypeOfValue(value) != Type::None) found.emplace_back(key, value.IsInteger() ? value.AsInt() : 0);
    }
    return found;
}

Preferences::Type Preferences::TypeOf(std::string_view key) {
    return TypeOfValue(LockedStore().Value(key));
}

std::vector<std::string> Preferences::Keys() {
    const LockedStore store;
    std::vector<std::string> keys;
    for (const auto& entry : store->values) keys.push_back(entry.first);
    return keys;
}

Json Preferences::Values() {
    const LockedStore store;
    Json values = Json::Object();
    for (const auto& [key, entry] : store->values) {
        switch (TypeOfValue(entry.value)) {
            case Type::Int: values.Set(key, entry.value.AsInt()); break;
            case Type::Float: values.Set(key, entry.value.AsFloat()); break;
            case Type::String: values.Set(key, entry.value.AsText()); break;
            case Type::None: break;
        }
    }
    return values;
}

std::string PrintedPreferencesWith(std::string_view key, int value) {
    const std::string set = Json(key).Dump().append(":").append(Json(value).Dump());
    const LockedStore store;
    std::string text = "{";
    bool kept = false;
    for (auto& [name, entry] : store->values) {
        std::string_view member;
        if (name == key) {
            member = set;
            kept = true;
        } else {
            if (entry.printedAsGot.empty()) {
                Json got;
                switch (TypeOfValue(entry.value)) {
                    case Preferences::Type::Int: got = entry.value.AsInt(); break;
                    case Preferences::Type::Float: got = entry.value.AsFloat(); break;
                    case Preferences::Type::String: got = entry.value.AsText(); break;
                    case Preferences::Type::None: continue;
                }
                entry.printedAsGot = Json(name).Dump().append(":").append(got.Dump());
            }
            member = entry.printedAsGot;
        }
        if (text.size() > 1) text += ',';
        text += member;
    }
    if (!kept) {
        if (text.size() > 1) text += ',';
        text += set;
    }
    text += '}';
    return text;
}

void Preferences::DeleteKey(std::string_view key) {
    const LockedStore store;
    if (store->values.erase(key)) {
        store->dirty = true;
        NoteChangeOf(key);
    }
}

namespace {
constinit std::atomic<int> generation = 0;
}  // namespace

int Preferences::Generation() {
    return generation.load();
}

std::uint64_t Preferences::Revision() {
    return revision.load();
}

PreferenceRevision::PreferenceRevision(std::string_view key) : counter(CounterOf(key)) {}

std::uint64_t PreferenceRevision::Now() const {
    // Each sum only grows, and grows whenever either does.
    return keyChanges[counter].load() + wholeChanges.load();
}

void Preferences::DeleteAll() {
    ++generation;
    const LockedStore store;
    ++wholeChanges;
    ++revision;
    store->dirty = true;
    store->wiped = true;
    store->values.clear();
}

namespace {
constinit std::atomic<void (*)()> writtenListener = nullptr;
}  // namespace

FileStatus Preferences::Flush() {
    bool wrote = false;
    FileStatus status;
    {
        const LockedStore store;
        if (store->dirty && store->holds == 0) {
            status = store->Save();
            wrote = static_cast<bool>(status);
        }
    }
    // Where the store's new name waits for a sync of its folder, what the listener drops waits for it too.
    if (void (*const listener)() = writtenListener.load(); wrote && listener) FolderSyncs::AfterSync(listener);
    return status;
}

bool Preferences::HasUnflushedChanges() {
    return LockedStore()->dirty;
}

void Preferences::SetWrittenListener(void (*listener)()) {
    writtenListener = listener;
}

Preferences::FlushHold::FlushHold() {
    ++LockedStore()->holds;
}

Preferences::FlushHold::~FlushHold() {
    if (!held) return;
    --LockedStore()->holds;
    Flush();
}

void Preferences::FlushHold::Release() {
    if (std::exchange(held, false)) --LockedStore()->holds;
}

void Preferences::Reload() {
    ++generation;
    const LockedStore store;
    store.Forget();
    ++wholeChanges;
    ++revision;
}

namespace {
// A new run reads its data folder afresh, as a start does: what the last one left in memory, flushed or not, is gone.
// The holds that live stay counted, since each lets go of its own; one kept in static storage is released.
const bool kForgotten = RunState::OnNewRun(Preferences::Reload);
}  // namespace

}  // namespace vorlane
