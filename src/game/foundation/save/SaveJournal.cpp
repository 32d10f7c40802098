// The saves of one action land together. An action's writes are staged as they come, as a whole save stages them, but
// none is moved into place until its outermost scope ends; they are then written whole to one journal, with every
// preference, then moved into place, and the journal goes once all of them are on the disk. A start that finds the
// journal writes it again before anything is loaded. So a kill or a failing disk at any moment leaves the action all on
// the disk, or none of it.
//
// A journal that outlived its action would put old content back over what was played since. So, while one is on the
// disk, every write of one of its files goes into it first; its preferences are applied only when the preferences on
// the disk do not carry its id yet, which every flush after it does; and where it cannot be deleted, a mark in the
// preferences says that it is finished.

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "base/Json.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "game/foundation/save/AccountWipe.h"
#include "game/foundation/save/ActionJournal.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/PreferenceCopy.h"
#include "game/foundation/save/SaveDamage.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveRecovery.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/util/Debug.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/FolderSyncs.h"
#include "platform/Preferences.h"
#include "platform/PreferencesText.h"

namespace vorlane {

namespace {

/// The id of the last journal written; every flush after it carries it.
constexpr const char* kJournalIdKey = "LocalSave_JournalId";
/// The id of a journal that is finished but could not be deleted.
constexpr const char* kJournalDoneKey = "LocalSave_JournalDone";

constexpr std::string_view kMagic = "vorlane save journal 1\n";
constexpr std::string_view kEnd = "\nend of save journal\n";

/// What an open action has saved.
struct Collected {
    std::string content;
    /// False for a failing file, which only the failure guard's retries write, and for one whose staging failed.
    bool write = false;
    /// In its staging file, to be moved into place. A file that is not there yet is staged only after the journal,
    /// since a load would take a lone staging file.
    bool staged = false;
};

struct Action {
    int depth = 0;
    OrderedMap<std::string, Collected> files;
    std::optional<Preferences::FlushHold> hold;
    std::optional<SaveDeferral::Token> deferral;
    /// The preferences' revision as the outermost scope began.
    std::uint64_t preferencesAtBegin = 0;
    /// What waits for the action to land.
    std::vector<std::function<void()>> afterLanding;
};

/// A journal on the disk that is not yet settled: the newest content of each of its files, by path.
struct Journal {
    int id = 0;
    OrderedMap<std::string, std::string> files;
};

/// A journal read back from the disk.
struct Decoded {
    int id = 0;
    std::vector<std::pair<std::string, std::string>> files;  ///< By name in the data folder.
    Json preferences;
};

Action& TheAction() {
    static std::optional<Action> action;
    // A new run starts with no action open, whatever the last one left open: what it collected and held back goes with
    // that run, and its held inventory saves are dropped, not written.
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] {
        if (!action) return;
        if (action->hold) action->hold->Release();
        if (action->deferral) SaveDeferral::Cancel();
        action.reset();
    });
    if (!action) action.emplace();
    return *action;
}

std::optional<Journal>& Pending() {
    static std::optional<Journal> journal;
    return journal;
}

constinit bool recovered = false;
/// Set while the launch recovers: later in the run a sign-in may have put another account's keys in the preferences.
constinit bool launching = false;
/// Set while the action's own files are written, which the journal already holds.
constinit bool landing = false;
constinit bool settling = false;
/// The id of the journal that this run last put on, or found on, the disk. Unlike the pending journal, a wipe does not
/// forget it, so that a journal it cannot delete or read is still marked finished.
constinit int lastOnDisk = 0;
const bool kKept = RunState::Keep(recovered, launching, landing, settling, lastOnDisk);

std::string DataFolderPrefix() {
    return DataFolder::Path() + "/";
}

/// The magic line, a header of one JSON line with the id, each file's name and length, and every preference; then the
/// files' bytes as they are, and an end line. The files are not escaped, so the journal costs little more than them.
/// `left` names a file to leave out.
std::string EncodeJournal(int id, const OrderedMap<std::string, std::string>& files, std::string_view left) {
    const std::size_t prefix = DataFolderPrefix().size();
    Json names = Json::Array();
    std::size_t bytes = 0;
    for (const auto& [path, content] : files) {
        if (path == left) continue;
        names.Push(Json::Array({path.substr(prefix), static_cast<std::int64_t>(content.size())}));
        bytes += content.size();
    }
    // The object {"id", "files", "prefs"} as it prints, the preferences from the text that each of them keeps.
    std::string header = "{\"id\":";
    header.append(Json(id).Dump()).append(",\"files\":").append(names.Dump()).append(",\"prefs\":");
    header.append(PrintedPreferencesWith(kJournalIdKey, id)).append("}");
    std::string text;
    text.reserve(kMagic.size() + header.size() + 1 + bytes + kEnd.size());
    text.append(kMagic).append(header).append("\n");
    for (const auto& [path, content] : files) {
        if (path != left) text.append(content);
    }
    text.append(kEnd);
    return text;
}

