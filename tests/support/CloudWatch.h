#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "platform/cloud/CloudRecorder.h"
#include "support/JsonLiteral.h"

namespace vorlane {

/// The game's cloud client as a test sees it: every request that it makes from this watch's making on, and answers
/// given in the server's place. Make it once the test's run has begun (as a member of the fixture).
class CloudWatch {
public:
    CloudWatch();

    /// The requests so far whose operation starts with `operation` and whose target contains `target`, in order.
    std::vector<CloudCall> Requests(std::string_view operation = {}, std::string_view target = {}) const;
    /// The data of each call of the cloud function `function` so far, in order.
    std::vector<Json> CallsOf(std::string_view function) const;

    /// Answers the next `times` calls of `function` with `data`, which never reach the server.
    void Answer(const std::string& function, Json data, int times = 1);
    /// Lets the next call of `function` reach the server, and gives the device `data` in place of its reply.
    void AnswerAfterServer(const std::string& function, Json data);
    /// Fails the next call of `function` with `code` and `message`, as the server would refuse it.
    void Refuse(const std::string& function, backend::ErrorCode code, std::string message);
    /// Any other answer.
    void Script(CloudAnswer answer);
};

}  // namespace vorlane
