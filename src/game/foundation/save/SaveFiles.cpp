// The file machinery that every save and load goes through.

#include <unordered_map>
#include <unordered_set>

#include "base/Json.h"
#include "base/OrderedMap.h"
#include "game/foundation/save/AccountWipe.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDamage.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveHooks.h"
#include "game/foundation/save/SaveRecovery.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/telemetry/CrashReporter.h"

namespace vorlane {

namespace {

/// What this run has written, and what it could not.
struct WriteState {
    /// The text that each file's last print gave, by its hash and size: the same print gives the same text.
    struct Printed {
        std::uint64_t print = 0;
        std::size_t textHash = 0;
        std::size_t size = 0;
    };
    std::unordered_map<std::string, Printed> printed;
    bool batching = false;
    OrderedMap<std::string, std::string> staged;  ///< Content by path, in staging order.

    int failCount = 0;
    std::string lastFailFile;
    std::unordered_set<std::string> reportedFiles;
    bool playerTold = false;
    bool preferencesFailing = false;
    bool newFileLanded = false;
};

WriteState& State() {
    static WriteState state;
    return state;
}

std::string StagingPath(const std::string& path) {
    return path + ".tmp";
}

std::string BackupPath(const std::string& path) {
    return path + ".bak";
}

void CountFailure(const std::string& path) {
    ++State().failCount;
    State().lastFailFile = Files::NameOf(path);
}

void LogFailure(const std::string& path, std::string_view kind, std::string_view message) {
    Debug::LogError("[LocalData] 저장 실패({0}) — 이 세션 변경분이 영속되지 않음. {1}: {2}", Files::NameOf(path), kind,
                    message);
}

void SendCrashReport(const std::string& fileName, const FileStatus& failure) {
    CrashReporter::SetCustomKey("save_fail_file", fileName);
    CrashReporter::SetCustomKey("save_fail_type", failure.KindName());
    CrashReporter::SetCustomKey("save_fail_count", std::to_string(State().failCount));
    CrashReporter::Log(Concat("[SaveFail] ", fileName, " : ", failure.message));
    CrashReporter::RecordNonFatal(Concat(failure.KindName(), ": ", failure.message));
}

/// On the title too, where a restore may be what fails. Without either screen, the next failure tells.
void TellPlayerOnce() {
    if (State().playerTold) return;
    const std::string text = UiText::Title("Title_Save_DeviceFailed",
                                           "기기에 데이터를 저장하지 못했습니다. 기기 저장공간을 확인해 주세요.\n"
                                           "저장이 다시 되면 자동으로 이어서 저장됩니다.",
                                           "Couldn't save data on this device. Please check your device storage.\n"
                                           "Saving resumes automatically once it works again.");
    if (SaveHooks::TellPlayer(text)) State().playerTold = true;
}

/// Whatever fails here, the old content survives as the file or as its backup.
FileStatus MoveIntoPlace(const std::string& path) {
    if (Files::Exists(path)) {
        if (Files::Replace(StagingPath(path), path, BackupPath(path))) return {};
        if (FileStatus movedAside = Files::Move(path, BackupPath(path)); !movedAside) return movedAside;
    }
    return Files::Move(StagingPath(path), path);
}

bool Offer(const std::optional<std::string>& text, const std::function<bool(const Json&)>& accept,
           const LocalDataManager::Reuse& reuse) {
    if (text && reuse && reuse(*text)) return true;
    const std::optional<Json> document = text ? Json::Parse(*text) : std::nullopt;
    return document && !document->IsNull() && accept(*document);
}

}  // namespace

std::string LocalDataManager::PathOf(std::string_view fileName) {
    return DataFolder::PathOf(fileName);
}

// ---- Values ----

const std::string* LocalDataManager::PendingContent(const std::string& path) {
    if (const std::string* collected = CollectedContent(path)) return collected;
    return State().staged.Find(path);
}

bool LocalDataManager::HoldsPrinted(const std::string& path, std::uint64_t print) {
    const auto found = State().printed.find(path);
    if (found == State().printed.end() || found->second.print != print) return false;
    const WriteState::Printed& text = found->second;
    if (const std::string* pending = PendingContent(path)) {
        return pending->size() == text.size && std::hash<std::string_view>()(*pending) == text.textHash;
    }
    // Not while the file fails: the guard keeps newer content than the disk's, which only a save can replace.
    return !SaveFailGuard::IsFailed(path) && Files::HoldsHashed(path, text.size, text.textHash);
}

void LocalDataManager::SaveSerialised(const std::string& path, const std::function<std::string()>& serialise,
                                      std::optional<std::uint64_t> print) {
    if (!SaveGate::IsOpen() || SaveDamage::Holds(path)) return;

    std::string text;
    try {
        text = serialise();
    } catch (const std::exception& error) {
        CountFailure(path);
        LogFailure(path, "Serialisation", error.what());
        return;
    }
    if (text.empty() || text == "null") return;
    if (print)
        State().printed.insert_or_assign(path,
                                         WriteState::Printed{*print, std::hash<std::string_view>()(text), text.size()});

    // Unchanged: what an open action collected or a whole save staged for the file, or else what this run last saw
    // land in it. A failing file's disk copy is older than what the guard keeps for it.
    if (const std::string* pending = PendingContent(path)) {
        if (*pending == text) return;
    } else if (!SaveFailGuard::IsFailed(path) && Files::Holds(path, text)) {
        return;
    }

    if (SaveFailGuard::IsFailed(path) && Files::Exists(path)) {
        // Only the guard's retries touch a failing disk; an open action's journal keeps it with the rest of the action.
        SaveFailGuard::Refresh(path, text);
        CollectActionWrite(path, text, false);
    } else {
        WriteTextAtomic(path, text);
    }
    SaveSync::MarkLocalDirty();
}

void LocalDataManager::LoadParsed(const std::string& path, const std::function<bool(const Json&)>& accept,
                                  const Reuse& reuse) {
    // What an open action saved is not on the disk yet, and content that could not be written is newer than any copy
    // on the disk, and may be the only one.
    if (const std::string* collected = CollectedContent(path); collected && Offer(*collected, accept, reuse)) return;
    if (Offer(SaveFailGuard::TryGetLatest(path), accept, reuse)) return;

    bool anyCopy = false;
    for (const std::string& candidate : {path, StagingPath(path), BackupPath(path)}) {
        if (!Files::Exists(candidate)) continue;
        anyCopy = true;
        // Tried twice: the next copy is older.
        const std::optional<std::string> text = Files::ReadRetrying(candidate);
        const bool accepted = Offer(text, accept, reuse);
        if (accepted && candidate == path) return;
        if (accepted) {
            // In one step, as every write of the file: a kill amid a copy would leave it cut off, and a launch drops a
            // staged copy that stands beside its file.
            if (candidate == StagingPath(path)) {
                Files::Move(candidate, path);
            } else {
                Files::WriteAtomic(path, *text);
            }
            return;
        }
    }
    if (anyCopy) {
        Debug::LogError("[LocalData] '{0}' 본·백업 모두 손상 — 빈 데이터 반환(주의: 후속 저장이 덮어쓸 수 있음)",
                        Files::NameOf(path));
    }
}

// ---- Atomic writes ----

void LocalDataManager::WriteTextAtomic(const std::string& path, const std::string& content) {
    // What stands of a damaged file is all that a restore from the cloud may still need to be asked for.
    if (SaveDamage::Holds(path)) return;
    if (CollectActionWrite(path, content, true) || !KeepJournalAhead(path, content)) return;
    WriteTextNow(path, content);
}

void LocalDataManager::WriteTextNow(const std::string& path, const std::string& content) {
    if (!StageTmp(path, content)) {
        State().staged.erase(path);
    } else if (State().batching) {
        State().staged.insert_or_assign(path, content);
    } else {
        CommitTmp(path, content);
    }
}

bool LocalDataManager::StageTmp(const std::string& path, const std::string& content) {
    if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) {
        const std::string folder = path.substr(0, slash);
        if (!Files::DirectoryExists(folder)) Files::CreateDirectory(folder);
    }

