/*
 * Records the operators' changes to the live store and takes them back. A change goes through
 * WriteRecorded, which refuses the console's own records, checks tuning, reads the value, writes
 * it, reads it again and files both readings as an entry under the history node. UndoHistory finds
 * such an entry and sends its old value through the same path, so an undo is an entry too. Changes
 * outside the store are filed by RecordFixed and cannot be undone. The counter, the entries and
 * the links between them all live in the tree.
 */
#include "backend/console/History.h"

#include <algorithm>

#include "arcade/TuningShapes.h"
#include "backend/console/TableKeys.h"
#include "backend/protocol/Refusal.h"
#include "backend/web/Website.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

constexpr char kHistoryNode[] = "history";
constexpr char kConfigNode[] = "config";
constexpr int kIdDigits = 12;

Path HistoryPath() {
    return Path(kConsoleNode) / kHistoryNode;
}

/// The next number of the history, which orders its entries as text. The transaction that takes it is alone with it,
/// on every node.
std::string NewId(Services& services) {
    // A counter that was never written is taken as 0, so the first entry gets number 1.
    const Path counter = Path(kConsoleNode) / "historyCount";
    const int64_t next = services.tree.Read(counter).AsInt64() + 1;
    services.tree.Write(counter, next);
    // The zeros make text order equal number order: 9 and 10 become "000000000009" and
    // "000000000010", while bare "10" would sort before "9". RecentHistory depends on it.
    return PadLeft(std::to_string(next), kIdDigits, '0');
}

/// Values are kept as their text: a document's may hold keys that a node may not.
Json Stored(const HistoryEntry& entry) {
    return Json::Object({{"who", entry.who},
                         {"at", entry.at},
                         {"area", entry.area == Area::Tree ? "db" : "docs"},
                         {"path", entry.path},
                         {"before", entry.before.Dump()},
                         {"after", entry.after.Dump()},
                         {"note", entry.note},
                         {"undoes", entry.undoes},
                         {"undoneBy", entry.undoneBy},
                         {"fixed", entry.fixed}});
}

// The reverse of Stored, with the id taken from the node's key. Missing fields fall back to empty
// text, and a value whose text does not parse is loaded as null instead of failing the whole list.
HistoryEntry Loaded(const std::string& id, const Json& stored) {
    return {.id = id,
            .who = stored["who"].AsText(""),
            .at = stored["at"].AsInt64(),
            .area = stored["area"].AsText("") == "docs" ? Area::Documents : Area::Tree,
            .path = stored["path"].AsText(""),
            .before = Json::Parse(stored["before"].AsText("null")).value_or(nullptr),
            .after = Json::Parse(stored["after"].AsText("null")).value_or(nullptr),
            .note = stored["note"].AsText(""),
            .undoes = stored["undoes"].AsText(""),
            .undoneBy = stored["undoneBy"].AsText(""),
            .fixed = stored["fixed"].AsBool()};
}

/// "config/pip", as the tuning's table and the history name it.
std::string PlainText(const Path& path) {
    std::string text = path.Text();
    // The path's text ends in a separator, which the names used here do not have.
    if (!text.empty()) text.pop_back();
    return text;
}

// The root counts as the console's too, because a write there would replace the console's node
// with everything else.
bool IsConsolePath(const Path& path) {
    return path.Depth() == 0 || path.Keys()[0] == kConsoleNode;
}

}  // namespace

void CheckTuningWrite(const Services& services, Area area, const Path& path, const Json& value) {
    if (area != Area::Tree || path.Depth() < 2 || path.Keys()[0] != kConfigNode) return;
    const std::string text = PlainText(path);
    const TuningNode* node = TuningNodeOf(text);
    if (!node) return;

    // The whole node as the write would leave it.
    const Path nodePath{node->path};
    // A write to the tuning node itself brings the whole value, and the loop below then has no
    // step to take. A deeper write is laid over a copy of what is stored.
    Json whole = text == node->path ? value : services.tree.Read(nodePath);
    Json* at = &whole;
    // For a node "config/pip" and a path "config/pip/a/b", the walk starts at depth 2: step 2 goes
    // down into "a", and step 3 sets or erases "b".
    for (size_t i = nodePath.Depth(); i < path.Depth(); ++i) {
        // A plain value or a gap on the way gives place to an object, so that the next key has
        // somewhere to go.
        if (!at->IsObject()) *at = Json::Object();
        const std::string& key = path.Keys()[i];
        if (i + 1 == path.Depth()) {
            // As the store keeps it: a null is no value at all.
            if (value.IsNull()) {
                at->Erase(key);
            } else {
                at->Set(key, value);
            }
        } else {
            at = &at->Slot(key);
        }
    }
    // Without the game's tables an empty TuningKeys is passed, so no key is looked up in them.
    const TuningKeys* keys = GameTableKeys(services.resources);
    const std::vector<std::string> problems = CheckTuning(*node, whole, keys ? *keys : TuningKeys{});
    if (!problems.empty()) {
        throw Refusal::Invalid(Format("{0} is not taken: {1}", node->path, Join(problems, "; ")));
    }
}

