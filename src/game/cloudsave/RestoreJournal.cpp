// A restore reaches the device whole or not at all. The cloud save is first written to a journal of its own; only then
// are the save files and preferences replaced, and the journal goes once all of them are on disk. A restore that a kill
// or a failing disk cuts short is applied again, whole, at the next start.
//
// A journal that outlives its restore would put the cloud save back over all that was played since. So it goes at the
// first flush of the preferences that finds the files written, whichever code flushes; and where it cannot be deleted,
// a mark in the preferences says that it is finished, and every later start removes it unapplied.

#include <stdexcept>
#include <utility>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/app/server/ResetManager.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/foundation/save/ActionJournal.h"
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
/// Set while the cloud save is put on the device, whose flushes come before it is all there, and while the journal is
/// being settled, whose own flush calls back.
constinit bool settling = false;
const bool kKept = RunState::Keep(unsettled, settling);

/// Keeps the journal from being settled while it lives.
struct Holding {
    Holding() : outer(std::exchange(settling, true)) {}
    ~Holding() { settling = outer; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    bool outer;
};

std::string JournalPath() {
    return DataFolder::PathOf(CloudSyncManager::kRestoreJournal);
}

bool DeleteJournal() {
    return ActionJournal::Delete(JournalPath());
}

/// Makes the journal on the disk one that no start applies. True once the mark is on the disk, or will be with the
/// flush that ends a hold.
bool MarkJournalDone() {
    Preferences::SetInt(SyncMarks::kRestoreDone, 1);
    return static_cast<bool>(Preferences::Flush());
}

/// Removes the journal, or where that fails marks it finished. False when neither reached the disk.
bool DropJournal() {
    if (!DeleteJournal()) return MarkJournalDone();
    if (Preferences::HasKey(SyncMarks::kRestoreDone)) {
        Preferences::DeleteKey(SyncMarks::kRestoreDone);
        Preferences::Flush();
    }
    return true;
}

/// From now on until it is settled, each flush that writes the preferences tries to settle the restore.
void BeginUnsettled() {
    unsettled = true;
    Preferences::SetWrittenListener(&CloudSyncManager::SettleRestore);
}

void TellRestoreRefused() {
    const std::string text = UiText::Title(
        "CloudSave_RestoreNoSpace",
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

void CloudSyncManager::TakeCloudSave(const CloudSnapshot& snapshot, std::int64_t ts, std::int64_t sver,
                                     int resetEpoch) {
    const std::string cid = SyncMarks::CharKey();
    const Json journal = Json::Object(
        {{"cid", cid}, {"ts", ts}, {"sver", sver}, {"resetEpoch", resetEpoch}, {"snapshot", snapshot.Encode()}});
    {
        const Holding hold;
        if (const FileStatus noted = Files::WriteAtomic(JournalPath(), journal.Dump()); !noted) {
            TellRestoreRefused();
            throw std::runtime_error(
                Concat("the restore could not be noted (", noted.KindName(), "): ", noted.message));
        }
        // An older journal that could not be deleted was marked finished; this one is not.
        if (Preferences::HasKey(SyncMarks::kRestoreDone)) {
            Preferences::DeleteKey(SyncMarks::kRestoreDone);
            if (const FileStatus cleared = Preferences::Flush(); !cleared) {
                Preferences::SetInt(SyncMarks::kRestoreDone, 1);
                Files::Delete(JournalPath());
                TellRestoreRefused();
                throw std::runtime_error(
                    Concat("the restore could not be noted (", cleared.KindName(), "): ", cleared.message));
            }
        }
    }
    BeginUnsettled();
    PutCloudSaveOnDevice(snapshot, ts, sver, cid, resetEpoch);
}

void CloudSyncManager::PutCloudSaveOnDevice(const CloudSnapshot& snapshot, std::int64_t ts, std::int64_t sver,
                                            const std::string& cid, int resetEpoch) {
    {
        const Holding hold;
        ApplySnapshot(snapshot);
        // The save that the device now holds is of the cloud save's epoch, and its uploads must say so: one that said
        // less would have the next sign-in's reset wipe it.
        ResetManager::AdoptEpoch(cid, resetEpoch);
        SyncMarks::SetLocalTs(ts, cid);
        SetRestBaselineFromCloud(ts);
        if (sver >= 0) SyncMarks::SetBaseVer(sver, cid);
        ClearLocalDirty();
        Preferences::DeleteKey(SyncMarks::kForceRestore);
    }
    if (Preferences::Flush()) SettleRestore();
}

void CloudSyncManager::SettleRestore() {
    if (!unsettled || settling || SaveFailGuard::Sealed()) return;
    const Holding hold;
    if (DropJournal()) unsettled = false;
}

void CloudSyncManager::DiscardRestoreJournal() {
    unsettled = false;
    ActionJournal::DropCutShort(JournalPath());
    if (!Files::Exists(JournalPath()) && !Preferences::HasKey(SyncMarks::kRestoreDone)) return;
    const Holding hold;
    if (!DropJournal()) Debug::LogError("[CloudSync] 복원 기록을 지우지도 완료로 표시하지도 못함");
}

void CloudSyncManager::ResumeInterruptedRestore() {
    // A journal that a kill cut short while it was staged never took effect, and nothing else would remove it.
    ActionJournal::DropCutShort(JournalPath());
    if (!Files::Exists(JournalPath()) || Preferences::HasKey(SyncMarks::kRestoreDone)) {
        // A finished journal that an earlier run could not delete, or the mark that outlived it.
        DiscardRestoreJournal();
        return;
    }

    FileStatus read;
    const std::optional<std::string> text = Files::ReadRetrying(JournalPath(), &read);
    if (!text) {
        // This start goes on without it, and what it plays must not be put under the cloud save by a later start that
        // can read it.
        Debug::LogError("[CloudSync] 중단된 복원 기록을 읽지 못함({0}): {1} — 적용하지 않음", read.KindName(),
                        read.message);
        DiscardRestoreJournal();
        return;
    }
    const std::optional<Json> journal = Json::Parse(*text);
    const std::shared_ptr<const CloudSnapshot> snapshot =
        journal ? CloudSnapshot::Decode((*journal)["snapshot"].AsText()) : nullptr;
    if (!snapshot) {
        Debug::LogError("[CloudSync] 중단된 복원 기록이 손상됨 — 폐기");
        DiscardRestoreJournal();
        return;
    }
    // A wipe that could not delete it leaves the journal of a character that this device no longer plays: applied, it
    // would put that character's save under the one signed in now.
    const std::string cid = (*journal)["cid"].AsText();
    if (const std::string current = SyncMarks::CharKey(); cid.empty() || (!current.empty() && cid != current)) {
        Debug::LogError("[CloudSync] 다른 캐릭터의 복원 기록 — 적용하지 않고 폐기");
        DiscardRestoreJournal();
        return;
    }

    VORLANE_LOG("[CloudSync] 중단된 복원을 처음부터 다시 적용");
    BeginUnsettled();
    PutCloudSaveOnDevice(*snapshot, (*journal)["ts"].AsInt64(), (*journal)["sver"].AsInt64(-1), cid,
                         ResetManager::ParseEpoch((*journal)["resetEpoch"]));
}

}  // namespace vorlane
