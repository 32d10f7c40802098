// The file machinery that every save and load goes through.

#include <unordered_map>
#include <unordered_set>

#include "base/Encoding.h"
#include "base/Json.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/FrameLoop.h"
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
#include "platform/FolderSyncs.h"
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

    /// The digest of what a file held when this run last landed or read it, with the size and hash that tell whether
    /// it still does.
    struct Held {
        std::string digest;
        std::size_t size = 0;
        std::size_t textHash = 0;
    };
    std::unordered_map<std::string, Held> held;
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

// ---- Second copies ----

/// A second copy of what last landed in a file, beside its backup: the backup holds the content before that landing,
/// so with the file ruined the newest content would otherwise be gone. It is not waited for, which a save would feel;
/// its first line names the digest of its content and of the content that it follows, so that one cut short by a power
/// cut, or older than the backup, is never taken for the newest.
constexpr std::string_view kCopyMagic = "vorlane save copy 1\n";

struct SecondCopy {
    std::string after;  ///< The digest of the content before; empty when there was none.
    std::string content;
};

std::string DigestOf(std::string_view text) {
    return Sha256Hex(text);
}

/// `digest` is DigestOf(content).
std::string EncodeCopy(std::string_view content, std::string_view digest, std::string_view after) {
    std::string text;
    text.reserve(kCopyMagic.size() + 160 + content.size());
    text.append(kCopyMagic).append(digest).append(" ").append(after.empty() ? "-" : after);
    text.append(" ").append(std::to_string(content.size())).append("\n").append(content);
    return text;
}

std::optional<SecondCopy> DecodeCopy(std::string_view text) {
    if (!text.starts_with(kCopyMagic)) return std::nullopt;
    text.remove_prefix(kCopyMagic.size());
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::vector<std::string> fields = Split(text.substr(0, lineEnd), ' ', EmptyParts::Skip);
    const std::string_view content = text.substr(lineEnd + 1);
    if (fields.size() != 3 || fields[2] != std::to_string(content.size()) || fields[0] != DigestOf(content)) {
        return std::nullopt;
    }
    return SecondCopy{.after = fields[1] == "-" ? std::string() : fields[1], .content = std::string(content)};
}

/// `digest` is DigestOf(text).
void NoteHeld(const std::string& path, std::string_view text, std::string digest) {
    State().held.insert_or_assign(
        path, WriteState::Held{std::move(digest), text.size(), std::hash<std::string_view>()(text)});
}

void NoteHeld(const std::string& path, std::string_view text) {
    NoteHeld(path, text, DigestOf(text));
}

/// The digest of what the file holds now, before a landing makes it the backup; empty when there is no file.
std::string DigestOfFileNow(const std::string& path) {
    if (const auto found = State().held.find(path);
        found != State().held.end() && Files::HoldsHashed(path, found->second.size, found->second.textHash)) {
        return found->second.digest;
    }
    if (!Files::Exists(path)) return {};
    const std::optional<std::string> text = Files::Read(path);
    return text ? DigestOf(*text) : std::string("unreadable");
}

void KeepSecondCopy(const std::string& path, std::string_view content, std::string_view digest,
                    std::string_view after) {
    const std::string copy = LocalDataManager::SecondCopyPath(path);
    // One that could not be written must not stand for this content: it holds an older one.
    if (!Files::WriteLazily(copy, EncodeCopy(content, digest, after))) Files::Delete(copy);
}

