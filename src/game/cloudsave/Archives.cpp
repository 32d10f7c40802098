// Putting a save aside before a server-wide reset, and removing it.

#include "base/Clock.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/SnapshotGuards.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/foundation/util/Debug.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

using namespace cloudsave;

namespace {

// The path depends on epoch and character alone, so both archive methods write to the same place.
std::string ArchivePath(int epoch, const std::string& cid) {
    return Concat("saves_archive/gen", epoch, '/', cid);
}

}  // namespace

// Copies the stored save as it is, without decoding it. The callback captures by value because the
// answer may come after this method has returned.
void CloudSyncManager::ArchiveCloudToGen(int epoch, const Outcome& onComplete) {
    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) return Tell(onComplete, false);

    Cloud::Database().Read(CloudSave::Path(cid), [epoch, cid, onComplete](const CloudResult& save) {
        // A read that works but finds no save is a success, as there is nothing to put aside; a
        // failed read is not.
        if (!save.Exists()) return Tell(onComplete, save.Ok());
        Cloud::Database().Set(ArchivePath(epoch, cid), save.value, TellSuccess(onComplete));
    });
}

void CloudSyncManager::ArchiveCurrentToGen(int epoch, const Outcome& onComplete) {
    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) return Tell(onComplete, false);

    const CloudSnapshot snapshot = BuildSnapshot(Clock::UnixMs());
    // Checked before the test for a meaningless snapshot: files that could not be read might make
    // it look empty, and the loss would be reported as success.
    if (_snapReadFailures > 0) {
        Debug::LogError("[Reset] 아카이브 스냅샷 실패: {0} unreadable files", _snapReadFailures);
        return Tell(onComplete, false);
    }
    // Nothing worth keeping counts as done.
    if (SnapshotGuards::IsSnapshotMeaningless(snapshot)) return Tell(onComplete, true);

    Json archive;
    // An exception while encoding becomes a false answer, so the caller still hears back.
    try {
        archive = Json::Object({{"payload", snapshot.Encode()},
                                {"ts", ServerTimestamp()},
                                {"clientTs", snapshot.saveTimestamp},
                                {"ver", Application::Version()},
                                {"summary", BuildAccountSummary().Encode()}});
    } catch (const std::exception& error) {
        Debug::LogError("[Reset] 아카이브 직렬화 실패: {0}", error.what());
        return Tell(onComplete, false);
    }
    Cloud::Database().Set(ArchivePath(epoch, cid), std::move(archive), TellSuccess(onComplete));
}

void CloudSyncManager::DeleteCloud(const Outcome& onComplete) {
    // Goes first, so the local mark is gone even if there is no character key or the removal
    // fails.
    SyncMarks::DeleteLocalTs();

    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) return Tell(onComplete, false);
    Cloud::Database().Remove(CloudSave::Path(cid), TellSuccess(onComplete));
}

}  // namespace vorlane
