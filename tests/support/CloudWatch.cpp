/*
 * Hands everything on to the one recorder behind Cloud: making a watch turns recording on, the
 * queries read its calls back, and each kind of scripted answer becomes a CloudAnswer that goes
 * through Script. The watch has no fields, so two watches would read the same calls.
 */
#include "support/CloudWatch.h"

#include "platform/cloud/Cloud.h"

namespace vorlane {

CloudWatch::CloudWatch() {
    Cloud::Recorder().SetRecording(true);
}

std::vector<CloudCall> CloudWatch::Requests(std::string_view operation, std::string_view target) const {
    return Cloud::Recorder().Calls(operation, target);
}

std::vector<Json> CloudWatch::CallsOf(std::string_view function) const {
    std::vector<Json> data;
    for (const CloudCall& call : Requests("call", function)) {
        // Requests also gives targets that merely contain the name: asking for "buy" would bring
        // back "buyItem" too, so the exact name is checked here.
        if (call.target == function) data.push_back(call.payload);
    }
    return data;
}

void CloudWatch::Answer(const std::string& function, Json data, int times) {
    Script({.operation = "call", .target = function, .value = std::move(data), .times = times});
}

void CloudWatch::AnswerAfterServer(const std::string& function, Json data) {
    Script({.operation = "call", .target = function, .value = std::move(data), .carriedOut = true});
}

void CloudWatch::Refuse(const std::string& function, backend::ErrorCode code, std::string message) {
    Script({.operation = "call", .target = function, .code = code, .message = std::move(message)});
}

void CloudWatch::Script(CloudAnswer answer) {
    Cloud::Recorder().Script(std::move(answer));
}

}  // namespace vorlane