    const FileStatus written = Files::WriteStaging(StagingPath(path), content, path, BackupPath(path));
    if (written) return true;
    ReportSaveFailure(path, written, content);
    Files::Delete(StagingPath(path));
    return false;
}

void LocalDataManager::CommitTmp(const std::string& path, const std::optional<std::string>& content) {
    const std::string staging = StagingPath(path);
    if (!Files::Exists(staging)) {
        const std::string message = Concat("스테이징된 tmp 가 커밋 전에 사라짐: ", Files::NameOf(staging));
        if (content) ReportSaveFailure(path, {FileError::NotFound, message}, content);
        return;
    }

    if (const FileStatus moved = MoveIntoPlace(path)) {
        SaveFailGuard::OnWriteOk(path);
        if (SaveDamage::NoteWritten(path)) State().newFileLanded = true;
        SettleSaveJournal();
    } else {
        ReportSaveFailure(path, moved, content);
        Files::Delete(staging);
    }
}

void LocalDataManager::BeginSaveBatch() {
    State().batching = true;
    State().staged.clear();
}

void LocalDataManager::CommitSaveBatch() {
    State().batching = false;
    for (auto& [path, content] : std::exchange(State().staged, {})) CommitTmp(path, std::move(content));
    // The batch flushed before its files landed; a file new to the device's list must be on it from now on.
    if (std::exchange(State().newFileLanded, false)) FlushPreferences();
}

