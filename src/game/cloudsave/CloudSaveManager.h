#pragma once

#include <functional>
#include <string>

#include "base/RunState.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The older backup of the account's main values, as one saved game in the device's saved-game store.
/// CloudSyncManager has taken its place, and sign-in no longer starts it.
class CloudSaveManager : public SingletonGameObject<CloudSaveManager> {
public:
    using Callback = std::function<void()>;
    /// Gets whether the account was restored. May be empty.
    using Outcome = std::function<void(bool)>;

    static constexpr const char* SAVE_FILENAME = "vorlane_v1";
    /// The preference that holds the time of the backup that was last restored.
    static constexpr const char* LOCAL_TIMESTAMP_KEY = "CloudSave_LocalTimestamp";

    /// The store's user is signed in.
    static bool IsAvailable();

    void OnLoginComplete(const std::string& loginPlatform);
    /// Offers the backup when it is newer than the one last restored, and otherwise replaces it.
    void LoadFromCloudAndSync(const Outcome& onComplete = {});
    void HandleCloudData(const std::string& json, const Outcome& onComplete);
    static void SaveToCloud();

    static std::string SerializeGameData();
    /// Writes a backup into the account and saves. Changes nothing, and answers false, unless all of it can be read.
    static bool DeserializeGameData(const std::string& json);

private:
    static void EnsureGpgsActivated();
    /// Calls back only on success.
    static void AuthenticateGooglePlay(const Callback& onSignedIn);
    static void ShowRestorePopup(const Callback& restore, const Callback& keep);
    static void SaveToGooglePlay(const std::string& json);
    /// Answers with an empty text when there is no backup.
    static void LoadFromGooglePlay(const std::function<void(const std::string&)>& onLoaded);

    static constinit inline bool _gpgsActivated = false;
    static inline const bool kKept = RunState::Keep(_gpgsActivated);
};

}  // namespace vorlane