/// A name that stays inside the data folder.
bool IsNameInDataFolder(const std::string& name) {
    if (name.empty()) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        if (!Files::IsPlainName(std::string_view(name).substr(start, slash - start))) return false;
        start = slash + 1;
    }
    return true;
}

/// None when the text is not a whole journal.
std::optional<Decoded> DecodeJournal(std::string_view text) {
    if (text.size() < kMagic.size() + kEnd.size() || !text.starts_with(kMagic) || !text.ends_with(kEnd)) {
        return std::nullopt;
    }
    const std::string_view inner = text.substr(kMagic.size(), text.size() - kMagic.size() - kEnd.size());
    const std::size_t lineEnd = inner.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::optional<Json> header = Json::Parse(inner.substr(0, lineEnd));
    if (!header || !header->IsObject() || !(*header)["id"].IsInteger() || !(*header)["files"].IsArray() ||
        !(*header)["prefs"].IsObject()) {
        return std::nullopt;
    }

    Decoded journal{.id = (*header)["id"].AsInt(), .preferences = (*header)["prefs"]};
    std::string_view body = inner.substr(lineEnd + 1);
    for (const Json& entry : (*header)["files"].Items()) {
        if (!entry.IsArray() || entry.Size() != 2 || !entry[0].IsText() || !entry[1].IsInteger()) return std::nullopt;
        const std::string& name = entry[0].AsText();
        const std::int64_t length = entry[1].AsInt64(-1);
        if (!IsNameInDataFolder(name) || length < 0 || static_cast<std::uint64_t>(length) > body.size()) {
            return std::nullopt;
        }
        journal.files.emplace_back(name, std::string(body.substr(0, static_cast<std::size_t>(length))));
        body.remove_prefix(static_cast<std::size_t>(length));
    }
    if (!body.empty()) return std::nullopt;
    return journal;
}

FileStatus WriteJournal(int id, const OrderedMap<std::string, std::string>& files, std::string_view left = {}) {
    return ActionJournal::Write(LocalDataManager::SaveJournalPath(), EncodeJournal(id, files, left));
}

/// The action's staged copies take about the room that its journal needs, which on a full disk is often all that is
/// left. They are given up, and staged again once the journal is on the disk. Tells whether any was.
bool GiveUpStagedCopies(std::vector<std::pair<std::string, bool>>& toWrite) {
    bool any = false;
    for (auto& [path, staged] : toWrite) {
        if (!std::exchange(staged, false)) continue;
        Files::Delete(path + ".tmp");
        any = true;
    }
    return any;
}

bool DeleteJournal() {
    return ActionJournal::Delete(LocalDataManager::SaveJournalPath());
}

/// Past the finished mark too: a wipe deletes the last id but marks a journal that it could not delete, and a new
/// journal under that id would be taken for the finished one and dropped.
int NextJournalId() {
    const int last = std::max(Preferences::GetInt(kJournalIdKey), Preferences::GetInt(kJournalDoneKey));
    return last < 1 || last == std::numeric_limits<int>::max() ? 1 : last + 1;
}

}  // namespace

// ---- The scope ----

bool SaveTransaction::IsOpen() {
    return TheAction().depth > 0;
}

void SaveTransaction::Begin() {
    Action& action = TheAction();
    if (action.depth++ > 0) return;
    action.preferencesAtBegin = Preferences::Revision();
    action.hold.emplace();
    action.deferral.emplace();
}

void SaveTransaction::End() {
    Action& action = TheAction();
    if (action.depth == 0) return;
    if (action.depth > 1) {
        --action.depth;
        return;
    }
    // The held inventory saves come into the action first.
    Errors::Guard("held saves of an action", [&action] { action.deferral.reset(); });
    action.depth = 0;
    Errors::Guard("landing an action's saves", LocalDataManager::LandAction);
    action.files.clear();
    action.hold.reset();
    // Taken first: a callback may open an action of its own.
    for (const std::function<void()>& then : std::exchange(action.afterLanding, {})) {
        Errors::Guard("after an action landed", then);
    }
}

void SaveTransaction::AfterLanding(std::function<void()> then) {
    if (!then) return;
    Action& action = TheAction();
    if (action.depth == 0) return then();
    action.afterLanding.push_back(std::move(then));
}

bool SaveTransaction::IsAllOnDisk() {
    return !IsOpen() && !SaveFailGuard::Sealed() && !Preferences::HasUnflushedChanges();
}

// ---- Writes during an action ----

