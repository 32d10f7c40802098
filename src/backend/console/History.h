#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/services/AccessRules.h"

namespace vorlane::backend {

/// One change that an operator made, through the console or the operator's interface.
struct HistoryEntry {
    std::string id;
    std::string who;
    int64_t at = 0;
    Area area = Area::Tree;
    std::string path;
    Json before;
    Json after;
    /// What the change was for, as "mail to 1a2b"; empty for a plain edit.
    std::string note;
    /// The entry that this one undid, and the one that undid this.
    std::string undoes;
    std::string undoneBy;
    /// A change that no undo takes back, as the clock's move: it only moves on.
    bool fixed = false;
};

/// Writes as the operator, outside the access rules, and records who did it with the value before and after.
///
/// Every write of the console and of the operator's interface comes here, so that the two are one thing: a value
/// of the game's tuning that its reader would not take as meant is refused, naming what is wrong, and the records of
/// the console itself are not to be written so. Returns the entry, or an empty id when nothing changed.
std::string WriteRecorded(Services& services, const std::string& who, Area area, const Path& path, Json value,
                          int64_t now, const std::string& note = {});

/// The tuning value that `path` would leave once `value` is written there, and the node of the game's tuning that
/// it is, checked: throws a Refusal that names each problem.
void CheckTuningWrite(const Services& services, Area area, const Path& path, const Json& value);

/// Records a change that is not a write of the store, as the server clock's move, with the value before and after:
/// in the history like every change, and not to be undone.
std::string RecordFixed(Services& services, const std::string& who, const std::string& what, Json before, Json after,
                        int64_t now, const std::string& note);

/// Records a move of the server clock from `from` to `to`, in Unix milliseconds.
std::string RecordClockMove(Services& services, const std::string& who, int64_t from, int64_t to);

/// The newest entries first, at most `count`.
std::vector<HistoryEntry> RecentHistory(const Services& services, size_t count);
std::optional<HistoryEntry> FindHistory(const Services& services, const std::string& id);

/// Puts back the value before the entry's change, as a change of its own. Refused where the value has changed since,
/// or where the entry was undone already.
std::string UndoHistory(Services& services, const std::string& who, const std::string& id, int64_t now);

/// The tree's nodes that the console keeps for itself, its sessions and history among them.
inline constexpr char kConsoleNode[] = "console";

}  // namespace vorlane::backend
