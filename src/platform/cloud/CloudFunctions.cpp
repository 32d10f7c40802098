/*
 * Sends a function call as one request that holds the name and the data.
 */
#include "platform/cloud/CloudFunctions.h"

#include "platform/cloud/CloudConnection.h"

namespace vorlane {

void CloudFunctions::Call(const std::string& name, Json data, CloudCallback done) {
    // Null becomes an empty map, so the message carries a map either way.
    if (data.IsNull()) data = Json::Object();
    connection.Request("call", Json::Object({{"name", name}, {"data", std::move(data)}}), std::move(done));
}

}  // namespace vorlane