void LocalDataManager::FlushUnlessBatching() {
    if (!State().batching) FlushPreferences();
}

bool LocalDataManager::FlushPreferences() {
    const FileStatus flushed = Preferences::Flush();
    if (flushed) {
        State().preferencesFailing = false;
        SaveSync::SettleRestore();
        SettleSaveJournal();
        AccountWipe::Settle();
        // A flush under a hold writes nothing, and says so only by what it leaves.
        return !Preferences::HasUnflushedChanges();
    }

    // The balances, the stage and the experience live there, so the player must hear of it as of a save file. Nothing
    // is sealed: an upload takes the preferences from memory, and every later flush writes them again.
    CountFailure(Preferences::kFileName);
    if (!std::exchange(State().preferencesFailing, true)) {
        LogFailure(Preferences::kFileName, flushed.KindName(), flushed.message);
    }
    if (State().reportedFiles.insert(Preferences::kFileName).second) SendCrashReport(Preferences::kFileName, flushed);
    TellPlayerOnce();
    return false;
}

namespace {
/// Only rises, for the life of the process: what was read from the files of an earlier run is never taken for current.
constinit int filesGeneration = 0;
}  // namespace

int LocalDataManager::SaveFilesGeneration() {
    return filesGeneration;
}

void LocalDataManager::InvalidateSaveHashCache() {
    ++filesGeneration;
    SaveFailGuard::Reset();
    SaveDamage::Forget();
    ForgetSaveJournal();
}

// ---- Failures ----

void LocalDataManager::ReportSaveFailure(const std::string& path, const FileStatus& failure,
                                         const std::optional<std::string>& content) {
    CountFailure(path);
    if (!SaveFailGuard::IsFailed(path)) LogFailure(path, failure.KindName(), failure.message);
    SaveFailGuard::OnWriteFailed(path, content);

    const std::string fileName = Files::NameOf(path);
    if (State().reportedFiles.insert(fileName).second) SendCrashReport(fileName, failure);
    TellPlayerOnce();
}

void DropUnlandedStaging() {
    for (const std::string& name : Files::List("", "*.json.tmp")) {
        const std::string staging = DataFolder::PathOf(name);
        if (Files::Exists(staging.substr(0, staging.size() - StagingPath("").size()))) Files::Delete(staging);
    }
}

void ReportJournalFailure(const FileStatus& failure) {
    const std::string path = LocalDataManager::SaveJournalPath();
    const std::string fileName = Files::NameOf(path);
    CountFailure(path);
    if (State().reportedFiles.insert(fileName).second) SendCrashReport(fileName, failure);
    TellPlayerOnce();
}

int LocalDataManager::SaveFailCount() {
    return State().failCount;
}

const std::string& LocalDataManager::LastSaveFailFile() {
    return State().lastFailFile;
}

void LocalDataManager::ForgetFailuresOfRun() {
    WriteState& state = State();
    state.failCount = 0;
    state.lastFailFile.clear();
    state.reportedFiles.clear();
    state.playerTold = false;
    state.preferencesFailing = false;
}

}  // namespace vorlane