std::string WriteRecorded(Services& services, const std::string& who, Area area, const Path& path, Json value,
                          int64_t now, const std::string& note) {
    if (area == Area::Tree && IsConsolePath(path)) {
        throw Refusal(ErrorCode::PermissionDenied, "the console's own records are not written so");
    }
    // This comes before the write, so a refused value leaves neither a change nor an entry.
    CheckTuningWrite(services, area, path, value);

    HistoryEntry entry{.who = who, .at = now, .area = area, .path = PlainText(path), .note = note};
    entry.before = ReadFrom(services, area, path);
    WriteAsOperator(services, area, path, std::move(value), now);
    // Read back instead of copied from the value written, since the store may keep it in another
    // form. UndoHistory later compares the store with exactly this reading.
    entry.after = ReadFrom(services, area, path);
    if (entry.after == entry.before) return {};

    entry.id = NewId(services);
    services.tree.Write(HistoryPath() / entry.id, Stored(entry));
    return entry.id;
}

std::string RecordFixed(Services& services, const std::string& who, const std::string& what, Json before, Json after,
                        int64_t now, const std::string& note) {
    HistoryEntry entry{.who = who,
                       .at = now,
                       .path = what,
                       .before = std::move(before),
                       .after = std::move(after),
                       .note = note,
                       .fixed = true};
    // As in WriteRecorded, an unchanged value takes no number and gives an empty id.
    if (entry.after == entry.before) return {};
    entry.id = NewId(services);
    services.tree.Write(HistoryPath() / entry.id, Stored(entry));
    return entry.id;
}

std::string RecordClockMove(Services& services, const std::string& who, int64_t from, int64_t to) {
    const auto shown = [](int64_t at) {
        return Json(DateTime::FromUnixMs(at).ToString("yyyy-MM-dd HH:mm:ss") + " UTC");
    };
    // The entry's own time is the clock before the move, and both values are kept as readable text
    // instead of milliseconds.
    return RecordFixed(services, who, "clock", shown(from), shown(to), from, "server clock");
}

std::vector<HistoryEntry> RecentHistory(const Services& services, size_t count) {
    std::vector<std::string> ids = services.tree.ChildKeys(HistoryPath());
    // Descending text order is newest first, thanks to the padded ids. Sorting before the cut is
    // what keeps the newest entries.
    std::ranges::sort(ids, std::greater<>());
    if (ids.size() > count) ids.resize(count);
    std::vector<HistoryEntry> entries;
    for (const std::string& id : ids) entries.push_back(Loaded(id, services.tree.Read(HistoryPath() / id)));
    return entries;
}

std::optional<HistoryEntry> FindHistory(const Services& services, const std::string& id) {
    // An id must be one key: with a slash, as "7/before", it would point inside an entry instead
    // of at one.
    if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
    const Json stored = services.tree.Read(HistoryPath() / id);
    if (!stored.IsObject()) return std::nullopt;
    return Loaded(id, stored);
}

std::string UndoHistory(Services& services, const std::string& who, const std::string& id, int64_t now) {
    std::optional<HistoryEntry> entry = FindHistory(services, id);
    if (!entry) throw Refusal(ErrorCode::NotFound, "no such change in the history");
    // The path of a fixed entry is only a label such as "clock", so it must not reach the store as
    // a path.
    if (entry->fixed) throw Refusal::Invalid("that change is not undone: the clock only moves on");
    if (!entry->undoneBy.empty()) throw Refusal::Invalid("that change was undone already");
    const Path path(entry->path);
    // If a value went from 1 to 2 and then to 3, undoing the first change finds 3 where it left 2
    // and is refused. Once the second is undone, the value is 2 again and the first can follow.
    if (ReadFrom(services, entry->area, path) != entry->after) {
        throw Refusal::Invalid("the value has changed since: undo the later changes first");
    }
    // The old value passes the tuning check again, so an undo may be refused if that value is not
    // acceptable now.
    std::string undo = WriteRecorded(services, who, entry->area, path, entry->before, now, "undo");
    // With no new entry there is nothing to link, and the old one stays open to an undo.
    if (undo.empty()) return undo;
    services.tree.Write(HistoryPath() / undo / "undoes", Json(id));
    // This mark is what refuses a second undo of the same entry. The undo's own entry has none, so
    // it can be undone in turn.
    services.tree.Write(HistoryPath() / id / "undoneBy", Json(undo));
    return undo;
}

}  // namespace vorlane::backend
