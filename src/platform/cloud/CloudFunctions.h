#pragma once

#include <string>

#include "platform/cloud/CloudResult.h"

namespace vorlane {

class CloudConnection;

/// Calls the backend's functions as the signed-in user.
class CloudFunctions {
public:
    explicit CloudFunctions(CloudConnection& connection) : connection(connection) {}

    /// `data` is a map, or null for none. A refusal carries its reason word as the message; an unknown function
    /// gives NotFound.
    void Call(const std::string& name, Json data, CloudCallback done = {});

private:
    CloudConnection& connection;
};

}  // namespace vorlane
