#include "game/foundation/save/SaveDamage.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/Json.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/util/Debug.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr char kSeparator = '\n';
constexpr std::string_view kJson = ".json";

struct DamageState {
    /// The device's list as this run knows it; read from the preferences at its first use.
    std::optional<std::set<std::string>> written;
    std::vector<std::string> damaged;
    bool anyMissing = false;
    /// Files that could not be read, of which an older copy was.
    std::vector<std::string> older;
};

constinit DamageState* state = nullptr;
const bool kForgotten = RunState::OnNewRun([] {
    delete state;
    state = nullptr;
});

DamageState& State() {
    if (!state) state = new DamageState();
    return *state;
}

std::set<std::string>& Written() {
    DamageState& current = State();
    if (!current.written) {
        current.written.emplace();
        for (std::string& name : Split(Preferences::GetString(SaveDamage::kFilesKey), kSeparator, EmptyParts::Skip)) {
            current.written->insert(std::move(name));
        }
    }
    return *current.written;
}

void StoreWritten() {
    const std::set<std::string>& names = Written();
    const std::vector<std::string> list(names.begin(), names.end());
    Preferences::SetString(SaveDamage::kFilesKey, Join(list, std::string_view(&kSeparator, 1)));
}

/// A bare name of a save file at the top of the data folder, or nothing for any other path.
std::optional<std::string> SaveFileName(const std::string& path) {
    std::string name = Files::NameOf(path);
    if (!name.ends_with(kJson) || DataFolder::PathOf(name) != path) return std::nullopt;
    return name;
}

bool Parses(std::string_view text) {
    const std::optional<Json> document = Json::Parse(text);
    return document && !document->IsNull();
}

bool Readable(const std::string& path) {
    const std::optional<std::string> text = Files::ReadRetrying(path);
    return text && Parses(*text);
}

}  // namespace

void SaveDamage::Inspect() {
    DamageState& current = State();
    current.damaged.clear();
    current.anyMissing = false;
    // What the disk says, not what an earlier start in this process remembered.
    current.written.reset();

    std::set<std::string> names = Written();
    for (const char* pattern : {"*.json", "*.json.tmp", "*.json.bak", "*.json.copy"}) {
        for (const std::string& name : Files::List("", pattern)) {
            names.insert(name.substr(0, name.find(kJson) + kJson.size()));
        }
    }
    current.older.clear();
    for (const std::string& name : names) {
        const std::string path = DataFolder::PathOf(name);
        // A folder in a file's place is no file, and cannot be read; but it is not missing either, and what stands
        // beside it must not be restored over for its sake.
        bool anyCopy = Files::DirectoryExists(path);
        bool anyReadable = false;
        for (const std::string& copy : {path, path + ".tmp"}) {
            if (!Files::Exists(copy)) continue;
            anyCopy = true;
            if ((anyReadable = Readable(copy))) break;
        }
        if (anyReadable) continue;
        // The file itself could not be read. Its second copy holds what last landed in it; failing that, the backup is
        // the content before its last write.
        for (const LocalDataManager::Fallback& fallback : LocalDataManager::FallbacksOf(path)) {
            anyCopy = true;
            if (!Parses(fallback.text)) continue;
            anyReadable = true;
            if (!fallback.newest) current.older.push_back(name);
            break;
        }
        anyCopy = anyCopy || Files::Exists(path + ".bak") || Files::Exists(LocalDataManager::SecondCopyPath(path));
        if (anyReadable) continue;
        current.damaged.push_back(name);
        current.anyMissing = current.anyMissing || !anyCopy;
    }
    if (!current.older.empty()) {
        Debug::LogError("[LocalData] 저장 파일을 읽지 못해 이전 사본으로 읽음: {0} — 마지막 변경이 빠졌을 수 있음",
                        Join(current.older, ", "));
    }
    if (current.damaged.empty()) return;

    Debug::LogError("[LocalData] 저장 파일 손상·누락: {0} — 이 파일들은 쓰지 않고 업로드도 멈춤",
                    Join(current.damaged, ", "));
    if (current.anyMissing && SaveSync::CloudHoldsThisCharacter()) {
        VORLANE_LOG("[LocalData] 클라우드에 이 캐릭터의 저장이 있음 — 다음 로그인에서 복원");
        SaveSync::RestoreAtNextStart();
    }
}

bool SaveDamage::Any() {
    return state && !state->damaged.empty();
}

bool SaveDamage::AnyMissing() {
    return Any() && state->anyMissing;
}

const std::vector<std::string>& SaveDamage::OlderCopies() {
    return State().older;
}

void SaveDamage::ForgetOlderCopies() {
    if (state) state->older.clear();
}

const std::vector<std::string>& SaveDamage::Names() {
    return State().damaged;
}

bool SaveDamage::Holds(const std::string& path) {
    if (!Any()) return false;
    const std::optional<std::string> name = SaveFileName(path);
    return name && std::ranges::count(state->damaged, *name) > 0;
}

bool SaveDamage::NoteWritten(const std::string& path) {
    const std::optional<std::string> name = SaveFileName(path);
    if (!name || !Written().insert(*name).second) return false;
    StoreWritten();
    return true;
}

void SaveDamage::Forget() {
    if (!state) return;
    state->damaged.clear();
    state->anyMissing = false;
}

void SaveDamage::ClearList() {
    Forget();
    State().written.emplace();
    Preferences::DeleteKey(kFilesKey);
}

void SaveDamage::Accept() {
    if (!Any()) return;
    VORLANE_LOG("[LocalData] 손상·누락된 저장을 남은 데이터로 계속함: {0}", Join(State().damaged, ", "));
    for (const std::string& name : State().damaged) {
        Written().erase(name);
        // A folder in the file's place is set aside, so that the list in memory can be written there.
        const std::string path = DataFolder::PathOf(name);
        if (Files::DirectoryExists(path)) {
            if (const FileStatus aside = Files::Move(path, path + ".damaged"); !aside) {
                Debug::LogError("[LocalData] {0} 자리의 폴더를 치우지 못함: {1}", name, aside.message);
            }
        }
    }
    StoreWritten();
    Forget();
    Preferences::Flush();
}

}  // namespace vorlane
