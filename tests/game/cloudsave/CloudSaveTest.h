/*
 * Gives tests a signed-in player whose save goes to an embedded cloud backend, together with the
 * means to play a second device and to break writes. Begin must run first: it signs in, picks the
 * way of committing, claims the session and sets the character id from which the paths of the
 * other helpers are made. Uploads, downloads and claims answer through callbacks, which the
 * helpers turn into plain return values by running frames until the answer is there. The template
 * adds this to a base fixture, with or without a screen.
 */
#pragma once

#include <optional>

#include "game/actions/NetworkManager.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/UiTest.h"

namespace vorlane {

using Reason = CloudSyncManager::UploadFailReason;
using Effect = CloudFault::Effect;

/// How the save is committed.
VORLANE_ENUM(CommitMode, TwoSteps, Atomic, Server2);

/// A signed-in player on the embedded backend. The operator stands in for the player's other device.
template <class Base>
class WithCloudSave : public Base {
protected:
    static CloudSyncManager& Sync() { return *CloudSyncManager::Instance(); }

    /// Signs in and takes the session.
    void Begin(CommitMode mode) {
        const std::string uid = Base::SignInAsGuest();
        Cloud::Client().OperatorSet("config/cloud/s1Atomic", mode == CommitMode::Atomic);
        // On server 2 the character has to exist before the player is switched to it, so the call
        // is settled first.
        if (mode == CommitMode::Server2) {
            Cloud::Functions().Call("createServerCharacter", Json::Object({{"serverId", 2}, {"ver", "999"}}));
            Cloud::Client().Settle();
            ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
        }
        // Read only after the switch, because the id belongs to the server that is active.
        cid = ServerContext::Cid();
        NetworkManager::Instance()->offlineLoginCompleted = true;
        ASSERT_TRUE(Claim());
    }

    /// Whether the claim let the player in.
    static bool Claim() {
        // The flag is shared with the callback, which may still fire after the wait has given up
        // and this function has returned.
        const auto ready = std::make_shared<bool>(false);
        Sync().ClaimSessionAndWaitHandoff([ready] { *ready = true; });
        // A refusal by server 2 never calls back, so it has to end the wait as well.
        Base::RunUntil([ready] { return *ready || Sync().LastS2Entry != S2EntryResult::Ok; }, 20);
        Base::RunFrames(3);
        return *ready;
    }

    /// Starts an operation and plays until it has answered, and a moment longer.
    template <class Answer>
    static std::optional<Answer> Await(const std::function<void(std::function<void(Answer)>)>& start) {
        // Stays empty if no answer comes in time. Upload and Download then throw on value(), which
        // fails the test instead of passing off a default as an answer.
        const auto answer = std::make_shared<std::optional<Answer>>();
        start([answer](Answer given) { *answer = given; });
        Base::RunUntil([answer] { return answer->has_value(); }, 35);
        Base::RunFrames(4);
        return *answer;
    }

    /// None for success.
    static Reason Upload() {
        const std::optional<Reason> reason = Await<Reason>([](auto answer) {
            // The reason is read inside the callback, before another upload can replace it.
            Sync().UploadToCloud([answer](bool ok) { answer(ok ? Reason::None : Sync().LastFailReason); });
        });
        return reason.value();
    }

    static CloudSyncResult Download() {
        return Await<CloudSyncResult>([](auto answer) { Sync().DownloadAndRestore(answer); }).value();
    }

    /// Lets a long time pass in few frames.
    void PassSeconds(int seconds) {
        // Goes second by second, so that code which looks at the clock on each frame sees the
        // moments in between and not one large jump. 300 seconds take 600 frames.
        for (int second = 0; second < seconds; ++second) {
            this->clock.AdvanceSeconds(1);
            Base::RunFrames(2);
        }
    }

    static void EarnGold(std::uint64_t total) {
        // The total replaces the balance: 40 and then 70 leaves 70, not 110.
        Base::Account().Gold = total;
        Base::Store().SaveGoods();
    }
    static std::int64_t StoredGold() { return LocalDataManager::LoadLong(LocalDataManager::KEY_GOLD); }

    Json Save() const { return Cloud::Client().OperatorGet(CloudSave::Path(cid)); }
    std::int64_t CloudVersion() const { return Save()["sver"].AsInt64(); }
    std::int64_t CloudGold() const {
        // Needs a save in the cloud that can be decoded.
        return CloudSnapshot::Decode(CloudSave::FromNode(Save()).json)->Long(LocalDataManager::KEY_GOLD);
    }

    /// Commits this device's save with other gold, as the next version.
    void OtherDeviceSaves(std::int64_t gold, const AccountSummary& summary = {.level = 1}) {
        CloudSnapshot snapshot = Sync().BuildSnapshot(Clock::UnixMs());
        snapshot.strPrefs[LocalDataManager::KEY_GOLD] = std::to_string(gold);
        const std::string payload = snapshot.Encode();
        // The hash is taken from the very text that is stored, and the new wid marks a commit that
        // this device did not make.
        const Json node = Json::Object({{"payload", payload},
                                        {"sver", CloudVersion() + 1},
                                        {"wid", CloudPayload::NewId()},
                                        {"hash", CloudPayload::Hash(payload)},
                                        {"ts", Clock::UnixMs()},
                                        {"summary", summary.Encode()}});
        Cloud::Client().OperatorSet(CloudSave::Path(cid), node);
        Base::RunFrames(2);
    }

    /// Hits the next write of the save.
    void BreakWrite(Effect effect, int times = 1, double seconds = 0) {
        // Faults can be queued: a delay followed by a failure slows the first write and breaks the
        // second. The seconds matter only for a delay.
        Cloud::Faults().Add({.operation = "db.update",
                             .target = CloudSave::Path(cid),
                             .effect = effect,
                             .seconds = seconds,
                             .times = times});
    }

    std::string cid;
};

using CloudSaveTest = WithCloudSave<GameTest>;
using CloudSaveScreenTest = WithCloudSave<UiTest>;

}  // namespace vorlane