bool LocalDataManager::CollectActionWrite(const std::string& path, const std::string& content, bool write) {
    Action& action = TheAction();
    if (action.depth == 0 || !path.starts_with(DataFolderPrefix())) return false;
    Collected& collected = action.files[path];
    collected.content = content;
    if (!write && !collected.write) return true;
    if (collected.write) {
        // A file that this action writes already, as a retry does, lands with its newest content. Its staged copy is
        // out of date then, and goes: the landing stages the file once more, where staging it at each save would write
        // it a thousand times over for a press that saves it that often.
        if (std::exchange(collected.staged, false)) Files::Delete(path + ".tmp");
        return true;
    }
    collected.staged = Files::Exists(path) && StageTmp(path, content);
    collected.write = collected.staged || !Files::Exists(path);
    return true;
}

const std::string* LocalDataManager::CollectedContent(const std::string& path) {
    const Collected* collected = TheAction().files.Find(path);
    return collected ? &collected->content : nullptr;
}

bool LocalDataManager::KeepJournalAhead(const std::string& path, const std::string& content) {
    std::optional<Journal>& journal = Pending();
    if (!journal || landing) return true;
    std::string* kept = journal->files.Find(path);
    if (!kept) return true;

    // A file that is not failing holds the journal's content on the disk, so the journal need only let go of it before
    // newer content goes there: one rewrite for the file, rather than one at each of its later saves. A failing file
    // keeps its newest content in the journal, which may be the only copy of the action's part of it.
    const bool letGo = !SaveFailGuard::IsFailed(path);
    if (!letGo) *kept = content;
    if (const FileStatus noted = WriteJournal(journal->id, journal->files, letGo ? path : std::string_view()); !noted) {
        // The journal on the disk still holds the file, so the retry must take the newest content into it.
        *kept = content;
        ReportSaveFailure(path, noted, content);
        return false;
    }
    if (letGo) journal->files.erase(std::string(path));
    return true;
}

// ---- Landing ----

void LocalDataManager::LandAction() {
    Action& action = TheAction();
    OrderedMap<std::string, std::string> files;
    std::vector<std::pair<std::string, bool>> toWrite;  ///< Each path, and whether it is staged already.
    for (auto& [path, collected] : std::exchange(action.files, {})) {
        if (collected.write) toWrite.emplace_back(path, collected.staged);
        files.insert_or_assign(path, std::move(collected.content));
    }
    const auto write = [&toWrite](const OrderedMap<std::string, std::string>& contents) {
        for (const auto& [path, staged] : toWrite) {
            const std::string& content = *contents.Find(path);
            if (staged) {
                CommitTmp(path, content);
            } else {
                WriteTextNow(path, content);
            }
        }
    };
    std::optional<Journal>& journal = Pending();
    if (journal) {
        // The new journal replaces the one on the disk, so it takes over what that one still holds.
        for (const auto& [path, content] : journal->files) {
            if (!files.contains(path))
                files.insert_or_assign(path, SaveFailGuard::TryGetLatest(path).value_or(content));
        }
    }

    // An action that saved nothing and changed no preference leaves what was pending before it to those who left it
    // pending, as a kill's loot, which waits for the next goods save: an action of a first meeting that knew the
    // monster already would otherwise flush the preferences at every such kill.
    if (!journal && files.empty() && Preferences::Revision() == action.preferencesAtBegin) {
        action.hold->Release();
        action.hold.reset();
        return;
    }
    // One file or the preferences alone are written whole as they are.
    if (!journal && files.size() + (Preferences::HasUnflushedChanges() ? 1 : 0) < 2) {
        write(files);
        action.hold.reset();
        FlushPreferences();
        return;
    }

    // The journal's name, then its files' and the preferences', all in the data folder, reach the device with one
    // sync of it after the last. The folder's own journal keeps their order through a power cut, so no file's new name
    // is there without the action's journal, and a start that finds that writes every file again; the preferences
    // that let the journal go are the last name, and the journal goes only after the sync.
    std::optional<FolderSyncs> together(std::in_place);
    const int id = NextJournalId();
    FileStatus noted = WriteJournal(id, files);
    if (!noted && GiveUpStagedCopies(toWrite)) noted = WriteJournal(id, files);
    if (!noted) {
        together.reset();
        // Nothing of the action is on the disk yet. Each file on its own, as before, still keeps more than memory.
        Debug::LogError("[LocalData] 저장 기록을 쓰지 못해 파일마다 따로 저장함. {0}: {1}", noted.KindName(),
                        noted.message);
        // A kill among those writes would keep part of the action, so the disk is as much at fault as for a file.
        ReportJournalFailure(noted);
        action.hold.reset();
        for (const auto& [path, staged] : toWrite) {
            // An older journal on the disk must take the file first.
            if (!KeepJournalAhead(path, *files.Find(path))) {
                Files::Delete(path + ".tmp");
            } else if (staged) {
                CommitTmp(path, *files.Find(path));
            } else {
                WriteTextNow(path, *files.Find(path));
            }
        }
        FlushPreferences();
        return;
    }

    // The action is safe from here on.
    Preferences::SetInt(kJournalIdKey, id);
    lastOnDisk = id;
    journal = Journal{.id = id, .files = std::move(files)};
    {
        landing = true;
        const ScopeGuard landed([] { landing = false; });
        write(journal->files);
        // Still landing, so that nothing lets the journal go before the sync.
        action.hold.reset();
        together.reset();
    }
    FlushPreferences();
    SettleSaveJournal();
}

