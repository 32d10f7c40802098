#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Files.h"

namespace vorlane {

class Json;

/// Typed settings and small saved values, by key. Safe on any thread.
///
/// Setting touches memory only; Flush commits every change together. A key holds one value of one
/// type, and reading it as another gives the fallback. The store is not a ".json" file, so wipes and
/// uploads of the save files never reach it.
class Preferences {
public:
    enum class Type { None, Int, Float, String };

    /// The store's file in the data folder, as reports name it.
    static constexpr const char* kFileName = "preferences.dat";

    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    /// Those of the keys that hold a value, in the keys' order, each with its value as GetString (or GetInt) gives it:
    /// HasKey and the getter for each, read at one moment under one look into the store.
    static std::vector<std::pair<std::string_view, std::string>> GetStrings(std::span<const std::string_view> keys);
    static std::vector<std::pair<std::string_view, int>> GetInts(std::span<const std::string_view> keys);
    static Type TypeOf(std::string_view key);
    /// Sorted.
    static std::vector<std::string> Keys();
    /// Every value at one moment, as one object whose members follow the keys' order: each as its getter gives it.
    static Json Values();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store atomically and durably; free when nothing changed. After a failure, which
    /// is logged, the changes stay pending for the next flush.
    static FileStatus Flush();
    /// Whether memory holds changes that no flush has written yet.
    static bool HasUnflushedChanges();

    /// Called after each flush that wrote the store, on the flushing thread and outside the store's lock; null for
    /// none. For what may only be dropped once the values in memory are on the disk: where the flushing thread holds
    /// its folder syncs (`FolderSyncs`), once they are done.
    static void SetWrittenListener(void (*listener)());

    /// Forgets what is in memory, flushed or not: the next use reads the data folder again.
    static void Reload();
    /// Changes whenever the values are replaced as a whole, by Reload or DeleteAll: a copy of some values that was
    /// read before then must be read again.
    static int Generation();
    /// Changes whenever a value may have changed: a set that changes it, a deletion, a reload. A copy of a value kept
    /// with the revision at which it was read stays good while the revision does.
    static std::uint64_t Revision();

    /// While one lives, on any thread, a flush writes nothing and the changes stay pending; the last to end flushes.
    /// For a change of several steps whose halves must never be on the disk alone, as a wipe that keeps some keys.
    class FlushHold {
    public:
        FlushHold();
        /// Lets go, unless it was released.
        ~FlushHold();
        FlushHold(const FlushHold&) = delete;
        FlushHold& operator=(const FlushHold&) = delete;

        /// Lets go at once and without a flush: for a hold that outlives its run, since the next run forgets what it
        /// kept back with the rest of memory, and must not find its flushes held.
        void Release();

    private:
        bool held = true;
    };
};

}  // namespace vorlane
