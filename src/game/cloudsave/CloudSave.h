#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Json.h"
#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

/// A whole number from a cloud value, which may also have come as text.
std::int64_t CloudLong(const Json& value, std::int64_t fallback);

/// A character's save node, read as far as it can be.
struct CloudSave {
    CloudPeek state = CloudPeek::Failed;
    std::string json;  ///< The snapshot's text, unpacked.
    std::int64_t ts = 0;
    std::int64_t sver = -1;
    std::string summaryJson;
    /// The reset epoch to which the save belongs; 0 for none.
    int resetEpoch = 0;

    /// Also reads the oldest layout, in which the node is the snapshot's text and nothing else.
    static CloudSave FromNode(const Json& node);
    /// The summary that the writer left, or else one made from the snapshot. May be null.
    CloudSyncManager::SummaryPtr Summary() const;

    static std::string Path(const std::string& cid) { return "saves/" + cid; }
    static std::string SessionPath(const std::string& cid) { return "sessions/" + cid; }
};

}  // namespace vorlane
