#pragma once

// What the source files of CloudSyncManager share.

#include <functional>
#include <string>
#include <utility>

#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

using UploadFailReason = CloudSyncManager::UploadFailReason;

/// One snapshot on its way to the cloud.
struct CloudSyncManager::Upload {
    Context context;  ///< Whose it is.
    CloudSnapshot snapshot;
    std::string payload;
    std::int64_t clientTs = 0;
    bool bypassFreshness = false;
    /// The count of local saves that the snapshot covers: of this run on server 1, of the character on server 2.
    int revAtSnap = 0;
    int owner = 0;  ///< Its token for the busy flag.
    Outcome done;
    /// While the upload starts, and only on server 1's commit in one step: writes the whole save's preferences and
    /// gives its files' names, which wait so that the commit's attempt joins them. Called before anything goes out.
    std::function<void()> landSave;

    /// Lands what `landSave` holds, where anything does.
    void LandSave() const {
        if (landSave) landSave();
    }
};

namespace cloudsave {

/// Calls a callback that may be empty.
template <class... Params, class... Args>
void Tell(const std::function<void(Params...)>& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

/// A callback that passes on whether a request succeeded.
inline CloudCallback TellSuccess(const CloudSyncManager::Outcome& outcome) {
    return [outcome](const CloudResult& result) { Tell(outcome, result.Ok()); };
}

}  // namespace cloudsave

}  // namespace vorlane