/// Whatever fails here, the old content survives as the file or as its backup. A staging file gone before its commit
/// fails it with `NotFound`, and leaves the file where it is.
FileStatus MoveIntoPlace(const std::string& path) {
    // Replace changes nothing where either file is not there.
    if (Files::Replace(StagingPath(path), path, BackupPath(path))) return {};
    if (!Files::Exists(StagingPath(path))) {
        return {FileError::NotFound, Concat("스테이징된 tmp 가 커밋 전에 사라짐: ", Files::NameOf(StagingPath(path)))};
    }
    if (Files::Exists(path)) {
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
    for (const std::string& candidate : {path, StagingPath(path)}) {
        if (!Files::Exists(candidate)) continue;
        anyCopy = true;
        // Tried twice: the next copy is older.
        const std::optional<std::string> text = Files::ReadRetrying(candidate);
        if (!Offer(text, accept, reuse)) continue;
        NoteHeld(path, *text);
        // In one step, as every write of the file: a kill amid a copy would leave it cut off, and a launch drops a
        // staged copy that stands beside its file.
        if (candidate != path) Files::Move(candidate, path);
        return;
    }
    for (const Fallback& fallback : FallbacksOf(path)) {
        anyCopy = true;
        if (!Offer(fallback.text, accept, reuse)) continue;
        // A folder in the file's place is set aside, so that the file can be put back.
        if (Files::DirectoryExists(path)) {
            if (const FileStatus aside = Files::Move(path, path + ".damaged"); !aside) {
                Debug::LogError("[LocalData] {0} 자리의 폴더를 치우지 못함: {1}", Files::NameOf(path), aside.message);
            }
        }
        VORLANE_LOG("[LocalData] '{0}' 을(를) {1}에서 복구", Files::NameOf(path),
                    fallback.newest ? "마지막 저장의 사본" : "이전 사본");
        if (Files::WriteAtomic(path, fallback.text)) NoteHeld(path, fallback.text);
        return;
    }
    if (anyCopy || Files::Exists(BackupPath(path)) || Files::Exists(SecondCopyPath(path))) {
        Debug::LogError("[LocalData] '{0}' 본·백업 모두 손상 — 빈 데이터 반환(주의: 후속 저장이 덮어쓸 수 있음)",
                        Files::NameOf(path));
    }
}

std::vector<LocalDataManager::Fallback> LocalDataManager::FallbacksOf(const std::string& path) {
    std::optional<std::string> backup;
    if (Files::Exists(BackupPath(path))) backup = Files::ReadRetrying(BackupPath(path));
    std::optional<SecondCopy> copy;
    if (Files::Exists(SecondCopyPath(path))) {
        const std::optional<std::string> text = Files::ReadRetrying(SecondCopyPath(path));
        if (text) copy = DecodeCopy(*text);
    }
    // The second copy is the newest when it follows what the backup holds, or when there is no backup to follow.
    const bool copyFollows = copy && (!backup || copy->after == DigestOf(*backup));
    std::vector<Fallback> fallbacks;
    if (copyFollows) fallbacks.push_back({SecondCopyPath(path), std::move(copy->content), true});
    if (backup) fallbacks.push_back({BackupPath(path), std::move(*backup), false});
    if (copy && !copyFollows) fallbacks.push_back({SecondCopyPath(path), std::move(copy->content), false});
    return fallbacks;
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
    FileStatus written = Files::WriteStaging(StagingPath(path), content, path, BackupPath(path));
    // The folder is made where the write finds none, rather than looked for at every save.
    if (const std::size_t slash = path.rfind('/'); written.error == FileError::NotFound && slash != std::string::npos) {
        if (const std::string folder = path.substr(0, slash); !Files::DirectoryExists(folder)) {
            Files::CreateDirectory(folder);
            written = Files::WriteStaging(StagingPath(path), content, path, BackupPath(path));
        }
    }
    if (written) return true;
    ReportSaveFailure(path, written, content);
    Files::Delete(StagingPath(path));
    return false;
}

void LocalDataManager::CommitTmp(const std::string& path, const std::optional<std::string>& content) {
    const std::string staging = StagingPath(path);
    // Whether the staging file is still there is asked only where the commit fails.
    const std::string before = content ? DigestOfFileNow(path) : std::string();
    const FileStatus moved = MoveIntoPlace(path);
    if (moved) {
        if (content) {
            // The new content's digest, once for its second copy and for what the file holds now.
            std::string digest = DigestOf(*content);
            KeepSecondCopy(path, *content, digest, before);
            NoteHeld(path, *content, std::move(digest));
        } else {
            Files::Delete(SecondCopyPath(path));
        }
        SaveFailGuard::OnWriteOk(path);
        if (SaveDamage::NoteWritten(path)) State().newFileLanded = true;
        // Once the file's new name has landed, where it waits for a sync of its folder.
        FolderSyncs::AfterSync(&LocalDataManager::SettleSaveJournal);
    } else if (moved.error == FileError::NotFound && !Files::Exists(staging)) {
        if (content) ReportSaveFailure(path, moved, content);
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
    {
        // Each file of a whole save stands on its own, whole with its old content or its new, so the preferences' new
        // name and every file's reach the device with one sync of their folder after the last, before the save returns.
        // What a flush or a file lets go meanwhile waits for that sync.
        const FolderSyncs together;
        FlushPreferences();
        for (auto& [path, content] : std::exchange(State().staged, {})) CommitTmp(path, std::move(content));
    }
    // The batch flushed before its files landed; a file new to the device's list must be on it from now on.
    if (std::exchange(State().newFileLanded, false)) FlushPreferences();
}

namespace {

/// The FlushAtFrameEnd scopes that live, and whether a flush waits for the frame's end.
constinit int framesFlushes = 0;
constinit bool flushAtFrameEnd = false;
[[maybe_unused]] const bool kFrameFlushesKept = RunState::Keep(framesFlushes, flushAtFrameEnd);

}  // namespace

void LocalDataManager::FlushWhenTheFrameEnds() {
    flushAtFrameEnd = true;
    // The frame's work lasts for the process, and each run finds it there.
    [[maybe_unused]] static const bool added = [] {
        FrameLoop::Add(FramePhase::EndOfFrame, [] {
            if (std::exchange(flushAtFrameEnd, false) && Preferences::HasUnflushedChanges()) {
                LocalDataManager::FlushPreferences();
            }
        });
        return true;
    }();
}

LocalDataManager::FlushAtFrameEnd::FlushAtFrameEnd() {
    ++framesFlushes;
}

LocalDataManager::FlushAtFrameEnd::~FlushAtFrameEnd() {
    --framesFlushes;
}

void LocalDataManager::FlushUnlessBatching() {
    if (State().batching) return;
    if (framesFlushes > 0) return FlushWhenTheFrameEnds();
    FlushPreferences();
}

bool LocalDataManager::FlushPreferences() {
    const FileStatus flushed = Preferences::Flush();
    if (flushed) {
        State().preferencesFailing = false;
        // What the flush lets go waits for the store's new name, where that waits for a sync of its folder.
        FolderSyncs::AfterSync([] {
            SaveSync::SettleRestore();
            SettleSaveJournal();
            AccountWipe::Settle();
        });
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
    State().held.clear();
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