void LocalDataManager::SettleSaveJournal() {
    std::optional<Journal>& journal = Pending();
    if (!journal || landing || settling || SaveTransaction::IsOpen()) return;
    for (const auto& [path, content] : journal->files) {
        if (SaveFailGuard::IsFailed(path)) return;
    }
    // Until the preferences are written, the journal is the only copy of its id and of the action's values.
    if (Preferences::HasUnflushedChanges()) return;

    settling = true;
    const ScopeGuard settled([] { settling = false; });
    // Set aside rather than deleted: the next action's journal is written into its file. Every other end of a journal
    // deletes it, and the staged copy with it, so that a wipe leaves nothing of the account's journals behind.
    const bool dropped = ActionJournal::SetAside(LocalDataManager::SaveJournalPath()) || [&journal] {
        Preferences::SetInt(kJournalDoneKey, journal->id);
        return FlushPreferences();
    }();
    if (dropped) journal.reset();
}

// ---- Starts and wipes ----

void RecoverSavesAtLaunch() {
    launching = true;
    const ScopeGuard launched([] { launching = false; });
    // The wipe first: the journal that it finds belongs to the account that went.
    AccountWipe::FinishInterrupted();
    LocalDataManager::RecoverSaveJournal();
    DropUnlandedStaging();
    SaveDamage::Inspect();
}

void LocalDataManager::RecoverSaveJournal() {
    if (!launching || std::exchange(recovered, true)) return;
    const std::string path = SaveJournalPath();
    // A journal that a kill cut short while it was written never took effect.
    ActionJournal::DropCutShort(path);
    if (!Files::Exists(path)) return;

    FileStatus read;
    const std::optional<std::string> text = Files::ReadRetrying(path, &read);
    const std::optional<Decoded> decoded = text ? DecodeJournal(*text) : std::nullopt;
    if (!decoded) {
        // What this start plays must not be put under it by a later start that can read it.
        Debug::LogError("[LocalData] 저장 기록을 읽지 못함 — 적용하지 않고 폐기. {0}",
                        text ? std::string("damaged") : read.message);
        DiscardSaveJournal();
        return;
    }
    if (Preferences::GetInt(kJournalDoneKey) == decoded->id) {
        DiscardSaveJournal();
        return;
    }

    VORLANE_LOG("[LocalData] 끝나지 않은 저장을 기록에서 다시 씀: 파일 {0}개", decoded->files.size());
    Journal journal{.id = decoded->id};
    for (const auto& [name, content] : decoded->files) {
        const std::string file = DataFolder::PathOf(name);
        WriteTextAtomic(file, content);
        journal.files.insert_or_assign(file, content);
    }
    // Preferences that carry the id hold the action already, and perhaps what was played after it.
    if (Preferences::GetInt(kJournalIdKey) != decoded->id) PutPreferences(decoded->preferences);
    Preferences::SetInt(kJournalIdKey, decoded->id);
    lastOnDisk = decoded->id;
    Pending() = std::move(journal);
    FlushPreferences();
    SettleSaveJournal();
}

void LocalDataManager::DiscardSaveJournal() {
    Pending().reset();
    const std::string path = SaveJournalPath();
    ActionJournal::DropCutShort(path);
    if (!Files::Exists(path) || DeleteJournal()) return;

    // Marked finished instead, with the caller's next flush.
    const std::optional<std::string> text = Files::Read(path);
    if (const std::optional<Decoded> decoded = text ? DecodeJournal(*text) : std::nullopt) {
        Preferences::SetInt(kJournalDoneKey, decoded->id);
    } else if (lastOnDisk > 0) {
        Preferences::SetInt(kJournalDoneKey, lastOnDisk);
    }
    Debug::LogError("[LocalData] 저장 기록을 지우지 못함");
}

void LocalDataManager::ForgetSaveJournal() {
    Pending().reset();
    recovered = false;
}

}  // namespace vorlane
