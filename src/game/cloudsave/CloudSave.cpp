/*
 * Turns a cloud save node into a CloudSave and unpacks its payload. The state tells the caller
 * whether there was no save, a usable one or one that could not be read.
 */
#include "game/cloudsave/CloudSave.h"

#include "arcade/Tolerant.h"
#include "game/app/server/ResetManager.h"
#include "game/cloudsave/CloudSnapshot.h"

namespace vorlane {

std::int64_t CloudLong(const Json& value, std::int64_t fallback) {
    return Tolerant::Int64(value).value_or(fallback);
}

CloudSave CloudSave::FromNode(const Json& node) {
    if (node.IsNull() || node == Json("")) return {.state = CloudPeek::Empty};

    std::string json = CloudPayload::DecompressPayload(node.IsText() ? node.AsText() : node["payload"].AsText());
    // The default CloudSave has the state Failed, which keeps a node without content apart from an
    // Empty one.
    if (json.empty()) return {};
    return {.state = CloudPeek::HasData,
            .json = std::move(json),
            .ts = CloudLong(node["ts"], 0),
            .sver = CloudLong(node["sver"], -1),
            .summaryJson = node["summary"].AsText(),
            .resetEpoch = ResetManager::ParseEpoch(node["resetEpoch"])};
}

CloudSyncManager::SummaryPtr CloudSave::Summary() const {
    const CloudSyncManager::SummaryPtr stored = AccountSummary::Decode(summaryJson);
    // The snapshot is read for a summary only when the stored one does not decode.
    return stored ? stored : CloudSyncManager::SummaryFromPayload(json);
}

}  // namespace vorlane
