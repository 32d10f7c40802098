// A restore reaches the device whole or not at all. The cloud save is first written to a journal of its own; only then
// are the save files and preferences replaced, and the journal goes once all of them are on disk. A restore that a kill
// or a failing disk cuts short is applied again, whole, at the next start.

#include <stdexcept>

#include "base/Format.h"
#include "base/Json.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/popups/UISystem.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

/// Set while a restore of this run may not all be on disk yet.
constinit bool unsettled = false;

std::string JournalPath() {
    return DataFolder::PathOf(CloudSyncManager::kRestoreJournal);
}

void TellRestoreRefused() {
    const std::string text = UiText::Fallback(
        "클라우드 데이터를 복원하지 못했습니다. 기기 저장공간을 확인해 주세요.\n"
        "이 기기의 데이터는 그대로 유지되며, 저장공간을 확보한 뒤 게임을 다시 시작하면 복원할 수 있습니다.",
        "Couldn't restore your cloud save. Please check your device storage.\n"
        "This device's data stays as it was. Free up some space and start the game again to restore it.");
    if (TitleManager::Instance) {
        TitleManager::Instance->PopSystemMsg(text, true);
    } else if (UISystem::Instance) {
        UISystem::Instance->SetMsg(text, 4);
    }
}

}  // namespace

void CloudSyncManager::TakeCloudSave(const CloudSnapshot& snapshot, std::int64_t ts, std::int64_t sver) {
    const std::string cid = SyncMarks::CharKey();
    const Json journal = Json::Object({{"cid", cid}, {"ts", ts}, {"sver", sver}, {"snapshot", snapshot.Encode()}});
    if (const FileStatus noted = Files::WriteAtomic(JournalPath(), journal.Dump()); !noted) {
        TellRestoreRefused();
        throw std::runtime_error(Concat("the restore could not be noted (", noted.KindName(), "): ", noted.message));
    }
    unsettled = true;
    PutCloudSaveOnDevice(snapshot, ts, sver, cid);
}

void CloudSyncManager::PutCloudSaveOnDevice(const CloudSnapshot& snapshot, std::int64_t ts, std::int64_t sver,
                                            const std::string& cid) {
    ApplySnapshot(snapshot);
    SyncMarks::SetLocalTs(ts, cid);
    SetRestBaselineFromCloud(ts);
    if (sver >= 0) SyncMarks::SetBaseVer(sver, cid);
    ClearLocalDirty();
    Preferences::DeleteKey(SyncMarks::kForceRestore);
    if (Preferences::Flush()) SettleRestore();
}

void CloudSyncManager::SettleRestore() {
    if (!unsettled || SaveFailGuard::Sealed()) return;
    if (Files::Delete(JournalPath())) unsettled = false;
}

void CloudSyncManager::ResumeInterruptedRestore() {
    // A journal that a kill cut short while it was staged never took effect, and nothing else would remove it.
    if (const std::string staged = JournalPath() + ".tmp"; Files::Exists(staged)) Files::Delete(staged);
    if (!Files::Exists(JournalPath())) return;

    FileStatus read;
    const std::optional<std::string> text = Files::Read(JournalPath(), &read);
    if (!text) {
        // It stays for a start that can read it.
        Debug::LogError("[CloudSync] 중단된 복원 기록을 읽지 못함({0}): {1}", read.KindName(), read.message);
        return;
    }
    const std::optional<Json> journal = Json::Parse(*text);
    const std::shared_ptr<const CloudSnapshot> snapshot =
        journal ? CloudSnapshot::Decode((*journal)["snapshot"].AsText()) : nullptr;
    if (!snapshot) {
        Debug::LogError("[CloudSync] 중단된 복원 기록이 손상됨 — 폐기");
        Files::Delete(JournalPath());
        return;
    }
    // A wipe that could not delete it leaves the journal of a character that this device no longer plays: applied, it
    // would put that character's save under the one signed in now.
    const std::string cid = (*journal)["cid"].AsText();
    if (const std::string current = SyncMarks::CharKey(); cid.empty() || (!current.empty() && cid != current)) {
        Debug::LogError("[CloudSync] 다른 캐릭터의 복원 기록 — 적용하지 않고 폐기");
        Files::Delete(JournalPath());
        return;
    }

    Debug::Log("[CloudSync] 중단된 복원을 처음부터 다시 적용");
    unsettled = true;
    PutCloudSaveOnDevice(*snapshot, (*journal)["ts"].AsInt64(), (*journal)["sver"].AsInt64(-1), cid);
}

}  // namespace vorlane
