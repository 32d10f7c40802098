#include "game/app/server/ResetManager.h"

#include "arcade/Tolerant.h"
#include "game/app/server/LocalWipe.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

/// One check, kept alive by whatever it is waiting for.
class ResetRun : public std::enable_shared_from_this<ResetRun> {
public:
    explicit ResetRun(std::function<void()> completion) : onDone(std::move(completion)) {}

    void Begin() {
        if (uid.empty()) return Done();
        StartGlobal(GiveUpReading(shared_from_this()));
        ReadEpoch("reset_epoch", &ResetRun::OnGlobalEpoch);
    }

private:
    static Routine GiveUpReading(std::shared_ptr<ResetRun> run) {
        co_await RealSeconds(ResetManager::READ_TIMEOUT_SEC);
        if (!run->isWiping) run->Done();
    }

    void ReadEpoch(const std::string& path, void (ResetRun::*next)(int)) {
        Cloud::Database().Read(path, [run = shared_from_this(), next](const CloudResult& read) {
            if (run->finished || run->uid != AuthHelper::CurrentUserId()) return;
            if (!read.Ok()) return run->Done();
            std::invoke(next, *run, ResetManager::ParseEpoch(read.value));
        });
    }

    void OnGlobalEpoch(int value) {
        epoch = value;
        epochKey = ResetManager::EpochKey(ServerContext::Cid());
        if (epoch <= 0 || Preferences::GetInt(epochKey) >= epoch) return Done();

        const std::int64_t createdAtMs = AuthHelper::SafeCurrentUser()->createdAtMs;
        if (ServerContext::IsS2() || createdAtMs >= ResetManager::LAUNCH_MS) return RecordAndFinish();
        // An account of unknown age may be one that must never be reset.
        if (createdAtMs <= 0) return Done();
        ReadEpoch("saves/" + ServerContext::Cid() + "/resetEpoch", &ResetRun::OnEpochOfCloudSave);
    }

    void OnEpochOfCloudSave(int saveEpoch) {
        const Ref<CloudSyncManager> cloud = CloudSyncManager::Instance();
        if (saveEpoch >= epoch) {
            // Another device has been through the reset, and this one still holds the old character.
            cloud->MarkForceRestoreNextLogin();
            return RecordAndFinish();
        }

        isWiping = true;
        cloud->ArchiveCloudToGen(epoch, [run = shared_from_this(), cloud](bool archived) {
            if (!archived) return run->Done();
            const bool wasSuppressed = std::exchange(cloud->SuppressUpload, true);
            cloud->DeleteCloud([run, wasSuppressed](bool deleted) { run->OnCloudDeleted(deleted, wasSuppressed); });
        });
    }

    /// @param wasSuppressed whether uploads were refused before the delete, as for tickets that failed to load.
    void OnCloudDeleted(bool deleted, bool wasSuppressed) {
        if (!deleted) {
            // The device keeps its save, and with it whatever reason it had not to upload that.
            CloudSyncManager::Instance()->SuppressUpload = wasSuppressed;
            return Done();
        }
        WipeKeepingSignIn("[Reset] 로컬 wipe 예외: ");
        CloudSyncManager::Instance()->SuppressUpload = false;
        RecordAndFinish();
    }

    void RecordAndFinish() {
        Preferences::SetInt(epochKey, epoch);
        Preferences::Flush();
        Done();
    }

    void Done() {
        if (std::exchange(finished, true) || !onDone) return;
        try {
            onDone();
        } catch (const std::exception& error) {
            Debug::LogError("[Reset] onDone 예외: {0}", error.what());
        }
    }

    std::function<void()> onDone;
    std::string uid = AuthHelper::CurrentUserId();
    std::string epochKey;
    int epoch = 0;
    bool isWiping = false;  ///< The time-out no longer ends the run.
    bool finished = false;
};

}  // namespace

void ResetManager::CheckAndApplyReset(const std::function<void()>& onDone) {
    std::make_shared<ResetRun>(onDone)->Begin();
}

int ResetManager::ParseEpoch(const Json& value) {
    return Tolerant::Int(value).value_or(0);
}

std::string ResetManager::EpochKey(const std::string& cid) {
    return Concat(PREF_EPOCH, '_', cid);
}

void ResetManager::AdoptEpoch(const std::string& cid, int epoch) {
    if (cid.empty() || epoch <= Preferences::GetInt(EpochKey(cid))) return;
    Preferences::SetInt(EpochKey(cid), epoch);
}

}  // namespace vorlane
